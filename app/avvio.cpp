#include "app/avvio.h"

#include "app/serata_conservata.h"
#include "core/citazione.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "lingue/scelta.h"
#include "platform/components/forms.h"
#include "platform/system/language.h"
#include "platform/system/system.h"
#include "resources/version.h"

#include <QApplication>
#include <QGuiApplication>
#include <QResource>
#include <QSocketNotifier>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace bevometro {

using namespace platform;

namespace {

constexpr const char* TitoloApplicazione = "Bevometro";
constexpr const char* FileIcona = ":/icons/MAINICON.ico";
// Something a form keeps at its end (the settings) could not be saved.
constexpr int EsitoSettaggiNonSalvati = 1;
// Another copy runs but does not answer: a second window would be no better.
constexpr int EsitoCopiaMuta = 1;
// No lock, no safe start: a second window could overwrite the first one's settings.
constexpr int EsitoSenzaBlocco = 1;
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

// Far longer than any start takes to answer; a start stuck longer than this is taken as not answering.
constexpr std::chrono::milliseconds AttesaAvvio{20000};
// Only the tests shorten the wait, so that a stalled copy costs them a second rather than twenty.
constexpr const char* VariabileAttesaAvvio = "BEVOMETRO_START_WAIT_MS";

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

std::chrono::milliseconds AttesaDelBloccoDiAvvio() {
    const char* valore = std::getenv(VariabileAttesaAvvio);
    if (valore == nullptr) {
        return AttesaAvvio;
    }
    const std::string_view testo(valore);
    unsigned millisecondi = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), millisecondi);
    if (errore != std::errc() || fine != testo.data() + testo.size()) {
        return AttesaAvvio;
    }
    return std::chrono::milliseconds(millisecondi);
}

void DiQualeCopiaSiAttende() {
    std::fprintf(stderr, "%s: waiting for another copy that is starting\n", TitoloApplicazione);
}

// Nothing goes on without the lock but a copy that has no place to meet others and runs on its own.
std::optional<int> EsitoSenzaBloccoDiAvvio(const StartupLock& avvio) {
    switch (avvio.Result()) {
    case StartupLock::Outcome::Held:
    case StartupLock::Outcome::NoPlace:
        return std::nullopt;
    case StartupLock::Outcome::Busy:
        std::fprintf(stderr, "%s: another copy is starting and does not answer\n", TitoloApplicazione);
        return EsitoCopiaMuta;
    case StartupLock::Outcome::Failed:
        std::fprintf(stderr, "%s: cannot take the start lock in %s: %s\n", TitoloApplicazione,
                     Citato(avvio.Place()).c_str(), avvio.Error().message().c_str());
        return EsitoSenzaBlocco;
    }
    return EsitoSenzaBlocco;
}

