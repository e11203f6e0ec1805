#pragma once

#include "core/catalogo.h"
#include "core/verdetto.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bevometro {

// The evening as it is kept between runs: the fifteen counts in list order, the last drink and the
// driver's limit.
struct SerataSalvata {
    std::array<double, NumeroBevande> quantita{};
    // An absolute instant, so that the file means the same across time zones and clock changes.
    std::optional<std::chrono::sys_seconds> ultimoBicchiere;
    std::optional<Limite> limite;
    bool operator==(const SerataSalvata&) const = default;
};

// What a start finds: an evening, nothing (no file, or one without a drink), or content it will not use.
struct LetturaSerata {
    std::optional<SerataSalvata> serata;
    // One line that says why the file's content is ignored; empty when it is not.
    std::string scartata;
};

// The evening in the file's text, read at `adesso`. Anything of which the program cannot be sure throws
// the whole evening away: a key that is not ours or comes twice, a section not ours, a count that is not
// a multiple of 0.5 from 0 to 1000 written with a full stop, a last drink that is not a whole number of
// seconds since 1970 (UTC), lies after `adesso` or more than 48 hours before it, or is missing while a
// count is above 0, and a limit other than 0 or 1.
LetturaSerata SerataDaTesto(std::string_view testo, std::chrono::sys_seconds adesso);

// The file's text: every count, the last drink (when there is one) and the limit (when chosen).
std::string TestoSerata(const SerataSalvata& serata);

// As SerataDaTesto; a missing file is no evening and nothing to say, one that cannot be read is ignored.
LetturaSerata LeggiSerata(const std::filesystem::path& file, std::chrono::sys_seconds adesso);

// Replaces the file as a whole, with the guarantees of RiscriviFile; throws ErroreSettaggi.
void ScriviSerata(const std::filesystem::path& file, const SerataSalvata& serata);

// The evening is over: its file goes. Throws ErroreSettaggi when it cannot.
void RimuoviSerata(const std::filesystem::path& file);

} // namespace bevometro
