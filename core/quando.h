#pragma once

#include "core/conversioni.h"
#include "core/orari.h"
#include "core/verdetto.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bevometro {

// Minutes from the last drink until the level is at most the driving limit of 0.5 g/L, and until it is
// 0.0 g/L (the limit for new, young and professional drivers).
struct TempiGuida {
    std::int64_t minutiSottoLimite = 0;
    std::int64_t minutiAZero = 0;
    bool operator==(const TempiGuida&) const = default;
};

// The times for a level as the result shows it, rounded to three decimals: 100 minutes to reach it, then
// 0.10 g/L less per hour, each elimination time rounded up to the next 10 minutes. None for a level
// above 100 g/L, below zero or not a number: beyond any estimate.
std::optional<TempiGuida> QuandoGuidare(double livello);

// Whether a level is still above 0 g/L `minuti` minutes after the last drink, by the times that
// QuandoGuidare gives; a level beyond any estimate is taken to be still there.
bool SopraZeroDopo(double livello, std::int64_t minuti);

// The level as the display shows it, rounded up to a tenth of g/L (0.580 gives 0.6, 0.600 stays 0.6);
// 0 below zero or beyond any estimate.
double DecimoSopra(double livello);

// The level `minuti` after the last drink along the line that LineaLivello draws: the level itself
// through the absorption, then falling by the prudent elimination to zero; the level itself beyond any
// estimate.
double LivelloDopo(double livello, std::int64_t minuti);

// Whether a driver under `limite` may drive `minuti` after the last drink: from the time that
// QuandoGuidare gives for that limit, never earlier; for a level beyond any estimate, as its verdict.
bool GuidaDopo(double livello, Limite limite, std::int64_t minuti);

// "subito" (in `lingua`), "50 min", "1 h", "2 h 30 min".
std::string TestoDurata(std::int64_t minuti, const Lingua& lingua);

// The last drink and the present moment, for answers on the clock of `fuso`.
struct Momenti {
    Momento ultimoBicchiere;
    Momento adesso;
    FusoOrario fuso;
};

// The answer to "when can I drive?" for `livello`: five lines (four beyond any estimate) separated by
// CR LF, numbers with `fmt`'s decimal separator and words in its language. The time under the driver's
// `limite` comes first. With `momenti`, the times are clock times and the last line says when the last
// drink was.
std::string TestoQuando(double livello, const FormatSettings& fmt, Limite limite,
                        const std::optional<Momenti>& momenti = std::nullopt);

// The two lines of the times, "Sotto 0.5 g/L: …" and "A 0.0 g/L: …", durations or (with `momenti`)
// clock times; none beyond any estimate.
struct RigheTempi {
    std::string sottoLimite;
    std::string aZero;
};
std::optional<RigheTempi> TempiScritti(double livello, const FormatSettings& fmt,
                                       const std::optional<Momenti>& momenti);

// "Ultimo bicchiere: 23:00" ("ieri 23:00" for a drink before midnight), in `lingua`.
std::string RigaUltimoBicchiere(const Momenti& momenti, const Lingua& lingua);

// A corner of the level's line: minutes after the last drink, and the level in g/L.
struct PuntoLivello {
    double minuti = 0;
    double livello = 0;
    bool operator==(const PuntoLivello&) const = default;
};

// A straight piece of the level's line, and whether it lies above the driver's limit.
struct TrattoLivello {
    PuntoLivello da;
    PuntoLivello a;
    bool sopraLimite = false;
    bool operator==(const TrattoLivello&) const = default;
};

// The line of the level shown, from the last drink to `fine` minutes after it: flat until the drinks
// are absorbed, then falling as fast as QuandoGuidare lets it fall, then at zero. Split where it crosses
// the driver's `limite`: above it or at or under it. Empty beyond any estimate.
std::vector<TrattoLivello> LineaLivello(double livello, Limite limite, double fine);

// Where the level's chart ends, in minutes after the last drink: a while after the level reaches zero.
std::int64_t FineGrafico(const TempiGuida& tempi);

} // namespace bevometro
