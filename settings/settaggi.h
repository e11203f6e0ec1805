#pragma once

#include "core/verdetto.h"
#include "settings/file.h"
#include "settings/ini.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bevometro {

// The subject's settings as the entry form keeps them between runs.
struct Settaggi {
    bool uomo = false;
    bool pieno = true;
    std::string pesoTesto = "75"; // as typed, so that a text that is not a number comes back as it was
    // The driver's limit; empty while the user has never chosen one and the file holds none, so that
    // the file of a user who never touches the choice stays as it was.
    std::optional<Limite> limite = std::nullopt;
    bool operator==(const Settaggi&) const = default;
};

// The running program's own file (the target of /proc/self/exe). Throws ErroreSettaggi if unknown.
std::filesystem::path PercorsoEseguibile();

// A portable copy's settings file: "bevometro.ini" in the directory of `eseguibile`; the root directory
// when it has none.
std::filesystem::path FileSettaggiPortatile(const std::filesystem::path& eseguibile);

Settaggi SettaggiDaIni(const IniFile& ini);
void ScriviSettaggiInIni(IniFile& ini, const Settaggi& settaggi);

// What a start finds in the settings file, and a line to say when it cannot use what is there.
struct SettaggiLetti {
    Settaggi settaggi;
    // Why the file is not read, said since nothing else would show why the settings went back to the
    // defaults: a link owned by another user, or a file over 1 MiB. Empty otherwise; the caller says it.
    std::string nota;
    // The file was read and holds no weight: the weight is the default, not the person's.
    bool senzaPeso = false;
};

// Never throws for what the file holds: a missing, unreadable or non-regular file, or one larger than
// 1 MiB, gives the defaults. Links are followed as ScriviSettaggi follows them: one owned by another
// user reads as no file.
SettaggiLetti LeggiSettaggi(const std::filesystem::path& file);

// Keeps everything else the file holds and replaces it atomically: a new file is written and synced
// beside it, then renamed over it, so the file is always either the old one or the new one, whole.
// A symbolic link is followed (a relative target from the link's folder) and its target replaced, or
// created when missing; the link itself stays. Where the folder refuses a new file but the file itself
// is writable, the file is rewritten in place instead. Temporary files left by a writer that was
// killed are removed by the next write. Throws ErroreSettaggi, leaving the old file as it was, when
// the file cannot be read (or is larger than 1 MiB) or replaced, when the new text would be larger
// than 1 MiB, when the links loop, or when the weight text holds a line break (CR or LF) and is not
// the weight the file already holds: a stored weight goes back as it was written.
void ScriviSettaggi(const std::filesystem::path& file, const Settaggi& settaggi);

} // namespace bevometro
