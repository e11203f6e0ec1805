#include "app/avvio.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "platform/components/forms.h"
#include "platform/system/system.h"
#include "resources/version.h"

#include <QApplication>
#include <QResource>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

namespace bevometro {

using namespace platform;

namespace {

constexpr const char* TitoloApplicazione = "Bevometro";
constexpr const char* Didascalia = "Bevometro 2.0";
constexpr const char* FileIcona = ":/icons/MAINICON.ico";
// Something a form keeps at its end (the settings) could not be saved.
constexpr int EsitoSettaggiNonSalvati = 1;
// Another copy runs but does not answer: a second window would be no better.
constexpr int EsitoCopiaMuta = 1;
constexpr int EsitoSenzaDisplay = 1;
constexpr int EsitoArgomentoErrato = 2;
constexpr int EsitoUscitaNonScritta = 1;
constexpr std::string_view NomeComando = "bevometro";

constexpr std::string_view Uso =
    "Usage: bevometro [--help | --version]\n"
    "Estimates the blood alcohol level from the drinks taken in the last 60 to 100 minutes and says\n"
    "whether you may drive, in one phone-sized window with an Italian interface. Only one copy runs:\n"
    "starting it again brings the running window to the front.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "The manual page bevometro(1) tells more; bevometro-calc(1) gives the same estimate in a terminal.\n";

int segnaleChiusura[2] = {-1, -1};

// Runs inside the signal handler: only async-signal-safe calls, and errno as the interrupted code left
// it. A full pipe already holds a wake-up, so a write that would block is simply dropped.
void SegnaleRicevuto(int) {
    const int errnoInterrotto = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t scritti = ::write(segnaleChiusura[1], &byte, 1);
    errno = errnoInterrotto;
}

void SvuotaSegnali() {
    char byte[64];
    while (::read(segnaleChiusura[0], byte, sizeof byte) > 0) {
    }
}

} // namespace

void ChiudiSuSegnale() {
    if (segnaleChiusura[0] >= 0) {
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, segnaleChiusura) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(segnaleChiusura[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        SvuotaSegnali();
        Application->TerminateUnattended();
    });
    struct sigaction azione {};
    azione.sa_handler = SegnaleRicevuto;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    for (const int segnale : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(segnale, &azione, nullptr);
    }
}

namespace {

// The icon's bytes where the executable holds them (the icons are embedded uncompressed); nothing is
// read until the icon is first drawn.
std::string_view IconaIncorporata() {
    const QResource risorsa(QString::fromLatin1(FileIcona));
    return {reinterpret_cast<const char*>(risorsa.data()), std::size_t(risorsa.size())};
}

bool Impostata(const char* variabile) {
    const char* valore = std::getenv(variabile);
    return valore != nullptr && *valore != '\0';
}

// Qt aborts, leaving a core dump, when it finds no display to connect to; this is the case it would
// meet for certain. A platform chosen by name (offscreen among them) is left to Qt.
bool DisplayIndicato() {
    return Impostata("DISPLAY") || Impostata("WAYLAND_DISPLAY") || Impostata("QT_QPA_PLATFORM");
}

} // namespace

int RispondiAgliArgomenti(std::span<const std::string_view> argomenti, std::ostream& out, std::ostream& err) {
    bool aiuto = false;
    for (const std::string_view argomento : argomenti) {
        if (argomento == "--help" || argomento == "-h") {
            aiuto = true;
        } else if (argomento != "--version") {
            err << NomeComando << ": "
                << (argomento.starts_with('-') ? "unknown option" : "unexpected argument") << " \""
                << argomento << "\" (try --help)\n";
            return EsitoArgomentoErrato;
        }
    }
    // The system's reason for a failed write is the errno it leaves; nothing else runs in between.
    errno = 0;
    if (aiuto) {
        out << Uso;
    } else {
        out << NomeComando << ' ' << BEVOMETRO_VERSION << '\n';
    }
    out.flush();
    if (!out) {
        const int motivo = errno;
        err << NomeComando << ": cannot write the output"
            << (motivo != 0 ? ": " + std::string(std::strerror(motivo)) : std::string()) << '\n';
        return EsitoUscitaNonScritta;
    }
    return 0;
}

Preparazione PreparaBevometro(Serata& serata, const OpzioniAvvio& opzioni) {
    // Released when this returns, by then the main form is registered and its program answers.
    StartupLock avvio;
    if (const HWND trovata = FindWindowW(nullptr, TitoloFinestra)) {
        avvio.Release();
        ShowWindow(trovata, SW_RESTORE);
        SetForegroundWindow(trovata);
        return {.pronto = false, .esito = 0};
    }
    if (GetLastError() == ERROR_TIMEOUT) {
        std::fprintf(stderr, "%s: the running copy does not answer\n", TitoloApplicazione);
        return {.pronto = false, .esito = EsitoCopiaMuta};
    }
    if (!DisplayIndicato()) {
        std::fprintf(stderr,
                     "%s: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                     TitoloApplicazione);
        return {.pronto = false, .esito = EsitoSenzaDisplay};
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
    const Orologio orologio = opzioni.orologio ? opzioni.orologio : Orologio(OrologioDiSistema);
    Application->CreateForm(Inserimento, serata, orologio, opzioni.fileSettaggiDato);
    Application->CreateForm(risultato, serata, orologio);
    return {.pronto = true};
}

int AvviaBevometro() {
    Serata serata;
    if (const Preparazione preparazione = PreparaBevometro(serata); !preparazione) {
        return preparazione.esito;
    }
    Application->Run();
    return Application->DestroyFailed() ? EsitoSettaggiNonSalvati : 0;
}

} // namespace bevometro
