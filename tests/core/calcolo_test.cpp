/*
 * Checks what a calculation shows and reports: the level and its text, the red or green picture,
 * the verdict, the memo of effects and sanctions, and the list of what was drunk, which comes back
 * through the `bevuto` argument. Calcola works from a request with weight, sex, stomach, entries
 * and limit; EsitoAdesso takes a result of Calcola and retells it for a later moment. The tests go
 * from ordinary results to the zero limit, special weights and failing input. Several start with
 * an old text in `bevuto`, to show that it is replaced and not added to.
 */
#include "core/calcolo.h"

#include "tests/comune/fusi.h"
#include "tests/comune/testi_attesi.h"

#include <gtest/gtest.h>

namespace bevometro {
namespace {

using test::Bevute;
using test::BevutoDi;
using test::CrLf;
using test::EffettiPerFascia;
using test::Rapporto;
using test::VociCon;

const FormatSettings Punto{"."};
const FormatSettings Virgola{","};

constexpr const char* Ebbrezza = "Sei in stato di ebbrezza. Non puoi guidare";
constexpr const char* Idoneo = "Sei idoneo alla guida";

// `fascia` picks the effects text and `sanzioni` is the text after it. By these rows 0.275 is in
// band 0, 0.360 and 0.500 in 1, 0.550 and 0.580 in 2, 0.950 in 3 and 2.040 in 4. Exactly 0.500 is
// still green: the limit has to be exceeded.
TEST(Calcola, LevelDisplayVerdictAndResultText) {
    // Some rows also test the input: " 64" has a blank before the weight, 899 is the last weight
    // before the special ones, and "2,5" is read with the comma as separator.
    const struct {
        const char* peso;
        bool uomo;
        bool pieno;
        Bevute bevute;
        FormatSettings fmt;
        const char* display;
        const char* immagine;
        const char* verdetto;
        int fascia;
        const std::string& sanzioni;
    } casi[] = {
        {"50",
         false,
         true,
         {{2, "n. 2 Birra normale 5%vol"}},
         Punto,
         "0.580 g/L",
         "ROSSO",
         Ebbrezza,
         2,
         test::Amministrativa},
        {"50",
         false,
         true,
         {{2, "n. 2 Birra normale 5%vol"}},
         Virgola,
         "0,580 g/L",
         "ROSSO",
         Ebbrezza,
         2,
         test::Amministrativa},
        {"80",
         false,
         false,
         {{3, "n. 1 Birra speciale 8%vol"}},
         Punto,
         "0.500 g/L",
         "VERDE",
         Idoneo,
         1,
         test::ConNeopatentati},
        {" 64",
         true,
         false,
         {{5, "n. 1 Vino 12%vol"}},
         Punto,
         "0.275 g/L",
         "VERDE",
         Idoneo,
         0,
         test::ConNeopatentati},
        {"40",
         true,
         true,
         {{2, "n. 2 Birra normale 5%vol"}},
         Punto,
         "0.550 g/L",
         "ROSSO",
         Ebbrezza,
         2,
         test::Amministrativa},
        {"899",
         true,
         true,
         {{2, "n. 3 Birra normale 5%vol"}},
         Punto,
         "0.360 g/L",
         "VERDE",
         Idoneo,
         1,
         test::ConNeopatentati},
        {"50",
         false,
         false,
         {{4, "n. 2 Birra doppio malto 10%vol"}},
         Punto,
         "2.040 g/L",
         "ROSSO",
         Ebbrezza,
         4,
         test::Grave},
        {"70",
         true,
         false,
         {{11, "n. 2,5 Superalcolici forti 60%vol"}},
         Virgola,
         "0,950 g/L",
         "ROSSO",
         Ebbrezza,
         3,
         test::Arresto},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.display);
        const auto voci = VociCon(c.bevute);
        std::string bevuto = "vecchio\r\n";
        // The request names no limit, so its default applies; the expected verdicts are those of
        // the ordinary one.
        const EsitoCalcolo esito =
            Calcola({c.peso, c.uomo, c.pieno, voci}, c.fmt, CaricaTestoIncorporato, bevuto);
        ASSERT_TRUE(esito.livello);
        EXPECT_EQ(esito.livelloTesto, c.display);
        EXPECT_EQ(esito.immagine, c.immagine);
        EXPECT_EQ(esito.verdetto, c.verdetto);
        EXPECT_EQ(bevuto, BevutoDi(c.bevute));
        EXPECT_EQ(esito.testo,
                  Rapporto(BevutoDi(c.bevute), EffettiPerFascia[std::size_t(c.fascia)]) + CrLf + c.sanzioni);
    }
}

// The same calculation told at later moments: the estimate itself through the absorption, then the level
// along the prudent line, green exactly from the time of "quando" for the driver's limit.
TEST(EsitoAdesso, TheEstimateThroughTheAbsorptionThenTheLevelNowAndGreenFromTheTimeOfQuando) {
    const auto voci = VociCon({{2, "n. 2 Birra normale 5%vol"}});
    std::string bevuto;
    // The estimate, 0.580 g/L, is made once and then told at different moments. This call also
    // fills `bevuto`, which the expected memo below uses again.
    const EsitoCalcolo stimato =
        Calcola({"50", false, true, voci, Limite::Ordinario}, Punto, CaricaTestoIncorporato, bevuto);
    const Momento ultimo = test::ARoma(2026, 12, 15, 15, 0);
    // Moves "now" to some minutes after the last drink at 15:00, while the estimate and the last
    // drink stay fixed.
    const auto adesso = [&](int minuti, Limite limite) {
        return EsitoAdesso(stimato, limite, {ultimo, ultimo + std::chrono::minutes(minuti), test::FusoRoma()},
                           Punto, CaricaTestoIncorporato);
    };
    const std::string zero = "Limite 0.0 g/L: non puoi guidare";
    // The rows fit a level held for 100 minutes and then falling by 0.1 g/L an hour: at 150
    // minutes, 0.580 - 0.1 x 50 / 60 = 0.497. The picture follows the time of "quando" and not the
    // level shown: at 149 minutes 0.498 is already under 0.5 but still red, and green starts at
    // 150. A day later the peak is told with "ieri".
    const struct {
        int minuti;
        Limite limite;
        const char* display;
        const char* immagine;
        std::string verdetto;
        std::optional<std::string> picco;
    } casi[] = {
        {101, Limite::Ordinario, "0.578 g/L", "ROSSO", Ebbrezza, "picco stimato 0.580 g/L alle 15:00"},
        {149, Limite::Ordinario, "0.498 g/L", "ROSSO", Ebbrezza, "picco stimato 0.580 g/L alle 15:00"},
        {150, Limite::Ordinario, "0.497 g/L", "VERDE", Idoneo, "picco stimato 0.580 g/L alle 15:00"},
        {150, Limite::Zero, "0.497 g/L", "ROSSO", zero, "picco stimato 0.580 g/L alle 15:00"},
        {446, Limite::Zero, "0.003 g/L", "ROSSO", zero, "picco stimato 0.580 g/L alle 15:00"},
        {450, Limite::Zero, "0.000 g/L", "VERDE", Idoneo, "picco stimato 0.580 g/L alle 15:00"},
        {24 * 60, Limite::Zero, "0.000 g/L", "VERDE", Idoneo, "picco stimato 0.580 g/L ieri alle 15:00"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.minuti);
        const EsitoCalcolo esito = adesso(c.minuti, c.limite);
        EXPECT_EQ(esito.livelloTesto, c.display);
        EXPECT_EQ(esito.immagine, c.immagine);
        EXPECT_EQ(esito.verdetto, c.verdetto);
        EXPECT_EQ(esito.picco, c.picco);
        // The memo is rebuilt for the level of that moment, not for the peak, with the drinks of
        // the first calculation.
        EXPECT_EQ(esito.testo, TestoEffetti(*esito.livello, bevuto, CaricaTestoIncorporato, Lingua()) +
                                   "\r\n" + TestoSanzioni(*esito.livello, Lingua()));
    }
    // Up to minute 100 the result is the estimate itself and no peak is given, since the level
    // shown is the peak. Minute 101 in the table above already differs.
    for (const int minuti : {0, 60, 100}) {
        SCOPED_TRACE(minuti);
        const EsitoCalcolo esito = adesso(minuti, Limite::Ordinario);
        EXPECT_EQ(esito.livello, stimato.livello);
        EXPECT_EQ(esito.livelloTesto, stimato.livelloTesto);
        EXPECT_EQ(esito.immagine, stimato.immagine);
        EXPECT_EQ(esito.verdetto, stimato.verdetto);
        EXPECT_EQ(esito.testo, stimato.testo);
        EXPECT_EQ(esito.picco, std::nullopt);
    }
}

TEST(Calcola, UnderTheZeroLimitOnlyThePictureAndTheVerdictChange) {
    constexpr const char* LimiteZero = "Limite 0.0 g/L: non puoi guidare";
    // Under the zero limit even the 0.005 of half an alcohol-free beer is red; 0.000 stays green.
    const struct {
        const char* peso;
        bool uomo;
        bool pieno;
        Bevute bevute;
        const char* display;
        const char* verdettoOrdinario;
        const char* verdettoZero;
    } casi[] = {
        {"75", false, true, {{2, "n. 2 Birra normale 5%vol"}}, "0.380 g/L", Idoneo, LimiteZero},
        {"80", false, false, {{3, "n. 1 Birra speciale 8%vol"}}, "0.500 g/L", Idoneo, LimiteZero},
        {"75", true, true, {{0, "n. 0.5 Birra analcolica 0.5%vol"}}, "0.005 g/L", Idoneo, LimiteZero},
        {"75", true, true, {}, "0.000 g/L", Idoneo, Idoneo},
        // 1.5 x 0.33 + 0.5 x 0.09 adds up to the double just above 0.5: it shows 0.500 and is over.
        {"60",
         true,
         true,
         {{3, "n. 1.5 Birra speciale 8%vol"}, {14, "n. 0.5 Ready to drink forti 5%vol"}},
         "0.500 g/L",
         Ebbrezza,
         Ebbrezza},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.display);
        const auto voci = VociCon(c.bevute);
        std::string bevuto;
        const EsitoCalcolo ordinario =
            Calcola({c.peso, c.uomo, c.pieno, voci}, Punto, CaricaTestoIncorporato, bevuto);
        // Both runs write into the same `bevuto`, so the check that closes the loop would find the
        // drinks twice if this run added to it.
        const EsitoCalcolo zero =
            Calcola({c.peso, c.uomo, c.pieno, voci, Limite::Zero}, Punto, CaricaTestoIncorporato, bevuto);
        EXPECT_EQ(zero.livelloTesto, c.display);
        EXPECT_EQ(ordinario.verdetto, c.verdettoOrdinario);
        // The expected picture is derived from the expected verdict. The string_view makes this a
        // comparison of characters; two plain pointers would compare addresses.
        EXPECT_EQ(ordinario.immagine, std::string_view(c.verdettoOrdinario) == Ebbrezza ? "ROSSO" : "VERDE");
        EXPECT_EQ(zero.verdetto, c.verdettoZero);
        EXPECT_EQ(zero.immagine, std::string_view(c.verdettoZero) == Idoneo ? "VERDE" : "ROSSO");
        EXPECT_EQ(zero.livello, ordinario.livello);
        EXPECT_EQ(zero.livelloTesto, ordinario.livelloTesto);
        EXPECT_EQ(zero.testo, ordinario.testo) << "the memo is the same under either limit";
        EXPECT_EQ(bevuto, BevutoDi(c.bevute));
    }
}

