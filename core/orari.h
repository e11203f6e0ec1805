#pragma once

#include "lingue/lingua.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bevometro {

// An instant, to the minute, the same whatever a clock shows: minutes between two of them are minutes
// that really passed, across a change of the clock too. Core reads no clock: whoever knows the time
// passes it.
using Momento = std::chrono::sys_time<std::chrono::minutes>;

// What a local clock reads, to the minute.
using OraLocale = std::chrono::local_time<std::chrono::minutes>;

// How far the last drink may be moved by hand, and in which steps.
inline constexpr std::chrono::minutes PassoUltimoBicchiere{15};
inline constexpr std::chrono::hours MassimoIndietro{24};

// A time zone: what its clock reads at an instant. Core reads no time zone either: the reading is a
// function passed in, localtime_r for the system's own zone.
class FusoOrario {
public:
    using Conversione = std::function<std::tm(std::time_t)>;
    explicit FusoOrario(Conversione conversione);

    OraLocale Locale(Momento momento) const;
    // The instants at which the clock reads `ora`, earliest first: none where the clock is set forward
    // over it, two where it is set back over it.
    std::vector<Momento> Istanti(OraLocale ora) const;
    // As Istanti, but a reading the clock skipped gives the two instants it would have been with the
    // offset before and after the change.
    std::vector<Momento> Candidati(OraLocale ora) const;

private:
    std::chrono::minutes Scarto(Momento momento) const;
    Conversione conversione_;
};

// The minute of a broken-down local time, as localtime_r gives it.
OraLocale MomentoLocale(const std::tm& ora);

// "HH:MM", 24-hour, two digits each, as the clock of `fuso` reads at `momento`.
std::string TestoOra(Momento momento, const FusoOrario& fuso);

// What a time that has come says: no time to wait.
inline constexpr std::string_view Subito = DaTradurre("subito");

// When `ultimo` + `minuti` comes, seen at `adesso`, in `lingua`: "subito" when `minuti` is 0 or that
// moment is not after `adesso`; otherwise "alle HH:MM" on the same day of the clock, "domani alle HH:MM"
// on the next, and "il GG/MM alle HH:MM" later.
std::string TestoOrario(Momento ultimo, std::int64_t minuti, Momento adesso, const FusoOrario& fuso,
                        const Lingua& lingua);

// The day of a past moment as a sentence says it before the time, in `lingua`: "" on the same day as
// `adesso`, "ieri " on the day before, "il GG/MM " earlier.
std::string GiornoPassato(Momento momento, Momento adesso, const FusoOrario& fuso, const Lingua& lingua);

// A past moment with its day and time: "alle 20:30", "ieri alle 20:30", "il 15/12 alle 20:30".
std::string QuandoPassato(Momento momento, Momento adesso, const FusoOrario& fuso, const Lingua& lingua);

// "YYYY-MM-DDTHH:MM", local.
std::string TestoIso(Momento momento, const FusoOrario& fuso);

// The time of day of "HH:MM", 00:00 to 23:59, two digits each; none for anything else.
std::optional<std::chrono::minutes> LeggiOra(std::string_view testo);

// The local date and time of "YYYY-MM-DDTHH:MM" (a date that exists, 00:00 to 23:59); none for anything
// else.
std::optional<OraLocale> LeggiDataOra(std::string_view testo);

// The latest instant, not after `adesso`, at which the clock read `ora` (today or yesterday). None when
// the clock skipped `ora` on the last day it went by, even where the day before read it.
std::optional<Momento> OraPassata(std::chrono::minutes ora, Momento adesso, const FusoOrario& fuso);

// `ultimo` moved by `passi` quarters of the clock (negative: earlier): the first step goes to the
// neighbouring quarter hour in that direction (23:29 to 23:15 or 23:30), the others by 15 minutes; never
// after `adesso` and never more than 24 hours before it.
Momento SpostaUltimo(Momento ultimo, int passi, Momento adesso, const FusoOrario& fuso);

// The minutes after `inizio`, from 0 to `fine`, at which the clock shows a whole hour that is a multiple
// of `passoOre` (1 to 24). A day with a change of the clock has its hour missing or twice.
std::vector<std::int64_t> OreIntere(Momento inizio, std::int64_t fine, int passoOre, const FusoOrario& fuso);

} // namespace bevometro