// What the environment asked the window to open on, as the user set it.
std::string DisplayRichiesto() {
    std::string richiesto;
    for (const char* variabile : {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"}) {
        if (Impostata(variabile)) {
            richiesto += (richiesto.empty() ? "" : ", ") + std::string(variabile) + "=" +
                         Citato(std::getenv(variabile));
        }
    }
    return richiesto;
}

// Ends the process at once, as Qt's abort would, but with one line and exit code 1: what Qt has built so
// far is not taken down.
[[noreturn]] void DisplayNonAperto() {
    std::fprintf(stderr, "%s: cannot open the display (%s)\n", TitoloApplicazione,
                 DisplayRichiesto().c_str());
    std::fflush(stderr);
    std::_Exit(EsitoSenzaDisplay);
}

// Qt ends a start whose display cannot be opened with a fatal message and an abort: a core dump and
// advice to reinstall. A platform that starts but finds no screen (a framebuffer that is not there)
// aborts the same way at the first window. While the display is opened, Qt's messages are held back; a
// fatal one, or no screen, ends the start with one line and exit code 1 instead, and the others are
// passed on once the display is open.
class AperturaDisplay {
public:
    AperturaDisplay()
        : precedente_(qInstallMessageHandler(Trattieni)) {}
    AperturaDisplay(const AperturaDisplay&) = delete;
    AperturaDisplay& operator=(const AperturaDisplay&) = delete;

    // A platform with no screen for the window ends the start; the messages held back, which tell the
    // same in Qt's words, are dropped.
    static void RichiediUnoSchermo() {
        if (QGuiApplication::primaryScreen() == nullptr) {
            DisplayNonAperto();
        }
    }

    ~AperturaDisplay() {
        qInstallMessageHandler(precedente_);
        for (const Trattenuto& messaggio : trattenuti) {
            const QMessageLogContext contesto(nullptr, 0, nullptr, messaggio.categoria.c_str());
            precedente_(messaggio.tipo, contesto, messaggio.testo);
        }
        trattenuti.clear();
    }

private:
    struct Trattenuto {
        QtMsgType tipo;
        std::string categoria;
        QString testo;
    };

    static void Trattieni(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
        if (tipo == QtFatalMsg) {
            DisplayNonAperto();
        }
        trattenuti.push_back({tipo, contesto.category ? contesto.category : "", testo});
    }

    static inline std::vector<Trattenuto> trattenuti;
    QtMessageHandler precedente_;
};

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
    StartupLock avvio(AttesaDelBloccoDiAvvio(), DiQualeCopiaSiAttende);
    if (const auto esito = EsitoSenzaBloccoDiAvvio(avvio)) {
        return {.pronto = false, .esito = *esito, .conservata = nullptr};
    }
    if (const HWND trovata = FindWindowW(nullptr, TitoloFinestra)) {
        avvio.Release();
        ShowWindow(trovata, SW_RESTORE);
        SetForegroundWindow(trovata);
        return {.pronto = false, .esito = 0, .conservata = nullptr};
    }
    if (GetLastError() == ERROR_TIMEOUT) {
        std::fprintf(stderr, "%s: the running copy does not answer\n", TitoloApplicazione);
        return {.pronto = false, .esito = EsitoCopiaMuta, .conservata = nullptr};
    }
    if (!DisplayIndicato()) {
        std::fprintf(stderr,
                     "%s: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                     TitoloApplicazione);
        return {.pronto = false, .esito = EsitoSenzaDisplay, .conservata = nullptr};
    }
    Application->SetTitle(TitoloApplicazione);
    Application->OnReport = [](const std::string& messaggio) {
        std::fprintf(stderr, "%s: %s\n", TitoloApplicazione, messaggio.c_str());
    };
    RegisterResource("MAINICON", "ICO", IconaIncorporata());
    {
        const AperturaDisplay apertura;
        Application->Initialize();
        AperturaDisplay::RichiediUnoSchermo();
    }
    QCoreApplication::setApplicationVersion(LeggiRecordVersione().versioneProdotto);
    // Shells match the window to its desktop entry by this name (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(BEVOMETRO_APP_ID));
    ChiudiSuSegnale();

    platform::SetLanguage(LinguaDellAmbiente(std::getenv));

    const std::string didascalia = QString::fromStdU16String(TitoloFinestra).toStdString();
    Application->CreateForm(Form1);
    Form1->SetCaption(didascalia);
    Application->CreateForm(guida);
    guida->SetCaption(didascalia);
    guida->Memo1->SetText(didascalia + "\r\n" + guida->Memo1->Text());
    const Orologio orologio = opzioni.orologio ? opzioni.orologio : Orologio(OrologioDiSistema);
    const AvvisiSerata avvisi{[] { Inserimento->SerataCancellata(); },
                              [](const std::string& motivo) { Inserimento->SerataNonCancellata(motivo); }};
    std::shared_ptr<SerataConservata> conservata =
        ConservaSerata(serata, opzioni.fileSettaggiDato, orologio, avvisi);
    Application->CreateForm(Inserimento, serata, orologio, opzioni.fileSettaggiDato);
    Application->CreateForm(risultato, serata, orologio);
    return {.pronto = true, .esito = 0, .conservata = std::move(conservata)};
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
