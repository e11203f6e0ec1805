// The catalogue's entry texts and picture names are copied here on purpose: they are the reference the
// catalogue is checked against.
#include "core/catalogo.h"

#include <gtest/gtest.h>

#include <climits>

namespace bevometro {
namespace {

const FormatSettings Punto{"."};
const FormatSettings Virgola{","};

TEST(Catalogo, FifteenDrinksWithTheirExactEntryTextsAndPictures) {
    // The row's position is the drink's index, and the texts must match to the character, double
    // spaces included.
    const struct {
        const char* voce;
        const char* immagine;
    } attesi[] = {
        {"n. 0 Birra analcolica 0.5%vol", "birraanalcolica"},
        {"n. 0 Birra leggera -  3.5%vol", "birraLeggera"},
        {"n. 0 Birra normale 5%vol", "birraNormale"},
        {"n. 0 Birra speciale 8%vol", "birraSpeciale"},
        {"n. 0 Birra doppio malto 10%vol", "birraDoppiomalto"},
        {"n. 0 Vino 12%vol", "Vino"},
        {"n. 0 Vini liquorosi  aperitivi 18%vol", "viniLiquorosi"},
        {"n. 0 Digestivi 25%vol", "digestivi"},
        {"n. 0 Super digestivi 30%vol", "SuperDigestivi"},
        {"n. 0 Superalcolici leggeri 35%vol", "superalcoliciLeggeri"},
        {"n. 0 Superalcolici medi 45%vol", "superalcoliciMedi"},
        {"n. 0 Superalcolici forti 60%vol", "superalcoliciForti"},
        {"n. 0 Champagne Spumante 11%vol", "champagne"},
        {"n. 0 Ready to drink leggeri 2.8%vol", "readytodrinkLeggeri"},
        {"n. 0 Ready to drink forti 5%vol", "readytodrinkForti"},
    };
    const auto voci = VociIniziali();
    for (int i = 0; i < NumeroBevande; ++i) {
        EXPECT_EQ(voci[i], attesi[i].voce);
        // The entries are indexed from 0, but NomeImmagine numbers the drinks from 1.
        EXPECT_EQ(NomeImmagine(i + 1), attesi[i].immagine);
        EXPECT_EQ(LeggiQuantita(voci[i], Punto), 0) << voci[i];
    }
}

TEST(NomeImmagine, EmptyOutsideOneToFifteen) {
    for (int numero : {0, 16, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(NomeImmagine(numero), "") << numero;
    }
}

TEST(LeggiQuantita, ReadsTheCountRoundedToTenthsHalvesToEven) {
    const struct {
        std::string voce;
        FormatSettings fmt;
        double atteso;
    } casi[] = {
        {"n. 2.5 Vino 12%vol", Punto, 2.5},
        {"n. 2,5 Vino 12%vol", Virgola, 2.5},
        {"n. 2.5 Vino 12%vol", Virgola, 2.5},
        {"n. 0.25 Vino 12%vol", Punto, 0.2},
        {"n. 0.75 Vino 12%vol", Punto, 0.8},
        {"n. 0.04 Vino", Punto, 0},
        {"n. 14 Birra normale 5%vol", Punto, 14},
        {"n. 3 ", Punto, 3},
        {"xyz3 a", Punto, 3},
        {"n\xc3\xa9 5 x", Punto, 5},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(LeggiQuantita(c.voce, c.fmt), c.atteso) << c.voce;
    }
}

TEST(LeggiQuantita, CountThatIsNotANumberIsAConversionError) {
    // The message quotes the piece taken as the count, from the fourth character through the first
    // space. "n. 5" has no such space, so the piece is empty; in "n.  5 Vino" the fourth character
    // is itself the space, so " " is quoted. A comma fails under Punto.
    const struct {
        std::string voce;
        std::string messaggio;
    } casi[] = {
        {"", "\"\" is an invalid float"},
        {"n. ", "\"\" is an invalid float"},
        {"n. 5", "\"\" is an invalid float"},
        {"n. abc def", "\"abc \" is an invalid float"},
        {"n.  5 Vino", "\" \" is an invalid float"},
        {"n. 2,5 Vino", "\"2,5 \" is an invalid float"},
        {"\xff\xfe\xfd\xfc \xff", "\"\xfc \" is an invalid float"},
    };
    for (const auto& c : casi) {
        try {
            LeggiQuantita(c.voce, Punto);
            ADD_FAILURE() << "no error for " << c.voce;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.messaggio);
        }
    }
}

TEST(ComponiVoce, WritesTheCountBeforeTheLabelOfTheOldEntry) {
    // The label is what follows the count's space, trimmed at both ends and left as it is inside.
    // Without such a space the whole rest is the label, so "n. Vino" becomes "n. 2 Vino".
    const struct {
        std::string voce;
        double quantita;
        FormatSettings fmt;
        std::string atteso;
    } casi[] = {
        {"n. 0 Vini liquorosi  aperitivi 18%vol", 0.5, Punto, "n. 0.5 Vini liquorosi  aperitivi 18%vol"},
        {"n. 1.5 Vino 12%vol", 1, Punto, "n. 1 Vino 12%vol"},
        {"n. 0 Vino 12%vol", 2.5, Virgola, "n. 2,5 Vino 12%vol"},
        {"n. 0 Birra leggera -  3.5%vol", 12, Punto, "n. 12 Birra leggera -  3.5%vol"},
        {"", 1, Punto, "n. 1 "},
        {"n. 5 ", 2, Punto, "n. 2 "},
        {"n. Vino", 2, Punto, "n. 2 Vino"},
        {"n. 0 \tVino 12%vol  \r\n", 3, Punto, "n. 3 Vino 12%vol"},
        {"n\xc3\xa9 5 Vino", 1, Punto, "n. 1 Vino"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ComponiVoce(c.voce, c.quantita, c.fmt), c.atteso);
    }
}

TEST(ComponiVoce, EveryHalfCountReadsBackUnchangedUnderBothSeparators) {
    for (const FormatSettings& fmt : {Punto, Virgola}) {
        for (const std::string& iniziale : VociIniziali()) {
            // `meta` counts halves, so the counts go from 0 to 20. Writing 0 back must restore the
            // initial text, which shows that the label survives the round trip.
            for (int meta = 0; meta <= 40; ++meta) {
                const double quantita = meta * 0.5;
                const std::string voce = ComponiVoce(iniziale, quantita, fmt);
                EXPECT_EQ(LeggiQuantita(voce, fmt), quantita) << voce;
                EXPECT_EQ(ComponiVoce(voce, 0, fmt), iniziale);
            }
        }
    }
}

TEST(Azzera, GivesBackTheInitialTexts) {
    auto voci = VociIniziali();
    for (std::size_t i = 0; i < voci.size(); ++i) {
        // The counts go from 0.5 for the first drink to 21.5 for the last. None is zero, so each
        // entry differs from its initial text before Azzera runs.
        voci[i] = ComponiVoce(voci[i], static_cast<double>(i) * 1.5 + 0.5, Virgola);
    }
    Azzera(voci, Virgola);
    EXPECT_EQ(voci, VociIniziali());
}

} // namespace
} // namespace bevometro
