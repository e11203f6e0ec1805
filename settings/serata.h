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

// What a start finds in the evening's file: no file (both empty), an evening of ours (`serata`: perhaps
// with nothing counted, or spent, which the caller may remove), or a file that is not an evening or
// holds one the program cannot be sure of (`scartata`), which is to be left where it is and said once;
// the next save of a count replaces it.
struct LetturaSerata {
    std::optional<SerataSalvata> serata;
    // One line that says why the file is not taken; empty when it is, or when there is no file.
    std::string scartata;
};

// The evening in the file's text, read at `adesso`. Anything of which the program cannot be sure throws
// the whole evening away: a text with no key at all, a key that is not ours or comes twice, a section
// not ours, a count that is not a multiple of 0.5 from 0 to 1000 written with a full stop, a last drink
// that is not a whole number of seconds since 1970 (UTC) or lies more than 48 hours before `adesso`, or
// is missing while a count is above 0, and a limit other than 0 or 1. A last drink after `adesso` (a
// clock set back since) is taken as `adesso`.
LetturaSerata SerataDaTesto(std::string_view testo, std::chrono::sys_seconds adesso);

// The file's text: every count, the last drink (when there is one) and the limit (when chosen).
std::string TestoSerata(const SerataSalvata& serata);

// As SerataDaTesto. The file is the name itself: a symbolic link there, a device, a folder, a file that
// cannot be read or is larger than 64 KiB (refused before it is read) is no evening, with its reason.
LetturaSerata LeggiSerata(const std::filesystem::path& file, std::chrono::sys_seconds adesso);

// Replaces the name with a new file, with the guarantees of RiscriviFile: whatever was there (a file not
// ours, a link, which is replaced and not written through) goes. Throws ErroreSettaggi.
void ScriviSerata(const std::filesystem::path& file, const SerataSalvata& serata);

// The evening is over: its name is unlinked, never what a link there names. Throws ErroreSettaggi when
// it cannot.
void RimuoviSerata(const std::filesystem::path& file);

} // namespace bevometro
