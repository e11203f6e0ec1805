/*
 * Runs a private Xvfb and, as one more client of it, watches for the first painted window of
 * whatever program draws there. Avvia starts the server, learns its display number through a pipe
 * and opens the connection that the other methods share through Stato. AttendiPrimoFotogramma
 * takes events off that connection and hands them to Stato::Gestisci, which puts a damage watch on
 * new windows and reads their pixels. Azzera drops those watches and any queued events between one
 * program and the next.
 */
#include "server_x.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char** environ;

namespace {

using Orologio = std::chrono::steady_clock;

constexpr auto AttesaServer = std::chrono::seconds(10);

// A window that goes away while it is read answers with an error; the next event tells the rest.
int IgnoraErrore(Display*, XErrorEvent*) {
    return 0;
}

// Never negative, because poll takes a negative timeout as no limit: a deadline 5 ms past gives 0,
// and poll just checks once.
int MillisecondiFinoA(Orologio::time_point scadenza) {
    const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - Orologio::now());
    return resto.count() > 0 ? int(resto.count()) : 0;
}

// Reads the display number that Xvfb writes once it accepts connections.
std::string LeggiNumeroDisplay(int fd) {
    // One deadline covers the whole number, not each byte.
    const auto scadenza = Orologio::now() + AttesaServer;
    std::string numero;
    pollfd attesa{fd, POLLIN, 0};
    char c = 0;
    while (poll(&attesa, 1, MillisecondiFinoA(scadenza)) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
        numero += c;
    }
    // Only the newline proves the number complete: "99\n" gives "99", while a "9" cut short by end
    // of file or timeout gives an empty string.
    return c == '\n' ? numero : std::string();
}

} // namespace

struct ServerX::Stato {
    ::Display* display = nullptr;
    // The server assigns extension event numbers at run time, so damage events are recognised by
    // their offset from this base.
    int baseEventiDamage = 0;
    std::vector<Damage> osservati;

    // True when every pixel of the window has the colour of the first one (or it cannot be read).
    bool TuttaUnColore(Window finestra) const {
        XWindowAttributes attributi{};
        // True here means "nothing painted yet", so the caller keeps waiting. The check also
        // avoids XGetImage on an unmapped window, which the server answers with an error.
        if (!XGetWindowAttributes(display, finestra, &attributi) || attributi.map_state != IsViewable) {
            return true;
        }
        XImage* immagine = XGetImage(display, finestra, 0, 0, unsigned(attributi.width),
                                     unsigned(attributi.height), AllPlanes, ZPixmap);
        if (!immagine) {
            return true;
        }
        const unsigned long primo = XGetPixel(immagine, 0, 0);
        bool uguali = true;
        for (int y = 0; uguali && y < immagine->height; ++y) {
            for (int x = 0; uguali && x < immagine->width; ++x) {
                uguali = XGetPixel(immagine, x, y) == primo;
            }
        }
        XDestroyImage(immagine);
        return uguali;
    }

    // Watches a newly mapped top-level window; true if it already shows its first frame.
    bool Osserva(Window finestra) {
        osservati.push_back(XDamageCreate(display, finestra, XDamageReportNonEmpty));
        // The watch must be active on the server before the pixels are read: anything painted
        // earlier shows in the read, anything painted later raises an event.
        XSync(display, False);
        return !TuttaUnColore(finestra);
    }

    // True only when the event leads to a window with more than one colour; other events are
    // dropped.
    bool Gestisci(XEvent& evento) {
        if (evento.type == MapNotify && evento.xmap.event == DefaultRootWindow(display)) {
            return Osserva(evento.xmap.window);
        }
        if (evento.type == baseEventiDamage + XDamageNotify) {
            const auto& danno = reinterpret_cast<const XDamageNotifyEvent&>(evento);
            // With XDamageReportNonEmpty no further event comes until the damage is emptied.
            // Emptying it before the read means that painting during the read is reported again.
            XDamageSubtract(display, danno.damage, 0, 0);
            return !TuttaUnColore(danno.drawable);
        }
        return false;
    }
};

ServerX::ServerX(pid_t xvfb, std::string display, std::unique_ptr<Stato> stato)
    : xvfb_(xvfb)
    , display_(std::move(display))
    , stato_(std::move(stato)) {}

std::unique_ptr<ServerX> ServerX::Avvia() {
    int tubo[2];
    if (pipe(tubo) != 0) {
        return nullptr;
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addclose(&azioni, tubo[0]);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string fd = std::to_string(tubo[1]);
    char programma[] = "Xvfb";
    char opzioneFd[] = "-displayfd";
    char opzioneSchermo[] = "-screen";
    char schermo[] = "0";
    char geometria[] = "1024x768x24";
    char opzioneAscolto[] = "-nolisten";
    char tcp[] = "tcp";
    char* argv[] = {programma, opzioneFd,      fd.data(), opzioneSchermo, schermo,
                    geometria, opzioneAscolto, tcp,       nullptr};
    pid_t xvfb = 0;
    const int errore = posix_spawnp(&xvfb, programma, &azioni, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&azioni);
    // With the parent's copy of the write end closed, an Xvfb that dies early gives end of file at
    // once instead of using up the ten seconds.
    close(tubo[1]);
    const std::string numero = errore == 0 ? LeggiNumeroDisplay(tubo[0]) : std::string();
    close(tubo[0]);
    if (errore != 0) {
        return nullptr;
    }
    auto stato = std::make_unique<Stato>();
    const std::string display = ":" + numero;
    int baseErrori = 0;
    if (numero.empty() || !(stato->display = XOpenDisplay(display.c_str())) ||
        !XDamageQueryExtension(stato->display, &stato->baseEventiDamage, &baseErrori)) {
        if (stato->display) {
            XCloseDisplay(stato->display);
        }
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        return nullptr;
    }
    // Xlib's default handler ends the process on a protocol error, and a watched window can vanish
    // at any moment. The handler applies to the whole process.
    XSetErrorHandler(IgnoraErrore);
    XSelectInput(stato->display, DefaultRootWindow(stato->display), SubstructureNotifyMask);
    XSync(stato->display, False);
    return std::unique_ptr<ServerX>(new ServerX(xvfb, display, std::move(stato)));
}

ServerX::~ServerX() {
    // The connection closes while the server still runs, since Xlib treats a lost server as fatal;
    // waitpid then reaps the child.
    XCloseDisplay(stato_->display);
    kill(xvfb_, SIGTERM);
    waitpid(xvfb_, nullptr, 0);
}

void ServerX::Azzera() {
    for (const Damage danno : stato_->osservati) {
        XDamageDestroy(stato_->display, danno);
    }
    stato_->osservati.clear();
    // True discards the queued events, so a window mapped by the previous program is not taken for
    // the next one's.
    XSync(stato_->display, True);
}

bool ServerX::AttendiPrimoFotogramma(std::chrono::milliseconds limite) {
    const auto scadenza = Orologio::now() + limite;
    pollfd attesa{ConnectionNumber(stato_->display), POLLIN, 0};
    do {
        // Xlib may already hold events it has read from the socket, which poll would not report,
        // so its queue is emptied before each wait. Even a limit of zero looks at the queue once.
        while (XPending(stato_->display)) {
            XEvent evento;
            XNextEvent(stato_->display, &evento);
            if (stato_->Gestisci(evento)) {
                return true;
            }
        }
    } while (poll(&attesa, 1, MillisecondiFinoA(scadenza)) > 0);
    return false;
}
