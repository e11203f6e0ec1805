#include "core/catalogo.h"
#include "core/stima.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <utility>
#include <vector>

namespace bevometro {
namespace {

const FormatSettings Punto{"."};

// The four tables as printed in the ministerial tables of 30 July 2008, one row per drink in list order,
// one column per tabulated weight.
struct Tabella {
    bool uomo;
    bool pieno;
    std::int32_t pesi[6];
    const char* righe;
};

const Tabella Tabelle[] = {
    {false,
     false,
     {45, 55, 60, 65, 75, 80},
     "0.06 0.05 0.04 0.04 0.03 0.03\n"
     "0.39 0.32 0.29 0.27 0.24 0.22\n"
     "0.56 0.46 0.42 0.39 0.34 0.32\n"
     "0.90 0.73 0.67 0.62 0.54 0.50\n"
     "1.12 0.92 0.84 0.78 0.67 0.63\n"
     "0.51 0.42 0.38 0.35 0.31 0.29\n"
     "0.49 0.40 0.37 0.34 0.29 0.28\n"
     "0.32 0.26 0.24 0.22 0.19 0.18\n"
     "0.39 0.32 0.29 0.27 0.23 0.22\n"
     "0.45 0.37 0.34 0.31 0.27 0.25\n"
     "0.58 0.47 0.43 0.40 0.35 0.33\n"
     "0.77 0.63 0.58 0.53 0.46 0.43\n"
     "0.37 0.31 0.28 0.26 0.22 0.21\n"
     "0.12 0.10 0.09 0.08 0.07 0.07\n"
     "0.24 0.20 0.18 0.17 0.17 0.14\n"},
    {false,
     true,
     {45, 55, 60, 65, 75, 80},
     "0.03 0.03 0.02 0.02 0.02 0.02\n"
     "0.23 0.19 0.17 0.16 0.14 0.13\n"
     "0.32 0.26 0.24 0.22 0.19 0.18\n"
     "0.52 0.42 0.39 0.36 0.31 0.29\n"
     "0.65 0.53 0.48 0.45 0.39 0.36\n"
     "0.29 0.24 0.22 0.20 0.18 0.17\n"
     "0.28 0.23 0.21 0.20 0.17 0.16\n"
     "0.20 0.16 0.15 0.14 0.12 0.11\n"
     "0.24 0.19 0.18 0.16 0.14 0.13\n"
     "0.27 0.22 0.21 0.19 0.16 0.15\n"
     "0.35 0.29 0.26 0.24 0.21 0.20\n"
     "0.47 0.38 0.35 0.33 0.28 0.26\n"
     "0.22 0.18 0.16 0.15 0.13 0.12\n"
     "0.07 0.06 0.06 0.05 0.04 0.04\n"
     "0.15 0.12 0.11 0.10 0.09 0.08\n"},
    {true,
     false,
     {55, 65, 70, 75, 80, 90},
     "0.04 0.03 0.03 0.01 0.01 0.01\n"
     "0.25 0.21 0.19 0.18 0.17 0.15\n"
     "0.35 0.30 0.28 0.26 0.24 0.22\n"
     "0.56 0.48 0.44 0.41 0.39 0.35\n"
     "0.71 0.60 0.55 0.52 0.49 0.43\n"
     "0.32 0.27 0.25 0.24 0.22 0.20\n"
     "0.31 0.26 0.24 0.23 0.21 0.19\n"
     "0.20 0.17 0.16 0.15 0.15 0.12\n"
     "0.24 0.21 0.19 0.18 0.18 0.15\n"
     "0.28 0.24 0.22 0.21 0.19 0.17\n"
     "0.36 0.31 0.29 0.27 0.25 0.22\n"
     "0.48 0.41 0.38 0.36 0.33 0.30\n"
     "0.24 0.19 0.18 0.17 0.16 0.14\n"
     "0.08 0.06 0.06 0.06 0.05 0.05\n"
     "0.15 0.13 0.12 0.11 0.10 0.09\n"},
    {true,
     true,
     {55, 65, 70, 75, 80, 90},
     "0.02 0.02 0.02 0.01 0.01 0.01\n"
     "0.14 0.12 0.11 0.10 0.10 0.09\n"
     "0.20 0.17 0.16 0.15 0.14 0.12\n"
     "0.33 0.28 0.26 0.24 0.22 0.20\n"
     "0.41 0.34 0.32 0.30 0.28 0.25\n"
     "0.18 0.16 0.15 0.14 0.13 0.11\n"
     "0.18 0.15 0.14 0.13 0.12 0.11\n"
     "0.12 0.10 0.10 0.09 0.08 0.08\n"
     "0.15 0.13 0.12 0.11 0.10 0.09\n"
     "0.17 0.15 0.14 0.13 0.12 0.11\n"
     "0.22 0.19 0.17 0.16 0.15 0.14\n"
     "0.30 0.25 0.23 0.22 0.20 0.18\n"
     "0.14 0.11 0.11 0.10 0.09 0.08\n"
     "0.05 0.04 0.04 0.03 0.03 0.03\n"
     "0.09 0.08 0.07 0.07 0.06 0.06\n"},
};

using Valori = std::vector<std::vector<double>>;

Valori Leggi(const Tabella& t) {
    std::istringstream in(t.righe);
    Valori righe(15, std::vector<double>(6));
    for (auto& riga : righe) {
        for (double& v : riga) {
            in >> v;
        }
    }
    EXPECT_TRUE(in.good());
    return righe;
}

TEST(TabellaAlcolemia, EveryCellAsPrintedAndReachedAtItsTabulatedWeight) {
    for (const Tabella& t : Tabelle) {
        const Valori attesi = Leggi(t);
        for (int bevanda = 0; bevanda < 15; ++bevanda) {
            for (int colonna = 0; colonna < 6; ++colonna) {
                const double atteso = attesi[bevanda][colonna];
                EXPECT_EQ(TabellaAlcolemia[t.uomo][t.pieno][bevanda][colonna], atteso)
                    << "uomo " << t.uomo << " pieno " << t.pieno << " drink " << bevanda << " column "
                    << colonna;
                EXPECT_EQ(TassoPerUnita(t.uomo, t.pieno, t.pesi[colonna], bevanda), atteso)
                    << "weight " << t.pesi[colonna] << " drink " << bevanda;
            }
        }
    }
}

TEST(TassoPerUnita, InterpolatesWithinEachWeightBand) {
    // f = 1 stands for "the column's own value", as at the two ends.
    const struct {
        bool uomo;
        std::int32_t peso;
        int colonna;
        double f;
    } casi[] = {
        {true, INT_MIN, 0, 1}, {true, -1, 0, 1},    {true, 0, 0, 1},        {true, 54, 0, 1},
        {true, 55, 0, 0},      {true, 60, 0, 0.5},  {true, 64, 0, 0.9},     {true, 65, 1, 0},
        {true, 69, 1, 0.8},    {true, 70, 2, 0},    {true, 74, 2, 0.8},     {true, 75, 3, 0},
        {true, 79, 3, 0.8},    {true, 80, 4, 0},    {true, 89, 4, 0.9},     {true, 90, 5, 1},
        {true, 500, 5, 1},     {true, 501, 5, 1},   {true, INT_MAX, 5, 1},  {false, INT_MIN, 0, 1},
        {false, -1, 0, 1},     {false, 0, 0, 1},    {false, 44, 0, 1},      {false, 45, 0, 0},
        {false, 50, 0, 0.5},   {false, 54, 0, 0.9}, {false, 55, 1, 0},      {false, 59, 1, 0.8},
        {false, 60, 2, 0},     {false, 62, 2, 0.4}, {false, 64, 2, 0.8},    {false, 65, 3, 0},
        {false, 74, 3, 0.9},   {false, 75, 4, 0},   {false, 79, 4, 0.8},    {false, 80, 5, 1},
        {false, 500, 5, 1},    {false, 501, 5, 1},  {false, INT_MAX, 5, 1},
    };
    for (const auto& c : casi) {
        for (bool pieno : {false, true}) {
            for (int bevanda = 0; bevanda < 15; ++bevanda) {
                const double* riga = TabellaAlcolemia[c.uomo][pieno][bevanda];
                const double atteso = c.f == 1
                                          ? riga[c.colonna]
                                          : riga[c.colonna] + (riga[c.colonna + 1] - riga[c.colonna]) * c.f;
                EXPECT_EQ(TassoPerUnita(c.uomo, pieno, c.peso, bevanda), atteso)
                    << "uomo " << c.uomo << " weight " << c.peso << " drink " << bevanda;
            }
        }
    }
}

TEST(TassoPerUnita, NoDrinkOutsideTheCatalogue) {
    EXPECT_EQ(TassoPerUnita(true, true, 75, -1), 0);
    EXPECT_EQ(TassoPerUnita(false, false, 75, 15), 0);
}

using Bevute = std::vector<std::pair<int, double>>;

std::array<std::string, NumeroBevande> VociCon(const Bevute& bevute) {
    auto voci = VociIniziali();
    for (const auto& [bevanda, quantita] : bevute) {
        voci[bevanda] = ComponiVoce(voci[bevanda], quantita, Punto);
    }
    return voci;
}

TEST(CalcolaTasso, WorkedExamples) {
    const struct {
        Soggetto soggetto;
        Bevute bevute;
        double atteso;
    } casi[] = {
        {{true, false, 75}, {{5, 1}}, 0.24},
        {{true, false, 64}, {{5, 1}}, 0.275},
        {{true, true, 120}, {{2, 3}}, 0.36},
        {{false, true, 50}, {{2, 2}}, 0.58},
        {{false, false, 62}, {{5, 1.5}, {10, 1}}, 0.97},
        {{false, false, 80}, {{3, 1}}, 0.50},
        {{false, false, 40}, {{0, 0.5}}, 0.03},
        {{true, true, 75}, {}, 0},
    };
    for (const auto& c : casi) {
        std::string bevuto;
        const auto voci = VociCon(c.bevute);
        EXPECT_NEAR(CalcolaTasso(c.soggetto, voci, Punto, bevuto), c.atteso, 1e-12) << c.soggetto.peso;
    }
    std::string bevuto;
    EXPECT_EQ(CalcolaTasso({false, false, 80}, VociCon({{3, 1}}), Punto, bevuto), 0.5);
}

TEST(CalcolaTasso, AppendsTheCountedEntriesInListOrder) {
    std::string bevuto = "prima\r\n";
    const auto voci = VociCon({{14, 1}, {0, 0.5}, {6, 2.5}, {3, 0}});
    const double livello = CalcolaTasso({true, false, 75}, voci, Punto, bevuto);
    EXPECT_EQ(bevuto, "prima\r\n"
                      "n. 0.5 Birra analcolica 0.5%vol\r\n"
                      "n. 2.5 Vini liquorosi  aperitivi 18%vol\r\n"
                      "n. 1 Ready to drink forti 5%vol\r\n");
    EXPECT_EQ(livello, 0.01 * 0.5 + 0.23 * 2.5 + 0.11 * 1);
}

TEST(CalcolaTasso, CountsBelowAHalfTenthAddNothing) {
    std::array<std::string, NumeroBevande> voci = VociIniziali();
    voci[2] = "n. 0.04 Birra normale 5%vol";
    voci[3] = "n. -2 Birra speciale 8%vol";
    std::string bevuto;
    EXPECT_EQ(CalcolaTasso({false, true, 60}, voci, Punto, bevuto), 0);
    EXPECT_EQ(bevuto, "");
}

TEST(CalcolaTasso, UnreadableCountStopsAndKeepsTheLinesBeforeIt) {
    auto voci = VociCon({{1, 2}, {9, 1}});
    voci[4] = "n. due Birra doppio malto 10%vol";
    std::string bevuto;
    try {
        CalcolaTasso({true, true, 80}, voci, Punto, bevuto);
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "\"due \" is an invalid float");
    }
    EXPECT_EQ(bevuto, "n. 2 Birra leggera -  3.5%vol\r\n");
}

TEST(TassoPerUnita, WomanNeverBelowManAndFullNeverAboveEmpty) {
    for (std::int32_t peso = 0; peso <= 500; ++peso) {
        for (int bevanda = 0; bevanda < 15; ++bevanda) {
            for (bool pieno : {false, true}) {
                EXPECT_GE(TassoPerUnita(false, pieno, peso, bevanda) + 1e-12,
                          TassoPerUnita(true, pieno, peso, bevanda))
                    << peso << " kg, drink " << bevanda;
            }
            for (bool uomo : {false, true}) {
                EXPECT_LE(TassoPerUnita(uomo, true, peso, bevanda),
                          TassoPerUnita(uomo, false, peso, bevanda) + 1e-12)
                    << peso << " kg, drink " << bevanda;
            }
        }
    }
}

} // namespace
} // namespace bevometro
