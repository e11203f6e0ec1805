/*
 * Checks the Italian sentences meant to be read aloud and the short caption of the limit; a
 * default Lingua is Italian.
 */
#include "core/letture.h"

#include <gtest/gtest.h>

namespace bevometro {
namespace {

TEST(NomeFigura, TheTrafficLightSaysWhatItMeansOtherPicturesKeepTheirNames) {
    EXPECT_EQ(NomeFigura("VERDE", Lingua()), "semaforo verde: puoi guidare");
    EXPECT_EQ(NomeFigura("ROSSO", Lingua()), "semaforo rosso: non puoi guidare");
    // A name other than the two lights is returned unchanged, and so is an empty one.
    EXPECT_EQ(NomeFigura("Gradobanda", Lingua()), "Gradobanda");
    EXPECT_EQ(NomeFigura("", Lingua()), "");
}

TEST(LetturaRisultato, LevelThenVerdictThenWhatFollows) {
    EXPECT_EQ(
        LetturaRisultato("Il tuo tasso alcolico è:", "0.470 g/L", "Sei idoneo alla guida", "", Lingua()),
        "Il tuo tasso alcolico è: 0.470 g/L. Sei idoneo alla guida. dettagli");
    // The level's own "..." is followed by the sentence's full stop, hence four dots. The empty
    // verdict is left out together with its full stop.
    EXPECT_EQ(LetturaRisultato("Il tuo tasso alcolico è:", "...", "", "", Lingua()),
              "Il tuo tasso alcolico è: .... dettagli")
        << "no verdict after a bad weight";
}

TEST(DidascaliaLimite, TheLimitInForceShortOnTheBarAndWhatItIsWhenRead) {
    // The caption leaves out the unit; the reading adds it, along with what a press does.
    EXPECT_EQ(DidascaliaLimite(Limite::Ordinario, Lingua()), "limite: 0.5");
    EXPECT_EQ(DidascaliaLimite(Limite::Zero, Lingua()), "limite: 0.0");
    EXPECT_EQ(LetturaLimite(Limite::Ordinario, Lingua()), "limite 0.5 g/L. Premi per cambiare");
    EXPECT_EQ(LetturaLimite(Limite::Zero, Lingua()),
              "limite 0.0 g/L: neopatentati, sotto i 21 anni, professionisti. Premi per cambiare");
}

} // namespace
} // namespace bevometro
