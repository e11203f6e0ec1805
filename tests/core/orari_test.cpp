#include "core/orari.h"
#include "core/quando.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace bevometro {

std::ostream& operator<<(std::ostream& os, const PuntoLivello& p) {
    return os << "(" << p.minuti << " min, " << p.livello << ")";
}

std::ostream& operator<<(std::ostream& os, const TrattoLivello& t) {
    return os << t.da << "-" << t.a << (t.sopraLimite ? " sopra" : " sotto");
}

namespace {

using namespace std::chrono;

// 15 December 2026 at hh:mm, or `giorno` of December.
Momento Alle(int ore, int minuti, int giorno = 15) {
    return local_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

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
        EXPECT_EQ(TestoOrario(c.ultimo, c.minuti, c.adesso), c.testo)
            << TestoIso(c.ultimo) << " + " << c.minuti << " at " << TestoIso(c.adesso);
    }
}

TEST(TestoOrario, TheDayOfAPastMomentAndTheIsoForm) {
    EXPECT_EQ(GiornoPassato(Alle(23, 0), Alle(23, 10)), "");
    EXPECT_EQ(GiornoPassato(Alle(23, 0), Alle(0, 10, 16)), "ieri ");
    EXPECT_EQ(GiornoPassato(Alle(23, 0), Alle(0, 10, 17)), "il 15/12 ");
    EXPECT_EQ(TestoOra(Alle(0, 5)), "00:05");
    EXPECT_EQ(TestoIso(Alle(7, 30, 3)), "2026-12-03T07:30");
}

TEST(MomentoLocale, TheMinuteOfABrokenDownLocalTime) {
    std::tm ora{};
    ora.tm_year = 2026 - 1900;
    ora.tm_mon = 11;
    ora.tm_mday = 3;
    ora.tm_hour = 7;
    ora.tm_min = 30;
    ora.tm_sec = 59;
    EXPECT_EQ(MomentoLocale(ora), Alle(7, 30, 3));
}

TEST(LeggiOra, HoursAndMinutesOfTheDayOnly) {
    EXPECT_EQ(LeggiOra("23:00"), hours(23));
    EXPECT_EQ(LeggiOra("0:05"), std::chrono::minutes(5));
    EXPECT_EQ(LeggiOra("07:59"), hours(7) + std::chrono::minutes(59));
    for (const char* errato : {"", "24:00", "23:60", "7", "7:5", "07-30", ":30", "123:00", "07:300", " 7:30",
                               "7:30 ", "-1:30", "+7:30", "07:3x", "ab:cd", "07::0"}) {
        EXPECT_EQ(LeggiOra(errato), std::nullopt) << '"' << errato << '"';
    }
}

TEST(OraPassata, TodayOrYesterdayWhenLaterThanNow) {
    EXPECT_EQ(OraPassata(hours(23), Alle(23, 30)), Alle(23, 0));
    EXPECT_EQ(OraPassata(hours(23), Alle(23, 0)), Alle(23, 0));
    EXPECT_EQ(OraPassata(hours(23), Alle(1, 0, 16)), Alle(23, 0));
    EXPECT_EQ(OraPassata(hours(23) + std::chrono::minutes(1), Alle(23, 0)), Alle(23, 1, 14));
}

TEST(SpostaUltimo, StepsOfAQuarterBetweenADayAgoAndNow) {
    const Momento adesso = Alle(1, 0, 16);
    EXPECT_EQ(SpostaUltimo(Alle(23, 0), -1, adesso), Alle(22, 45));
    EXPECT_EQ(SpostaUltimo(Alle(23, 0), 2, adesso), Alle(23, 30));
    EXPECT_EQ(SpostaUltimo(Alle(0, 50, 16), 1, adesso), adesso) << "never after now";
    EXPECT_EQ(SpostaUltimo(adesso, 1, adesso), adesso);
    EXPECT_EQ(SpostaUltimo(Alle(1, 10), -1, adesso), Alle(1, 0)) << "never more than 24 hours back";
    EXPECT_EQ(SpostaUltimo(Alle(1, 15), -1, adesso), Alle(1, 0));
    EXPECT_EQ(SpostaUltimo(Alle(1, 0), -1, adesso), Alle(1, 0));
    EXPECT_EQ(SpostaUltimo(Alle(1, 30), -2, adesso), Alle(1, 0));
}

TEST(OreIntere, TheWholeHoursOfTheClockOnTheChartsSpan) {
    EXPECT_EQ(OreIntere(Alle(23, 0), 180, 1), (std::vector<std::int64_t>{0, 60, 120, 180}));
    EXPECT_EQ(OreIntere(Alle(22, 40), 150, 1), (std::vector<std::int64_t>{20, 80, 140}));
    EXPECT_EQ(OreIntere(Alle(22, 40), 300, 3), (std::vector<std::int64_t>{80, 260})) << "00:00 and 03:00";
    EXPECT_EQ(OreIntere(Alle(20, 30), 29, 1), (std::vector<std::int64_t>{}));
}

TEST(TestoQuando, OnTheClockWithTheLastDrink) {
    const FormatSettings punto{"."};
    const Momenti orologio{Alle(23, 0), Alle(23, 10)};
    const std::string testo = TestoQuando(0.58, punto, Limite::Ordinario, orologio);
    EXPECT_EQ(testo, "Tasso stimato: 0.580 g/L\r\n"
                     "Sotto 0.5 g/L: domani alle 01:30\r\n"
                     "A 0.0 g/L: domani alle 06:30\r\n"
                     "(limite per neopatentati, conducenti sotto i 21 anni e professionali)\r\n"
                     "Ultimo bicchiere alle 23:00, con uno smaltimento prudente di 0.10 g/L all'ora. "
                     "Ognuno smaltisce l'alcol in modo diverso: se hai bevuto, non guidare.");
    const std::string ieri =
        TestoQuando(0.58, FormatSettings{","}, Limite::Ordinario, Momenti{Alle(23, 0), Alle(2, 0, 16)});
    EXPECT_NE(ieri.find("Sotto 0,5 g/L: subito\r\nA 0,0 g/L: alle 06:30\r\n"), std::string::npos) << ieri;
    EXPECT_NE(ieri.find("\r\nUltimo bicchiere ieri alle 23:00, con uno smaltimento prudente di 0,10 g/L"),
              std::string::npos)
        << ieri;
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
    };
    for (const auto& c : casi) {
        const std::optional<TempiGuida> tempi = QuandoGuidare(c.livello);
        ASSERT_TRUE(tempi);
        const double fine = double(FineGrafico(*tempi));
        EXPECT_EQ(LineaLivello(c.livello, c.limite, fine), c.tratti)
            << c.livello << (c.limite == Limite::Zero ? " under 0.0" : " under 0.5");
    }
    EXPECT_TRUE(LineaLivello(100.001, Limite::Ordinario, 100).empty());
    EXPECT_TRUE(LineaLivello(-1, Limite::Zero, 100).empty());
}

} // namespace
} // namespace bevometro
