/*
 * Starts, stops and restarts the program under test, and holds the helpers that drive its forms. A
 * start builds the application, prepares the evening from the settings path and the clock, and
 * shows the main form; the end destroys the application, then waits for the evening to be stored.
 * The helpers work on the global forms, so they need a started program. Clicks handle pending
 * events before returning, so their effects can be checked at once. A modal box blocks the action
 * that opens it, so it is answered by a timer started beforehand.
 */
#include "tests/forms/programma.h"

#include "app/avvio.h"
#include "platform/screen/device_screen.h"
#include "platform/system/language.h"
#include "platform/system/system.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bevometro::test {

// Does not start the program, so a test can first write a settings file or set a clock. LANGUAGE
// is remembered here because each start overwrites it.
void Programma::SetUp() {
    if (const char* lingua = std::getenv("LANGUAGE")) {
        linguaDellAmbiente_ = lingua;
    }
    ASSERT_TRUE(cartella_.isValid());
}

// The program ends before the language is put back. The optional tells a variable that was unset
// from one that was empty, and both are restored as they were; otherwise the last test's language
// would reach the next one.
void Programma::TearDown() {
    Termina();
    if (linguaDellAmbiente_) {
        setenv("LANGUAGE", linguaDellAmbiente_->c_str(), 1);
    } else {
        unsetenv("LANGUAGE");
    }
    platform::SetLanguage({});
}

// Every value but Italian is named "Inglese"; a third language would need its own name, since test
// names must differ.
std::string NomeDellaLingua(const ::testing::TestParamInfo<CodiceLingua>& lingua) {
    return lingua.param == CodiceLingua::Italiano ? "Italiano" : "Inglese";
}

std::filesystem::path Programma::FileSettaggi() const {
    // While the variable is set it wins over this fixture's own directory, also in the process
    // that set it.
    const char* condivisa = std::getenv(CartellaCondivisa);
    return std::filesystem::path(condivisa ? condivisa : cartella_.path().toStdString()) / "bevometro.ini";
}

void Programma::ScriviFileSettaggi(const std::string& contenuto) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Binary mode keeps "\r\n" as written, and earlier content is replaced.
    std::ofstream(FileSettaggi(), std::ios::binary) << contenuto;
}

// A file that does not exist reads as an empty string, the same as an empty file.
std::string Programma::LeggiFileSettaggi() const {
    std::ifstream file(FileSettaggi(), std::ios::binary);
    std::ostringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

void Programma::Avvia() {
    // A program still running ends first, as a new start of the executable would find it ended.
    applicazione_.reset();
    conservata_.reset();
    // Emptied so that any count seen after a restart was read back from disk and not left over in
    // memory.
    serata_ = Serata{};
    applicazione_ = std::make_unique<platform::TApplication>();
    // As a user starts it: the start-up takes its language from the environment.
    setenv("LANGUAGE", std::string(LinguaDi(lingua_).Codice()).c_str(), 1);
    Preparazione preparazione = PreparaBevometro(serata_, {FileSettaggi(), orologio_});
    ASSERT_TRUE(preparazione);
    // Confirms that the start-up took up the language set above, on which the texts and the
    // decimal separator depend.
    ASSERT_EQ(platform::Language().Codice(), LinguaDi(lingua_).Codice());
    conservata_ = std::move(preparazione.conservata);
    platform::Application->MainForm()->Show();
    QApplication::processEvents();
}

void Programma::AttendiSerata() {
    ASSERT_TRUE(conservata_);
    conservata_->Attendi();
}

// The store outlives the application, so changes made while the forms are destroyed are waited for
// too. Calling it twice, or with nothing started, is harmless: an empty pointer is skipped.
void Programma::Termina() {
    applicazione_.reset();
    if (conservata_) {
        conservata_->Attendi();
    }
    QApplication::processEvents();
}

// The count is written straight to the evening, past the form's controls, so the list has to be
// told to show it.
void ImpostaConteggio(Serata& serata, int bevanda, double quantita) {
    serata.ImpostaQuantita(bevanda, quantita);
    Inserimento->MostraConteggi();
}

std::string Numero(const std::string& interi, const std::string& decimali) {
    return interi + platform::DecimalSeparator() + decimali;
}

void Clic(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QApplication::processEvents();
}

// One click on the arrow is half a unit: Conta(2, 4) adds four halves, 2 units, to what drink 2
// already has. With zero halves the drink is only selected.
void Conta(int bevanda, int mezzi) {
    Inserimento->CheckListBox1->SetItemIndex(bevanda);
    for (int i = 0; i < mezzi; ++i) {
        Clic(Inserimento->UpDown1->Button(platform::btNext));
    }
}

std::string RispondiAlMessaggio(const std::function<void()>& azione) {
    return RispondiAlMessaggio(azione, [] {}).testo;
}

Messaggio RispondiAlMessaggio(const std::function<void()>& azione, const std::function<void()>& intanto) {
    // Returned as it stands when no box appears, so a failed comparison says what happened.
    Messaggio messaggio{"", "(no message box)"};
    QTimer risposta;
    risposta.setInterval(10);
    QObject::connect(&risposta, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The text as read: the word joiners that keep a unit on one line are not seen.
            messaggio = {box->windowTitle().toStdString(), box->text().remove(QChar(0x2060)).toStdString()};
            intanto();
            box->button(QMessageBox::Ok)->click();
            risposta.stop();
        }
    });
    // Must start before the action: the box runs its own event loop inside azione(), and only a
    // timer already running can fire there and press OK.
    risposta.start();
    azione();
    QApplication::processEvents();
    return messaggio;
}

