/*
 * Checks the layout and wording of a chart's labels: which boxes may be drawn without crowding
 * each other, how many hours lie between time labels, where the ticks fall and what the labels
 * say. A step in hours ties the time functions together: PassoOre picks it from the span and the
 * width, while TaccheOre and EtichettaOra take it as an argument and change from hours to days at
 * 24. Ticks and labels follow the local clock, so moments given in universal time are tried with
 * both Utc and Roma.
 */
#include "core/scritte_grafico.h"
#include "tests/comune/fusi.h"

#include <gtest/gtest.h>

namespace bevometro {
namespace {

using namespace std::chrono;

const FusoOrario Utc = test::FusoUtc();
const FusoOrario Roma = test::FusoRoma();

// `giorno` of December 2026 at hh:mm, universal time.
Momento Alle(int giorno, int ore, int minuti = 0) {
    return sys_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

TEST(SiToccano, OverlapOrAGapNarrowerThanAsked) {
    // Sides are given as left, top, right and bottom. Boxes sharing an edge do not touch at gap 0,
    // and a distance equal to the gap asked for is enough: 2 pixels pass for 2, 1 does not.
    // Swapping the boxes must not change the answer.
    const Riquadro a{10, 10, 20, 20};
    const struct {
        Riquadro b;
        int distacco;
        bool tocca;
    } casi[] = {
        {{15, 15, 25, 25}, 0, true},  {{20, 10, 30, 20}, 0, false}, {{20, 10, 30, 20}, 1, true},
        {{22, 10, 30, 20}, 2, false}, {{10, 20, 20, 30}, 0, false}, {{10, 21, 20, 30}, 2, true},
        {{0, 0, 40, 40}, 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.b.sinistra) + "," + std::to_string(c.b.alto) + " gap " +
                     std::to_string(c.distacco));
        EXPECT_EQ(SiToccano(a, c.b, c.distacco), c.tocca);
        EXPECT_EQ(SiToccano(c.b, a, c.distacco), c.tocca);
    }
}

TEST(RiquadriLiberi, EachBoxGivesWayToTheMoreImportantOnesThatAreDrawn) {
    const std::vector<Riquadro> riquadri = {
        {0, 0, 10, 10},  // drawn first
        {5, 0, 15, 10},  // covers the first: left out
        {12, 0, 22, 10}, // would touch only the one left out: drawn
        {21, 0, 30, 10}, // touches the third
        {40, 0, 50, 10},
    };
    EXPECT_EQ(RiquadriLiberi(riquadri, 0), (std::vector<bool>{true, false, true, false, true}));
    // With a gap of 20 the third box, 2 pixels from the first, and the fourth, 11 away, both drop
    // out. The last is 30 from the first and is drawn, since its left-out neighbour no longer
    // counts.
    EXPECT_EQ(RiquadriLiberi(riquadri, 20), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(RiquadriLiberi({}, 2), std::vector<bool>{});
}

TEST(PassoOre, TheSmallestStepWhoseLabelsKeepTheirGap) {
    // Labels 12 wide with a gap of 4 need 16 pixels from one to the next.
    const struct {
        std::int64_t minuti;
        int larghezza;
        int passo;
    } casi[] = {
        {4 * 60, 200, 1},    {8 * 60, 200, 1},    {13 * 60, 200, 2},     {24 * 60, 200, 2},
        {36 * 60, 200, 3},   {72 * 60, 200, 6},   {130 * 60, 200, 12},   {260 * 60, 200, 24},
        {540 * 60, 200, 48}, {800 * 60, 200, 72}, {1800 * 60, 200, 168}, {4000 * 60, 200, 336},
        {540 * 60, 400, 24}, {0, 200, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.minuti / 60) + " h over " + std::to_string(c.larghezza) + " px");
        EXPECT_EQ(PassoOre(c.minuti, c.larghezza, 12, 4), c.passo);
    }
}

TEST(EtichettaOra, HoursWithinADayDaysBeyond) {
    EXPECT_EQ(EtichettaOra(Alle(14, 0), 1, Utc), "00");
    EXPECT_EQ(EtichettaOra(Alle(14, 23), 6, Utc), "23");
    EXPECT_EQ(EtichettaOra(Alle(14, 0), 24, Utc), "14/12");
    EXPECT_EQ(EtichettaOra(Alle(3, 0), 48, Utc), "03/12");
    // 23:00 universal time is midnight of the 14th in Rome in winter.
    EXPECT_EQ(EtichettaOra(Alle(13, 23), 24, Roma), "14/12") << "the day of the local clock";
    EXPECT_EQ(EtichettaOra(Alle(13, 23), 3, Roma), "00");
}

TEST(TestoLivelloAsse, ShortEnoughForTheAxis) {
    // Up to two decimals, without closing zeros; 115.5 has no room for decimals and becomes 116.
    const struct {
        double livello;
        const char* punto;
        const char* virgola;
    } casi[] = {
        {0.1, "0.1", "0,1"},    {0.58, "0.58", "0,58"}, {0.125, "0.13", "0,13"}, {2.468, "2.47", "2,47"},
        {10.2, "10.2", "10,2"}, {81.2, "81.2", "81,2"}, {115.5, "116", "116"},   {2, "2", "2"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.livello);
        EXPECT_EQ(TestoLivelloAsse(c.livello, FormatSettings{"."}), c.punto);
        EXPECT_EQ(TestoLivelloAsse(c.livello, FormatSettings{","}), c.virgola);
    }
}

TEST(TaccheOre, WholeHoursOfTheStepThenEverySoManyMidnights) {
    // Ticks are minutes from the start: from 22:30, midnight is 90 minutes away and 02:00 is 210,
    // while 04:00 at 330 falls outside the 300 of the span.
    EXPECT_EQ(TaccheOre(Alle(14, 22, 30), 5 * 60, 2, Utc), (std::vector<std::int64_t>{90, 210}))
        << "00:00 and 02:00";
    EXPECT_EQ(TaccheOre(Alle(14, 22), 3 * 24 * 60, 24, Utc), (std::vector<std::int64_t>{120, 1560, 3000}));
    EXPECT_EQ(TaccheOre(Alle(14, 22), 5 * 24 * 60, 48, Utc), (std::vector<std::int64_t>{120, 3000, 5880}))
        << "every other midnight from the first";
    // The first midnight is 120 minutes away, beyond the 60 shown, so there is no tick.
    EXPECT_EQ(TaccheOre(Alle(14, 22), 60, 168, Utc), std::vector<std::int64_t>{});
    EXPECT_EQ(TaccheOre(Alle(14, 22), 3 * 24 * 60, 48, Roma), (std::vector<std::int64_t>{60, 2940}))
        << "midnights of the local clock, an hour ahead in winter";
}

} // namespace
} // namespace bevometro
