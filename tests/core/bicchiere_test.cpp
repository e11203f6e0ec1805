// The glasses below are written out on purpose: they are what a driver orders at a bar, and the counts
// are worked out by hand from the catalogue's reference units.
#include "core/bicchiere.h"

#include "core/catalogo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace bevometro {
namespace {

const FormatSettings Punto{"."};
const FormatSettings Virgola{","};

// Positions in Catalogo, counted from 0. They must follow the catalogue's order, or the tests
// below would measure a glass against the wrong reference unit.
constexpr std::size_t Analcolica = 0;
constexpr std::size_t Leggera = 1;
constexpr std::size_t Normale = 2;
constexpr std::size_t Speciale = 3;
constexpr std::size_t Vino = 5;
constexpr std::size_t Liquorosi = 6;
constexpr std::size_t Digestivi = 7;
constexpr std::size_t SuperDigestivi = 8;
constexpr std::size_t Medi = 10;
constexpr std::size_t Forti = 11;
constexpr std::size_t Spumante = 12;
constexpr std::size_t ReadyLeggeri = 13;

// The count is the glass's volume times its strength, over the same product for the drink's
// reference unit, rounded up to a half. Strengths are in tenths of a degree, so 50 means 5 %. For
// {400, 50} against {330, 50}, 20000 / 16500 = 1.21 becomes 1.5. A tiny excess is enough to round
// up: 331 cc gives 1.5, while 330 cc stays at 1.
TEST(UnitaBicchiere, CountsTheAlcoholInTheDrinksUnitsRoundedUpToTheNextHalf) {
    // The last rows stretch the ratio: 2000 x 800 / (330 x 5) = 969.7 gives 970, while 10 x 1 /
    // (330 x 50) is far below a half and still counts 0.5.
    const struct {
        const char* caso;
        std::size_t bevanda;
        Bicchiere preso;
        double atteso;
    } casi[] = {
        {"a media of beer: 400/330 = 1.21", Normale, {400, 50}, 1.5},
        {"a stout pint as a special beer: 1.52", Speciale, {500, 80}, 2},
        {"a big glass of strong wine: 150 x 14.5 / (125 x 12) = 1.45", Vino, {150, 145}, 1.5},
        {"the reference beer itself", Normale, {330, 50}, 1},
        {"two reference beers in one glass", Normale, {660, 50}, 2},
        {"half a reference beer", Normale, {165, 50}, 0.5},
        {"just over half", Normale, {166, 50}, 1},
        {"just under one", Normale, {329, 50}, 1},
        {"just over one", Normale, {331, 50}, 1.5},
        {"a piccola", Normale, {200, 50}, 1},
        {"a pint", Normale, {500, 50}, 2},
        {"the alcohol-free beer's own unit", Analcolica, {330, 5}, 1},
        {"a pint of alcohol-free beer", Analcolica, {500, 5}, 2},
        {"a normal beer counted as alcohol-free: ten times the alcohol", Analcolica, {330, 50}, 10},
        {"a light beer's pint: 500 x 3.5 / (330 x 3.5)", Leggera, {500, 35}, 2},
        {"a 125 cc glass of the catalogue's wine", Vino, {125, 120}, 1},
        {"a quarter litre of wine", Vino, {250, 120}, 2},
        {"an aperitif of 100 cc", Liquorosi, {100, 180}, 1.5},
        {"a 40 cc amaro", Digestivi, {40, 250}, 1},
        {"a 30 % digestive counted as the 25 % one", Digestivi, {40, 300}, 1.5},
        {"the stronger digestive at its own strength", SuperDigestivi, {40, 300}, 1},
        {"a double shot", Medi, {60, 450}, 1.5},
        {"a shot of 40 % whisky as a 45 % spirit", Medi, {40, 400}, 1},
        {"a shot of 60 % spirit", Forti, {40, 600}, 1},
        {"a flute of 150 cc", Spumante, {150, 110}, 1.5},
        {"a 275 cc bottle of ready to drink", ReadyLeggeri, {275, 28}, 2},
        {"the smallest glass, the weakest strength", Normale, {10, 1}, 0.5},
        {"the largest glass, the strongest strength", Analcolica, {2000, 800}, 970},
        {"0.1 %vol in two litres", Normale, {2000, 1}, 0.5},
    };
    for (const auto& c : casi) {
        // Halves are exact in binary, so the counts can be compared without a tolerance.
        EXPECT_EQ(UnitaBicchiere(c.bevanda, c.preso), c.atteso) << c.caso;
    }
}

// An exact multiple must not be pushed to the next half, as would happen if a quotient came out a
// hair too large before the rounding up.
TEST(UnitaBicchiere, EveryWholeOrHalfMultipleOfEveryDrinksUnitStaysAsItIs) {
    for (std::size_t bevanda = 0; bevanda < Catalogo.size(); ++bevanda) {
        const Bicchiere unita = BicchiereDiRiferimento(bevanda);
        // `mezze` counts half units, so the bound is doubled to match. For the 330 cc beer it runs
        // from 1 to 12, that is from 165 cc (0.5) to 1980 cc (6).
        for (int mezze = 1; mezze * unita.cc <= 2 * VolumeMassimoCc; ++mezze) {
            // Halves that are not a whole number of cc are skipped, because the integer division
            // would cut them: half of 125 cc is 62.5. Volumes below the minimum are skipped too,
            // since UnitaBicchiere throws on them.
            if (mezze * unita.cc % 2 == 0 && mezze * unita.cc / 2 >= VolumeMinimoCc) {
                EXPECT_EQ(UnitaBicchiere(bevanda, {mezze * unita.cc / 2, unita.decimiGrado}), mezze * 0.5)
                    << Catalogo[bevanda].voceIniziale << ", " << mezze << " halves";
            }
        }
    }
}

// The bounds are crossed by one step: 9 and 2001 cc, 0 and 801 tenths. {-330, -50} has a positive
// product, so a check on the product alone would let it through. NumeroBevande is the first index
// past the catalogue.
TEST(UnitaBicchiere, ADrinkOrAGlassOutsideTheRangesIsAProgrammingError) {
    const struct {
        std::size_t bevanda;
        Bicchiere preso;
    } casi[] = {
        {Normale, {9, 50}},    {Normale, {2001, 50}},  {Normale, {0, 50}},         {Normale, {330, 0}},
        {Normale, {330, 801}}, {Normale, {-330, -50}}, {NumeroBevande, {330, 50}},
    };
    for (const auto& c : casi) {
        EXPECT_THROW(UnitaBicchiere(c.bevanda, c.preso), std::out_of_range)
            << c.bevanda << ": " << c.preso.cc << " cc, " << c.preso.decimiGrado;
    }
}

TEST(BicchiereDiRiferimento, EachDrinksUnitAndStrengthAsItsLabelAndTheGuideGiveThem) {
    // One row for each drink, in catalogue order. The loop runs over Catalogo and indexes this
    // table, so a drink added there needs a row here.
    const struct {
        int cc;
        int decimiGrado;
    } attesi[] = {
        {330, 5},  {330, 35}, {330, 50}, {330, 80}, {330, 100}, {125, 120}, {80, 180}, {40, 250},
        {40, 300}, {40, 350}, {40, 450}, {40, 600}, {100, 110}, {150, 28},  {150, 50},
    };
    for (std::size_t i = 0; i < Catalogo.size(); ++i) {
        const Bicchiere b = BicchiereDiRiferimento(i);
        EXPECT_EQ(b.cc, attesi[i].cc) << Catalogo[i].voceIniziale;
        EXPECT_EQ(b.decimiGrado, attesi[i].decimiGrado) << Catalogo[i].voceIniziale;
        // The leading space anchors the number: without it "5%vol" would also be found inside
        // "0.5%vol" or "3.5%vol". Punto is used because the labels are written with a full stop.
        EXPECT_NE(Catalogo[i].voceIniziale.find(" " + TestoGrado(b.decimiGrado, Punto) + "%vol"),
                  std::string_view::npos)
            << "the strength is the label's";
    }
}

TEST(Servizio, TheUsualGlassesOfEachKindAscendAndIncludeTheUnit) {
    for (const Bevanda& b : Catalogo) {
        const auto& usuali = b.servizio.usualiCc;
        ASSERT_FALSE(usuali.empty()) << b.voceIniziale;
        EXPECT_LE(usuali.size(), 4u) << "four fit side by side on the device";
        EXPECT_TRUE(std::is_sorted(usuali.begin(), usuali.end())) << b.voceIniziale;
        // The reference glass has to be among the choices, so that a count of exactly 1 can be
        // picked.
        EXPECT_NE(std::find(usuali.begin(), usuali.end(), b.servizio.unitaCc), usuali.end())
            << b.voceIniziale;
        // A usual glass outside this range would make UnitaBicchiere throw.
        for (const int cc : usuali) {
            EXPECT_TRUE(cc >= VolumeMinimoCc && cc <= VolumeMassimoCc) << cc;
        }
    }
    const auto& usualiBirra = Catalogo[Normale].servizio.usualiCc;
    EXPECT_EQ(std::vector<int>(usualiBirra.begin(), usualiBirra.end()),
              (std::vector<int>{200, 330, 400, 500}));
    const auto& usualiVino = Catalogo[Vino].servizio.usualiCc;
    EXPECT_EQ(std::vector<int>(usualiVino.begin(), usualiVino.end()), (std::vector<int>{125, 150}));
    const auto& usualiSuperalcolici = Catalogo[Medi].servizio.usualiCc;
    EXPECT_EQ(std::vector<int>(usualiSuperalcolici.begin(), usualiSuperalcolici.end()),
              (std::vector<int>{40, 60}));
}

// `valore` is the volume when the outcome is Valida and 0 otherwise. Blanks around the digits and
// leading zeros are accepted; a sign, a separator, a unit or an inner blank makes the text
// NonNumero. A long run of nines is FuoriGamma: it must not overflow into some valid volume.
TEST(LeggiVolume, WholeCcFromTenToTwoThousand) {
    const struct {
        const char* testo;
        Digitazione esito;
        int valore;
    } casi[] = {
        {"400", Digitazione::Valida, 400},
        {" 330 ", Digitazione::Valida, 330},
        {"\t0400\r\n", Digitazione::Valida, 400},
        {"10", Digitazione::Valida, 10},
        {"2000", Digitazione::Valida, 2000},
        {"", Digitazione::Vuota, 0},
        {"   ", Digitazione::Vuota, 0},
        {"0", Digitazione::FuoriGamma, 0},
        {"9", Digitazione::FuoriGamma, 0},
        {"2001", Digitazione::FuoriGamma, 0},
        {"99999999999999999999", Digitazione::FuoriGamma, 0},
        {"abc", Digitazione::NonNumero, 0},
        {"400cc", Digitazione::NonNumero, 0},
        {"4 00", Digitazione::NonNumero, 0},
        {"40.5", Digitazione::NonNumero, 0},
        {"-400", Digitazione::NonNumero, 0},
        {"+400", Digitazione::NonNumero, 0},
        {"\xd9\xa4\xd9\xa0\xd9\xa0", Digitazione::NonNumero, 0},
    };
    for (const auto& c : casi) {
        const Letto letta = LeggiVolume(c.testo);
        EXPECT_EQ(letta.esito, c.esito) << '"' << c.testo << '"';
        EXPECT_EQ(letta.valore, c.valore) << '"' << c.testo << '"';
    }
}

// The value comes back in tenths: "14,5" gives 145. Either separator is read, and digits are
// needed on both sides of it. A second decimal passes when it is zero, so " 4,50 " gives 45, while
// "4,75" and "0,04" are NonNumero because whole tenths cannot hold them. "80,1" can be held, so it
// is FuoriGamma.
TEST(LeggiGrado, PercentFromATenthToEightyWithACommaOrAFullStop) {
    const struct {
        const char* testo;
        Digitazione esito;
        int valore;
    } casi[] = {
        {"5", Digitazione::Valida, 50},        {"14,5", Digitazione::Valida, 145},
        {"14.5", Digitazione::Valida, 145},    {" 4,50 ", Digitazione::Valida, 45},
        {"12.0", Digitazione::Valida, 120},    {"0,1", Digitazione::Valida, 1},
        {"0.5", Digitazione::Valida, 5},       {"80", Digitazione::Valida, 800},
        {"80,0", Digitazione::Valida, 800},    {"007", Digitazione::Valida, 70},
        {"", Digitazione::Vuota, 0},           {" ", Digitazione::Vuota, 0},
        {"0", Digitazione::FuoriGamma, 0},     {"0,0", Digitazione::FuoriGamma, 0},
        {"0,04", Digitazione::NonNumero, 0},   {"80,1", Digitazione::FuoriGamma, 0},
        {"81", Digitazione::FuoriGamma, 0},    {"99999999999", Digitazione::FuoriGamma, 0},
        {"4,75", Digitazione::NonNumero, 0},   {"5,", Digitazione::NonNumero, 0},
        {",5", Digitazione::NonNumero, 0},     {"5%", Digitazione::NonNumero, 0},
        {"1.2.3", Digitazione::NonNumero, 0},  {"1,2.0", Digitazione::NonNumero, 0},
        {"cinque", Digitazione::NonNumero, 0}, {"-5", Digitazione::NonNumero, 0},
        {"5e1", Digitazione::NonNumero, 0},
    };
    for (const auto& c : casi) {
        const Letto letta = LeggiGrado(c.testo);
        EXPECT_EQ(letta.esito, c.esito) << '"' << c.testo << '"';
        EXPECT_EQ(letta.valore, c.valore) << '"' << c.testo << '"';
    }
}

// The count is passed in and not worked out here. The separator applies to both numbers, and a
// whole value loses its decimals: 50 tenths is written "5", 145 is "14,5".
TEST(TestoBicchiere, TheGlassAndItsCountWithTheDevicesSeparator) {
    EXPECT_EQ(TestoBicchiere({400, 50}, 1.5, Virgola), "400 cc al 5% = 1,5 unità");
    EXPECT_EQ(TestoBicchiere({400, 50}, 1.5, Punto), "400 cc al 5% = 1.5 unità");
    EXPECT_EQ(TestoBicchiere({150, 145}, 1.5, Virgola), "150 cc al 14,5% = 1,5 unità");
    EXPECT_EQ(TestoBicchiere({330, 50}, 1, Virgola), "330 cc al 5% = 1 unità");
    EXPECT_EQ(TestoBicchiere({330, 5}, 1, Virgola), "330 cc al 0,5% = 1 unità");
    EXPECT_EQ(TestoGrado(800, Virgola), "80");
    EXPECT_EQ(TestoGrado(1, Punto), "0.1");
}

} // namespace
} // namespace bevometro
