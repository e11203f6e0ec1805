/*
 * Checks how moments are read, moved and written on a clock, and the times and chart line built on
 * them. A Momento is an instant, an OraLocale only what a clock shows, and a FusoOrario leads from
 * one to the other. Waits are added to instants and turned into a clock reading last, which is why
 * many cases sit on the nights when Rome's clock changes. TestoQuando and LineaLivello start from
 * the same level and must agree on when it falls below the limit.
 */
#include "core/orari.h"
#include "core/quando.h"
#include "tests/comune/fusi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bevometro {

// Lets GoogleTest print the points when a comparison fails. The operators stay outside the unnamed
// namespace because they are found through the namespace of their argument, which does not take in
// an unnamed one nested inside it.
std::ostream& operator<<(std::ostream& os, const PuntoLivello& p) {
    return os << "(" << p.minuti << " min, " << p.livello << ")";
}

std::ostream& operator<<(std::ostream& os, const TrattoLivello& t) {
    return os << t.da << "-" << t.a << (t.sopraLimite ? " sopra" : " sotto");
}

namespace {

using namespace std::chrono;

using test::ARoma;

// The tests that do not cross a change of the clock read it in universal time.
const FusoOrario Utc = test::FusoUtc();
// Used for the nights on which the clock jumps: forward in March, back in October.
const FusoOrario Roma = test::FusoRoma();

// 15 December 2026 at hh:mm, or `giorno` of December, universal time.
Momento Alle(int ore, int minuti, int giorno = 15) {
    return sys_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

// The same day and time as a bare clock reading, with no zone attached; it names no instant until
// a FusoOrario places it.
OraLocale Locale(int ore, int minuti, int giorno = 15) {
    return local_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

// The time told is ultimo plus minuti, but the day is named as seen from adesso: 23:00 plus 150
// minutes is "domani" at 23:10 and a plain 01:30 once midnight has passed. From two days on the
// date is given: 1740 minutes are 29 hours, which lead from the 15th to 04:00 on the 17th. The
// moment itself already counts as reached, so 22:30 reads "subito" at 22:30 but not at 22:29. A
// wait of zero is "subito" even when the last drink lies after adesso.
TEST(TestoOrario, TodayTomorrowOrLaterOnTheClock) {
    const struct {
        Momento ultimo;
        std::int64_t minuti;
        Momento adesso;
        const char* testo;
    } casi[] = {
        {Alle(20, 0), 150, Alle(20, 30), "alle 22:30"},
        {Alle(23, 0), 150, Alle(23, 10), "domani alle 01:30"},
        {Alle(23, 0), 150, Alle(1, 0, 16), "alle 01:30"},
        {Alle(23, 0), 450, Alle(23, 10), "domani alle 06:30"},
        {Alle(23, 0), 1740, Alle(23, 10), "il 17/12 alle 04:00"},
        {Alle(23, 59), 1, Alle(23, 59), "domani alle 00:00"},
        {Alle(9, 5), 5, Alle(9, 5), "alle 09:10"},
        {Alle(23, 0), 0, Alle(22, 0), "subito"},
        {Alle(20, 0), 150, Alle(22, 30), "subito"},
        {Alle(20, 0), 150, Alle(22, 31), "subito"},
        {Alle(20, 0), 150, Alle(22, 29), "alle 22:30"},
        {Alle(22, 0, 31), 180, Alle(22, 0, 31), "domani alle 01:00"},
        {Alle(22, 0, 31), 1620, Alle(22, 0, 31), "il 02/01 alle 01:00"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoOrario(c.ultimo, c.minuti, c.adesso, Utc, Lingua()), c.testo)
            << TestoIso(c.ultimo, Utc) << " + " << c.minuti << " at " << TestoIso(c.adesso, Utc);
    }
}

TEST(TestoOrario, TheDayOfAPastMomentAndTheIsoForm) {
    // The words for the day carry their own trailing space, so a caller can put them straight
    // before the time; on the same day the text is empty.
    EXPECT_EQ(GiornoPassato(Alle(23, 0), Alle(23, 10), Utc, Lingua()), "");
    EXPECT_EQ(GiornoPassato(Alle(23, 0), Alle(0, 10, 16), Utc, Lingua()), "ieri ");
    EXPECT_EQ(GiornoPassato(Alle(23, 0), Alle(0, 10, 17), Utc, Lingua()), "il 15/12 ");
    EXPECT_EQ(TestoOra(Alle(0, 5), Utc), "00:05");
    EXPECT_EQ(TestoIso(Alle(7, 30, 3), Utc), "2026-12-03T07:30");
    EXPECT_EQ(TestoOra(Alle(0, 5), Roma), "01:05") << "winter in Rome: an hour ahead";
    // Both instants fall on the 15th in universal time, but midnight in Rome lies between them, so
    // the days have to be compared on the zone's clock.
    EXPECT_EQ(GiornoPassato(Alle(22, 30), Alle(23, 10), Roma, Lingua()), "ieri ")
        << "23:30 and 00:10 in Rome";
}

TEST(MomentoLocale, TheMinuteOfABrokenDownLocalTime) {
    std::tm ora{};
    // A std::tm counts years from 1900 and months from zero, so 11 is December.
    ora.tm_year = 2026 - 1900;
    ora.tm_mon = 11;
    ora.tm_mday = 3;
    ora.tm_hour = 7;
    ora.tm_min = 30;
    // The seconds are dropped, not rounded: 07:30:59 stays 07:30.
    ora.tm_sec = 59;
    EXPECT_EQ(MomentoLocale(ora), Locale(7, 30, 3));
}

// The form is exactly two digits, a colon and two digits, so "7:30" is refused. Length alone is
// not enough: "+0:00", "0 :00" and "07::0" also have five characters and must fail on their
// content, as must 24:00 and 23:60 on their range.
TEST(LeggiOra, HoursAndMinutesOfTheDayOnly) {
    EXPECT_EQ(LeggiOra("23:00"), hours(23));
    EXPECT_EQ(LeggiOra("00:05"), std::chrono::minutes(5));
    EXPECT_EQ(LeggiOra("07:59"), hours(7) + std::chrono::minutes(59));
    for (const char* errato : {"",       "24:00", "23:60", "7",     "7:5",   "07-30", ":30",        "123:00",
                               "07:300", " 7:30", "7:30 ", "-1:30", "+7:30", "07:3x", "ab:cd",      "07::0",
                               "7:30",   "0:05",  "-0:00", "+0:00", "-00:0", "0 :00", "\xd9\xa7:00"}) {
        EXPECT_EQ(LeggiOra(errato), std::nullopt) << '"' << errato << '"';
    }
}

// The day must exist in its year: 29 February is read for 2028 and refused for 2026. The result is
// a clock reading without a zone, so a trailing Z is refused, as are a space or a small t in place
// of the T.
TEST(LeggiDataOra, ADateThatExistsAndATimeOfDay) {
    EXPECT_EQ(LeggiDataOra("2026-12-03T07:30"), Locale(7, 30, 3));
    EXPECT_EQ(LeggiDataOra("2028-02-29T00:00"), local_days(year(2028) / February / 29));
    for (const char* errato :
         {"", "2026-12-03", "2026-12-03 07:30", "2026-12-3T07:30", "2026-02-29T07:30", "2026-13-01T07:30",
          "2026-12-00T07:30", "2026-12-03T7:30", "2026-12-03T24:00", "+026-12-03T07:30", "2026-12-03t07:30",
          "2026-12-03T07:30Z", "20261203T0730"}) {
        EXPECT_EQ(LeggiDataOra(errato), std::nullopt) << '"' << errato << '"';
    }
}

// Gives a time of day its latest moment that is not after now. At 23:00 the reading 23:00 is
// today's, while 23:01 has yet to come and so belongs to the day before.
TEST(OraPassata, TodayOrYesterdayWhenLaterThanNow) {
    EXPECT_EQ(OraPassata(hours(23), Alle(23, 30), Utc), Alle(23, 0));
    EXPECT_EQ(OraPassata(hours(23), Alle(23, 0), Utc), Alle(23, 0));
    EXPECT_EQ(OraPassata(hours(23), Alle(1, 0, 16), Utc), Alle(23, 0));
    EXPECT_EQ(OraPassata(hours(23) + std::chrono::minutes(1), Alle(23, 0), Utc), Alle(23, 1, 14));
}

// The result is held between 24 hours before adesso and adesso itself, both ends included. Here
// that is 01:00 on the 15th to 01:00 on the 16th, and a step beyond either end stays on it.
TEST(SpostaUltimo, StepsOfAQuarterBetweenADayAgoAndNow) {
    const Momento adesso = Alle(1, 0, 16);
    EXPECT_EQ(SpostaUltimo(Alle(23, 0), -1, adesso, Utc), Alle(22, 45));
    EXPECT_EQ(SpostaUltimo(Alle(23, 0), 2, adesso, Utc), Alle(23, 30));
    EXPECT_EQ(SpostaUltimo(Alle(0, 50, 16), 1, adesso, Utc), adesso) << "never after now";
    EXPECT_EQ(SpostaUltimo(adesso, 1, adesso, Utc), adesso);
    EXPECT_EQ(SpostaUltimo(Alle(1, 10), -1, adesso, Utc), Alle(1, 0)) << "never more than 24 hours back";
    EXPECT_EQ(SpostaUltimo(Alle(1, 15), -1, adesso, Utc), Alle(1, 0));
    EXPECT_EQ(SpostaUltimo(Alle(1, 0), -1, adesso, Utc), Alle(1, 0));
    EXPECT_EQ(SpostaUltimo(Alle(1, 30), -2, adesso, Utc), Alle(1, 0));
}

// The moment of the press is rarely on a quarter: the first step reaches the quarter hour of the clock in
// its direction, so that 23:00 can be reached from 23:29.
TEST(SpostaUltimo, TheFirstStepReachesTheQuarterHourOfTheClock) {
    const Momento adesso = Alle(23, 29);
    EXPECT_EQ(SpostaUltimo(Alle(23, 29), -1, adesso, Utc), Alle(23, 15));
    EXPECT_EQ(SpostaUltimo(Alle(23, 15), -1, adesso, Utc), Alle(23, 0));
    // The first step, though only 14 minutes long, counts as a whole one: 23:29 goes to 23:15 and
    // then to 23:00.
    EXPECT_EQ(SpostaUltimo(Alle(23, 29), -2, adesso, Utc), Alle(23, 0));
    EXPECT_EQ(SpostaUltimo(Alle(23, 29), 1, adesso, Utc), adesso) << "now is the latest";
    EXPECT_EQ(SpostaUltimo(Alle(22, 1), 1, adesso, Utc), Alle(22, 15));
    EXPECT_EQ(SpostaUltimo(Alle(22, 14), 2, adesso, Utc), Alle(22, 30));
    EXPECT_EQ(SpostaUltimo(Alle(23, 29, 14), 1, adesso, Utc), Alle(23, 30, 14));
    // The quarter before would be 23:15, more than 24 hours back, so the limit wins and the moment
    // stays off the quarter.
    EXPECT_EQ(SpostaUltimo(Alle(23, 29, 14), -1, adesso, Utc), Alle(23, 29, 14)) << "a day back at most";
    // A zone 5 h 45 min ahead of universal time has its quarters where its clock does.
    const FusoOrario katmandu([](std::time_t t) {
        // A zone is built from a function that breaks a time_t down into local fields. Shifting
        // the seconds and then using gmtime_r keeps the zone of the machine out of it.
        t += 5 * 3600 + 45 * 60;
        std::tm ora{};
        gmtime_r(&t, &ora);
        return ora;
    });
    // 20:10 in universal time is 01:55 on this clock, and one step back shows 01:45.
    EXPECT_EQ(TestoOra(SpostaUltimo(Alle(20, 10), -1, Alle(21, 0), katmandu), katmandu), "01:45");
}

// The results are minutes from the start of the chart, not hours. From 22:40 the hours 23:00,
// 00:00 and 01:00 lie at 20, 80 and 140. With a step of three only clock hours that are multiples
// of three count, wherever the chart starts. The end of the span is included, so 21:00, at minute
// 30, is left out of a span of 29 minutes.
TEST(OreIntere, TheWholeHoursOfTheClockOnTheChartsSpan) {
    EXPECT_EQ(OreIntere(Alle(23, 0), 180, 1, Utc), (std::vector<std::int64_t>{0, 60, 120, 180}));
    EXPECT_EQ(OreIntere(Alle(22, 40), 150, 1, Utc), (std::vector<std::int64_t>{20, 80, 140}));
    EXPECT_EQ(OreIntere(Alle(22, 40), 300, 3, Utc), (std::vector<std::int64_t>{80, 260}))
        << "00:00 and 03:00";
    EXPECT_EQ(OreIntere(Alle(20, 30), 29, 1, Utc), (std::vector<std::int64_t>{}));
}

// The ticks follow Rome's clock: on 28 March 2027 it goes from 02:00 to 03:00 at once, on 31 October
// it shows 02:00 to 03:00 twice.
TEST(OreIntere, ADayOf23Or25HoursShowsItsMissingOrRepeatedHour) {
    const Momento primavera = ARoma(2027, 3, 28, 0, 0);
    const std::vector<std::int64_t> ore = OreIntere(primavera, 240, 1, Roma);
    // The ticks stay 60 minutes apart because time itself has no gap; only the labels jump from
    // 01:00 to 03:00.
    EXPECT_EQ(ore, (std::vector<std::int64_t>{0, 60, 120, 180, 240}));
    std::vector<std::string> etichette;
    for (const std::int64_t m : ore) {
        etichette.push_back(TestoOra(primavera + std::chrono::minutes(m), Roma));
    }
    EXPECT_EQ(etichette, (std::vector<std::string>{"00:00", "01:00", "03:00", "04:00", "05:00"}));
    // 03:00 comes 120 minutes after midnight on this night. Stepping by 180 minutes would land on
    // 04:00 instead.
    EXPECT_EQ(OreIntere(primavera, 240, 3, Roma), (std::vector<std::int64_t>{0, 120})) << "00:00 and 03:00";

    const Momento autunno = ARoma(2027, 10, 31, 0, 0);
    etichette.clear();
    for (const std::int64_t m : OreIntere(autunno, 240, 1, Roma)) {
        etichette.push_back(TestoOra(autunno + std::chrono::minutes(m), Roma));
    }
    EXPECT_EQ(etichette, (std::vector<std::string>{"00:00", "01:00", "02:00", "02:00", "03:00"}));
}

// Minutes of the rule are minutes that pass; only the texts read Rome's clock, which the tests set.
TEST(TestoOrario, ElapsedMinutesAcrossBothChangesOfTheClock) {
    // In spring 60 minutes lead from 01:00 to the jump at 02:00, which shows 03:00, and the other
    // 90 lead to 04:30. In autumn 120 minutes lead to the second 02:00 and the last 30 to the
    // second 02:30. Adding the minutes to the clock reading would give 03:30 both times.
    const struct {
        const char* caso;
        Momento ultimo;
        std::int64_t minuti;
        Momento adesso;
        const char* testo;
    } casi[] = {
        {"spring: 150 min from 01:00 is 04:30", ARoma(2027, 3, 28, 1, 0), 150, ARoma(2027, 3, 28, 1, 50),
         "alle 04:30"},
        {"spring: 90 real min are not yet 150", ARoma(2027, 3, 28, 1, 0), 150, ARoma(2027, 3, 28, 3, 30),
         "alle 04:30"},
        {"spring: at 04:30", ARoma(2027, 3, 28, 1, 0), 150, ARoma(2027, 3, 28, 4, 30), "subito"},
        {"spring: across midnight", ARoma(2027, 3, 27, 23, 0), 450, ARoma(2027, 3, 27, 23, 30),
         "domani alle 07:30"},
        {"autumn: 150 min from 01:00 is 02:30 the second time", ARoma(2027, 10, 31, 1, 0), 150,
         ARoma(2027, 10, 31, 1, 50), "alle 02:30"},
        {"autumn: across midnight", ARoma(2027, 10, 30, 23, 0), 450, ARoma(2027, 10, 30, 23, 30),
         "domani alle 05:30"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoOrario(c.ultimo, c.minuti, c.adesso, Roma, Lingua()), c.testo) << c.caso;
    }
    // One and two hours after 01:00 give the same text, since this form carries no offset: it
    // cannot tell the two passes of the repeated hour apart.
    EXPECT_EQ(TestoIso(ARoma(2027, 10, 31, 1, 0) + hours(2), Roma), "2027-10-31T02:00");
    EXPECT_EQ(TestoIso(ARoma(2027, 10, 31, 1, 0) + hours(1), Roma), "2027-10-31T02:00");
}

TEST(FusoOrario, TheInstantsOfAReadingOfTheClock) {
    const Momento prima = ARoma(2027, 10, 31, 1, 30);
    // Minutes added to a local midnight make a clock reading, here 02:30, and not a time elapsed.
    // Istanti returns every instant at which the clock shows it: two when the hour repeats, none
    // when it is skipped, one otherwise.
    EXPECT_EQ(Roma.Istanti(local_days(year(2027) / October / 31) + minutes(150)),
              (std::vector<Momento>{prima + hours(1), prima + hours(2)}))
        << "02:30 twice in autumn";
    EXPECT_EQ(Roma.Istanti(local_days(year(2027) / March / 28) + minutes(150)), std::vector<Momento>{})
        << "no 02:30 in spring";
    // For a skipped reading Candidati still gives two instants, one for each offset in force
    // around the change. 02:30 taken with the summer offset is 01:30 on the clock, and with the
    // winter one it is 03:30. Neither shows 02:30, so such a candidate has to be read back before
    // it is used as an answer.
    EXPECT_EQ(Roma.Candidati(local_days(year(2027) / March / 28) + minutes(150)),
              (std::vector<Momento>{ARoma(2027, 3, 28, 1, 30), ARoma(2027, 3, 28, 3, 30)}));
    EXPECT_EQ(Roma.Istanti(local_days(year(2027) / March / 28) + minutes(90)),
              std::vector<Momento>{ARoma(2027, 3, 28, 1, 30)});
}

// The hours beside each change of Rome's clock, both ways: the latest moment at which the clock read the
// time, and none for a time it skipped the last day it went by.
TEST(OraPassata, TheLatestMomentRomesClockReadTheTimeNotAfterNow) {
    const auto ora = [](int ore, int minuti) { return hours(ore) + minutes(minuti); };
    // Left empty on purpose: it names the expected result for a time that the clock skipped.
    const std::optional<Momento> saltata;
    // ARoma gives the first of the two 02:30, so an hour is added to reach the second.
    const Momento secondaVolta = ARoma(2026, 10, 25, 2, 30) + hours(1);
    // The day is settled first and the skip afterwards. At 01:45 on the spring night 02:30 is
    // still ahead, so the answer is the night before; from 03:00 on it would have been this
    // night's, and the result is empty instead of falling back a day. It is empty again at 01:00
    // the next night, as the last 02:30 due is the skipped one. In autumn the later of the two
    // passes is taken, unless it is still to come.
    const struct {
        minutes ora;
        Momento adesso;
        std::optional<Momento> atteso;
        const char* caso;
    } casi[] = {
        {ora(0, 15), ARoma(2027, 3, 28, 0, 5), ARoma(2027, 3, 27, 0, 15),
         "spring: later today, so yesterday"},
        {ora(23, 30), ARoma(2027, 3, 28, 0, 10), ARoma(2027, 3, 27, 23, 30), "spring: last night"},
        {ora(1, 30), ARoma(2027, 3, 28, 1, 45), ARoma(2027, 3, 28, 1, 30), "spring: before the change"},
        {ora(2, 30), ARoma(2027, 3, 28, 1, 45), ARoma(2027, 3, 27, 2, 30), "spring: skipped, not yet"},
        {ora(1, 0), ARoma(2027, 3, 28, 3, 10), ARoma(2027, 3, 28, 1, 0), "spring: across the change"},
        {ora(2, 30), ARoma(2027, 3, 28, 3, 10), saltata, "spring: skipped just now"},
        {ora(2, 30), ARoma(2027, 3, 28, 3, 40), saltata, "spring: skipped, an hour on"},
        {ora(3, 0), ARoma(2027, 3, 28, 3, 0), ARoma(2027, 3, 28, 3, 0), "spring: the first minute after"},
        {ora(3, 30), ARoma(2027, 3, 28, 3, 10), ARoma(2027, 3, 27, 3, 30), "spring: later today"},
        {ora(14, 31), ARoma(2027, 3, 28, 18, 31), ARoma(2027, 3, 28, 14, 31), "spring: the afternoon"},
        {ora(2, 30), ARoma(2027, 3, 29, 1, 0), saltata, "spring: skipped yesterday"},
        {ora(2, 30), ARoma(2027, 3, 29, 2, 30), ARoma(2027, 3, 29, 2, 30), "spring: the next night"},
        {ora(14, 31), ARoma(2026, 10, 24, 18, 31), ARoma(2026, 10, 24, 14, 31), "autumn: the day before"},
        {ora(23, 30), ARoma(2026, 10, 25, 0, 10), ARoma(2026, 10, 24, 23, 30), "autumn: last night"},
        {ora(0, 30), ARoma(2026, 10, 25, 1, 45), ARoma(2026, 10, 25, 0, 30), "autumn: before the change"},
        {ora(2, 30), ARoma(2026, 10, 25, 2, 15), ARoma(2026, 10, 24, 2, 30),
         "autumn: later in the first hour"},
        {ora(2, 30), secondaVolta - minutes(1), ARoma(2026, 10, 25, 2, 30), "autumn: the first time"},
        {ora(2, 30), secondaVolta, secondaVolta, "autumn: the second time"},
        {ora(2, 30), ARoma(2026, 10, 25, 4, 0), secondaVolta, "autumn: the later of the two"},
        {ora(3, 0), secondaVolta, ARoma(2026, 10, 24, 3, 0), "autumn: after the repeated hour"},
        {ora(1, 30), ARoma(2026, 10, 25, 4, 0), ARoma(2026, 10, 25, 1, 30), "autumn: across the change"},
        {ora(14, 31), ARoma(2026, 10, 25, 18, 31), ARoma(2026, 10, 25, 14, 31), "autumn: the afternoon"},
    };
    for (const auto& c : casi) {
        const std::optional<Momento> letta = OraPassata(c.ora, c.adesso, Roma);
        // The optional is tested before it is written out, because an empty result is a valid
        // answer in this table.
        EXPECT_EQ(letta, c.atteso) << c.caso << ": " << (letta ? TestoIso(*letta, Roma) : "none");
    }
}

// Moving the last drink on the autumn night goes forward in time, never back across the repeated hour.
TEST(SpostaUltimo, DopoGoesLaterAcrossTheRepeatedHour) {
    const Momento adesso = ARoma(2027, 10, 31, 4, 0);
    Momento ultimo = ARoma(2027, 10, 31, 1, 45);
    std::vector<std::string> letti;
    for (int i = 0; i < 6; ++i) {
        const Momento mosso = SpostaUltimo(ultimo, 1, adesso, Roma);
        // Each step must be 15 minutes of real time. After 02:45 the clock shows 02:00 again, and
        // a step worked out from the reading alone could land on the first 02:00, an hour earlier.
        EXPECT_EQ(mosso - ultimo, minutes(15)) << TestoIso(ultimo, Roma);
        ultimo = mosso;
        letti.push_back(TestoOra(ultimo, Roma));
    }
    EXPECT_EQ(letti, (std::vector<std::string>{"02:00", "02:15", "02:30", "02:45", "02:00", "02:15"}));
    EXPECT_EQ(SpostaUltimo(ARoma(2027, 3, 28, 1, 45), 1, ARoma(2027, 3, 28, 4, 0), Roma),
              ARoma(2027, 3, 28, 3, 0))
        << "in spring 01:45 + 15 min is 03:00";
}

// Woman, 50 kg, full stomach, two beers (0.580 g/L) on the night the clock goes forward in Rome.
TEST(TestoQuando, TheSpringNightInRome) {
    // The waits for 0.58 are 150 and 450 minutes. From 01:00 they would give 03:30 and 08:30 on an
    // ordinary night; the lost hour makes them 04:30 and 09:30, the repeated one 02:30 and 07:30.
    const Momenti orologio{ARoma(2027, 3, 28, 1, 0), ARoma(2027, 3, 28, 1, 50), Roma};
    const std::string testo = TestoQuando(0.58, FormatSettings{"."}, Limite::Ordinario, orologio);
    EXPECT_NE(testo.find("Sotto 0.5 g/L: alle 04:30\r\nA 0.0 g/L: alle 09:30\r\n"), std::string::npos)
        << testo;
    const Momenti autunno{ARoma(2027, 10, 31, 1, 0), ARoma(2027, 10, 31, 1, 50), Roma};
    EXPECT_NE(TestoQuando(0.58, FormatSettings{"."}, Limite::Ordinario, autunno)
                  .find("Sotto 0.5 g/L: alle 02:30\r\nA 0.0 g/L: alle 07:30\r\n"),
              std::string::npos);
}

TEST(TestoQuando, OnTheClockWithTheLastDrink) {
    const FormatSettings punto{"."};
    const Momenti orologio{Alle(23, 0), Alle(23, 10), Utc};
    const std::string testo = TestoQuando(0.58, punto, Limite::Ordinario, orologio);
    EXPECT_EQ(testo, "Tasso stimato: 0.580 g/L\r\n"
                     "Sotto 0.5 g/L: domani alle 01:30\r\n"
                     "A 0.0 g/L: domani alle 06:30\r\n"
                     "(limite per neopatentati, conducenti sotto i 21 anni e professionali)\r\n"
                     "Ultimo bicchiere alle 23:00, con uno smaltimento prudente di 0.10 g/L all'ora. "
                     "Ognuno smaltisce l'alcol in modo diverso: se hai bevuto, non guidare.");
    // Seen at 02:00 the next day: the first time has passed and reads "subito", the second is
    // today, and the last drink is placed "ieri".
    const std::string ieri =
        TestoQuando(0.58, FormatSettings{","}, Limite::Ordinario, Momenti{Alle(23, 0), Alle(2, 0, 16), Utc});
    EXPECT_NE(ieri.find("Sotto 0,5 g/L: subito\r\nA 0,0 g/L: alle 06:30\r\n"), std::string::npos) << ieri;
    EXPECT_NE(ieri.find("\r\nUltimo bicchiere ieri alle 23:00, con uno smaltimento prudente di 0,10 g/L"),
              std::string::npos)
        << ieri;
    // Just over 100 g/L there are no times to place on a clock, so giving one must change nothing,
    // not even the closing sentence.
    EXPECT_EQ(TestoQuando(100.001, punto, Limite::Ordinario, orologio),
              TestoQuando(100.001, punto, Limite::Ordinario))
        << "beyond any estimate the lines stay as they are without a clock";
    EXPECT_NE(
        TestoQuando(0.58, punto, Limite::Zero, orologio)
            .find(
                "\r\nA 0.0 g/L: domani alle 06:30\r\n(limite per neopatentati, conducenti sotto i 21 anni e "
                "professionali)\r\nSotto 0.5 g/L: domani alle 01:30\r\nUltimo bicchiere alle 23:00, "),
        std::string::npos)
        << "the driver's limit first, on the clock too";
}

// The line is flat for 100 minutes and then falls by 0.10 an hour, so a level takes 600 minutes
// for each g/L. From 0.58 it meets 0.5 after another 48 minutes, at 148, and zero at 448. It is
// cut at the limit so that each stretch lies wholly on one side. Under the zero limit the only
// crossing is the end of the fall, so there is no extra cut. Exactly 0.5 is not above the limit.
TEST(LineaLivello, CornersOfTheLineAndWhereItCrossesTheLimit) {
    const struct {
        double livello;
        Limite limite;
        std::vector<TrattoLivello> tratti;
    } casi[] = {
        {0.58,
         Limite::Ordinario,
         {{{0, 0.58}, {100, 0.58}, true},
          {{100, 0.58}, {148, 0.5}, true},
          {{148, 0.5}, {448, 0}, false},
          {{448, 0}, {510, 0}, false}}},
        {0.58,
         Limite::Zero,
         {{{0, 0.58}, {100, 0.58}, true}, {{100, 0.58}, {448, 0}, true}, {{448, 0}, {510, 0}, false}}},
        {0.5,
         Limite::Ordinario,
         {{{0, 0.5}, {100, 0.5}, false}, {{100, 0.5}, {400, 0}, false}, {{400, 0}, {460, 0}, false}}},
        {2.73,
         Limite::Ordinario,
         {{{0, 2.73}, {100, 2.73}, true},
          {{100, 2.73}, {1438, 0.5}, true},
          {{1438, 0.5}, {1738, 0}, false},
          {{1738, 0}, {1800, 0}, false}}},
        {0, Limite::Ordinario, {{{0, 0}, {100, 0}, false}, {{100, 0}, {160, 0}, false}}},
        // Shown as the limit but above it: red while the level is, as the verdict says.
        {std::nextafter(0.5, 1.0),
         Limite::Ordinario,
         {{{0, 0.5}, {100, 0.5}, true}, {{100, 0.5}, {400, 0}, false}, {{400, 0}, {460, 0}, false}}},
        {0.0004, Limite::Zero, {{{0, 0}, {100, 0}, true}, {{100, 0}, {170, 0}, false}}},
    };
    for (const auto& c : casi) {
        const std::optional<TempiGuida> tempi = QuandoGuidare(c.livello);
        // The end of the chart is worked out from these times, so the test stops here if there are
        // none.
        ASSERT_TRUE(tempi);
        // The chart runs an hour past the time told for zero, which is rounded up to ten minutes:
        // 448 becomes 450 and the line ends at 510. For 0.0004 the fall takes a fraction of a
        // minute, so 100 and a little becomes 110 and the end is 170.
        const double fine = double(FineGrafico(*tempi));
        EXPECT_EQ(LineaLivello(c.livello, c.limite, fine), c.tratti)
            << c.livello << (c.limite == Limite::Zero ? " under 0.0" : " under 0.5");
    }
    // A level beyond the estimate or below zero gives no line at all, so whoever draws it has to
    // cope with an empty list.
    EXPECT_TRUE(LineaLivello(100.001, Limite::Ordinario, 100).empty());
    EXPECT_TRUE(LineaLivello(-1, Limite::Zero, 100).empty());
}

} // namespace
} // namespace bevometro
