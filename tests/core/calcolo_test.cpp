#include "core/calcolo.h"
#include "core/catalogo.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace bevometro {
namespace {

const FormatSettings Punto{"."};
const FormatSettings Virgola{","};

using Bevute = std::vector<std::pair<int, double>>;

std::array<std::string, NumeroBevande> VociCon(const Bevute& bevute, const FormatSettings& fmt) {
    auto voci = VociIniziali();
    for (const auto& [bevanda, quantita] : bevute) {
        voci[bevanda] = ComponiVoce(voci[bevanda], quantita, fmt);
    }
    return voci;
}

TEST(Calcola, LevelDisplayVerdictAndResultText) {
    const struct {
        const char* peso;
        bool uomo;
        bool pieno;
        Bevute bevute;
        FormatSettings fmt;
        const char* display;
        const char* immagine;
        const char* verdetto;
    } casi[] = {
        {"50",
         false,
         true,
         {{2, 2}},
         Punto,
         "0.580 g/L",
         "ROSSO",
         "Sei in stato di ebbrezza. Non puoi guidare"},
        {"50",
         false,
         true,
         {{2, 2}},
         Virgola,
         "0,580 g/L",
         "ROSSO",
         "Sei in stato di ebbrezza. Non puoi guidare"},
        {"80", false, false, {{3, 1}}, Punto, "0.500 g/L", "VERDE", "Sei idoneo alla guida"},
        {"75", true, true, {}, Punto, "0.000 g/L", "VERDE", "Sei idoneo alla guida"},
        {" 64", true, false, {{5, 1}}, Punto, "0.275 g/L", "VERDE", "Sei idoneo alla guida"},
        {"-20", false, false, {{0, 0.5}}, Punto, "0.030 g/L", "VERDE", "Sei idoneo alla guida"},
        {"899", true, true, {{2, 3}}, Punto, "0.360 g/L", "VERDE", "Sei idoneo alla guida"},
    };
    for (const auto& c : casi) {
        const auto voci = VociCon(c.bevute, c.fmt);
        std::string bevuto = "vecchio\r\n";
        const EsitoCalcolo esito =
            Calcola({c.peso, c.uomo, c.pieno, voci}, c.fmt, CaricaTestoIncorporato, bevuto);
        std::string atteso_bevuto;
        for (const auto& [bevanda, quantita] : c.bevute) {
            atteso_bevuto += ComponiVoce(Catalogo[bevanda].voceIniziale, quantita, c.fmt) + "\r\n";
        }
        ASSERT_TRUE(esito.livello) << c.peso;
        EXPECT_EQ(esito.livelloTesto, c.display);
        EXPECT_EQ(esito.immagine, c.immagine);
        EXPECT_EQ(esito.verdetto, c.verdetto);
        EXPECT_EQ(bevuto, atteso_bevuto);
        EXPECT_EQ(esito.testo, TestoEffetti(*esito.livello, atteso_bevuto, CaricaTestoIncorporato) + "\r\n" +
                                   TestoSanzioni(*esito.livello));
    }
}

TEST(Calcola, NoDrinksGivesTheCongratulationAndNoSanction) {
    const auto voci = VociIniziali();
    std::string bevuto;
    const EsitoCalcolo esito = Calcola({"75", false, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
    EXPECT_EQ(esito.livello, 0.0);
    EXPECT_EQ(esito.testo,
              "COMPLIMENTI!!\r\nNessuna alterazione del tuo stato psicofisico.\r\nSANZIONI\r\nN E S S U N A");
}

TEST(Calcola, SpecialWeightsShowNoLevel) {
    const struct {
        const char* peso;
        std::optional<std::string> immagine;
        std::optional<std::string> verdetto;
        std::optional<std::string> testo;
    } casi[] = {
        {"900", {}, {}, {}},
        {"901", "io", "l'autore...", ""},
        {"902", "zarlo", "Zarlo", ""},
        {"903", "zorvik", "Zorvik", ""},
        {"904", "Gradobanda", "Gradobanda", "i mitici Gradobanda da Ancona"},
        {"905", {}, {}, {}},
        {"99999", {}, {}, {}},
        {"2147483647", {}, {}, {}},
    };
    const auto voci = VociCon({{2, 2}}, Punto);
    for (const auto& c : casi) {
        std::string bevuto = "vecchio\r\n";
        const EsitoCalcolo esito = Calcola({c.peso, true, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
        EXPECT_FALSE(esito.livello) << c.peso;
        EXPECT_EQ(esito.livelloTesto, "...");
        EXPECT_EQ(esito.immagine, c.immagine) << c.peso;
        EXPECT_EQ(esito.verdetto, c.verdetto) << c.peso;
        EXPECT_EQ(esito.testo, c.testo) << c.peso;
        EXPECT_EQ(bevuto, "");
    }
}

TEST(Calcola, WeightThatIsNotAWholeNumberIsReportedWithItsText) {
    const auto voci = VociIniziali();
    for (const char* peso : {"abc", "72.5", "", "99999999999"}) {
        std::string bevuto = "vecchio\r\n";
        try {
            Calcola({peso, false, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
            ADD_FAILURE() << "no error for " << peso;
        } catch (const Exception& e) {
            EXPECT_EQ(MessaggioErrore(e), std::string("EConvertError error raised, with message : \"") +
                                              peso + "\" is an invalid integer");
        }
        EXPECT_EQ(bevuto, "");
    }
}

TEST(Calcola, UnreadableCountIsReportedAsAnInvalidFloat) {
    auto voci = VociCon({{0, 1}}, Punto);
    voci[1] = "n. x Birra leggera -  3.5%vol";
    std::string bevuto;
    try {
        Calcola({"70", true, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(MessaggioErrore(e),
                  "EConvertError error raised, with message : \"x \" is an invalid float");
    }
    EXPECT_EQ(bevuto, "n. 1 Birra analcolica 0.5%vol\r\n");
}

} // namespace
} // namespace bevometro
