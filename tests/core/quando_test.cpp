/*
 * Checks how long a driver must wait at an estimated alcohol level: the minutes until it is under
 * 0.5 g/L and until it is zero, the wording of such a span, and the text that joins them. Levels
 * are given as literals or come from CalcolaTasso, so that times, displayed level and verdict can
 * be held against each other. The expected minutes fit one rule: the level rounded to three
 * decimals falls by 0.10 g/L an hour, the wait is rounded up to ten minutes, and 100 minutes are
 * added.
 */
#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/quando.h"
#include "core/stima.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace bevometro {

// Lets GoogleTest print both times when a comparison fails. It stays outside the unnamed namespace
// because argument-dependent lookup would not find it in there.
std::ostream& operator<<(std::ostream& os, const TempiGuida& t) {
    return os << "{" << t.minutiSottoLimite << ", " << t.minutiAZero << "}";
}

namespace {

const FormatSettings Punto{"."};
const FormatSettings Virgola{","};

// Splits at each "\r\n" and drops the separators. The piece after the last one is always kept, so
// an empty text gives one empty line and a closing "\r\n" would give an extra empty line at the
// end.
std::vector<std::string> Righe(const std::string& testo) {
    std::vector<std::string> righe;
    std::size_t inizio = 0;
    for (std::size_t fine = testo.find("\r\n"); fine != std::string::npos;
         fine = testo.find("\r\n", inizio)) {
        righe.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 2;
    }
    righe.push_back(testo.substr(inizio));
    return righe;
}

// For 0.580 the 0.080 above the limit takes 48 minutes, rounded up to 50, plus 100 makes 150; down
// to zero it is 348, so 350 plus 100 makes 450. A limit already met gives 0, without the added
// 100.
TEST(QuandoGuidare, MinutesUnderTheLimitAndToZero) {
    const struct {
        double livello;
        std::int64_t sottoLimite;
        std::int64_t aZero;
    } casi[] = {
        {0.580, 150, 450},        {0.500, 0, 400},  {0.800, 280, 580},
        {0.501, 110, 410},        {0.000, 0, 0},    {2.730, 1440, 1740},
        {0.001, 0, 110},          {0.4999, 0, 400}, {0.5004, 110, 400},
        {0.5005, 110, 410},       {-0.0004, 0, 0},  {100.000, 59800, 60100},
        {100.0004, 59800, 60100},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(QuandoGuidare(c.livello), (TempiGuida{c.sottoLimite, c.aZero})) << c.livello;
    }
}

// "subito" exactly when the verdict lets the driver go, also where the display rounds a level above the
// limit down to it ("0.500 g/L" beside a red light).
TEST(QuandoGuidare, NeverAtOnceUnderARedLight) {
    // The nearest doubles above the two limits: the smallest excess that must already count as
    // over, although both are displayed as the limit itself.
    const double SopraMezzo = std::nextafter(0.5, 1.0);
    const double SopraZero = std::numeric_limits<double>::denorm_min();
    const struct {
        double livello;
        std::int64_t sottoLimite;
        std::int64_t aZero;
    } casi[] = {
        {0.4995, 0, 400},    {0.5, 0, 400},      {SopraMezzo, 110, 400}, {0.5004, 110, 400},
        {0.50049, 110, 400}, {0.5005, 110, 410}, {0.501, 110, 410},      {0.0, 0, 0},
        {SopraZero, 0, 110}, {0.0001, 0, 110},   {0.00049, 0, 110},      {0.0005, 0, 110},
        {0.001, 0, 110},
    };
    for (const auto& c : casi) {
        const std::optional<TempiGuida> tempi = QuandoGuidare(c.livello);
        ASSERT_TRUE(tempi) << c.livello;
        EXPECT_EQ(*tempi, (TempiGuida{c.sottoLimite, c.aZero})) << c.livello;
        // Ties the times to the verdict's own test: a zero wait and a level over the limit must
        // exclude each other, whatever the rounding does.
        EXPECT_EQ(tempi->minutiSottoLimite == 0, !OltreIlLimite(c.livello, Limite::Ordinario)) << c.livello;
        EXPECT_EQ(tempi->minutiAZero == 0, !OltreIlLimite(c.livello, Limite::Zero)) << c.livello;
    }
    // The example: woman, empty stomach, 70 kg, 2.5 alcohol-free beers and 5.5 light ready-to-drinks.
    auto voci = VociIniziali();
    // At 70 kg, halfway between the 65 and 75 kg columns, one unit gives 0.035 and 0.075, so 2.5 ×
    // 0.035 + 5.5 × 0.075 = 0.5 on paper. The sum in doubles lands just above, hence the red light
    // and a wait of 110 minutes rather than none.
    voci[0] = ComponiVoce(voci[0], 2.5, Punto);
    voci[13] = ComponiVoce(voci[13], 5.5, Punto);
    std::string bevuto;
    const double livello = CalcolaTasso(Soggetto{false, false, 70}, voci, Punto, bevuto);
    ASSERT_EQ(TestoLivello(livello, Punto), "0.500 g/L");
    ASSERT_EQ(VerdettoGuida(livello, Limite::Ordinario).immagine, "ROSSO");
    EXPECT_EQ(QuandoGuidare(livello), (TempiGuida{110, 400}));
    // The first 57 characters are the first two lines with their line ends, 26 and 31 characters
    // long.
    EXPECT_EQ(TestoQuando(livello, Punto, Limite::Ordinario).substr(0, 57),
              "Tasso stimato: 0.500 g/L\r\nSotto 0.5 g/L: tra 1 h 50 min\r\n");
}

TEST(QuandoGuidare, ALevelJustUnderATenthIsTakenAsShown) {
    // Woman, empty stomach, 60 kg: 0.29 + 0.42 + 0.09 adds up to a double just under 0.8.
    auto voci = VociIniziali();
    for (const std::size_t bevanda : {1, 2, 13}) {
        voci[bevanda] = ComponiVoce(voci[bevanda], 1, Punto);
    }
    std::string bevuto;
    const double livello = CalcolaTasso(Soggetto{false, false, 60}, voci, Punto, bevuto);
    ASSERT_LT(livello, 0.8);
    ASSERT_EQ(TestoLivello(livello, Punto), "0.800 g/L");
    EXPECT_EQ(QuandoGuidare(livello), (TempiGuida{280, 580}));
    EXPECT_EQ(QuandoGuidare(0.5 + 0.001), (TempiGuida{110, 410}));
}

TEST(QuandoGuidare, BeyondAnyEstimate) {
    constexpr double Infinito = std::numeric_limits<double>::infinity();
    // 100.0005 is refused because it rounds to 100.001, while 100.0004 above still has times. In
    // the same way -0.0004 counts as zero but -0.001 is refused.
    for (double livello : {100.001, 100.0005, 150.0, 1e300, Infinito, -Infinito,
                           std::numeric_limits<double>::quiet_NaN(), -0.001, -5.0}) {
        EXPECT_EQ(QuandoGuidare(livello), std::nullopt) << livello;
    }
}

TEST(TestoDurata, HoursAndMinutesLeavingOutZeros) {
    // Hours are never turned into days: 1440 minutes stay "24 h", and 60100 are 1001 hours and 40
    // minutes.
    const struct {
        std::int64_t minuti;
        const char* testo;
    } casi[] = {
        {0, "subito"},           {10, "10 min"},           {50, "50 min"}, {60, "1 h"},
        {150, "2 h 30 min"},     {400, "6 h 40 min"},      {1440, "24 h"}, {1740, "29 h"},
        {59800, "996 h 40 min"}, {60100, "1001 h 40 min"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoDurata(c.minuti, Lingua()), c.testo) << c.minuti;
    }
}

TEST(TestoQuando, FiveLinesWithTheDevicesSeparator) {
    const std::string avvertenza =
        "Tempi dall'ultimo bicchiere, con uno smaltimento prudente di 0,10 g/L all'ora. "
        "Ognuno smaltisce l'alcol in modo diverso: se hai bevuto, non guidare.";
    const std::string limiteZero = "(limite per neopatentati, conducenti sotto i 21 anni e professionali)";
    EXPECT_EQ(Righe(TestoQuando(0.58, Virgola, Limite::Ordinario)),
              (std::vector<std::string>{"Tasso stimato: 0,580 g/L", "Sotto 0,5 g/L: tra 2 h 30 min",
                                        "A 0,0 g/L: tra 7 h 30 min", limiteZero, avvertenza}));
    EXPECT_EQ(Righe(TestoQuando(0.5, Virgola, Limite::Ordinario)),
              (std::vector<std::string>{"Tasso stimato: 0,500 g/L", "Sotto 0,5 g/L: subito",
                                        "A 0,0 g/L: tra 6 h 40 min", limiteZero, avvertenza}));
    EXPECT_EQ(Righe(TestoQuando(0, Virgola, Limite::Ordinario))[1], "Sotto 0,5 g/L: subito");
    EXPECT_EQ(Righe(TestoQuando(0, Virgola, Limite::Ordinario))[2], "A 0,0 g/L: subito");

    // The separator must change in every number of the text, the rate in the closing warning
    // included.
    const std::vector<std::string> punto = Righe(TestoQuando(0.58, Punto, Limite::Ordinario));
    EXPECT_EQ(punto[0], "Tasso stimato: 0.580 g/L");
    EXPECT_EQ(punto[1], "Sotto 0.5 g/L: tra 2 h 30 min");
    EXPECT_EQ(punto[2], "A 0.0 g/L: tra 7 h 30 min");
    EXPECT_NE(punto[4].find(" 0.10 g/L all'ora."), std::string::npos);
}

TEST(TestoQuando, UnderTheZeroLimitItsTimeAndNoteComeFirst) {
    const std::string avvertenza =
        "Tempi dall'ultimo bicchiere, con uno smaltimento prudente di 0.10 g/L all'ora. "
        "Ognuno smaltisce l'alcol in modo diverso: se hai bevuto, non guidare.";
    const std::string limiteZero = "(limite per neopatentati, conducenti sotto i 21 anni e professionali)";
    // 0.38 needs 228 minutes to reach zero, rounded up to 230, plus 100 makes 330, or 5 h 30 min.
    // The note on the zero limit moves up together with its time.
    EXPECT_EQ(Righe(TestoQuando(0.38, Punto, Limite::Zero)),
              (std::vector<std::string>{"Tasso stimato: 0.380 g/L", "A 0.0 g/L: tra 5 h 30 min", limiteZero,
                                        "Sotto 0.5 g/L: subito", avvertenza}));
    EXPECT_EQ(Righe(TestoQuando(0.58, Virgola, Limite::Zero))[1], "A 0,0 g/L: tra 7 h 30 min");
    EXPECT_EQ(Righe(TestoQuando(0.58, Virgola, Limite::Zero))[3], "Sotto 0,5 g/L: tra 2 h 30 min");
    EXPECT_EQ(Righe(TestoQuando(100.001, Punto, Limite::Zero)),
              Righe(TestoQuando(100.001, Punto, Limite::Ordinario)))
        << "beyond any estimate there are no times to order";
}

TEST(TestoQuando, BeyondAnyEstimateOneLineTakesThePlaceOfTheTimes) {
    // A single sentence replaces both times, so the note and the warning, fourth and fifth in the
    // ordinary text, become third and fourth.
    const std::vector<std::string> righe = Righe(TestoQuando(100.001, Virgola, Limite::Ordinario));
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0], "Tasso stimato: 100,001 g/L");
    EXPECT_EQ(righe[1], "Tasso fuori da ogni stima.");
    EXPECT_EQ(righe[2], Righe(TestoQuando(0.58, Virgola, Limite::Ordinario))[3]);
    EXPECT_EQ(righe[3], Righe(TestoQuando(0.58, Virgola, Limite::Ordinario))[4]);
    // 100 itself is still within the estimate: 59700 minutes plus 100 are 996 h 40 min.
    EXPECT_EQ(Righe(TestoQuando(100, Virgola, Limite::Ordinario))[1], "Sotto 0,5 g/L: tra 996 h 40 min");
}

// The chart's scale: the level as the display rounds it, up to the next tenth.
TEST(DecimoSopra, TheShownLevelUpToATenth) {
    // Rounding to thousandths comes first: 0.6004 is shown as 0.600 and stays at 0.6, while 0.6006
    // becomes 0.601 and goes up to 0.7. The negative level and 200 give 0.
    const struct {
        double livello;
        double atteso;
    } casi[] = {{0.58, 0.6},  {0.6, 0.6}, {0.6004, 0.6}, {0.6006, 0.7},
                {1.201, 1.3}, {0, 0},     {-0.1, 0},     {200, 0}};
    for (const auto& c : casi) {
        EXPECT_DOUBLE_EQ(DecimoSopra(c.livello), c.atteso) << c.livello;
    }
}

} // namespace
} // namespace bevometro
