#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bevometro {

// A moment of local wall-clock time, to the minute. Core reads no clock: whoever knows the time passes it.
using Momento = std::chrono::local_time<std::chrono::minutes>;

// How far the last drink may be moved by hand, and in which steps.
inline constexpr std::chrono::minutes PassoUltimoBicchiere{15};
inline constexpr std::chrono::hours MassimoIndietro{24};

// The minute of a broken-down local time, as localtime_r gives it.
Momento MomentoLocale(const std::tm& ora);

// "HH:MM", 24-hour, two digits each.
std::string TestoOra(Momento momento);

// When `ultimo` + `minuti` comes, seen at `adesso`: "subito" when `minuti` is 0 or that moment is not
// after `adesso`; otherwise "alle HH:MM" on the same day, "domani alle HH:MM" on the next, and
// "il GG/MM alle HH:MM" later.
std::string TestoOrario(Momento ultimo, std::int64_t minuti, Momento adesso);

// The day of a past moment as a sentence says it before the time: "" on the same day as `adesso`,
// "ieri " on the day before, "il GG/MM " earlier.
std::string GiornoPassato(Momento momento, Momento adesso);

// "YYYY-MM-DDTHH:MM".
std::string TestoIso(Momento momento);

// The time of day of "HH:MM" (or "H:MM"), 00:00 to 23:59; none for anything else.
std::optional<std::chrono::minutes> LeggiOra(std::string_view testo);

// The moment at `ora` today, or yesterday when that is later than `adesso`.
Momento OraPassata(std::chrono::minutes ora, Momento adesso);

// `ultimo` moved by `passi` steps of 15 minutes (negative: earlier), never after `adesso` and never
// more than 24 hours before it.
Momento SpostaUltimo(Momento ultimo, int passi, Momento adesso);

// The minutes after `inizio`, from 0 to `fine`, at which the clock shows a whole hour that is a multiple
// of `passoOre` (1 to 24).
std::vector<std::int64_t> OreIntere(Momento inizio, std::int64_t fine, int passoOre);

} // namespace bevometro
