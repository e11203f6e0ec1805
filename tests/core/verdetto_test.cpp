/*
 * Checks the driving verdict against the ordinary limit and the zero limit, running each level of
 * one table through VerdettoGuida and OltreIlLimite so that the two cannot disagree.
 */
#include "core/verdetto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace bevometro {

// Lets a failed comparison print the picture and the line. It stays outside the unnamed namespace
// so that the test library finds it through the type's own namespace.
std::ostream& operator<<(std::ostream& os, const Verdetto& v) {
    return os << "{" << v.immagine << ", " << v.riga << "}";
}

namespace {

constexpr Verdetto Ebbrezza{"ROSSO", "Sei in stato di ebbrezza. Non puoi guidare"};
constexpr Verdetto LimiteZero{"ROSSO", "Limite 0.0 g/L: non puoi guidare"};
constexpr Verdetto Idoneo{"VERDE", "Sei idoneo alla guida"};

TEST(VerdettoGuida, PictureAndLineAtTheEdgesOfBothLimits) {
    // The smallest double above 0.5: a level equal to the limit passes, and the very next value
    // does not.
    const double appenaSopraMezzo = std::nextafter(0.5, 1.0);
    const struct {
        double livello;
        Verdetto ordinario;
        Verdetto zero;
    } casi[] = {
        {0, Idoneo, Idoneo},
        {0.001, Idoneo, LimiteZero},
        {0.38, Idoneo, LimiteZero},
        {0.5, Idoneo, LimiteZero},
        {appenaSopraMezzo, Ebbrezza, Ebbrezza},
        {0.5000001, Ebbrezza, Ebbrezza},
        {2.04, Ebbrezza, Ebbrezza},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.livello);
        EXPECT_EQ(VerdettoGuida(c.livello, Limite::Ordinario), c.ordinario);
        EXPECT_EQ(VerdettoGuida(c.livello, Limite::Zero), c.zero);
        // The expected answer comes from the picture: red means over that limit.
        EXPECT_EQ(OltreIlLimite(c.livello, Limite::Ordinario), c.ordinario.immagine == "ROSSO");
        EXPECT_EQ(OltreIlLimite(c.livello, Limite::Zero), c.zero.immagine == "ROSSO");
    }
    EXPECT_EQ(Soglia(Limite::Ordinario), 0.5);
    EXPECT_EQ(Soglia(Limite::Zero), 0.0);
}

} // namespace
} // namespace bevometro
