#include "app/avvio.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "resources/version.h"

#include <QApplication>
#include <QResource>
#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace bevometro {

using namespace platform;

namespace {

constexpr const char* TitoloApplicazione = "Bevometro";
constexpr const char* Didascalia = "Bevometro 2.0";
constexpr const char* FileIcona = ":/icons/MAINICON.ico";

int segnaleChiusura[2] = {-1, -1};

void SegnaleRicevuto(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t scritti = ::write(segnaleChiusura[1], &byte, 1);
}

// The session ending (SIGTERM, SIGHUP) or Ctrl+C closes the program as its close button does, so that
// the settings are saved. The handler only wakes the event loop, which does the closing.
void ChiudiSuSegnale() {
    if (segnaleChiusura[0] >= 0) {
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, segnaleChiusura) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(segnaleChiusura[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        [[maybe_unused]] const ssize_t letti = ::read(segnaleChiusura[0], &byte, 1);
        if (Application->MainForm()) {
            Application->MainForm()->Close();
        } else {
            Application->Terminate();
        }
    });
    struct sigaction azione {};
    azione.sa_handler = SegnaleRicevuto;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    for (const int segnale : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(segnale, &azione, nullptr);
    }
}

// The icon's bytes where the executable holds them (the icons are embedded uncompressed); nothing is
// read until the icon is first drawn.
std::string_view IconaIncorporata() {
    const QResource risorsa(QString::fromLatin1(FileIcona));
    return {reinterpret_cast<const char*>(risorsa.data()), std::size_t(risorsa.size())};
}

} // namespace

bool PreparaBevometro() {
    if (const HWND trovata = FindWindowW(nullptr, TitoloFinestra)) {
        ShowWindow(trovata, SW_RESTORE);
        SetForegroundWindow(trovata);
        return false;
    }
    Application->SetTitle(TitoloApplicazione);
    RegisterResource("MAINICON", "ICO", IconaIncorporata());
    Application->Initialize();
    QCoreApplication::setApplicationVersion(LeggiRecordVersione().versioneProdotto);
    // Shells match the window to its desktop entry by this name (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(BEVOMETRO_APP_ID));
    ChiudiSuSegnale();

    Application->CreateForm(Form1);
    Form1->SetCaption(Didascalia);
    Application->CreateForm(guida);
    guida->SetCaption(Didascalia);
    guida->Memo1->SetText(std::string(Didascalia) + "\r\n" + guida->Memo1->Text());
    Application->CreateForm(Inserimento);
    Application->CreateForm(risultato);
    return true;
}

int AvviaBevometro() {
    if (!PreparaBevometro()) {
        return 0;
    }
    Application->Run();
    delete qApp;
    return 0;
}

} // namespace bevometro
