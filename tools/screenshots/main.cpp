// Writes PNG pictures of the whole device screen, taken through a scripted use of the real forms, in a
// 240 x 320 window and on a phone's 360 x 720 screen, in Italian or in another language the program speaks:
//   bevometro-screenshots [--lingua CODE] <folder>
#include "app/avvio.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/grafico.h"
#include "forms/misura.h"
#include "forms/un_altro.h"
#include "lingue/scelta.h"
#include "orologio/orologio.h"
#include "platform/screen/device_screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bevometro;
using platform::DeviceScreen;

QString cartellaUscita;
int scritte = 0;
bool fallito = false;
// The device clock of the pictures, so that they show the same times on every run (22:00 universal time).
Momento adesso =
    std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 12) + std::chrono::hours(22);

void Salva(const QImage& immagine, const QString& nome) {
    const QString file = QDir(cartellaUscita).filePath(nome + QStringLiteral(".png"));
    if (!immagine.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        fallito = true;
        return;
    }
    std::printf("%s\n", qPrintable(file));
    ++scritte;
}

QImage Schermo() {
    QApplication::processEvents();
    return DeviceScreen::Instance()->grab().toImage();
}

void Clic(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QApplication::processEvents();
}

void Soggetto(bool uomo, bool pieno, const QString& peso) {
    Clic(uomo ? Inserimento->RadioButton1 : Inserimento->RadioButton2);
    Clic(pieno ? Inserimento->RadioButton4 : Inserimento->RadioButton3);
    Inserimento->peso->Editor()->selectAll();
    QTest::keyClick(Inserimento->peso->Editor(), Qt::Key_Backspace);
    QTest::keyClicks(Inserimento->peso->Editor(), peso);
}

void Conta(int indice, int mezzeUnita) {
    Inserimento->CheckListBox1->List()->scrollToItem(Inserimento->CheckListBox1->List()->item(indice));
    const QRect riga =
        Inserimento->CheckListBox1->List()->visualItemRect(Inserimento->CheckListBox1->List()->item(indice));
    QTest::mouseClick(Inserimento->CheckListBox1->List()->viewport(), Qt::LeftButton, {}, riga.center());
    for (int i = 0; i < mezzeUnita; ++i) {
        Clic(Inserimento->UpDown1->Button(platform::btNext));
    }
}

void Indietro() {
    risultato->MenuItem1->trigger();
    QApplication::processEvents();
}

// The device screen with the message box that `azione` opens drawn where it stands over it.
void SalvaConMessaggio(const QString& nome, const std::function<void()>& azione) {
    QTimer risposta;
    risposta.setInterval(20);
    QObject::connect(&risposta, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        risposta.stop();
        QImage schermo = Schermo();
        QPainter pittore(&schermo);
        const QPoint dove =
            box->mapToGlobal(QPoint(0, 0)) - DeviceScreen::Instance()->mapToGlobal(QPoint(0, 0));
        pittore.drawPixmap(dove, box->grab());
        pittore.end();
        Salva(schermo, nome);
        box->button(QMessageBox::Ok)->click();
    });
    risposta.start();
    azione();
}

void ContaBevande() {
    Clic(Form1->Image2);
    Soggetto(false, true, QStringLiteral("50"));
    Conta(5, 2);
    Conta(0, 1);
    Conta(2, 4);
}

void CalcolaEbbrezza() {
    Clic(Inserimento->Button1);
    Soggetto(false, false, QStringLiteral("55"));
    Conta(11, 6);
    Conta(5, 4);
    Clic(Inserimento->Image1);
}

// One glass by its size for the drink at `indice`, from the entry form's fourth menu item.
void ApriBicchiere(int indice) {
    Clic(Inserimento->Button1);
    Conta(indice, 0);
    Inserimento->MenuItem4->trigger();
    QApplication::processEvents();
}

void ChiudiBicchiere() {
    misura->MenuItem1->trigger();
    QApplication::processEvents();
}

OpzioniAvvio opzioni;

