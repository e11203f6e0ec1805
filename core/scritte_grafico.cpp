/*
 * Decides which chart texts are drawn and how the time axis is labelled, without keeping any
 * state. TaccheOre and EtichettaOra take the same step in hours, such as PassoOre returns; give
 * both one value, or the labels will not match the ticks.
 */
#include "core/scritte_grafico.h"

#include <array>
#include <cmath>

namespace bevometro {

namespace {

constexpr int OreGiorno = 24;
constexpr std::array<int, 9> Passi = {1, 2, 3, 6, 12, 24, 2 * 24, 3 * 24, 7 * 24};

std::string DueCifre(unsigned valore) {
    return (valore < 10 ? "0" : "") + std::to_string(valore);
}

} // namespace

bool SiToccano(const Riquadro& a, const Riquadro& b, int distacco) {
    return a.sinistra < b.destra + distacco && b.sinistra < a.destra + distacco &&
           a.alto < b.basso + distacco && b.alto < a.basso + distacco;
}

std::vector<bool> RiquadriLiberi(const std::vector<Riquadro>& riquadri, int distacco) {
    std::vector<bool> liberi(riquadri.size(), false);
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        liberi[i] = true;
        for (std::size_t j = 0; j < i && liberi[i]; ++j) {
            // Only boxes already accepted can block a later one: if B touches A and C touches only
            // B, B is dropped and C is drawn.
            liberi[i] = !(liberi[j] && SiToccano(riquadri[i], riquadri[j], distacco));
        }
    }
    return liberi;
}

int PassoOre(std::int64_t minuti, int larghezza, int larghezzaEtichetta, int distacco) {
    // A span of zero or less counts as one hour over the full width, which avoids dividing by
    // zero.
    const double pixelOra = minuti > 0 ? double(larghezza) * 60 / double(minuti) : double(larghezza);
    const auto bastano = [&](std::int64_t passo) {
        return double(passo) * pixelOra >= larghezzaEtichetta + distacco;
    };
    for (const int passo : Passi) {
        if (bastano(passo)) {
            return passo;
        }
    }
    // Beyond a week the step doubles: 168, 336, 672 hours. The second condition ends the loop once
    // the step covers the span, even if no label fits.
    std::int64_t passo = Passi.back();
    while (!bastano(passo) && passo < minuti / 60) {
        passo *= 2;
    }
    return int(passo);
}

std::string EtichettaOra(Momento momento, int passoOre, const FusoOrario& fuso) {
    if (passoOre >= OreGiorno) {
        const std::chrono::year_month_day data(std::chrono::floor<std::chrono::days>(fuso.Locale(momento)));
        return DueCifre(unsigned(data.day())) + "/" + DueCifre(unsigned(data.month()));
    }
    return TestoOra(momento, fuso).substr(0, 2);
}

std::vector<std::int64_t> TaccheOre(Momento inizio, std::int64_t fine, int passoOre, const FusoOrario& fuso) {
    if (passoOre <= OreGiorno) {
        return OreIntere(inizio, fine, passoOre, fuso);
    }
    std::vector<std::int64_t> tacche;
    const std::vector<std::int64_t> mezzenotti = OreIntere(inizio, fine, OreGiorno, fuso);
    // A step of 72 hours takes every third midnight. Counting midnights instead of adding hours
    // keeps ticks on midnight across clock changes.
    const std::size_t ogni = std::size_t(passoOre / OreGiorno);
    for (std::size_t i = 0; i < mezzenotti.size(); i += ogni) {
        tacche.push_back(mezzenotti[i]);
    }
    return tacche;
}

std::string TestoLivelloAsse(double livello, const FormatSettings& fmt) {
    // The scale is chosen before rounding: 3.456 becomes 346 / 100 = 3.46.
    const double scala = livello < 10 ? 100 : livello < 100 ? 10 : 1;
    return FloatToStr(std::round(livello * scala) / scala, fmt);
}

} // namespace bevometro
