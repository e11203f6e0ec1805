/*
 * Checks the whole of what an English reader is told, from the result and its penalties to the
 * waiting times and the screen reader's sentences. The language travels beside the decimal
 * separator in FormatSettings, and some functions take only its lingua member. Counts go from a
 * Conteggi array through VociDi into written entries, which Calcola parses again to reach a level,
 * a verdict and a text. EsitoAdesso then reworks such a result for a later moment. Texts are
 * compared in full, line ends included.
 */
#include "core/ancora.h"
#include "core/bicchiere.h"
#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/letture.h"
#include "core/quando.h"
#include "core/stima.h"
#include "lingue/scelta.h"
#include "tests/comune/fusi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace bevometro {
namespace {

using namespace std::chrono;

// The two settings differ only in the separator, which shows that the language does not decide it:
// an English text may well read "0,580 g/L".
const FormatSettings Inglese{".", LinguaDi(CodiceLingua::Inglese)};
const FormatSettings IngleseVirgola{",", LinguaDi(CodiceLingua::Inglese)};
const FusoOrario Utc = test::FusoUtc();

// 15 December 2026 at hh:mm, or `giorno` of December, universal time.
Momento Alle(int ore, int minuti, int giorno = 15) {
    return sys_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

// Opens the penalties text of every band; the constants below append what is particular to each.
const std::string Legge = "PENALTIES\r\nThese are the penalties under Italian law.\r\n";
// Appended only to Arresto and Grave, the two bands with a criminal fine; Amministrativa goes
// without it.
const std::string Notturno =
    "\r\nThe fine is raised by a third to a half when the offence is committed after "
    "22:00 and before 7:00";
// Must stay below Legge: constants of one source file are initialised in the order of their
// definitions, and joining a string that is not yet constructed is undefined behaviour.
const std::string Nessuna = Legge + "N O N E";
// Used at 0.290 g/L, where an ordinary driver faces nothing but the 0.0 limit is already passed
// for some drivers, hence the text for no penalty followed by its exception.
const std::string Neopatentati =
    Nessuna +
    "\r\nExcept for new drivers and professional drivers, who face a fine of 155 to 624 euros and 5 "
    "points off their licence. If the driver causes an accident, the penalties are doubled";
const std::string Amministrativa =
    Legge +
    "Fine of €500 to €2,000, 10 points off the licence and licence suspended for 3 to 6 months. If an "
    "accident is caused, the licence is suspended for up to 2 years. For new and professional drivers "
    "the fines are €667 to €3,000 if no accident is caused, and €1,333 to €6,000 in case of an "
    "accident, with the licence suspended for up to 2 years. Vehicle impounded for up to 180 days "
    "unless it belongs to someone not involved in the offence.";
const std::string Arresto =
    Legge +
    "Criminal fine of €800 to €3,200, licence suspended for 6 months to 1 year and 10 points off the "
    "licence. Also up to 6 months of detention. Vehicle impounded for up to 180 days unless it belongs "
    "to someone not involved in the offence." +
    Notturno;
const std::string Grave =
    Legge +
    "Criminal fine of €1,500 to €6,000, 6 months to 1 year of detention, licence suspended for 1 to 2 "
    "years, 10 points off the licence and the vehicle confiscated, unless it belongs to someone not "
    "involved in the offence. If it does, the driver's licence suspension is doubled, to between 2 "
    "and 4 years. Drivers of vehicles over 3.5 t gross laden weight, and other drivers who reoffend "
    "within two years, have their licence revoked." +
    Notturno;

// A woman of 50 kg on a full stomach: each regular beer adds 0.29 g/L. What an English reader is told,
// from no drink to the band of arrest, under both limits.
TEST(Inglese, TheResultOverTheLevels) {
    // Each row is one count of beers with the verdict under either limit; the effects and
    // penalties are compared under the ordinary limit only. One beer is the only row whose two
    // verdicts differ, since 0.290 lies between 0.0 and 0.5.
    const struct {
        int birre;
        const char* display;
        const char* ordinario;
        const char* zero;
        std::string effetti;
        std::string sanzioni;
    } casi[] = {
        {0, "0.000 g/L", "You are fit to drive", "You are fit to drive",
         "WELL DONE!!\r\nNo effect on your physical or mental state.", Nessuna},
        {1, "0.290 g/L", "You are fit to drive", "0.0 g/L limit: you may not drive",
         "First signs of intoxication. Inhibitions and self-control begin to weaken.\r\nIMPAIRED "
         "ABILITIES\r\nAlertness, attention and control weaken. Motor coordination begins to decline. Side "
         "vision begins to narrow. Nausea.",
         Neopatentati},
        {2, "0.580 g/L", "You are intoxicated. You may not drive", "You are intoxicated. You may not drive",
         "Mood swings. Nausea, drowsiness. Emotional excitement.\r\nIMPAIRED ABILITIES\r\nImpaired "
         "judgement. "
         "Less able to spot moving objects, reduced side vision. Altered reflexes. Slower reactions to "
         "sounds "
         "and lights. Vomiting.",
         Amministrativa},
        {4, "1.160 g/L", "You are intoxicated. You may not drive", "You are intoxicated. You may not drive",
         "Mood changes. Anger. Sadness. Mental confusion, disorientation.\r\nIMPAIRED ABILITIES\r\nImpaired "
         "judgement and self-control. Socially inappropriate behaviour. Slurred speech. Impaired balance. "
         "Impaired vision and perception of shapes, colours and sizes. Vomiting.",
         Arresto},
        {6, "1.740 g/L", "You are intoxicated. You may not drive", "You are intoxicated. You may not drive",
         "Daze. Aggressiveness. Depression. Apathy. Lethargy.\r\nIMPAIRED ABILITIES\r\nSerious physical and "
         "mental impairment. Aggressive and violent behaviour. Marked difficulty standing or walking. "
         "General "
         "inertia. Hypothermia. Vomiting.",
         Grave},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.birre);
        // The braces set every count to zero, so index 2, the regular beer, is the only drink in
        // the calculation.
        Conteggi quantita{};
        quantita[2] = c.birre;
        // The counts reach Calcola only as written entries, so each row also checks that English
        // entries are parsed.
        const auto voci = VociDi(quantita, Inglese);
        std::string bevuto;
        const EsitoCalcolo esito =
            Calcola({"50", false, true, voci, Limite::Ordinario}, Inglese, CaricaTestoIncorporato, bevuto);
        EXPECT_EQ(esito.livelloTesto, c.display);
        EXPECT_EQ(esito.verdetto, c.ordinario);
        // With nothing drunk the text starts straight from the effects, with neither the list of
        // drinks nor its headings. The plain to_string is enough because the counts here are
        // whole; a half would need FloatToStr.
        const std::string effetti =
            c.birre == 0 ? c.effetti
                         : "You drank: \r\nn. " + std::to_string(c.birre) +
                               " Regular beer 5%vol\r\n================\r\nEffects of your alcohol "
                               "level:\r\nMOST COMMON SENSATIONS\r\n" +
                               c.effetti;
        EXPECT_EQ(esito.testo, effetti + "\r\n" + c.sanzioni);
        // The same input under the other limit, to show that the limit alone changes the verdict.
        const EsitoCalcolo zero =
            Calcola({"50", false, true, voci, Limite::Zero}, Inglese, CaricaTestoIncorporato, bevuto);
        EXPECT_EQ(zero.verdetto, c.zero);
    }
}

// The list's entries are written in English and read back as the designed calculation reads them.
TEST(Inglese, TheDrinkListInEnglishReadsBackItsCounts) {
    // The order is that of Catalogo, since label i is compared with drink i. The labels keep their
    // full stop under both settings, while the count follows the separator: with the comma the
    // first entry is "n. 0,5 Alcohol-free beer 0.5%vol".
    const char* etichette[] = {"Alcohol-free beer 0.5%vol",
                               "Light beer 3.5%vol",
                               "Regular beer 5%vol",
                               "Strong beer 8%vol",
                               "Double malt beer 10%vol",
                               "Wine 12%vol",
                               "Fortified wines, aperitifs 18%vol",
                               "Digestifs 25%vol",
                               "Strong digestifs 30%vol",
                               "Light spirits 35%vol",
                               "Medium spirits 45%vol",
                               "Strong spirits 60%vol",
                               "Champagne, sparkling wine 11%vol",
                               "Light ready-to-drink 2.8%vol",
                               "Strong ready-to-drink 5%vol"};
    for (const FormatSettings& fmt : {Inglese, IngleseVirgola}) {
        Conteggi quantita{};
        for (std::size_t i = 0; i < quantita.size(); ++i) {
            // Every drink gets a different count, 0.5, 1, 1.5 and so on, so two swapped entries
            // cannot pass unnoticed. Steps of a half bring the separator into play and are exact
            // in binary, which lets the arrays be compared for equality.
            quantita[i] = 0.5 * double(i + 1);
        }
        const auto voci = VociDi(quantita, fmt);
        std::string bevuto;
        std::string atteso;
        for (std::size_t i = 0; i < voci.size(); ++i) {
            EXPECT_EQ(EtichettaBevanda(i, fmt.lingua), etichette[i]);
            EXPECT_EQ(voci[i], "n. " + FloatToStr(quantita[i], fmt) + " " + etichette[i]);
            // ComponiVoce puts a new count into an existing entry and writes the result in the
            // language of fmt, so it has to recognise the drink from the designed entry as well as
            // from an English one.
            EXPECT_EQ(ComponiVoce(Catalogo[i].voceIniziale, quantita[i], fmt), voci[i])
                << "a count shown from the designed entry";
            EXPECT_EQ(ComponiVoce(voci[i], 0, fmt), "n. 0 " + std::string(etichette[i]))
                << "a count shown from an English entry";
            atteso += voci[i] + "\r\n";
        }
        // LeggiConteggi returns the counts and fills bevuto with the entries as written, each
        // closed by a line end.
        EXPECT_EQ(LeggiConteggi(voci, fmt, bevuto), quantita);
        EXPECT_EQ(bevuto, atteso);
    }
}

TEST(Inglese, WhenToDrive) {
    // The level holds for 100 minutes and then falls by 0.10 an hour. From 0.58 it takes 48
    // minutes more to reach 0.5 and 348 to reach zero, so 148 and 448 minutes, told as 150 and
    // 450: 01:30 and 06:30 after a last drink at 23:00.
    const Momenti sera{Alle(23, 0), Alle(23, 10), Utc};
    EXPECT_EQ(TestoQuando(0.58, Inglese, Limite::Ordinario, sera),
              "Estimated level: 0.580 g/L\r\n"
              "Under 0.5 g/L: tomorrow at 01:30\r\n"
              "At 0.0 g/L: tomorrow at 06:30\r\n"
              "(limit for new drivers, drivers under 21 and professionals)\r\n"
              "Last drink at 23:00, assuming a cautious elimination of 0.10 g/L an hour. Everyone eliminates "
              "alcohol differently: if you have been drinking, don't drive.");
    // Without a clock the same waits are told as durations, 450 minutes being 7 h 30 min. Under
    // the zero limit its line comes first, and the note on whom it concerns moves with it.
    EXPECT_EQ(TestoQuando(0.58, IngleseVirgola, Limite::Zero),
              "Estimated level: 0,580 g/L\r\n"
              "At 0,0 g/L: in 7 h 30 min\r\n"
              "(limit for new drivers, drivers under 21 and professionals)\r\n"
              "Under 0,5 g/L: in 2 h 30 min\r\n"
              "Times from the last drink, assuming a cautious elimination of 0,10 g/L an hour. Everyone "
              "eliminates alcohol differently: if you have been drinking, don't drive.");
    // Beyond the range of the estimate a single line takes the place of the two waits, while the
    // note and the closing advice remain.
    EXPECT_EQ(TestoQuando(150, Inglese, Limite::Ordinario),
              "Estimated level: 150.000 g/L\r\n"
              "Level beyond any estimate.\r\n"
              "(limit for new drivers, drivers under 21 and professionals)\r\n"
              "Times from the last drink, assuming a cautious elimination of 0.10 g/L an hour. Everyone "
              "eliminates alcohol differently: if you have been drinking, don't drive.");
    // At 02:00 the first time, 01:30, has passed and reads "now". The second falls on the same day
    // as the reader's clock, so it loses its "tomorrow".
    const std::optional<RigheTempi> dopo =
        TempiScritti(0.58, Inglese, Momenti{Alle(23, 0), Alle(2, 0, 16), Utc});
    // Ends the test here when there is no value, because the next lines dereference it.
    ASSERT_TRUE(dopo.has_value());
    EXPECT_EQ(dopo->sottoLimite, "Under 0.5 g/L: now");
    EXPECT_EQ(dopo->aZero, "At 0.0 g/L: at 06:30");

    // The day of the last drink is named as seen from adesso: nothing on the same day, "yesterday"
    // one day on, the date from two days on.
    const struct {
        Momento adesso;
        const char* riga;
    } ultimi[] = {
        {Alle(23, 10), "Last drink: 23:00"},
        {Alle(2, 0, 16), "Last drink: yesterday 23:00"},
        {Alle(2, 0, 17), "Last drink: on 15/12 23:00"},
    };
    for (const auto& u : ultimi) {
        EXPECT_EQ(RigaUltimoBicchiere(Momenti{Alle(23, 0), u.adesso, Utc}, Inglese.lingua), u.riga);
    }
    // 1620 minutes are 27 hours, so 22:00 on 31 December leads to 01:00 on 2 January. That is two
    // days ahead, so the date is given, without its year.
    EXPECT_EQ(TestoOrario(Alle(22, 0, 31), 1620, Alle(22, 0, 31), Utc, Inglese.lingua), "on 02/01 at 01:00");
    EXPECT_EQ(TestoDurata(0, Inglese.lingua), "now");
}

// A woman of 50 kg who has had one regular beer, asking at 23:00 in Rome about a second.
TEST(Inglese, OneMoreDrink) {
    Conteggi quantita{};
    quantita[2] = 1;
    // The rows come in the order of the catalogue, each with the level after one more of that
    // drink on top of the one beer already counted.
    const std::vector<UnAltroBicchiere> righe = UnAltro({false, true, 50}, quantita, Limite::Ordinario);
    const Momento sera = test::ARoma(2026, 12, 15, 23, 0);
    const RigaUnAltro birra = ScriviUnAltro(righe[2], Inglese, sera, test::FusoRoma());
    // A second beer doubles 0.290 to 0.580, over the limit, so the line adds when the level is
    // back under: 150 minutes after 23:00. The alcohol-free beer stops at 0.320 and its line ends
    // with the level.
    EXPECT_EQ(birra.Riga(), "Regular beer 5%vol: 0.580 g/L, over the limit: back under tomorrow at 01:30");
    EXPECT_EQ(ScriviUnAltro(righe[0], Inglese, sera, test::FusoRoma()).Riga(),
              "Alcohol-free beer 0.5%vol: 0.320 g/L");
}

TEST(Inglese, TheGlassAndItsUnits) {
    // The glass holds cubic centimetres and tenths of a percent: 50 is written 5% and 145 becomes
    // 14.5%. The units are passed in, not worked out here, and only exactly one takes the
    // singular.
    EXPECT_EQ(TestoBicchiere({400, 50}, 1.5, Inglese), "400 cc at 5% = 1.5 units");
    EXPECT_EQ(TestoBicchiere({330, 50}, 1, Inglese), "330 cc at 5% = 1 unit");
    EXPECT_EQ(TestoBicchiere({150, 145}, 2, IngleseVirgola), "150 cc at 14,5% = 2 units");
    // Settings made from a separator alone speak Italian, where the word for unit is the same in
    // the singular and the plural.
    EXPECT_EQ(TestoBicchiere({330, 50}, 1, FormatSettings{","}), "330 cc al 5% = 1 unità");
}

TEST(Inglese, WhyThereIsNoLevel) {
    // The same reason has two wordings: a short one stored in the result in place of a level, and
    // a full sentence for the error message.
    EXPECT_EQ(EsitoPesoInutilizzabile(Inglese.lingua).senzaLivello,
              "no estimate: the weight must be a whole number of kilograms above zero");
    EXPECT_EQ(MessaggioErrore(PesoNonValido(), Inglese.lingua),
              "The weight must be a whole number of kilograms above zero.");
    // Only the frame around the message depends on the language; the message of the exception is
    // quoted as it stands.
    EXPECT_EQ(MessaggioErrore(EConvertError("\"abc\" is an invalid integer"), Inglese.lingua),
              "EConvertError error raised, with message : \"abc\" is an invalid integer");
    const auto voci = VociDi({}, Inglese);
    std::string bevuto;
    // The limit is left out and takes its default. At 900 kg the result holds a reason in place of
    // a level, while one kilogram more leads to a verdict of its own, so the two neighbours check
    // both sides of the boundary.
    const EsitoCalcolo speciale =
        Calcola({"900", false, true, voci}, Inglese, CaricaTestoIncorporato, bevuto);
    EXPECT_EQ(speciale.senzaLivello, "no estimate for a weight of 900 kg or more");
    EXPECT_EQ(Calcola({"901", false, true, voci}, Inglese, CaricaTestoIncorporato, bevuto).verdetto,
              "the author...");
}

// Two regular beers at 15:00, seen the next morning: the level has fallen, and the estimate is told too.
TEST(Inglese, TheResultLaterAndThePeak) {
    Conteggi quantita{};
    quantita[2] = 2;
    std::string bevuto;
    const EsitoCalcolo stimato = Calcola({"50", false, true, VociDi(quantita, Inglese), Limite::Ordinario},
                                         Inglese, CaricaTestoIncorporato, bevuto);
    const Momento ultimo = test::ARoma(2026, 12, 15, 15, 0);
    // The clock is given as last drink, present moment and zone. After 24 hours the 0.580 g/L,
    // which needs 450 minutes to go, is down to zero: verdict and text become those of no alcohol,
    // without the list of drinks, and picco alone keeps the estimate and its time.
    const EsitoCalcolo esito =
        EsitoAdesso(stimato, Limite::Ordinario, {ultimo, ultimo + hours(24), test::FusoRoma()}, Inglese,
                    CaricaTestoIncorporato);
    EXPECT_EQ(esito.verdetto, "You are fit to drive");
    EXPECT_EQ(esito.picco, "peak 0.580 g/L yesterday at 15:00");
    EXPECT_EQ(esito.testo, "WELL DONE!!\r\nNo effect on your physical or mental state.\r\n" + Nessuna);
}

TEST(Inglese, WhatAScreenReaderSays) {
    const Lingua& inglese = Inglese.lingua;
    // The names of the pictures are fixed keys in Italian; only the spoken meaning follows the
    // language.
    EXPECT_EQ(NomeFigura("ROSSO", inglese), "red light: you may not drive");
    EXPECT_EQ(NomeFigura("VERDE", inglese), "green light: you may drive");
    // The verdict gets its own full stop, and the sentence ends with the word for the details.
    EXPECT_EQ(LetturaRisultato("Your level:", "0.470 g/L", "You are fit to drive", "", inglese),
              "Your level: 0.470 g/L. You are fit to drive. details");
    // The caption is the short form and leaves out the unit; the reading says whom the zero limit
    // concerns and what a press does.
    EXPECT_EQ(DidascaliaLimite(Limite::Zero, inglese), "limit: 0.0");
    EXPECT_EQ(LetturaLimite(Limite::Ordinario, inglese), "limit 0.5 g/L. Press to change");
    EXPECT_EQ(LetturaLimite(Limite::Zero, inglese),
              "limit 0.0 g/L: new drivers, under 21, professionals. Press to change");
}

} // namespace
} // namespace bevometro
