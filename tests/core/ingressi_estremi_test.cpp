/*
 * Feeds the calculation with weights as people may type them and with counts far beyond any real
 * evening. Each typed weight must either give the same result as the plain number it stands for or
 * throw and leave the list of drinks empty. Huge counts must be read as written and still lead to
 * a finite level.
 */
#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/stima.h"
#include "tests/comune/pesi_digitati.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bevometro {
namespace {

const FormatSettings Punto{"."};

std::array<std::string, NumeroBevande> DueBirreNormali() {
    auto voci = VociIniziali();
    voci[2] = ComponiVoce(voci[2], 2, Punto);
    return voci;
}

class PesoDigitato : public testing::TestWithParam<test::PesoDigitato> {};

// The optional comeSeFosse picks one of three outcomes: a number of zero or less must throw
// PesoNonValido, a positive one must match the result of that plain number, and none means the
// text is no number and must give an EConvertError.
TEST_P(PesoDigitato, DaLoStessoEsitoDelNumeroOUnErroreChiaro) {
    const auto& caso = GetParam();
    const auto voci = DueBirreNormali();
    // Starts with stale text, so the later checks prove that Calcola clears or replaces it, even
    // when it throws.
    std::string bevuto = "vecchio\r\n";
    if (caso.comeSeFosse && std::stoll(*caso.comeSeFosse) <= 0) {
        EXPECT_THROW(Calcola({caso.testo, false, true, voci}, Punto, CaricaTestoIncorporato, bevuto),
                     PesoNonValido);
        EXPECT_EQ(bevuto, "");
        return;
    }
    if (caso.comeSeFosse) {
        std::string atteso_bevuto;
        const EsitoCalcolo atteso =
            Calcola({*caso.comeSeFosse, false, true, voci}, Punto, CaricaTestoIncorporato, atteso_bevuto);
        const EsitoCalcolo esito =
            Calcola({caso.testo, false, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
        EXPECT_EQ(esito.livello, atteso.livello);
        EXPECT_EQ(esito.livelloTesto, atteso.livelloTesto);
        EXPECT_EQ(esito.immagine, atteso.immagine);
        EXPECT_EQ(esito.verdetto, atteso.verdetto);
        EXPECT_EQ(esito.testo, atteso.testo);
        EXPECT_EQ(bevuto, atteso_bevuto);
        return;
    }
    try {
        Calcola({caso.testo, false, true, voci}, Punto, CaricaTestoIncorporato, bevuto);
        // Reached only when the bad weight did not throw.
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(MessaggioErrore(e, Lingua()), test::MessaggioPesoErrato(caso.testo));
    }
    EXPECT_EQ(bevuto, "");
}

// The name of each case becomes part of the test's name, so it has to be unique and made of
// characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Calcola, PesoDigitato, testing::ValuesIn(test::PesiDigitati()),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(LeggiQuantita, ConteggiOltreIDecimiRestanoComeScritti) {
    const struct {
        const char* voce;
        double atteso;
    } casi[] = {
        {"n. 1e308 Vino 12%vol", 1e308},
        {"n. -3.410881454623427e+307 Vino 12%vol", -3.410881454623427e+307},
        {"n. 4503599627370497 Vino 12%vol", 4503599627370497.0},
    };
    for (const auto& c : casi) {
        // Rounding to tenths must not touch these counts: 1e308 times ten is already infinity, and
        // 4503599627370497 is just over 2^52, where a double has no room for tenths.
        EXPECT_EQ(LeggiQuantita(c.voce, Punto), c.atteso) << c.voce;
    }
}

TEST(Calcola, ConteggioEnormeDaUnLivelloFinito) {
    auto voci = VociIniziali();
    voci[11] = ComponiVoce(voci[11], 1e300, Punto);
    std::string bevuto;
    const EsitoCalcolo esito = Calcola({"75", true, false, voci}, Punto, CaricaTestoIncorporato, bevuto);
    // Stops before the level is dereferenced if there is none.
    ASSERT_TRUE(esito.livello);
    EXPECT_TRUE(std::isfinite(*esito.livello));
    EXPECT_GT(*esito.livello, 1e299);
    EXPECT_EQ(esito.immagine, "ROSSO");
}

} // namespace
} // namespace bevometro
