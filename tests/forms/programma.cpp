#include "tests/forms/programma.h"

#include "app/avvio.h"
#include "platform/screen/device_screen.h"
#include "platform/system/system.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bevometro::test {

void Programma::SetUp() {
    ASSERT_TRUE(cartella_.isValid());
}

void Programma::TearDown() {
    Termina();
}

std::filesystem::path Programma::FileSettaggi() const {
    const char* condivisa = std::getenv(CartellaCondivisa);
    return std::filesystem::path(condivisa ? condivisa : cartella_.path().toStdString()) / "bevometro.ini";
}

void Programma::ScriviFileSettaggi(const std::string& contenuto) {
    std::ofstream(FileSettaggi(), std::ios::binary) << contenuto;
}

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
    serata_ = Serata{};
    applicazione_ = std::make_unique<platform::TApplication>();
    Preparazione preparazione = PreparaBevometro(serata_, {FileSettaggi(), orologio_});
    ASSERT_TRUE(preparazione);
    conservata_ = std::move(preparazione.conservata);
    platform::Application->MainForm()->Show();
    QApplication::processEvents();
}

void Programma::AttendiSerata() {
    ASSERT_TRUE(conservata_);
    conservata_->Attendi();
}

void Programma::Termina() {
    applicazione_.reset();
    if (conservata_) {
        conservata_->Attendi();
    }
    QApplication::processEvents();
}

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

std::string RispondiAlMessaggio(const std::function<void()>& azione) {
    return RispondiAlMessaggio(azione, [] {}).testo;
}

Messaggio RispondiAlMessaggio(const std::function<void()>& azione, const std::function<void()>& intanto) {
    Messaggio messaggio{"", "(no message box)"};
    QTimer risposta;
    risposta.setInterval(10);
    QObject::connect(&risposta, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messaggio = {box->windowTitle().toStdString(), box->text().toStdString()};
            intanto();
            box->button(QMessageBox::Ok)->click();
            risposta.stop();
        }
    });
    risposta.start();
    azione();
    QApplication::processEvents();
    return messaggio;
}

std::vector<platform::TForm*> FormeVisibili() {
    std::vector<platform::TForm*> forme;
    for (platform::DeviceWindow* finestra : platform::DeviceScreen::Instance()->VisibleWindows()) {
        forme.push_back(dynamic_cast<platform::TForm*>(finestra));
    }
    return forme;
}

QImage Schermata(QWidget* widget) {
    QApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::vector<std::string> Righe(const std::string& testo) {
    std::vector<std::string> righe;
    std::istringstream in(testo);
    for (std::string riga; std::getline(in, riga);) {
        righe.push_back(riga);
    }
    return righe;
}

} // namespace bevometro::test
