#pragma once

#include "app/serata_conservata.h"
#include "core/serata.h"
#include "orologio/orologio.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace bevometro {

// The running program's window title, by which a second start finds it.
inline constexpr const char16_t* TitoloFinestra = u"Bevometro 2.0";

// A command line with arguments, answered before anything needs a display; returns the exit code.
// --help and --version print and give 0 (1 when the output cannot be written), anything else says so on
// `err` and gives 2. Without arguments there is nothing to answer: the program starts instead.
int RispondiAgliArgomenti(std::span<const std::string_view> argomenti, std::ostream& out, std::ostream& err);

// What the start-up found: the program ready for its event loop, or a process that ends now with `esito`
// as its exit code.
struct Preparazione {
    bool pronto = false;
    int esito = 0;
    // The evening's keeper, when there is a place for its file.
    std::shared_ptr<SerataConservata> conservata;
    explicit operator bool() const { return pronto; }
};

// What a test or the screenshots choose in place of the program's own: the settings file (where the
// program's copy keeps it when none is given) and the clock (the system's when empty).
struct OpzioniAvvio {
    std::optional<std::filesystem::path> fileSettaggiDato;
    Orologio orologio;
};

// Everything before the event loop; the forms keep the evening in `serata`, which must outlive them.
// When another instance is running, restores and raises its window and the process ends with exit code
// 0, having created no form. When another instance runs but does not answer for 2 seconds, when another
// start holds the start lock for 20 seconds (saying once, after a second, that it waits), when the start
// lock cannot be taken, or when there is no display to open a window on or it cannot be opened (the
// platform does not start or shows no screen), says so in one line on standard error and the process
// ends with exit code 1.
Preparazione PreparaBevometro(Serata& serata, const OpzioniAvvio& opzioni = {});

// The session ending (SIGTERM, SIGHUP) or Ctrl+C closes the program as its close button does, so that
// the settings are saved, but without waiting for a person: an open message box is closed and errors go
// to standard error only. The handler only wakes the event loop, which does the closing. Needs the
// application object.
void ChiudiSuSegnale();

// The whole program: PreparaBevometro, the event loop, the end. Returns the exit code: 1 when a form
// could not keep what it saves at its end (the settings), 0 otherwise.
int AvviaBevometro();

} // namespace bevometro
