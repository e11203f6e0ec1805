#pragma once

#include "core/conversioni.h"
#include "core/orari.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bevometro {

// The texts of a chart, placed so that none covers another.

// A text's box in pixels: left and top inside it, right and bottom just past it.
struct Riquadro {
    int sinistra = 0;
    int alto = 0;
    int destra = 0;
    int basso = 0;
    bool operator==(const Riquadro&) const = default;
};

// Whether two boxes overlap or come closer than `distacco` pixels.
bool SiToccano(const Riquadro& a, const Riquadro& b, int distacco);

// Of boxes listed from the most to the least important, which ones are drawn: each that keeps `distacco`
// pixels from every box drawn before it.
std::vector<bool> RiquadriLiberi(const std::vector<Riquadro>& riquadri, int distacco);

// The hours between labelled ticks of a time axis `larghezza` pixels wide that spans `minuti`: the
// smallest of 1, 2, 3, 6 and 12 hours, then of 1, 2, 3 and 7 days and on by doubling, at which labels
// `larghezzaEtichetta` wide keep `distacco` pixels apart.
int PassoOre(std::int64_t minuti, int larghezza, int larghezzaEtichetta, int distacco);

// The label of a tick at `momento` for ticks `passoOre` apart, on the clock of `fuso`: the hour ("HH")
// within a day, the day ("GG/MM") for steps of whole days.
std::string EtichettaOra(Momento momento, int passoOre, const FusoOrario& fuso);

// The minutes after `inizio`, up to `fine`, of the labelled ticks `passoOre` apart: the whole hours of
// the clock of `fuso` that are multiples of the step, or for steps of days every so many midnights.
std::vector<std::int64_t> TaccheOre(Momento inizio, std::int64_t fine, int passoOre, const FusoOrario& fuso);

// A level as the level axis labels it: two decimals under 10 g/L, one under 100, none above, without
// trailing zeros.
std::string TestoLivelloAsse(double livello, const FormatSettings& fmt);

} // namespace bevometro
