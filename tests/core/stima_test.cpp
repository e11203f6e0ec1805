// The ministerial tables and the entry texts here are copied on purpose: they are the reference the
// estimation is checked against.
#include "core/catalogo.h"
#include "core/stima.h"

#include "tests/comune/testi_attesi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace bevometro {
namespace {

// The counts inside the entry texts, such as the 0.5 in "n. 0.5 Birra analcolica", are read with
// this separator, so the tests do not depend on the settings of the machine.
const FormatSettings Punto{"."};

// The four tables as printed in the ministerial tables of 30 July 2008, one row per drink in list order,
// one column per tabulated weight.
struct Tabella {
    // Together with `pieno` it picks the table: both flags serve directly as the first two indices
    // of TabellaAlcolemia, false being 0 and true 1.
    bool uomo;
    bool pieno;
    // Ascending weights in kg, one for each column of `righe`. Women's columns run from 45 to 80
    // and men's from 55 to 90, so the same column number stands for different weights in the two
    // sexes.
    std::int32_t pesi[6];
    // Fifteen lines of six numbers, kept as text so that they can be compared with the printed
    // page by eye; Leggi turns them into doubles.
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

// Reads one printed table into 15 rows of 6 values. The size is fixed beforehand and the numbers
// are taken in reading order, so the line ends serve the eye only: a missing number would shift
// all those after it and leave the stream without one for the last cell.
Valori Leggi(const Tabella& t) {
    std::istringstream in(t.righe);
    Valori righe(15, std::vector<double>(6));
    for (auto& riga : righe) {
        for (double& v : riga) {
            in >> v;
        }
    }
    // This holds only if every read succeeded and the last number is followed by its line end.
    // Without that closing "\n" the stream would reach its end while reading the last number, and
    // good() would be false although all 90 values were there.
    EXPECT_TRUE(in.good());
    return righe;
}

// Goes through all 360 cells twice: once directly in the table, which catches a wrong digit, and
// once through TassoPerUnita at the weight of the column, which catches a wrong choice of column.
TEST(TabellaAlcolemia, EveryCellAsPrintedAndReachedAtItsTabulatedWeight) {
    for (const Tabella& t : Tabelle) {
        const Valori attesi = Leggi(t);
        for (int bevanda = 0; bevanda < 15; ++bevanda) {
            for (int colonna = 0; colonna < 6; ++colonna) {
                const double atteso = attesi[bevanda][colonna];
                // Exact comparison is right here, because the same decimal gives the same double
                // whether it is read from text or written in the code.
                EXPECT_EQ(TabellaAlcolemia[t.uomo][t.pieno][bevanda][colonna], atteso)
                    << "uomo " << t.uomo << " pieno " << t.pieno << " drink " << bevanda << " column "
                    << colonna;
                // Exact as well: at a tabulated weight the result must be the cell itself, without
                // a trace of interpolation. This takes in the lightest and the heaviest column,
                // where the rule for the weights outside the table begins.
                EXPECT_EQ(TassoPerUnita(t.uomo, t.pieno, t.pesi[colonna], bevanda), atteso)
                    << "weight " << t.pesi[colonna] << " drink " << bevanda;
            }
        }
    }
}

// The level of one unit of each drink, in list order, worked out by hand from the printed tables: a
// weight between two tabulated ones moves from the lower column towards the next in proportion; below
// the lightest tabulated weight the lightest column grows as lightest ÷ weight; from the heaviest on, the
// heaviest column holds.
struct Interpolati {
    // The same two flags as in Tabella, followed by the weight in kg at which the fifteen levels
    // hold.
    bool uomo;
    bool pieno;
    std::int32_t peso;
    // One level for each drink, separated by spaces and parsed by Numeri. The long ones are split
    // over two literals, which the compiler joins; the space before the break keeps the two
    // numbers apart.
    const char* livelli;
};

// The weights sit on the tabulated ones, just below them and far outside. For a man on an empty
// stomach and the first drink, 64 kg lies nine tenths of the way from 55 (0.04) to 65 (0.03),
// giving 0.04 - 0.9 × 0.01 = 0.031. At 44 kg the lightest column grows to 0.04 × 55 ÷ 44 = 0.05.
// The bands differ in width: from 75 to 80 kg one kilogram moves the level by a fifth of the
// difference, from 80 to 90 by a tenth.
const Interpolati TabellaInterpolati[] = {
    {true, false, 1, "2.2 13.75 19.25 30.8 39.05 17.6 17.05 11 13.2 15.4 19.8 26.4 13.2 4.4 8.25"},
    {true, true, 1, "1.1 7.7 11 18.15 22.55 9.9 9.9 6.6 8.25 9.35 12.1 16.5 7.7 2.75 4.95"},
    {true, false, 44, "0.05 0.3125 0.4375 0.7 0.8875 0.4 0.3875 0.25 0.3 0.35 0.45 0.6 0.3 0.1 0.1875"},
    {true, true, 44,
     "0.025 0.175 0.25 0.4125 0.5125 0.225 0.225 0.15 0.1875 0.2125 0.275 0.375 0.175 0.0625 0.1125"},
    {true, false, 50,
     "0.044 0.275 0.385 0.616 0.781 0.352 0.341 0.22 0.264 0.308 0.396 0.528 0.264 0.088 0.165"},
    {true, true, 50,
     "0.022 0.154 0.22 0.363 0.451 0.198 0.198 0.132 0.165 0.187 0.242 0.33 0.154 0.055 0.099"},
    {true, false, 55, "0.04 0.25 0.35 0.56 0.71 0.32 0.31 0.2 0.24 0.28 0.36 0.48 0.24 0.08 0.15"},
    {true, true, 55, "0.02 0.14 0.2 0.33 0.41 0.18 0.18 0.12 0.15 0.17 0.22 0.3 0.14 0.05 0.09"},
    {true, false, 60, "0.035 0.23 0.325 0.52 0.655 0.295 0.285 0.185 0.225 0.26 0.335 0.445 0.215 0.07 0.14"},
    {true, true, 60, "0.02 0.13 0.185 0.305 0.375 0.17 0.165 0.11 0.14 0.16 0.205 0.275 0.125 0.045 0.085"},
    {true, false, 64,
     "0.031 0.214 0.305 0.488 0.611 0.275 0.265 0.173 0.213 0.244 0.315 0.417 0.195 0.062 0.132"},
    {true, true, 64,
     "0.02 0.122 0.173 0.285 0.347 0.162 0.153 0.102 0.132 0.152 0.193 0.255 0.113 0.041 0.081"},
    {true, false, 65, "0.03 0.21 0.3 0.48 0.6 0.27 0.26 0.17 0.21 0.24 0.31 0.41 0.19 0.06 0.13"},
    {true, true, 65, "0.02 0.12 0.17 0.28 0.34 0.16 0.15 0.1 0.13 0.15 0.19 0.25 0.11 0.04 0.08"},
    {true, false, 69,
     "0.03 0.194 0.284 0.448 0.56 0.254 0.244 0.162 0.194 0.224 0.294 0.386 0.182 0.06 0.122"},
    {true, true, 69, "0.02 0.112 0.162 0.264 0.324 0.152 0.142 0.1 0.122 0.142 0.174 0.234 0.11 0.04 0.072"},
    {true, false, 70, "0.03 0.19 0.28 0.44 0.55 0.25 0.24 0.16 0.19 0.22 0.29 0.38 0.18 0.06 0.12"},
    {true, true, 70, "0.02 0.11 0.16 0.26 0.32 0.15 0.14 0.1 0.12 0.14 0.17 0.23 0.11 0.04 0.07"},
    {true, false, 74,
     "0.014 0.182 0.264 0.416 0.526 0.242 0.232 0.152 0.182 0.212 0.274 0.364 0.172 0.06 0.112"},
    {true, true, 74,
     "0.012 0.102 0.152 0.244 0.304 0.142 0.132 0.092 0.112 0.132 0.162 0.222 0.102 0.032 0.07"},
    {true, false, 75, "0.01 0.18 0.26 0.41 0.52 0.24 0.23 0.15 0.18 0.21 0.27 0.36 0.17 0.06 0.11"},
    {true, true, 75, "0.01 0.1 0.15 0.24 0.3 0.14 0.13 0.09 0.11 0.13 0.16 0.22 0.1 0.03 0.07"},
    {true, false, 79,
     "0.01 0.172 0.244 0.394 0.496 0.224 0.214 0.15 0.18 0.194 0.254 0.336 0.162 0.052 0.102"},
    {true, true, 79, "0.01 0.1 0.142 0.224 0.284 0.132 0.122 0.082 0.102 0.122 0.152 0.204 0.092 0.03 0.062"},
    {true, false, 80, "0.01 0.17 0.24 0.39 0.49 0.22 0.21 0.15 0.18 0.19 0.25 0.33 0.16 0.05 0.1"},
    {true, true, 80, "0.01 0.1 0.14 0.22 0.28 0.13 0.12 0.08 0.1 0.12 0.15 0.2 0.09 0.03 0.06"},
    {true, false, 89,
     "0.01 0.152 0.222 0.354 0.436 0.202 0.192 0.123 0.153 0.172 0.223 0.303 0.142 0.05 0.091"},
    {true, true, 89, "0.01 0.091 0.122 0.202 0.253 0.112 0.111 0.08 0.091 0.111 0.141 0.182 0.081 0.03 0.06"},
    {true, false, 90, "0.01 0.15 0.22 0.35 0.43 0.2 0.19 0.12 0.15 0.17 0.22 0.3 0.14 0.05 0.09"},
    {true, true, 90, "0.01 0.09 0.12 0.2 0.25 0.11 0.11 0.08 0.09 0.11 0.14 0.18 0.08 0.03 0.06"},
    {true, false, 500, "0.01 0.15 0.22 0.35 0.43 0.2 0.19 0.12 0.15 0.17 0.22 0.3 0.14 0.05 0.09"},
    {true, true, 500, "0.01 0.09 0.12 0.2 0.25 0.11 0.11 0.08 0.09 0.11 0.14 0.18 0.08 0.03 0.06"},
    {true, false, 501, "0.01 0.15 0.22 0.35 0.43 0.2 0.19 0.12 0.15 0.17 0.22 0.3 0.14 0.05 0.09"},
    {true, true, 501, "0.01 0.09 0.12 0.2 0.25 0.11 0.11 0.08 0.09 0.11 0.14 0.18 0.08 0.03 0.06"},
    {true, false, INT_MAX, "0.01 0.15 0.22 0.35 0.43 0.2 0.19 0.12 0.15 0.17 0.22 0.3 0.14 0.05 0.09"},
    {true, true, INT_MAX, "0.01 0.09 0.12 0.2 0.25 0.11 0.11 0.08 0.09 0.11 0.14 0.18 0.08 0.03 0.06"},
    {false, false, 1, "2.7 17.55 25.2 40.5 50.4 22.95 22.05 14.4 17.55 20.25 26.1 34.65 16.65 5.4 10.8"},
    {false, true, 1, "1.35 10.35 14.4 23.4 29.25 13.05 12.6 9 10.8 12.15 15.75 21.15 9.9 3.15 6.75"},
    {false, false, 30, "0.09 0.585 0.84 1.35 1.68 0.765 0.735 0.48 0.585 0.675 0.87 1.155 0.555 0.18 0.36"},
    {false, true, 30, "0.045 0.345 0.48 0.78 0.975 0.435 0.42 0.3 0.36 0.405 0.525 0.705 0.33 0.105 0.225"},
    {false, false, 40,
     "0.0675 0.43875 0.63 1.0125 1.26 0.57375 0.55125 0.36 0.43875 0.50625 0.6525 0.86625 0.41625 0.135 "
     "0.27"},
    {false, true, 40,
     "0.03375 0.25875 0.36 0.585 0.73125 0.32625 0.315 0.225 0.27 0.30375 0.39375 0.52875 0.2475 0.07875 "
     "0.16875"},
    {false, false, 45, "0.06 0.39 0.56 0.9 1.12 0.51 0.49 0.32 0.39 0.45 0.58 0.77 0.37 0.12 0.24"},
    {false, true, 45, "0.03 0.23 0.32 0.52 0.65 0.29 0.28 0.2 0.24 0.27 0.35 0.47 0.22 0.07 0.15"},
    {false, false, 50, "0.055 0.355 0.51 0.815 1.02 0.465 0.445 0.29 0.355 0.41 0.525 0.7 0.34 0.11 0.22"},
    {false, true, 50, "0.03 0.21 0.29 0.47 0.59 0.265 0.255 0.18 0.215 0.245 0.32 0.425 0.2 0.065 0.135"},
    {false, false, 54,
     "0.051 0.327 0.47 0.747 0.94 0.429 0.409 0.266 0.327 0.378 0.481 0.644 0.316 0.102 0.204"},
    {false, true, 54,
     "0.03 0.194 0.266 0.43 0.542 0.245 0.235 0.164 0.195 0.225 0.296 0.389 0.184 0.061 0.123"},
    {false, false, 55, "0.05 0.32 0.46 0.73 0.92 0.42 0.4 0.26 0.32 0.37 0.47 0.63 0.31 0.1 0.2"},
    {false, true, 55, "0.03 0.19 0.26 0.42 0.53 0.24 0.23 0.16 0.19 0.22 0.29 0.38 0.18 0.06 0.12"},
    {false, false, 59,
     "0.042 0.296 0.428 0.682 0.856 0.388 0.376 0.244 0.296 0.346 0.438 0.59 0.286 0.092 0.184"},
    {false, true, 59,
     "0.022 0.174 0.244 0.396 0.49 0.224 0.214 0.152 0.182 0.212 0.266 0.356 0.164 0.06 0.112"},
    {false, false, 60, "0.04 0.29 0.42 0.67 0.84 0.38 0.37 0.24 0.29 0.34 0.43 0.58 0.28 0.09 0.18"},
    {false, true, 60, "0.02 0.17 0.24 0.39 0.48 0.22 0.21 0.15 0.18 0.21 0.26 0.35 0.16 0.06 0.11"},
    {false, false, 62,
     "0.04 0.282 0.408 0.65 0.816 0.368 0.358 0.232 0.282 0.328 0.418 0.56 0.272 0.086 0.176"},
    {false, true, 62,
     "0.02 0.166 0.232 0.378 0.468 0.212 0.206 0.146 0.172 0.202 0.252 0.342 0.156 0.056 0.106"},
    {false, false, 64,
     "0.04 0.274 0.396 0.63 0.792 0.356 0.346 0.224 0.274 0.316 0.406 0.54 0.264 0.082 0.172"},
    {false, true, 64,
     "0.02 0.162 0.224 0.366 0.456 0.204 0.202 0.142 0.164 0.194 0.244 0.334 0.152 0.052 0.102"},
    {false, false, 65, "0.04 0.27 0.39 0.62 0.78 0.35 0.34 0.22 0.27 0.31 0.4 0.53 0.26 0.08 0.17"},
    {false, true, 65, "0.02 0.16 0.22 0.36 0.45 0.2 0.2 0.14 0.16 0.19 0.24 0.33 0.15 0.05 0.1"},
    {false, false, 74,
     "0.031 0.243 0.345 0.548 0.681 0.314 0.295 0.193 0.234 0.274 0.355 0.467 0.224 0.071 0.17"},
    {false, true, 74,
     "0.02 0.142 0.193 0.315 0.396 0.182 0.173 0.122 0.142 0.163 0.213 0.285 0.132 0.041 0.091"},
    {false, false, 75, "0.03 0.24 0.34 0.54 0.67 0.31 0.29 0.19 0.23 0.27 0.35 0.46 0.22 0.07 0.17"},
    {false, true, 75, "0.02 0.14 0.19 0.31 0.39 0.18 0.17 0.12 0.14 0.16 0.21 0.28 0.13 0.04 0.09"},
    {false, false, 79,
     "0.03 0.224 0.324 0.508 0.638 0.294 0.282 0.182 0.222 0.254 0.334 0.436 0.212 0.07 0.146"},
    {false, true, 79,
     "0.02 0.132 0.182 0.294 0.366 0.172 0.162 0.112 0.132 0.152 0.202 0.264 0.122 0.04 0.082"},
    {false, false, 80, "0.03 0.22 0.32 0.5 0.63 0.29 0.28 0.18 0.22 0.25 0.33 0.43 0.21 0.07 0.14"},
    {false, true, 80, "0.02 0.13 0.18 0.29 0.36 0.17 0.16 0.11 0.13 0.15 0.2 0.26 0.12 0.04 0.08"},
    {false, false, 500, "0.03 0.22 0.32 0.5 0.63 0.29 0.28 0.18 0.22 0.25 0.33 0.43 0.21 0.07 0.14"},
    {false, true, 500, "0.02 0.13 0.18 0.29 0.36 0.17 0.16 0.11 0.13 0.15 0.2 0.26 0.12 0.04 0.08"},
    {false, false, 501, "0.03 0.22 0.32 0.5 0.63 0.29 0.28 0.18 0.22 0.25 0.33 0.43 0.21 0.07 0.14"},
    {false, true, 501, "0.02 0.13 0.18 0.29 0.36 0.17 0.16 0.11 0.13 0.15 0.2 0.26 0.12 0.04 0.08"},
    {false, false, INT_MAX, "0.03 0.22 0.32 0.5 0.63 0.29 0.28 0.18 0.22 0.25 0.33 0.43 0.21 0.07 0.14"},
    {false, true, INT_MAX, "0.02 0.13 0.18 0.29 0.36 0.17 0.16 0.11 0.13 0.15 0.2 0.26 0.12 0.04 0.08"},
};

// Reads numbers until none is left. It also stops at the first thing that is not a number, without
// reporting it, so the caller has to check how many came back.
std::vector<double> Numeri(const char* testo) {
    std::istringstream in(testo);
    std::vector<double> numeri;
    for (double v = 0; in >> v;) {
        numeri.push_back(v);
    }
    return numeri;
}

TEST(TassoPerUnita, InterpolatesWithinEachWeightBand) {
    for (const Interpolati& c : TabellaInterpolati) {
        const std::vector<double> attesi = Numeri(c.livelli);
        // Stops the test at a row with a missing or garbled number, since the loop below would
        // otherwise read past the end of the vector.
        ASSERT_EQ(attesi.size(), 15u) << c.livelli;
        for (int bevanda = 0; bevanda < 15; ++bevanda) {
            // The hand-worked decimals and the interpolated doubles may differ in their last bits,
            // so a tiny tolerance replaces equality. It is far smaller than the finest digit in
            // the table above, so a wrong column or proportion still shows.
            EXPECT_NEAR(TassoPerUnita(c.uomo, c.pieno, c.peso, bevanda), attesi[std::size_t(bevanda)], 1e-12)
                << "uomo " << c.uomo << " pieno " << c.pieno << " weight " << c.peso << " drink " << bevanda;
        }
    }
}

// The rule for light weights divides by the weight, which has no meaning at zero and would give
// negative levels below it. The answer is NaN, which differs even from itself, hence isnan instead
// of a comparison. INT_MIN covers the far end of the range.
TEST(TassoPerUnita, NoLevelBelongsToAWeightOfZeroOrLess) {
    for (const std::int32_t peso : {0, -1, -75, INT_MIN}) {
        EXPECT_TRUE(std::isnan(TassoPerUnita(true, true, peso, 2))) << peso;
        EXPECT_TRUE(std::isnan(TassoPerUnita(false, false, peso, 11))) << peso;
    }
}

// -1 and 15 are the nearest indices outside the fifteen drinks, 0 to 14. They give a plain 0 and
// not NaN, so a drink that does not exist adds nothing to a sum.
TEST(TassoPerUnita, NoDrinkOutsideTheCatalogue) {
    EXPECT_EQ(TassoPerUnita(true, true, 75, -1), 0);
    EXPECT_EQ(TassoPerUnita(false, false, 75, 15), 0);
}

using test::VociCon;

// The number before each text is the index of the drink, and the count is inside the text: {2, "n.
// 3 Birra normale 5%vol"} means three units of drink 2. For the woman of 62 kg, 1.5 × 0.368 + 1 ×
// 0.418 = 0.97. The man of 120 kg uses the 90 kg column, 3 × 0.12 = 0.36, and the one of 40 kg
// scales the 55 kg column, 2 × 0.20 × 55 ÷ 40 = 0.55. With no drinks the level is 0.
TEST(CalcolaTasso, WorkedExamples) {
    const struct {
        Soggetto soggetto;
        test::Bevute bevute;
        double atteso;
    } casi[] = {
        {{true, false, 75}, {{5, "n. 1 Vino 12%vol"}}, 0.24},
        {{true, false, 64}, {{5, "n. 1 Vino 12%vol"}}, 0.275},
        {{true, true, 120}, {{2, "n. 3 Birra normale 5%vol"}}, 0.36},
        {{false, true, 50}, {{2, "n. 2 Birra normale 5%vol"}}, 0.58},
        {{false, false, 62}, {{5, "n. 1.5 Vino 12%vol"}, {10, "n. 1 Superalcolici medi 45%vol"}}, 0.97},
        {{false, false, 80}, {{3, "n. 1 Birra speciale 8%vol"}}, 0.50},
        {{false, false, 40}, {{0, "n. 0.5 Birra analcolica 0.5%vol"}}, 0.03375},
        {{true, true, 40}, {{2, "n. 2 Birra normale 5%vol"}}, 0.55},
        {{true, true, 75}, {}, 0},
    };
    for (const auto& c : casi) {
        std::string bevuto;
        const auto voci = VociCon(c.bevute);
        EXPECT_NEAR(CalcolaTasso(c.soggetto, voci, Punto, bevuto), c.atteso, 1e-12) << c.soggetto.pesoKg;
    }
    std::string bevuto;
    // Repeated without tolerance because 0.5 is the limit itself: the smallest excess would
    // already count as over it and turn the verdict red.
    EXPECT_EQ(CalcolaTasso({false, false, 80}, VociCon({{3, "n. 1 Birra speciale 8%vol"}}), Punto, bevuto),
              0.5);
}

// Unlike TassoPerUnita, which answers NaN, the whole calculation throws. The text passed in must
// come back as it was, although there is a drink that would otherwise be listed.
TEST(CalcolaTasso, AWeightOfZeroOrLessIsRefusedBeforeAnythingIsCounted) {
    for (const std::int32_t peso : {0, -20}) {
        std::string bevuto = "prima\r\n";
        EXPECT_THROW(
            CalcolaTasso({true, true, peso}, VociCon({{2, "n. 2 Birra normale 5%vol"}}), Punto, bevuto),
            PesoNonValido);
        EXPECT_EQ(bevuto, "prima\r\n");
    }
}

TEST(CalcolaTasso, AppendsTheCountedEntriesInListOrder) {
    // The text starts out filled to show that lines are added after what is there and do not
    // replace it.
    std::string bevuto = "prima\r\n";
    // Given out of order on purpose: the output has to follow the indices 0, 6, 14. Drink 3 has a
    // count of zero and gets no line. Entries are copied as they are, double space included.
    const auto voci = VociCon({{14, "n. 1 Ready to drink forti 5%vol"},
                               {0, "n. 0.5 Birra analcolica 0.5%vol"},
                               {6, "n. 2.5 Vini liquorosi  aperitivi 18%vol"},
                               {3, "n. 0 Birra speciale 8%vol"}});
    const double livello = CalcolaTasso({true, false, 75}, voci, Punto, bevuto);
    EXPECT_EQ(bevuto, "prima\r\n"
                      "n. 0.5 Birra analcolica 0.5%vol\r\n"
                      "n. 2.5 Vini liquorosi  aperitivi 18%vol\r\n"
                      "n. 1 Ready to drink forti 5%vol\r\n");
    // 0.5 × 0.01 + 2.5 × 0.23 + 1 × 0.11 = 0.69, from the 75 kg column of the table for men on an
    // empty stomach.
    EXPECT_NEAR(livello, 0.69, 1e-12);
}

// 0.04 is less than 0.05 and counts as nothing. A negative count must not lower the level either,
// so the sum is exactly 0 and neither entry is listed.
TEST(CalcolaTasso, CountsBelowAHalfTenthAddNothing) {
    std::array<std::string, NumeroBevande> voci = VociIniziali();
    voci[2] = "n. 0.04 Birra normale 5%vol";
    voci[3] = "n. -2 Birra speciale 8%vol";
    std::string bevuto;
    EXPECT_EQ(CalcolaTasso({false, true, 60}, voci, Punto, bevuto), 0);
    EXPECT_EQ(bevuto, "");
}

// Entries are handled in list order: drink 1 is counted and written, drink 4 fails, and drink 9 is
// never reached. The exception takes the place of the level, but the line already added to the
// text stays.
TEST(CalcolaTasso, UnreadableCountStopsAndKeepsTheLinesBeforeIt) {
    auto voci = VociCon({{1, "n. 2 Birra leggera -  3.5%vol"}, {9, "n. 1 Superalcolici leggeri 35%vol"}});
    voci[4] = "n. due Birra doppio malto 10%vol";
    std::string bevuto;
    try {
        CalcolaTasso({true, true, 80}, voci, Punto, bevuto);
        // Reached only if nothing was thrown. A try block is used instead of EXPECT_THROW because
        // the wording of the error is checked too.
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        // The quoted part keeps the space after the word, so the message shows the text exactly as
        // it was handed to the conversion.
        EXPECT_EQ(std::string(e.what()), "\"due \" is an invalid float");
    }
    EXPECT_EQ(bevuto, "n. 2 Birra leggera -  3.5%vol\r\n");
}

// Checks relations rather than values, at every whole weight from 1 to 500 kg, and so also between
// the tabulated columns and beyond both ends. The sexes have different columns, so their tables
// cannot be compared cell by cell, only at equal weights.
TEST(TassoPerUnita, WomanNeverBelowManAndFullNeverAboveEmpty) {
    for (std::int32_t peso = 1; peso <= 500; ++peso) {
        for (int bevanda = 0; bevanda < 15; ++bevanda) {
            for (bool pieno : {false, true}) {
                // Equal levels are allowed, and the small slack on the woman's side keeps a
                // rounding difference in the last bits from failing the test.
                EXPECT_GE(TassoPerUnita(false, pieno, peso, bevanda) + 1e-12,
                          TassoPerUnita(true, pieno, peso, bevanda))
                    << peso << " kg, drink " << bevanda;
            }
            for (bool uomo : {false, true}) {
                // Equality does occur here: for a man of 75 kg the first drink gives 0.01 on a
                // full and on an empty stomach alike.
                EXPECT_LE(TassoPerUnita(uomo, true, peso, bevanda),
                          TassoPerUnita(uomo, false, peso, bevanda) + 1e-12)
                    << peso << " kg, drink " << bevanda;
            }
        }
    }
}

} // namespace
} // namespace bevometro