// The program closed and started again, as the next start finds the evening kept by this one.
void Riavvia() {
    static std::unique_ptr<platform::TApplication> seconda;
    static std::unique_ptr<Serata> serata;
    platform::Application->DestroyForms();
    seconda = std::make_unique<platform::TApplication>();
    serata = std::make_unique<Serata>();
    if (!PreparaBevometro(*serata, opzioni)) {
        std::fprintf(stderr, "the program did not start again\n");
        fallito = true;
        return;
    }
    platform::Application->MainForm()->Show();
    Clic(Form1->Image2);
}

void ApriUnAltro() {
    risultato->MenuItem4->trigger();
    QApplication::processEvents();
}

void Copione() {
    Salva(Schermo(), QStringLiteral("01-menu"));

    ContaBevande();
    Salva(Schermo(), QStringLiteral("02-inserimento"));

    Clic(Inserimento->Button1);
    Soggetto(true, true, QStringLiteral("80"));
    Conta(2, 2);
    Clic(Inserimento->Image1);
    Salva(Schermo(), QStringLiteral("03-risultato-idoneo"));
    Indietro();

    CalcolaEbbrezza();
    Salva(Schermo(), QStringLiteral("04-risultato-ebbrezza"));
    Indietro();

    // The evening of the "quando" pictures: two beers, the last at 23:00, asked at 23:10.
    Clic(Inserimento->Button1);
    Soggetto(false, true, QStringLiteral("50"));
    adesso += std::chrono::hours(1);
    Conta(2, 4);
    adesso += std::chrono::minutes(10);
    Clic(Inserimento->Image1);
    SalvaConMessaggio(QStringLiteral("07-quando"), [] { risultato->MenuItem2->trigger(); });
    risultato->MenuItem3->trigger();
    Salva(Schermo(), QStringLiteral("12-grafico"));
    grafico->MenuItem1->trigger();
    Indietro();

    Soggetto(false, false, QStringLiteral("abc"));
    SalvaConMessaggio(QStringLiteral("05-errore"), [] { Clic(Inserimento->Image1); });
    Indietro();

    Inserimento->MenuItem1->trigger();
    Clic(Form1->Image3);
    Salva(Schermo(), QStringLiteral("06-guida"));

    // A new driver: two normal beers are within 0.5 g/L but over her limit of 0.0 g/L.
    guida->MenuItem1->trigger();
    Clic(Form1->Image2);
    Clic(Inserimento->Button1);
    Soggetto(false, true, QStringLiteral("75"));
    Conta(2, 4);
    Inserimento->MenuItem3->trigger();
    Salva(Schermo(), QStringLiteral("10-limite-zero"));
    Clic(Inserimento->Image1);
    Salva(Schermo(), QStringLiteral("11-risultato-limite-zero"));
    risultato->MenuItem3->trigger();
    Salva(Schermo(), QStringLiteral("14-grafico-limite-zero"));
    grafico->MenuItem1->trigger();
    Indietro();

    // Her two beers are still counted at the next start; with one more under the usual limit, some
    // drinks would take her over it.
    adesso += std::chrono::minutes(20);
    Riavvia();
    Salva(Schermo(), QStringLiteral("17-serata-ripresa"));
    Inserimento->MenuItem3->trigger();
    Clic(Inserimento->Image1);
    ApriUnAltro();
    Salva(Schermo(), QStringLiteral("18-un-altro"));
    unAltro->MenuItem1->trigger();
    Indietro();

    // A "media" of beer.
    ApriBicchiere(2);
    Clic(misura->Button3);
    Salva(Schermo(), QStringLiteral("15-bicchiere"));
    ChiudiBicchiere();
}

// On the phone the window starts maximised and the device is as tall as the screen allows.
void CopioneTelefono() {
    Salva(Schermo(), QStringLiteral("09-telefono-1-menu"));
    ContaBevande();
    Salva(Schermo(), QStringLiteral("09-telefono-2-inserimento"));
    CalcolaEbbrezza();
    Salva(Schermo(), QStringLiteral("09-telefono-3-risultato"));
    SalvaConMessaggio(QStringLiteral("09-telefono-4-quando"), [] { risultato->MenuItem2->trigger(); });
    risultato->MenuItem3->trigger();
    Salva(Schermo(), QStringLiteral("13-grafico-telefono"));
    grafico->MenuItem1->trigger();
    ApriUnAltro();
    Salva(Schermo(), QStringLiteral("19-un-altro-telefono"));
    Riavvia();
    Salva(Schermo(), QStringLiteral("20-serata-ripresa-telefono"));

    // A big glass of strong wine.
    ApriBicchiere(5);
    Clic(misura->Button2);
    misura->gradazione->Editor()->selectAll();
    QTest::keyClicks(misura->gradazione->Editor(), QStringLiteral("14,5"));
    Salva(Schermo(), QStringLiteral("16-bicchiere-telefono"));
    ChiudiBicchiere();
}

