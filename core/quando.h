#pragma once

#include "core/conversioni.h"
#include "core/verdetto.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// "subito", "50 min", "1 h", "2 h 30 min".
std::string TestoDurata(std::int64_t minuti);

// The answer to "when can I drive?" for `livello`: five lines (four beyond any estimate) separated by
// CR LF, numbers with `fmt`'s decimal separator. The time under the driver's `limite` comes first.
std::string TestoQuando(double livello, const FormatSettings& fmt, Limite limite);

// The level that a level display ("0.580 g/L", "INF g/L") shows; none for any other text ("...").
std::optional<double> LivelloMostrato(std::string_view display, const FormatSettings& fmt);

} // namespace bevometro
