#pragma once

#include "core/serata.h"
#include "orologio/orologio.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bevometro {

// The evening kept in its file between runs, so that a program closed or killed during an evening goes
// on with it at the next start. Keeping it is a convenience: a failure is said once on standard error
// and the counting goes on.
class SerataConservata {
public:
    explicit SerataConservata(std::filesystem::path file);

    // At start, before the forms: an evening in the file whose level is still above zero at the clock's
    // now, for the person of the settings file, goes on in `serata` (its counts, its last drink and a
    // limit chosen during it); a spent one is removed, and content not ours is ignored with one line.
    // Without a file neither the clock nor the settings are read.
    void Riprendi(Serata& serata, const std::filesystem::path& fileSettaggi, const Orologio& orologio);

    // Writes what `serata` holds, or removes the file once no drink is counted any more. Nothing at all
    // while no drink has been counted, so that a user who never counts never gets the file.
    void Salva(const Serata& serata);

private:
    void Segnala(const std::string& messaggio);

    std::filesystem::path file_;
    // Whether a file may be there to replace or remove: one was taken up at start, or written since.
    bool inCorso_ = false;
    bool segnalato_ = false;
};

// Takes up the evening kept for the settings file given (or the program's own) and keeps every change
// that the forms report to `serata` from now on.
void ConservaSerata(Serata& serata, const std::optional<std::filesystem::path>& fileSettaggiDato,
                    const Orologio& orologio);

} // namespace bevometro
