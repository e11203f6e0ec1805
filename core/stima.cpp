#include "core/stima.h"

#include "core/catalogo.h"

#include <algorithm>
#include <array>
#include <limits>

namespace bevometro {

// Blood alcohol in g/L for one reference unit of each drink, from the Italian ministerial tables of
// 30 July 2008. Columns are the tabulated weights: woman 45 55 60 65 75 80 kg, man 55 65 70 75 80 90 kg.
const double TabellaAlcolemia[2][2][NumeroBevande][6] = {
    {
        // woman, empty stomach
        {
            {0.06, 0.05, 0.04, 0.04, 0.03, 0.03}, // Birra analcolica
            {0.39, 0.32, 0.29, 0.27, 0.24, 0.22}, // Birra leggera
            {0.56, 0.46, 0.42, 0.39, 0.34, 0.32}, // Birra normale
            {0.90, 0.73, 0.67, 0.62, 0.54, 0.50}, // Birra speciale
            {1.12, 0.92, 0.84, 0.78, 0.67, 0.63}, // Birra doppio malto
            {0.51, 0.42, 0.38, 0.35, 0.31, 0.29}, // Vino
            {0.49, 0.40, 0.37, 0.34, 0.29, 0.28}, // Vini liquorosi aperitivi
            {0.32, 0.26, 0.24, 0.22, 0.19, 0.18}, // Digestivi
            {0.39, 0.32, 0.29, 0.27, 0.23, 0.22}, // Super digestivi
            {0.45, 0.37, 0.34, 0.31, 0.27, 0.25}, // Superalcolici leggeri
            {0.58, 0.47, 0.43, 0.40, 0.35, 0.33}, // Superalcolici medi
            {0.77, 0.63, 0.58, 0.53, 0.46, 0.43}, // Superalcolici forti
            {0.37, 0.31, 0.28, 0.26, 0.22, 0.21}, // Champagne Spumante
            {0.12, 0.10, 0.09, 0.08, 0.07, 0.07}, // Ready to drink leggeri
            {0.24, 0.20, 0.18, 0.17, 0.17, 0.14}, // Ready to drink forti
        },
        // woman, full stomach
        {
            {0.03, 0.03, 0.02, 0.02, 0.02, 0.02},
            {0.23, 0.19, 0.17, 0.16, 0.14, 0.13},
            {0.32, 0.26, 0.24, 0.22, 0.19, 0.18},
            {0.52, 0.42, 0.39, 0.36, 0.31, 0.29},
            {0.65, 0.53, 0.48, 0.45, 0.39, 0.36},
            {0.29, 0.24, 0.22, 0.20, 0.18, 0.17},
            {0.28, 0.23, 0.21, 0.20, 0.17, 0.16},
            {0.20, 0.16, 0.15, 0.14, 0.12, 0.11},
            {0.24, 0.19, 0.18, 0.16, 0.14, 0.13},
            {0.27, 0.22, 0.21, 0.19, 0.16, 0.15},
            {0.35, 0.29, 0.26, 0.24, 0.21, 0.20},
            {0.47, 0.38, 0.35, 0.33, 0.28, 0.26},
            {0.22, 0.18, 0.16, 0.15, 0.13, 0.12},
            {0.07, 0.06, 0.06, 0.05, 0.04, 0.04},
            {0.15, 0.12, 0.11, 0.10, 0.09, 0.08},
        },
    },
    {
        // man, empty stomach
        {
            {0.04, 0.03, 0.03, 0.01, 0.01, 0.01},
            {0.25, 0.21, 0.19, 0.18, 0.17, 0.15},
            {0.35, 0.30, 0.28, 0.26, 0.24, 0.22},
            {0.56, 0.48, 0.44, 0.41, 0.39, 0.35},
            {0.71, 0.60, 0.55, 0.52, 0.49, 0.43},
            {0.32, 0.27, 0.25, 0.24, 0.22, 0.20},
            {0.31, 0.26, 0.24, 0.23, 0.21, 0.19},
            {0.20, 0.17, 0.16, 0.15, 0.15, 0.12},
            {0.24, 0.21, 0.19, 0.18, 0.18, 0.15},
            {0.28, 0.24, 0.22, 0.21, 0.19, 0.17},
            {0.36, 0.31, 0.29, 0.27, 0.25, 0.22},
            {0.48, 0.41, 0.38, 0.36, 0.33, 0.30},
            {0.24, 0.19, 0.18, 0.17, 0.16, 0.14},
            {0.08, 0.06, 0.06, 0.06, 0.05, 0.05},
            {0.15, 0.13, 0.12, 0.11, 0.10, 0.09},
        },
        // man, full stomach
        {
            {0.02, 0.02, 0.02, 0.01, 0.01, 0.01},
            {0.14, 0.12, 0.11, 0.10, 0.10, 0.09},
            {0.20, 0.17, 0.16, 0.15, 0.14, 0.12},
            {0.33, 0.28, 0.26, 0.24, 0.22, 0.20},
            {0.41, 0.34, 0.32, 0.30, 0.28, 0.25},
            {0.18, 0.16, 0.15, 0.14, 0.13, 0.11},
            {0.18, 0.15, 0.14, 0.13, 0.12, 0.11},
            {0.12, 0.10, 0.10, 0.09, 0.08, 0.08},
            {0.15, 0.13, 0.12, 0.11, 0.10, 0.09},
            {0.17, 0.15, 0.14, 0.13, 0.12, 0.11},
            {0.22, 0.19, 0.17, 0.16, 0.15, 0.14},
            {0.30, 0.25, 0.23, 0.22, 0.20, 0.18},
            {0.14, 0.11, 0.11, 0.10, 0.09, 0.08},
            {0.05, 0.04, 0.04, 0.03, 0.03, 0.03},
            {0.09, 0.08, 0.07, 0.07, 0.06, 0.06},
        },
    },
};

namespace {

constexpr std::int32_t PesoMassimo = 500;
constexpr std::string_view TestoPesoNonValido =
    DaTradurre("Il peso deve essere un numero intero di chili maggiore di zero");

// Weights from `daPeso` up to the next band use column `colonna`, moved towards the next column by
// (weight - daPeso) / divisore; a divisor of 0 takes the column's own value (the heaviest end). The first
// band starts at the lightest tabulated weight.
struct Fascia {
    std::int32_t daPeso;
    int colonna;
    int divisore;
};

constexpr std::array<Fascia, 6> FasceUomo = {{
    {55, 0, 10},
    {65, 1, 5},
    {70, 2, 5},
    {75, 3, 5},
    {80, 4, 10},
    {90, 5, 0},
}};

constexpr std::array<Fascia, 6> FasceDonna = {{
    {45, 0, 10},
    {55, 1, 5},
    {60, 2, 5},
    {65, 3, 10},
    {75, 4, 5},
    {80, 5, 0},
}};

const std::array<Fascia, 6>& Fasce(bool uomo) {
    return uomo ? FasceUomo : FasceDonna;
}

// The band of a weight from the lightest tabulated one on.
const Fascia& FasciaDi(bool uomo, std::int32_t pesoKg) {
    const auto& fasce = Fasce(uomo);
    const auto dopo = std::upper_bound(fasce.begin(), fasce.end(), pesoKg,
                                       [](std::int32_t p, const Fascia& f) { return p < f.daPeso; });
    return *(dopo - 1);
}

} // namespace

PesoNonValido::PesoNonValido()
    : Exception(std::string(TestoPesoNonValido)) {}

double TassoPerUnita(bool uomo, bool pieno, std::int32_t pesoKg, int bevanda) {
    if (bevanda < 0 || bevanda >= NumeroBevande) {
        return 0;
    }
    if (pesoKg <= 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double* riga = TabellaAlcolemia[uomo ? 1 : 0][pieno ? 1 : 0][bevanda];
    // Each column times its weight is nearly constant: a lighter body reaches a proportionally higher
    // level. Holding the lightest column would tell a light person a level far too low.
    const std::int32_t piuLeggero = Fasce(uomo).front().daPeso;
    if (pesoKg < piuLeggero) {
        return riga[0] * piuLeggero / pesoKg;
    }
    const std::int32_t w = std::min(pesoKg, PesoMassimo);
    const Fascia& fascia = FasciaDi(uomo, w);
    const double base = riga[fascia.colonna];
    if (fascia.divisore == 0) {
        return base;
    }
    const double f = static_cast<double>(w - fascia.daPeso) / fascia.divisore;
    return base + (riga[fascia.colonna + 1] - base) * f;
}

double LivelloBevande(const Soggetto& soggetto, const Conteggi& quantita) {
    if (soggetto.pesoKg <= 0) {
        throw PesoNonValido();
    }
    double livello = 0;
    for (std::size_t i = 0; i < quantita.size(); ++i) {
        if (quantita[i] > 0) {
            livello += TassoPerUnita(soggetto.uomo, soggetto.pieno, soggetto.pesoKg, int(i)) * quantita[i];
        }
    }
    return livello;
}

Conteggi LeggiConteggi(std::span<const std::string> voci, const FormatSettings& fmt, std::string& bevuto) {
    Conteggi quantita{};
    const std::size_t n = std::min(voci.size(), quantita.size());
    for (std::size_t i = 0; i < n; ++i) {
        quantita[i] = LeggiQuantita(voci[i], fmt);
        if (quantita[i] > 0) {
            bevuto += voci[i];
            bevuto += "\r\n";
        }
    }
    return quantita;
}

std::optional<Soggetto> SoggettoConLivello(std::string_view pesoTesto, bool uomo, bool pieno) {
    std::int32_t pesoKg = 0;
    try {
        pesoKg = StrToInt(pesoTesto);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    if (pesoKg <= 0 || pesoKg >= PesoSpeciale) {
        return std::nullopt;
    }
    return Soggetto{uomo, pieno, pesoKg};
}

double CalcolaTasso(const Soggetto& soggetto, std::span<const std::string> voci, const FormatSettings& fmt,
                    std::string& bevuto) {
    if (soggetto.pesoKg <= 0) {
        throw PesoNonValido();
    }
    return LivelloBevande(soggetto, LeggiConteggi(voci, fmt, bevuto));
}

} // namespace bevometro