// A phone's screen of 360 x 720 logical pixels, whose shell shows windows without frames.
constexpr char SchermoTelefono[] = R"({"windowFrameMargins": false, "screens": [{"name": "telefono",
    "x": 0, "y": 0, "width": 360, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

// The real start-up, offscreen, away from a running Bevometro and from its settings file, on the
// phone's screen or on the platform's default one.
int Fotografa(bool telefono) {
    QTemporaryDir privata;
    setenv("XDG_RUNTIME_DIR", privata.path().toLocal8Bit().constData(), 1);
    QByteArray piattaforma = "offscreen";
    if (telefono) {
        QFile configurazione(privata.filePath(QStringLiteral("telefono.json")));
        if (!configurazione.open(QIODevice::WriteOnly) || configurazione.write(SchermoTelefono) < 0) {
            std::fprintf(stderr, "cannot write the phone's screen configuration\n");
            return 1;
        }
        configurazione.close();
        piattaforma += ":configfile=" + configurazione.fileName().toLocal8Bit();
    }
    setenv("QT_QPA_PLATFORM", piattaforma.constData(), 1);

    opzioni = {privata.filePath(QStringLiteral("bevometro.ini")).toStdString(), [] { return adesso; }};
    Serata serata;
    if (!PreparaBevometro(serata, opzioni)) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    platform::Application->MainForm()->Show();
    telefono ? CopioneTelefono() : Copione();
    platform::Application->DestroyForms();
    return fallito || scritte == 0 ? 1 : 0;
}

// Whether the program speaks the language of `codice` ("it", "en"), as LANGUAGE would name it.
bool LinguaDelProgramma(std::string_view codice) {
    const Ambiente soloLanguage = [&](const char* nome) {
        return std::string_view(nome) == "LANGUAGE" ? codice.data() : nullptr;
    };
    return LinguaDellAmbiente(soloLanguage).Codice() == codice;
}

} // namespace

int main(int argc, char** argv) {
    const bool conLingua = argc == 4 && std::string_view(argv[1]) == "--lingua";
    const std::string_view lingua = conLingua ? argv[2] : "it";
    const char* cartella = argc == (conLingua ? 4 : 2) ? argv[argc - 1] : nullptr;
    if (!cartella || !LinguaDelProgramma(lingua)) {
        std::fprintf(stderr, "usage: %s [--lingua it|en] <folder for the PNG files>\n", argv[0]);
        return 2;
    }
    // The start-up takes the language from the environment, as for a user; the pictures take it from
    // the command line only, so that the Italian set comes out the same whatever the machine's language.
    setenv("LANGUAGE", lingua.data(), 1);
    // The clock of the pictures reads universal time, whatever the machine's zone.
    setenv("TZ", "UTC0", 1);
    tzset();
    cartellaUscita = QString::fromLocal8Bit(cartella);
    if (!QDir().mkpath(cartellaUscita)) {
        std::fprintf(stderr, "cannot create %s\n", cartella);
        return 1;
    }
    // The device's shape is chosen once per process, at start: the phone's pictures come from a
    // process of their own.
    std::fflush(stdout);
    const pid_t telefono = fork();
    if (telefono == 0) {
        return Fotografa(true);
    }
    int esito = 1;
    if (telefono < 0 || waitpid(telefono, &esito, 0) != telefono || !WIFEXITED(esito) ||
        WEXITSTATUS(esito) != 0) {
        std::fprintf(stderr, "the phone's pictures were not made\n");
        return 1;
    }
    return Fotografa(false);
}
