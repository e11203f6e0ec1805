// The sanctions and effect texts here and in tests/comune/testi_attesi.h are copied from the program on
// purpose: they are the reference the code is checked against.
#include "core/testi.h"

#include "tests/comune/testi_attesi.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace bevometro {
namespace {

using test::Amministrativa;
using test::Arresto;
using test::Complimenti;
using test::ConNeopatentati;
using test::EffettiPerFascia;
using test::Grave;
using test::SoloNessuna;

// Infinity is the last row of the sanctions table, so the top band is checked to have no upper
// end.
constexpr double Infinito = std::numeric_limits<double>::infinity();

// Upper edges belong to the lower band: 0.5 still gives ConNeopatentati, and 0.5000000001 gives
// Amministrativa. The same holds at 0.8 and 1.5. At the bottom, 0.00001 still counts as nothing
// while 0.0001 does not, and a negative level is treated like zero.
TEST(TestoSanzioni, EachLevelGetsTheTextOfItsBand) {
    const struct {
        double livello;
        const std::string& atteso;
    } casi[] = {
        {-1, SoloNessuna},
        {0, SoloNessuna},
        {0.00001, SoloNessuna},
        {0.0001, ConNeopatentati},
        {0.0005, ConNeopatentati},
        {0.3, ConNeopatentati},
        {0.5, ConNeopatentati},
        {0.5000000001, Amministrativa},
        {0.58, Amministrativa},
        {0.8, Amministrativa},
        {0.8000000001, Arresto},
        {0.9, Arresto},
        {1.5, Arresto},
        {1.5000000001, Grave},
        {1.6, Grave},
        {4.0, Grave},
        {1e9, Grave},
        {Infinito, Grave},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoSanzioni(c.livello, Lingua()), c.atteso) << c.livello;
    }
}

// Stands in for the string table so that each band's choice of texts shows.
std::string Segnaposto(int numero) {
    // Segnaposto(5) gives "<5>", so a failure shows which numbers a band asked for and in what
    // order.
    return "<" + std::to_string(numero) + ">";
}

// Builds the expected report from two text numbers, the sensations first and the abilities second.
// The call inside is qualified because this overload hides the shared one of the same name.
std::string Rapporto(const std::string& bevuto, int sensazioni, int abilita) {
    return test::Rapporto(bevuto, {Segnaposto(sensazioni), Segnaposto(abilita)});
}

// The edges differ from those of the sanctions: 0.0005 already has a sanctions text but still gets
// Complimenti here, and reports begin by 0.0006. Counting report bands from zero, band k uses
// texts 5+2k and 6+2k, so 0.9000000001 in band 3 asks for 11 and 12.
TEST(TestoEffetti, EachLevelGetsTheTextsOfItsBand) {
    const std::string bevuto = "n. 2 Birra normale 5%vol\r\n";
    const struct {
        double livello;
        std::string atteso;
    } casi[] = {
        {-0.0004, Complimenti},
        {0, Complimenti},
        {0.00001, Complimenti},
        {0.0001, Complimenti},
        {0.0005, Complimenti},
        {0.0006, Rapporto(bevuto, 5, 6)},
        {0.3, Rapporto(bevuto, 5, 6)},
        {0.3000000001, Rapporto(bevuto, 7, 8)},
        {0.5, Rapporto(bevuto, 7, 8)},
        {0.8, Rapporto(bevuto, 9, 10)},
        {0.9, Rapporto(bevuto, 9, 10)},
        {0.9000000001, Rapporto(bevuto, 11, 12)},
        {1.5, Rapporto(bevuto, 11, 12)},
        {1.6, Rapporto(bevuto, 11, 12)},
        {1.6000000001, Rapporto(bevuto, 13, 14)},
        {3.1, Rapporto(bevuto, 13, 14)},
        {3.1000000001, Rapporto(bevuto, 15, 16)},
        {4.0, Rapporto(bevuto, 15, 16)},
        {4.0000000001, Rapporto(bevuto, 17, 18)},
        {1e9, Rapporto(bevuto, 17, 18)},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoEffetti(c.livello, bevuto, Segnaposto, Lingua()), c.atteso) << c.livello;
    }
}

// With an empty list the heading is followed directly by the separator line. The report is spelled
// out here instead of built by the helper, which also pins the space after "Hai bevuto:" and the
// missing line break at the end.
TEST(TestoEffetti, ShowsTheListEvenWhenNoDrinkWasRecorded) {
    EXPECT_EQ(TestoEffetti(0.2, "", Segnaposto, Lingua()),
              "Hai bevuto: \r\n================\r\nEffetti del tuo tasso "
              "alcolico:\r\nSENSAZIONI PIU FREQUENTI\r\n<5>\r\nABILITA' "
              "COMPROMESSE\r\n<6>");
}

TEST(TestoEffetti, EachBandReadsItsOwnTextsFromTheProgramsTable) {
    const std::string bevuto = "n. 2 Birra normale 5%vol\r\n";
    // fascia is an index into EffettiPerFascia, where 0 is the first band that has a report.
    // Levels that get Complimenti have no index, so they cannot be rows here.
    const struct {
        double livello;
        std::size_t fascia;
    } casi[] = {
        {0.0006, 0}, {0.3, 0},  {0.31, 1}, {0.5, 1}, {0.58, 2}, {0.9, 2}, {0.95, 3},
        {1.6, 3},    {1.61, 4}, {3.1, 4},  {3.2, 5}, {4.0, 5},  {4.5, 6},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoEffetti(c.livello, bevuto, CaricaTestoIncorporato, Lingua()),
                  test::Rapporto(bevuto, EffettiPerFascia[c.fascia]))
            << c.livello;
    }
}

TEST(TestoEffetti, ReadsTheProgramsOwnTextsWithTheirApostrophes) {
    const std::string bevuto = "n. 1.5 Vino 12%vol\r\nn. 1 Superalcolici medi 45%vol\r\n";
    EXPECT_EQ(
        TestoEffetti(0.97, bevuto, CaricaTestoIncorporato, Lingua()),
        "Hai bevuto: \r\n"
        "n. 1.5 Vino 12%vol\r\n"
        "n. 1 Superalcolici medi 45%vol\r\n"
        "================\r\n"
        "Effetti del tuo tasso alcolico:\r\n"
        "SENSAZIONI PIU FREQUENTI\r\n"
        "Alterazione dell’umore. Rabbia. Tristezza. Confusione mentale, disorientamento.\r\n"
        "ABILITA' COMPROMESSE\r\n"
        "Compromissione della capacità di giudizio e di autocontrollo. Comportamenti socialmente inadeguati. "
        "Linguaggio mal articolato. Alterazione dell’equilibrio. Compromissione della visione, della "
        "percezione di forme, colori, dimensioni. Vomito.");
    EXPECT_EQ(CaricaTestoIncorporato(9),
              "Cambiamenti dell’umore. Nausea, sonnolenza. Stato di eccitazione emotiva.");
    EXPECT_EQ(CaricaTestoIncorporato(18),
              "Battito cardiaco rallentato. Fame d’aria. Coma. Morte per arresto respiratorio.");
    // Texts run from 5 to 18; the numbers just outside give an empty string, not an error.
    EXPECT_EQ(CaricaTestoIncorporato(4), "");
    EXPECT_EQ(CaricaTestoIncorporato(19), "");
}

} // namespace
} // namespace bevometro