TEST(Calcola, NoDrinksGivesTheCongratulationAndNoSanction) {
    const auto voci = VociIniziali();
    for (const bool uomo : {false, true}) {
        std::string bevuto = "vecchio\r\n";
        const EsitoCalcolo esito = Calcola({"75", uomo, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
        // Compared with the optional itself, so an absent level fails here as well as one other
        // than 0.
        EXPECT_EQ(esito.livello, 0.0);
        EXPECT_EQ(esito.livelloTesto, "0.000 g/L");
        EXPECT_EQ(esito.immagine, "VERDE");
        EXPECT_EQ(esito.verdetto, Idoneo);
        EXPECT_EQ(
            esito.testo,
            "COMPLIMENTI!!\r\nNessuna alterazione del tuo stato psicofisico.\r\nSANZIONI\r\nN E S S U N A");
        // Entries with a count of 0 are left out of the list, so the old text gives way to an
        // empty one.
        EXPECT_EQ(bevuto, "");
    }
}

// Weights without a portrait clear the picture, the verdict and the text, so that nothing of an earlier
// result stands beside no level.
TEST(Calcola, SpecialWeightsShowNoLevel) {
    // The fields are optional because an empty text and an absent one are different results: ""
    // here asks for a field that is present and empty. The last row is the largest 32-bit integer,
    // which still reads as a weight.
    const struct {
        const char* peso;
        std::optional<std::string> immagine;
        std::optional<std::string> verdetto;
        std::optional<std::string> testo;
    } casi[] = {
        {"900", "", "", ""},
        {"901", "io", "l'autore...", ""},
        {"902", "zarlo", "Zarlo", ""},
        {"903", "zorvik", "Zorvik", ""},
        {"904", "Gradobanda", "Gradobanda", "i mitici Gradobanda da Ancona"},
        {"905", "", "", ""},
        {"99999", "", "", ""},
        {"2147483647", "", "", ""},
    };
    // Drinks are counted, so the missing level comes from the weight and not from an empty list.
    const auto voci = VociCon({{2, "n. 2 Birra normale 5%vol"}});
    for (const auto& c : casi) {
        for (const Limite limite : {Limite::Ordinario, Limite::Zero}) {
            std::string bevuto = "vecchio\r\n";
            const EsitoCalcolo esito =
                Calcola({c.peso, true, true, voci, limite}, Punto, CaricaTestoIncorporato, bevuto);
            EXPECT_FALSE(esito.livello) << c.peso;
            EXPECT_EQ(esito.livelloTesto, "...");
            EXPECT_EQ(esito.immagine, c.immagine) << c.peso;
            EXPECT_EQ(esito.verdetto, c.verdetto) << c.peso;
            EXPECT_EQ(esito.testo, c.testo) << c.peso;
            EXPECT_EQ(bevuto, "");
        }
    }
}

TEST(Calcola, WeightThatIsNotAWholeNumberIsReportedWithItsText) {
    const auto voci = VociIniziali();
    // "72.5" is not rounded, and "99999999999" does not fit in 32 bits, so it is a conversion
    // error and not a special weight.
    for (const char* peso : {"abc", "72.5", "", "99999999999"}) {
        std::string bevuto = "vecchio\r\n";
        try {
            Calcola({peso, false, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
            // Reached when Calcola returns without throwing. The try block, unlike EXPECT_THROW,
            // lets the test read the message.
            ADD_FAILURE() << "no error for " << peso;
        } catch (const Exception& e) {
            EXPECT_EQ(MessaggioErrore(e, Lingua()),
                      std::string("EConvertError error raised, with message : \"") + peso +
                          "\" is an invalid integer");
        }
        // Empty although the call threw, so Calcola has to clear the list before it gives up on
        // the weight.
        EXPECT_EQ(bevuto, "");
    }
}

TEST(Calcola, WeightOfZeroOrLessIsNotAWeight) {
    const auto voci = VociCon({{2, "n. 2 Birra normale 5%vol"}});
    // "-0" reads as 0 and the last text is the lowest 32-bit integer. All five are whole numbers,
    // so they fail as weights and not as conversions.
    for (const char* peso : {"0", "-0", "-1", "-20", "-2147483648"}) {
        std::string bevuto = "vecchio\r\n";
        try {
            Calcola({peso, false, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
            ADD_FAILURE() << "no error for " << peso;
        } catch (const Exception& e) {
            EXPECT_EQ(MessaggioErrore(e, Lingua()),
                      "Il peso deve essere un numero intero di chili maggiore di zero");
        }
        EXPECT_EQ(bevuto, "") << peso;
    }
}

TEST(Calcola, UnreadableCountIsReportedAsAnInvalidFloat) {
    // The first entry is readable and the second is not, so the failure comes midway. The message
    // quotes the count with the space that ends it, hence "x ".
    const auto voci = VociCon({{0, "n. 1 Birra analcolica 0.5%vol"}, {1, "n. x Birra leggera -  3.5%vol"}});
    std::string bevuto;
    try {
        Calcola({"70", true, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(MessaggioErrore(e, Lingua()),
                  "EConvertError error raised, with message : \"x \" is an invalid float");
    }
    // The list grows as the entries are read, so after the error it keeps the drink that came
    // before the bad one.
    EXPECT_EQ(bevuto, "n. 1 Birra analcolica 0.5%vol\r\n");
}

} // namespace
} // namespace bevometro