std::vector<std::string> AperturaDelMessaggio(const std::function<void()>& apri, int volte, int larghezza) {
    std::vector<std::string> sbagli;
    QWidget* display = platform::DeviceScreen::Instance()->Display();
    // The box is a window of its own, so the display, the box and its OK button are compared in
    // global coordinates.
    const QRect schermo(display->mapToGlobal(QPoint(0, 0)), display->size());
    for (int volta = 0; volta < volte; ++volta) {
        RispondiAlMessaggio(apri, [&] {
            QWidget* box = QApplication::activeModalWidget();
            const int host = box->screen()->geometry().width();
            // The openings take turns: with a host screen 800 wide, the first gets no late answer,
            // the second 400, the third 800, and the fourth none again.
            const int risposte[] = {0, host / 2, host};
            if (const int tardiva = risposte[volta % 3]; tardiva > 0) {
                QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
                    box->windowHandle(),
                    QRect(box->windowHandle()->geometry().topLeft(), QSize(tardiva, 132)));
            }
            // Gives the box time to react to the late size before it is measured.
            QTest::qWait(20);
            auto* ok = qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok);
            const QRect posto(box->mapToGlobal(QPoint(0, 0)), box->size());
            const QRect postoOk(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            if (!schermo.contains(posto) || !schermo.contains(postoOk) || posto.width() > larghezza) {
                // An entry reads like "4: 400x132 at 0,10": the opening counted from 0, then the
                // box's size and position.
                sbagli.push_back(std::to_string(volta) + ": " + std::to_string(posto.width()) + "x" +
                                 std::to_string(posto.height()) + " at " + std::to_string(posto.x()) + "," +
                                 std::to_string(posto.y()));
            }
        });
    }
    return sbagli;
}

std::vector<platform::TForm*> FormeVisibili() {
    std::vector<platform::TForm*> forme;
    for (platform::DeviceWindow* finestra : platform::DeviceScreen::Instance()->VisibleWindows()) {
        // A visible window that is not a form becomes a null pointer and keeps its place, so a
        // comparison with the expected forms fails instead of passing over it.
        forme.push_back(dynamic_cast<platform::TForm*>(finestra));
    }
    return forme;
}

QImage Schermata(QWidget* widget) {
    QApplication::processEvents();
    // One fixed pixel format, so that two grabs compare by their colours.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> Righe(const std::string& testo) {
    std::vector<std::string> righe;
    std::istringstream in(testo);
    for (std::string riga; std::getline(in, riga);) {
        righe.push_back(riga);
    }
    return righe;
}

} // namespace bevometro::test
