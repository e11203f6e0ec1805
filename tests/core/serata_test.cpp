/*
 * Checks what Serata remembers between calls: the chosen limit, the time marked for the last drink
 * and the latest calculation with its moment. Waiting times start from the marked drink, else from
 * the latest calculation, else from the current moment, which the caller passes in. Azzera removes
 * only the mark, so the calculation becomes the starting point again.
 */
#include "core/serata.h"

#include "tests/comune/fusi.h"

#include <gtest/gtest.h>

#include <string>

namespace bevometro {
namespace {

using namespace std::chrono;

const FusoOrario Utc = test::FusoUtc();

// 15 December 2026 at hh:mm, universal time.
Momento Alle(int ore, int minuti) {
    return sys_days(year(2026) / December / 15) + hours(ore) + std::chrono::minutes(minuti);
}

// A result with just the level and its text filled in, enough for Registra to have a level to
// keep.
EsitoCalcolo EsitoCon(double livello) {
    EsitoCalcolo esito;
    esito.livello = livello;
    esito.livelloTesto = TestoLivello(livello, FormatSettings{});
    return esito;
}

TEST(Serata, TheLimitIsTheOrdinaryOneUntilChosenAndOnlyAChosenOneIsKept) {
    Serata serata;
    EXPECT_EQ(serata.LimiteScelto(), Limite::Ordinario);
    EXPECT_EQ(serata.LimiteImpostato(), std::nullopt);
    serata.ImpostaLimite(Limite::Zero);
    EXPECT_EQ(serata.LimiteScelto(), Limite::Zero);
    EXPECT_EQ(serata.LimiteImpostato(), Limite::Zero);
    // An empty choice withdraws the earlier one, and LimiteScelto falls back to the ordinary
    // limit.
    serata.ImpostaLimite(std::nullopt);
    EXPECT_EQ(serata.LimiteScelto(), Limite::Ordinario);
}

TEST(Serata, TimesAreToldFromTheLastDrinkOrElseFromTheCalculation) {
    Serata serata;
    EXPECT_EQ(serata.Ore(Alle(23, 10), Utc).ultimoBicchiere, Alle(23, 10)) << "nothing yet: now";
    serata.Registra(Alle(22, 0), EsitoCon(0.58));
    EXPECT_EQ(serata.Ore(Alle(23, 10), Utc).ultimoBicchiere, Alle(22, 0));
    EXPECT_EQ(serata.Ore(Alle(23, 10), Utc).adesso, Alle(23, 10));
    serata.SegnaBicchiere(Alle(21, 30));
    EXPECT_EQ(serata.Ore(Alle(23, 10), Utc).ultimoBicchiere, Alle(21, 30));
    EXPECT_EQ(serata.BicchiereSegnato(), Alle(21, 30));
    serata.Azzera();
    EXPECT_EQ(serata.BicchiereSegnato(), std::nullopt);
    EXPECT_EQ(serata.Ore(Alle(23, 10), Utc).ultimoBicchiere, Alle(22, 0)) << "after a reset: the calculation";
}

TEST(Serata, MovingTheLastDrinkStartsFromTheCalculationAndStaysWithinReach) {
    Serata serata;
    serata.Registra(Alle(23, 0), EsitoCon(0.58));
    // One step is 15 minutes, so -2 from the calculation at 23:00 gives 22:30. Three steps forward
    // would reach 23:15 and are held at the current 23:10; 200 back are held at 24 hours before
    // it.
    serata.SpostaBicchiere(-2, Alle(23, 10), Utc);
    EXPECT_EQ(serata.BicchiereSegnato(), Alle(22, 30));
    serata.SpostaBicchiere(3, Alle(23, 10), Utc);
    EXPECT_EQ(serata.BicchiereSegnato(), Alle(23, 10)) << "never after now";
    serata.SpostaBicchiere(-200, Alle(23, 10), Utc);
    EXPECT_EQ(serata.BicchiereSegnato(), Alle(23, 10) - hours(24)) << "never more than a day back";
    serata.Azzera();
    EXPECT_EQ(serata.Ore(Alle(23, 10), Utc).ultimoBicchiere, Alle(23, 0))
        << "the calculation stays where it was";
}

TEST(Serata, OnlyACalculationThatShowedALevelLeavesOne) {
    Serata serata;
    EXPECT_EQ(serata.Livello(), std::nullopt);
    EXPECT_FALSE(serata.Esito());
    serata.Registra(Alle(22, 0), EsitoCon(0.5799));
    EXPECT_EQ(serata.Livello(), 0.5799) << "unrounded";
    std::string bevuto;
    const std::string voci[] = {"n. 0 birra"};
    // This calculation gives no level, and the 0.5799 recorded before must not survive it.
    serata.Registra(Alle(22, 5), Calcola({"904", true, true, voci}, FormatSettings{}, {}, bevuto));
    EXPECT_EQ(serata.Livello(), std::nullopt) << "a special weight";
    serata.Registra(Alle(22, 10), EsitoCon(0.58));
    serata.Registra(Alle(22, 15), EsitoSenzaLivello());
    EXPECT_EQ(serata.Livello(), std::nullopt) << "a failed calculation";
    EXPECT_EQ(serata.Esito()->livelloTesto, "...");
    // Even a calculation without a level moves the starting point to its own moment, here 22:15.
    EXPECT_EQ(serata.Ore(Alle(23, 10), Utc).ultimoBicchiere, Alle(22, 15));
}

} // namespace
} // namespace bevometro
