/*
 * Checks the bevometro-calc command line by running it two ways and comparing exit status,
 * standard output and standard error with literal texts. The larger group calls Esegui in this
 * process through InProcesso, which fixes number format, clock and time zone, so the expected
 * times can be worked out by hand. The BevometroCalcProcess group starts the built program through
 * a shell, to reach what needs a real process: environment, TZ, full devices and closed pipes.
 * That group depends on main storing the program's path in EseguibileCalc before the tests run.
 * The JSON is read with plain string searches that rely on the writer's key order and spacing.
 */
#include "tools/calc/cli.h"

#include "lingue/scelta.h"
#include "tests/comune/fusi.h"
#include "tests/comune/pipe_chiusa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include <sys/wait.h>

namespace bevometro::calc {
namespace {

// The separator is the only field set here, so the language keeps its default, and the texts
// expected with this format are the Italian ones. The tests that want English pass a second field.
const FormatSettings Punto{"."};
// Writes 0,580 where Punto writes 0.580. Input is meant to be read alike under both, so argument
// parsing is tried with the two of them while the output differs.
const FormatSettings Virgola{","};

// Path of the built program, set once by main from the first argument left after GoogleTest has
// taken its own. The tests that start a process assert that it isn't empty, so running the binary
// without the path fails them with a message instead of running an empty command.
std::string EseguibileCalc;

// What one run leaves behind, in the same shape for a call in this process and for a child
// process, so the assertions read alike for both.
struct Risultato {
    // Exit status as the tests expect it: 0 for a result, 2 for bad input, 1 for output that can't
    // be written. Processo also stores -1 here when the run didn't end by a normal exit.
    int stato;
    // Complete standard output, line ends included, because many tests compare it to the last
    // newline.
    std::string out;
    // Complete standard error; a successful run is expected to leave it empty.
    std::string err;
};

// The tool with the system clock at `orologio` in the time zone `fuso` (universal time unless given), so
// that no row depends on the machine's zone.
Risultato InProcesso(std::vector<std::string> argomenti, const FormatSettings& fmt = Punto,
                     std::optional<Momento> orologio = std::nullopt,
                     const FusoOrario& fuso = test::FusoUtc()) {
    // Esegui writes to the streams it is given, so two string streams catch the output without
    // touching the descriptors of the test program.
    std::ostringstream out;
    std::ostringstream err;
    // With no clock passed, `orologio` stays empty. The tests that name a time of day without a
    // date pass Sera, which supplies the day.
    const int stato = Esegui(argomenti, fmt, out, err, orologio, fuso);
    return {stato, out.str(), err.str()};
}

// The system clock at 23:10 on 15 December 2026, universal time.
const Momento Sera = std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 15) +
                     std::chrono::minutes(23 * 60 + 10);

// The rows fix which complaint wins as well as its wording. A weight that isn't an integer gets
// the conversion message, an integer of 0 or less the weight message. An "@" or a cc or ml ending
// makes the value a glass, so 400@5 is a bad volume while 400cl is a bad count. Three counts of
// 8e307 would add up to 2.4e308, beyond a double, and the cap of 1000 refuses the first one. In
// "vino=1cc", "vino=150cc" the bad volume is told before the repetition.
TEST(BevometroCalc, BadInputIsOneLineOnStandardErrorAndStatusTwo) {
    const struct {
        std::vector<std::string> argomenti;
        std::string errore;
    } casi[] = {
        {{"--peso", "abc"},
         "bevometro-calc: EConvertError error raised, with message : \"abc\" is an invalid integer "
         "(try --help)\n"},
        {{"--peso", "72.5"},
         "bevometro-calc: EConvertError error raised, with message : \"72.5\" is an invalid integer "
         "(try --help)\n"},
        {{"--peso="},
         "bevometro-calc: EConvertError error raised, with message : \"\" is an invalid integer "
         "(try --help)\n"},
        {{"--peso", "99999999999"},
         "bevometro-calc: EConvertError error raised, with message : \"99999999999\" is an invalid integer "
         "(try --help)\n"},
        {{"--peso"}, "bevometro-calc: --peso needs a value, the weight in whole kilograms (try --help)\n"},
        {{"--peso", "0"},
         "bevometro-calc: invalid weight \"0\": whole kilograms above 0 are expected (try --help)\n"},
        {{"--peso=-20", "3=2"},
         "bevometro-calc: invalid weight \"-20\": whole kilograms above 0 are expected (try --help)\n"},
        {{"--maschio"}, "bevometro-calc: unknown option \"--maschio\" (try --help)\n"},
        {{"birra=1"},
         "bevometro-calc: unknown drink \"birra\": give its number 1 to 15 or its picture name (try "
         "--help)\n"},
        {{"16=1"},
         "bevometro-calc: unknown drink \"16\": give its number 1 to 15 or its picture name (try --help)\n"},
        {{"0=1"},
         "bevometro-calc: unknown drink \"0\": give its number 1 to 15 or its picture name (try --help)\n"},
        {{"=1"},
         "bevometro-calc: unknown drink \"\": give its number 1 to 15 or its picture name (try --help)\n"},
        {{"vino=2", "6=1"}, "bevometro-calc: drink \"6\" is given more than once (try --help)\n"},
        {{"vino=-1"},
         "bevometro-calc: invalid count \"-1\" for vino: a non-negative multiple of 0.5 is expected (try "
         "--help)\n"},
        {{"vino=0.3"},
         "bevometro-calc: invalid count \"0.3\" for vino: a non-negative multiple of 0.5 is expected (try "
         "--help)\n"},
        {{"vino=due"},
         "bevometro-calc: invalid count \"due\" for vino: a non-negative multiple of 0.5 is expected (try "
         "--help)\n"},
        {{"vino="},
         "bevometro-calc: invalid count \"\" for vino: a non-negative multiple of 0.5 is expected (try "
         "--help)\n"},
        {{"vino=1e999"},
         "bevometro-calc: invalid count \"1e999\" for vino: a non-negative multiple of 0.5 is expected (try "
         "--help)\n"},
        {{"75"},
         "bevometro-calc: unexpected argument \"75\": drinks are given as DRINK=COUNT (try --help)\n"},
        {{"vino=1000.5"},
         "bevometro-calc: invalid count \"1000.5\" for vino: at most 1000 is accepted (try --help)\n"},
        {{"1=1e300"},
         "bevometro-calc: invalid count \"1e300\" for 1: at most 1000 is accepted (try --help)\n"},
        {{"1=8e307", "2=8e307", "15=8e307"},
         "bevometro-calc: invalid count \"8e307\" for 1: at most 1000 is accepted (try --help)\n"},
        {{"--x\ny"}, "bevometro-calc: unknown option \"--x\\ny\" (try --help)\n"},
        {{"a\rb\x01=1"},
         "bevometro-calc: unknown drink \"a\\rb\\x01\": give its number 1 to 15 or its picture name (try "
         "--help)\n"},
        {{"vino=1\t\"2"},
         "bevometro-calc: invalid count \"1\\t\\\"2\" for vino: a non-negative multiple of 0.5 is expected "
         "(try --help)\n"},
        {{"--limite"}, "bevometro-calc: --limite needs a value, 0.5 or 0.0 (try --help)\n"},
        {{"--limite", "0.3"}, "bevometro-calc: invalid limit \"0.3\": 0.5 or 0.0 is expected (try --help)\n"},
        {{"--limite", "0.50"},
         "bevometro-calc: invalid limit \"0.50\": 0.5 or 0.0 is expected (try --help)\n"},
        {{"--limite", "zero"},
         "bevometro-calc: invalid limit \"zero\": 0.5 or 0.0 is expected (try --help)\n"},
        {{"--limite="}, "bevometro-calc: invalid limit \"\": 0.5 or 0.0 is expected (try --help)\n"},
        {{"--limite", " 0"}, "bevometro-calc: invalid limit \" 0\": 0.5 or 0.0 is expected (try --help)\n"},
        {{"3=400@5"},
         "bevometro-calc: invalid volume \"400\" for 3: whole cc or ml from 10 to 2000 are expected, as "
         "400cc "
         "(try --help)\n"},
        {{"3=9cc"},
         "bevometro-calc: invalid volume \"9cc\" for 3: whole cc or ml from 10 to 2000 are expected, as "
         "400cc "
         "(try --help)\n"},
        {{"3=2001ml"},
         "bevometro-calc: invalid volume \"2001ml\" for 3: whole cc or ml from 10 to 2000 are expected, as "
         "400cc (try --help)\n"},
        {{"3=0cc"},
         "bevometro-calc: invalid volume \"0cc\" for 3: whole cc or ml from 10 to 2000 are expected, as "
         "400cc "
         "(try --help)\n"},
        {{"3=cc"},
         "bevometro-calc: invalid volume \"cc\" for 3: whole cc or ml from 10 to 2000 are expected, as 400cc "
         "(try --help)\n"},
        {{"3=40.5cc"},
         "bevometro-calc: invalid volume \"40.5cc\" for 3: whole cc or ml from 10 to 2000 are expected, as "
         "400cc (try --help)\n"},
        {{"3=400cl"},
         "bevometro-calc: invalid count \"400cl\" for 3: a non-negative multiple of 0.5 is expected (try "
         "--help)\n"},
        {{"vino=150cc@"},
         "bevometro-calc: invalid strength \"\" for vino: %vol from 0.1 to 80 with at most one decimal is "
         "expected, as 5 or 14.5 (try --help)\n"},
        {{"vino=150cc@0"},
         "bevometro-calc: invalid strength \"0\" for vino: %vol from 0.1 to 80 with at most one decimal is "
         "expected, as 5 or 14.5 (try --help)\n"},
        {{"vino=150cc@80.1"},
         "bevometro-calc: invalid strength \"80.1\" for vino: %vol from 0.1 to 80 with at most one decimal "
         "is "
         "expected, as 5 or 14.5 (try --help)\n"},
        {{"vino=150cc@14,25"},
         "bevometro-calc: invalid strength \"14,25\" for vino: %vol from 0.1 to 80 with at most one decimal "
         "is expected, as 5 or 14.5 (try --help)\n"},
        {{"vino=150cc@14%"},
         "bevometro-calc: invalid strength \"14%\" for vino: %vol from 0.1 to 80 with at most one decimal is "
         "expected, as 5 or 14.5 (try --help)\n"},
        {{"vino=150cc@\n"},
         "bevometro-calc: invalid strength \"\\n\" for vino: %vol from 0.1 to 80 with at most one decimal is "
         "expected, as 5 or 14.5 (try --help)\n"},
        {{"vino=1cc", "vino=150cc"},
         "bevometro-calc: invalid volume \"1cc\" for vino: whole cc or ml from 10 to 2000 are expected, as "
         "400cc (try --help)\n"},
        {{"vino=150cc", "6=1"}, "bevometro-calc: drink \"6\" is given more than once (try --help)\n"},
        {{"--peso", "7\n5"},
         "bevometro-calc: EConvertError error raised, with message : \"7\\n5\" is an invalid integer (try "
         "--help)\n"},
    };
    // The newline count guards the rows with control characters: the argument "--x", newline, "y"
    // must come back with the two characters \n written out, or the single error line would break
    // in two. Standard output has to stay empty, so that a script reading it never takes an error
    // for a result.
    for (const auto& c : casi) {
        const Risultato r = InProcesso(c.argomenti);
        EXPECT_EQ(r.stato, 2) << c.argomenti[0];
        EXPECT_EQ(r.err, c.errore);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// A stream whose every write fails, as standard output on a full disk.
class UscitaPiena : public std::streambuf {
protected:
    // Returning end of file is how a stream buffer reports that a character had no room; the
    // ostream above it then sets its bad state.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Zero characters taken is less than asked for, which an ostream also treats as a failed
    // write. Both overrides are needed because a stream may send text by blocks or one character
    // at a time.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Help, JSON and the plain result are tried in turn, since each form of output has to notice the
// failure at its end. A run that ignored the stream's state would return 0 with its output lost.
TEST(BevometroCalc, OutputThatCannotBeWrittenIsOneLineAndStatusOne) {
    const std::vector<std::vector<std::string>> casi{{"--help"}, {"--json", "3=1"}, {"--peso", "50", "3=2"}};
    for (const auto& argomenti : casi) {
        UscitaPiena piena;
        std::ostream out(&piena);
        std::ostringstream err;
        // Clock and zone are left to Esegui's own defaults, as none of these arguments asks for a
        // time.
        EXPECT_EQ(Esegui(argomenti, Punto, out, err), 1) << argomenti[0];
        const std::string detto = err.str();
        // Only the beginning is compared, because this buffer fails without a system error of its
        // own to name. The full sentence with its reason is checked by the process tests on a real
        // device and a real pipe.
        EXPECT_TRUE(detto.starts_with("bevometro-calc: cannot write the output")) << detto;
        EXPECT_EQ(std::count(detto.begin(), detto.end(), '\n'), 1) << detto;
    }
}

// Parsing is tested alone, without computing a level. The drinks are numbered from 1 on the
// command line and from 0 in the counts, so "vino", number 6, lands at index 5 and "15" at index
// 14.
TEST(BevometroCalc, DrinksByNumberOrPictureNameInAnyCase) {
    // The weight -3 is taken as the value of --peso although it begins with a dash, and is kept as
    // text. Parsing doesn't judge it; running the tool with a negative weight gives the "invalid
    // weight" message.
    const Opzioni o = AnalizzaArgomenti(
        std::vector<std::string>{"VINO=2", "birranormale=1.5", "15=0.5", "--uomo", "--vuoto", "--peso", "-3"},
        Punto);
    EXPECT_TRUE(o.uomo);
    EXPECT_FALSE(o.pieno);
    EXPECT_EQ(o.pesoTesto, "-3");
    EXPECT_EQ(VociDi(o.quantita, Punto)[5], "n. 2 Vino 12%vol");
    EXPECT_EQ(VociDi(o.quantita, Punto)[2], "n. 1.5 Birra normale 5%vol");
    EXPECT_EQ(VociDi(o.quantita, Punto)[14], "n. 0.5 Ready to drink forti 5%vol");
    // A drink that wasn't named keeps a count of 0 and still has its label in the list.
    EXPECT_EQ(VociDi(o.quantita, Punto)[0], "n. 0 Birra analcolica 0.5%vol");

    // No arguments at all is valid input: a woman, full stomach, 75 kg and nothing drunk. Several
    // tests below leave options out and lean on these values, so a changed default would move
    // their expected levels too.
    const Opzioni predefinite = AnalizzaArgomenti({}, Punto);
    EXPECT_FALSE(predefinite.uomo);
    EXPECT_TRUE(predefinite.pieno);
    EXPECT_EQ(predefinite.pesoTesto, "75");
    EXPECT_EQ(predefinite.quantita, Conteggi{});
}

// A glass counts by its alcohol, volume times strength, against the drink's own unit. The rows for
// drink 1 fit a unit of 330 cc at 0.5%: 330 cc at 5% is ten units, and 2000 cc at 80% is 160000 /
// 165 = 969.7, which goes up to 970. Wine fits 125 cc at 12%: 150 cc at 14.5% is 2175 / 1500 =
// 1.45, so 1.5. Rounding goes up to the next half, never down, so even 10 cc at 0.1% counts 0.5.
TEST(BevometroCalc, AGlassIsCountedInTheDrinksUnitsRoundedUpToTheNextHalf) {
    const struct {
        const char* argomento;
        std::size_t indice;
        const char* voce;
    } casi[] = {
        {"3=400cc", 2, "n. 1.5 Birra normale 5%vol"},
        {"birranormale=400ML", 2, "n. 1.5 Birra normale 5%vol"},
        {"3=330cc", 2, "n. 1 Birra normale 5%vol"},
        {"3=660ml", 2, "n. 2 Birra normale 5%vol"},
        {"3=400cc@5", 2, "n. 1.5 Birra normale 5%vol"},
        {"4=500cc@8", 3, "n. 2 Birra speciale 8%vol"},
        {"vino=150cc@14,5", 5, "n. 1.5 Vino 12%vol"},
        {"vino=150cc@14.5", 5, "n. 1.5 Vino 12%vol"},
        {"vino=125cc@12.0", 5, "n. 1 Vino 12%vol"},
        {"1=500cc", 0, "n. 2 Birra analcolica 0.5%vol"},
        {"1=330cc@5", 0, "n. 10 Birra analcolica 0.5%vol"},
        {"1=10cc@0.1", 0, "n. 0.5 Birra analcolica 0.5%vol"},
        {"1=2000cc@80", 0, "n. 970 Birra analcolica 0.5%vol"},
        {"11=60cc", 10, "n. 1.5 Superalcolici medi 45%vol"},
    };
    for (const auto& c : casi) {
        // Each argument is parsed under both separators, so 14,5 and 14.5 must both be read
        // whichever one the format writes.
        for (const FormatSettings& fmt : {Punto, Virgola}) {
            const Opzioni o = AnalizzaArgomenti(std::vector<std::string>{c.argomento}, fmt);
            // The expected count is read back from the label with the point format, since the
            // labels in the table are written with a point even when the argument was parsed under
            // Virgola.
            EXPECT_EQ(o.quantita[c.indice], LeggiQuantita(c.voce, Punto)) << c.argomento;
        }
        // The opposite direction: the parsed count, written out as a label, must give the text of
        // the table. Together with the check above this ties count and label to each other.
        EXPECT_EQ(
            VociDi(AnalizzaArgomenti(std::vector<std::string>{c.argomento}, Punto).quantita, Punto)[c.indice],
            c.voce);
    }
    // 400 cc of beer and 150 cc of wine at 14.5% come to 1.5 and 1.5, so the run must equal, byte
    // for byte, the one given those counts. The glass is turned into a count before the level is
    // computed, and its real volume leaves no trace in the output.
    const Risultato bicchiere =
        InProcesso({"--json", "--uomo", "--peso", "70", "3=400cc", "vino=150cc@14,5"});
    const Risultato conteggio = InProcesso({"--json", "--uomo", "--peso", "70", "3=1.5", "vino=1.5"});
    EXPECT_EQ(bicchiere.stato, 0);
    EXPECT_EQ(bicchiere.out, conteggio.out) << "the same level, texts and drinks taken";
    EXPECT_NE(bicchiere.out.find("\"bevuto\":\"n. 1.5 Birra normale 5%vol\\r\\nn. 1.5 Vino 12%vol\\r\\n\""),
              std::string::npos)
        << bicchiere.out;
    // The rounded count is printed with the format's separator, so the same glass shows as 1,5
    // here.
    const Risultato virgola = InProcesso({"--peso", "70", "3=400cc"}, Virgola);
    EXPECT_NE(virgola.out.find("\nn. 1,5 Birra normale 5%vol\n"), std::string::npos) << virgola.out;
}

// The separator changes in the level and in the counts of drinks, while the strength inside a
// drink's name is part of the name and isn't reformatted.
TEST(BevometroCalc, PlainOutputUnderACommaLocale) {
    const Risultato ok = InProcesso({"--donna", "--pieno", "--peso", "50", "3=2"}, Virgola);
    EXPECT_EQ(ok.stato, 0);
    EXPECT_TRUE(ok.out.starts_with("0,580 g/L\nSei in stato di ebbrezza. Non puoi guidare\n\nHai bevuto: \n"
                                   "n. 2 Birra normale 5%vol\n================\n"))
        << ok.out;
    // A count typed with a comma is accepted and printed back in the same form.
    const Risultato meta = InProcesso({"--peso", "50", "3=1,5"}, Virgola);
    EXPECT_NE(meta.out.find("\nn. 1,5 Birra normale 5%vol\n"), std::string::npos) << meta.out;
}

// Three kinds of result: one with a level, a weight that shows texts but no level, and a weight
// that shows neither. The keys stay the same in the three, with null where there is no value, so a
// reader of the JSON can count on finding them.
TEST(BevometroCalc, JsonCarriesTheValuesOfEachPath) {
    // One strong beer for a woman of 80 kg on an empty stomach gives exactly 0.5, which is still
    // green. Zero comes after 400 minutes: 100 minutes during which the estimate isn't lowered,
    // then 0.5 g/L at 0.10 an hour, which is 300 minutes.
    const Risultato normale = InProcesso({"--json", "--donna", "--vuoto", "--peso", "80", "4=1"});
    EXPECT_EQ(normale.stato, 0);
    EXPECT_TRUE(
        normale.out.starts_with("{\"livello\":0.5,\"display\":\"0.500 g/L\",\"immagine\":\"VERDE\","
                                "\"verdetto\":\"Sei idoneo alla guida\",\"testo\":\"Hai bevuto: \\r\\nn. 1 "
                                "Birra speciale 8%vol\\r\\n================\\r\\n"))
        << normale.out;
    EXPECT_TRUE(
        normale.out.ends_with("\"bevuto\":\"n. 1 Birra speciale 8%vol\\r\\n\","
                              "\"minuti_sotto_limite\":0,\"minuti_a_zero\":400,\"ora_sotto_limite\":null,"
                              "\"ora_a_zero\":null,\"limite\":0.5}\n"))
        << normale.out;

    // Without a level the drinks text is null, not an empty string, while "limite" still repeats
    // the limit in force. The second run below shows it as 0.0 when the option asks for it.
    EXPECT_EQ(InProcesso({"--json", "--peso", "904"}).out,
              "{\"livello\":null,\"display\":\"...\",\"immagine\":\"Gradobanda\",\"verdetto\":\"Gradobanda\","
              "\"testo\":\"i mitici Gradobanda da Ancona\",\"bevuto\":null,\"minuti_sotto_limite\":null,"
              "\"minuti_a_zero\":null,\"ora_sotto_limite\":null,\"ora_a_zero\":null,\"limite\":0.5}\n");
    EXPECT_EQ(InProcesso({"--json", "--peso", "900", "vino=1", "--limite", "0.0"}).out,
              "{\"livello\":null,\"display\":\"...\",\"immagine\":\"\",\"verdetto\":\"\",\"testo\":\"\","
              "\"bevuto\":null,\"minuti_sotto_limite\":null,\"minuti_a_zero\":null,\"ora_sotto_limite\":null,"
              "\"ora_a_zero\":null,\"limite\":0.0}\n");
}

// The times of the level, the JSON object's keys after "bevuto" and before "limite".
std::string TempiJson(const std::vector<std::string>& argomenti) {
    // Runs without a clock, so for arguments that don't give the last drink the two "ora_" values
    // are null.
    const std::string out = InProcesso(argomenti).out;
    // The three searches are chained, each starting where the one before ended. A key that isn't
    // found gives npos, and a search from npos finds nothing either, so one test at the end covers
    // a failure of the two that delimit the piece.
    const std::size_t bevuto = out.find(",\"bevuto\":");
    const std::size_t tempi = out.find(",\"minuti_sotto_limite\":", bevuto);
    const std::size_t limite = out.find(",\"limite\":", tempi);
    // On failure the whole output is returned, which can't equal the expected piece and puts the
    // full JSON in the failure message. Otherwise the piece starts one past the comma found at
    // `tempi`, and its length leaves out the comma before "limite".
    return tempi == std::string::npos || limite == std::string::npos
               ? out
               : out.substr(tempi + 1, limite - tempi - 1);
}

// The minutes follow one rule: nothing left to lose is 0, otherwise 100 minutes plus the fall at
// 0.10 g/L an hour, rounded up to ten. For 0.580 the limit is 0.08 away, 48 minutes, so 50 + 100 =
// 150; zero is 348 minutes away, so 350 + 100 = 450. The row with 90 strong beers is outside the
// estimate and the one with weight 901 has no level, so both give null, which must not be mistaken
// for 0.
TEST(BevometroCalc, JsonTellsTheMinutesUntilTheLimitAndUntilZero) {
    const struct {
        std::vector<std::string> argomenti;
        std::string tempi;
    } casi[] = {
        {{"--json", "--donna", "--pieno", "--peso", "50", "3=2"},
         "\"minuti_sotto_limite\":150,\"minuti_a_zero\":450,\"ora_sotto_limite\":null,\"ora_a_zero\":null"},
        {{"--json", "--uomo", "--peso", "80"},
         "\"minuti_sotto_limite\":0,\"minuti_a_zero\":0,\"ora_sotto_limite\":null,\"ora_a_zero\":null"},
        {{"--json", "--donna", "--vuoto", "--peso", "65", "5=3.5"},
         "\"minuti_sotto_limite\":1440,\"minuti_a_zero\":1740,\"ora_sotto_limite\":null,\"ora_a_zero\":null"},
        {{"--json", "--donna", "--vuoto", "--peso", "45", "5=90"},
         "\"minuti_sotto_limite\":null,\"minuti_a_zero\":null,\"ora_sotto_limite\":null,\"ora_a_zero\":null"},
        {{"--json", "--peso", "901", "vino=1"},
         "\"minuti_sotto_limite\":null,\"minuti_a_zero\":null,\"ora_sotto_limite\":null,\"ora_a_zero\":null"},
    };
    // The label is the last argument, because the first one is the same for the whole table.
    for (const auto& c : casi) {
        EXPECT_EQ(TempiJson(c.argomenti), c.tempi) << c.argomenti.back();
    }
}

// Shown as 0.500 g/L yet above the limit, so red: never "subito", in minutes or on the clock.
TEST(BevometroCalc, ARedLightNeverComesWithAtOnce) {
    // These counts make a level that rounds to 0.500 but is a hair above it. The verdict is taken
    // from the unrounded value, so the times have to be as well, or a red light would stand beside
    // "subito".
    const std::vector<std::string> limiteMostrato{"--donna", "--vuoto", "--peso", "70", "1=2.5", "14=5.5"};
    // Puts the shared profile in front of the extra options. `altri` is taken by value, so the
    // insertion changes a copy.
    auto con = [&](std::vector<std::string> altri) {
        altri.insert(altri.begin(), limiteMostrato.begin(), limiteMostrato.end());
        return InProcesso(altri).out;
    };
    EXPECT_TRUE(con({}).starts_with("0.500 g/L\nSei in stato di ebbrezza. Non puoi guidare\n")) << con({});
    // A hair above the limit still costs a whole step of ten minutes after the first 100, hence
    // 110. The time to zero stays at 400, the same as for a level of exactly 0.5.
    EXPECT_EQ(
        TempiJson({"--json", "--donna", "--vuoto", "--peso", "70", "1=2.5", "14=5.5"}),
        "\"minuti_sotto_limite\":110,\"minuti_a_zero\":400,\"ora_sotto_limite\":null,\"ora_a_zero\":null");
    EXPECT_NE(con({"--quando"}).find("\nSotto 0.5 g/L: tra 1 h 50 min\nA 0.0 g/L: tra 6 h 40 min\n"),
              std::string::npos)
        << con({"--quando"});
    // The counterpart with the same displayed level: the limit itself is allowed, so the minutes
    // are 0 here and 110 above. Only the unrounded values tell the two apart.
    EXPECT_EQ(TempiJson({"--json", "--donna", "--vuoto", "--peso", "80", "4=1"}),
              "\"minuti_sotto_limite\":0,\"minuti_a_zero\":400,\"ora_sotto_limite\":null,\"ora_a_zero\":null")
        << "exactly 0.5 g/L is green: at once";
}

// The values of the JSON object's keys "immagine" and "verdetto", and its keys in order.
struct VerdettoJson {
    // Kept as raw JSON, quotes included, so that an empty text ("") and a missing value (null)
    // stay different. The expected strings of the table are written with their quotes for this
    // reason.
    std::string immagine;
    std::string verdetto;
    // Collected in the order of the text, so that comparing the whole vector catches a key that is
    // missing, added or moved.
    std::vector<std::string> chiavi;
};

// A small scanner, enough for the tool's flat object and not a JSON parser. It looks for the
// places where a key may begin and drops the candidates that can't be one, instead of following
// strings and escapes.
VerdettoJson LeggiVerdetto(const std::string& json) {
    VerdettoJson letto;
    for (std::size_t at = 0; at < json.size(); ++at) {
        // A key follows an opening brace or a comma directly, with no space between, as the tool
        // writes it. At the last character at + 1 equals the size, which compare accepts, finding
        // an empty piece that differs from the quote.
        if ((json[at] == '{' || json[at] == ',') && json.compare(at + 1, 1, "\"") == 0) {
            const std::size_t fine = json.find("\":", at + 2);
            const std::string chiave = json.substr(at + 2, fine - at - 2);
            // A text value that ends in a comma also puts a comma before a quote. The candidate
            // then runs on into the next key and contains quotes, so this test drops it. The scan
            // moves on by one character, and the real key is still found at its own comma.
            if (chiave.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos) {
                continue;
            }
            letto.chiavi.push_back(chiave);
            // Only these two values are cut out; the others matter for their keys alone.
            if (chiave == "immagine" || chiave == "verdetto") {
                const std::size_t inizio = fine + 2;
                // The value is taken to end at the first comma or brace. That holds as long as the
                // verdict and picture texts contain neither, as the ones in the table below do; a
                // verdict with a comma would come back cut short.
                const std::size_t chiusa = json.find_first_of(",}", inizio);
                (chiave == "immagine" ? letto.immagine : letto.verdetto) =
                    json.substr(inizio, chiusa - inizio);
            }
        }
    }
    return letto;
}

// Each row gives the picture and verdict expected under the 0.5 limit and then under 0.0. A level
// between the two changes from green to red, zero is green under both, and a level above 0.5 keeps
// the stronger sentence under both. The special weights don't react to the limit at all.
TEST(BevometroCalc, TheLimitChangesTheVerdictAsTheTableSays) {
    const std::string rosso = "\"ROSSO\"";
    const std::string verde = "\"VERDE\"";
    const std::string ebbrezza = "\"Sei in stato di ebbrezza. Non puoi guidare\"";
    const std::string limiteZero = "\"Limite 0.0 g/L: non puoi guidare\"";
    const std::string idoneo = "\"Sei idoneo alla guida\"";
    // `caso` is the level as shown, or the weight where there is no level, and serves as the label
    // of a failure.
    const struct {
        const char* caso;
        std::vector<std::string> argomenti;
        std::string immagineOrdinario, verdettoOrdinario, immagineZero, verdettoZero;
    } casi[] = {
        {"0", {"--uomo", "--peso", "80"}, verde, idoneo, verde, idoneo},
        {"0.005", {"--uomo", "--pieno", "1=0.5"}, verde, idoneo, rosso, limiteZero},
        {"0.380", {"--donna", "--pieno", "3=2"}, verde, idoneo, rosso, limiteZero},
        {"0.5", {"--donna", "--vuoto", "--peso", "80", "4=1"}, verde, idoneo, rosso, limiteZero},
        {"0.500 shown, just above 0.5",
         {"--uomo", "--pieno", "--peso", "60", "4=1.5", "15=0.5"},
         rosso,
         ebbrezza,
         rosso,
         ebbrezza},
        {"0.580", {"--donna", "--pieno", "--peso", "50", "3=2"}, rosso, ebbrezza, rosso, ebbrezza},
        {"904",
         {"--peso", "904", "3=2"},
         "\"Gradobanda\"",
         "\"Gradobanda\"",
         "\"Gradobanda\"",
         "\"Gradobanda\""},
        {"900", {"--peso", "900", "3=2"}, "\"\"", "\"\"", "\"\"", "\"\""},
    };
    // The eleven keys of a run without the last drink and without --ancora. Those options append
    // keys after "limite", so what is listed here stays a fixed beginning.
    const std::vector<std::string> chiavi{"livello",
                                          "display",
                                          "immagine",
                                          "verdetto",
                                          "testo",
                                          "bevuto",
                                          "minuti_sotto_limite",
                                          "minuti_a_zero",
                                          "ora_sotto_limite",
                                          "ora_a_zero",
                                          "limite"};
    // Three ways to the ordinary limit: leaving the option out, and 0.5 with a point or a comma.
    // They must give the same answers.
    const std::vector<std::vector<std::string>> ordinario{{}, {"--limite", "0.5"}, {"--limite=0,5"}};
    // The four accepted spellings of zero, as a separate value or after "=".
    const std::vector<std::vector<std::string>> zero{
        {"--limite", "0.0"}, {"--limite", "0"}, {"--limite", "0,0"}, {"--limite=0.0"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Pairs each group of spellings with its own columns and with the number that must close
        // the JSON. Both tuples have to be of the same type for the braced list to be iterable, so
        // a column added to one must be added to the other. In all, 8 rows times 7 spellings make
        // 56 runs.
        for (const auto& [opzioni, immagine, verdetto, limite] :
             {std::tuple{ordinario, c.immagineOrdinario, c.verdettoOrdinario, "0.5}\n"},
              std::tuple{zero, c.immagineZero, c.verdettoZero, "0.0}\n"}}) {
            for (const auto& opzione : opzioni) {
                // The limit comes before the rest and --json last, so the options are also shown
                // to work on either side of the drinks.
                std::vector<std::string> argomenti = opzione;
                argomenti.insert(argomenti.end(), c.argomenti.begin(), c.argomenti.end());
                argomenti.push_back("--json");
                const Risultato r = InProcesso(argomenti);
                // An assertion that stops the test, since after a refused run the output is empty
                // and reading a verdict from it would only hide the error text.
                ASSERT_EQ(r.stato, 0) << r.err;
                const VerdettoJson letto = LeggiVerdetto(r.out);
                EXPECT_EQ(letto.immagine, immagine) << r.out;
                EXPECT_EQ(letto.verdetto, verdetto) << r.out;
                EXPECT_EQ(letto.chiavi, chiavi);
                // Whatever was typed, 0, 0,0 or 0.0, the number is written back in one form,
                // always with a point, and it closes the object.
                EXPECT_TRUE(r.out.ends_with(std::string(",\"limite\":") + limite)) << r.out;
            }
        }
    }
}

// The line for the limit in force is told first. With 0.380 that means "Sotto 0.5" leads normally
// and "A 0.0" leads under the zero limit, and the sentence in brackets must travel with the zero
// line it explains. 0.380 needs 228 minutes, rounded to 230, plus 100: 330 minutes, or 5 h 30 min.
// The level doesn't change with the limit; only the verdict and the order do.
TEST(BevometroCalc, UnderTheZeroLimitThePlainOutputAndQuandoPutItFirst) {
    const Risultato ordinario = InProcesso({"--donna", "--pieno", "3=2", "--quando"});
    const Risultato zero = InProcesso({"--donna", "--pieno", "3=2", "--quando", "--limite", "0.0"});
    EXPECT_TRUE(ordinario.out.starts_with("0.380 g/L\nSei idoneo alla guida\n\n")) << ordinario.out;
    EXPECT_TRUE(zero.out.starts_with("0.380 g/L\nLimite 0.0 g/L: non puoi guidare\n\n")) << zero.out;
    EXPECT_NE(
        ordinario.out.find("\nTasso stimato: 0.380 g/L\nSotto 0.5 g/L: subito\nA 0.0 g/L: tra 5 h 30 min\n"
                           "(limite per neopatentati, conducenti sotto i 21 anni e professionali)\nTempi"),
        std::string::npos)
        << ordinario.out;
    EXPECT_NE(
        zero.out.find("\nTasso stimato: 0.380 g/L\nA 0.0 g/L: tra 5 h 30 min\n(limite per neopatentati, "
                      "conducenti sotto i 21 anni e professionali)\nSotto 0.5 g/L: subito\nTempi"),
        std::string::npos)
        << zero.out;
}

// --quando must leave the plain result untouched and add its box below an empty line, so the
// expected text is built from a run without the option instead of being repeated.
TEST(BevometroCalc, QuandoAppendsTheBoxAfterAnEmptyLine) {
    const Risultato semplice = InProcesso({"--donna", "--pieno", "--peso", "50", "3=2"}, Virgola);
    const Risultato quando = InProcesso({"--donna", "--pieno", "--peso", "50", "3=2", "--quando"}, Virgola);
    EXPECT_EQ(quando.stato, 0);
    EXPECT_EQ(quando.out,
              semplice.out +
                  "\nTasso stimato: 0,580 g/L\nSotto 0,5 g/L: tra 2 h 30 min\nA 0,0 g/L: tra 7 h 30 min\n"
                  "(limite per neopatentati, conducenti sotto i 21 anni e professionali)\n"
                  "Tempi dall'ultimo bicchiere, con uno smaltimento prudente di 0,10 g/L all'ora. Ognuno "
                  "smaltisce l'alcol in modo diverso: se hai bevuto, non guidare.\n");

    // At exactly the limit the first time is "subito", while zero is still 400 minutes away.
    const std::string limite = InProcesso({"--quando", "--donna", "--vuoto", "--peso", "80", "4=1"}).out;
    EXPECT_NE(limite.find("\n\nTasso stimato: 0.500 g/L\nSotto 0.5 g/L: subito\nA 0.0 g/L: tra 6 h 40 min\n"),
              std::string::npos)
        << limite;
    // Far out of range, the level is still printed but one sentence takes the place of the two
    // times, matching the nulls in the JSON for the same arguments.
    const std::string oltre = InProcesso({"--quando", "--donna", "--vuoto", "--peso", "45", "5=90"}).out;
    EXPECT_NE(oltre.find("\n\nTasso stimato: 100.800 g/L\nTasso fuori da ogni stima.\n(limite per"),
              std::string::npos)
        << oltre;

    // With a weight that shows no level the option is accepted and changes nothing, neither an
    // empty line nor a heading.
    EXPECT_EQ(InProcesso({"--quando", "--peso", "904"}).out, InProcesso({"--peso", "904"}).out)
        << "no level, nothing to add";
}

// The clock stands at 23:10 on 15 December. 23:00 plus 150 minutes is 01:30 and plus 450 is 06:30,
// both after midnight and so told with "domani".
TEST(BevometroCalc, TheLastDrinkGivesClockTimesInQuandoAndJson) {
    const std::vector<std::string> donna = {"--donna", "--pieno", "--peso", "50", "3=2"};
    // Adds the options after the drinks and runs with the comma format at Sera.
    const auto con = [&](std::vector<std::string> altri) {
        std::vector<std::string> argomenti = donna;
        argomenti.insert(argomenti.end(), altri.begin(), altri.end());
        return InProcesso(argomenti, Virgola, Sera);
    };
    // Serves as the first part of the expected text below. That works because at 23:10 only ten
    // minutes have gone by since 23:00, so the result told for now is still the full estimate.
    const Risultato semplice = con({});
    EXPECT_EQ(
        con({"--quando", "--ultimo", "23:00"}).out,
        semplice.out +
            "\nTasso stimato: 0,580 g/L\nSotto 0,5 g/L: domani alle 01:30\nA 0,0 g/L: domani alle 06:30\n"
            "(limite per neopatentati, conducenti sotto i 21 anni e professionali)\n"
            "Ultimo bicchiere alle 23:00, con uno smaltimento prudente di 0,10 g/L all'ora. Ognuno "
            "smaltisce l'alcol in modo diverso: se hai bevuto, non guidare.\n");

    // A time of day is taken at its latest passing. At 23:10, "23:15" can only be yesterday's,
    // almost 24 hours ago, so both times are past and read "subito". With now at 02:00, 23:00 is
    // the evening before: 01:30 is already gone and 06:30 is later today, so it has no "domani".
    // The full date in the last row shifts the day without changing the words.
    const struct {
        std::vector<std::string> orari;
        std::string righe;
    } casi[] = {
        {{"--ultimo=22:15"}, "Sotto 0,5 g/L: domani alle 00:45\nA 0,0 g/L: domani alle 05:45\n"},
        {{"--ultimo", "23:15"}, "Sotto 0,5 g/L: subito\nA 0,0 g/L: subito\n"},
        {{"--ultimo", "23:00", "--adesso", "02:00"}, "Sotto 0,5 g/L: subito\nA 0,0 g/L: alle 06:30\n"},
        {{"--adesso", "02:00", "--ultimo", "01:30"}, "Sotto 0,5 g/L: alle 04:00\nA 0,0 g/L: alle 09:00\n"},
        {{"--ultimo", "22:00", "--adesso=23:59"},
         "Sotto 0,5 g/L: domani alle 00:30\nA 0,0 g/L: domani alle 05:30\n"},
        {{"--ultimo", "22:00", "--adesso=2026-12-20T23:59"},
         "Sotto 0,5 g/L: domani alle 00:30\nA 0,0 g/L: domani alle 05:30\n"},
    };
    for (const auto& c : casi) {
        std::vector<std::string> argomenti = c.orari;
        argomenti.push_back("--quando");
        const std::string out = con(argomenti).out;
        // Compared from the box's first line on, not from the start: once 100 minutes have gone
        // by, the result at the top is told for now and would differ between these rows.
        EXPECT_NE(out.find("\nTasso stimato: 0,580 g/L\n" + c.righe), std::string::npos) << out;
    }
    // When the last drink fell on the day before now, the closing sentence says so, because the
    // hour alone would read as an hour still to come.
    EXPECT_NE(con({"--quando", "--ultimo", "23:00", "--adesso", "02:00"})
                  .out.find("Ultimo bicchiere ieri alle 23:00"),
              std::string::npos);
}

// 3.5 beers and 1.5 wines for a man of 80 kg, full stomach, the last drink at 20:30: the result is told
// for now along the line of --quando, green from its "Sotto" time and never earlier.
TEST(BevometroCalc, TheResultAfterTheLastDrinkIsToldForNowAsQuandoTellsIt) {
    const std::vector<std::string> serata = {"--uomo", "--pieno", "--peso",   "80",
                                             "3=3.5",  "6=1.5",   "--ultimo", "20:30"};
    // The same evening seen at a different `adesso`, with --quando or --json, so that the two
    // forms can be compared at the same minute.
    const auto con = [&](const char* opzione, const char* adesso) {
        std::vector<std::string> argomenti = serata;
        argomenti.insert(argomenti.end(), {opzione, "--adesso", adesso});
        return InProcesso(argomenti).out;
    };
    // Run without the last drink, so it holds the estimate itself, the text that the result for
    // now must begin with during the first 100 minutes.
    const std::string stimato = InProcesso({"--uomo", "--pieno", "--peso", "80", "3=3.5", "6=1.5"}).out;
    ASSERT_TRUE(stimato.starts_with("0.685 g/L\nSei in stato di ebbrezza. Non puoi guidare\n\n")) << stimato;
    // 22:10 is 100 minutes after 20:30, the last minute at which the estimate still stands in
    // full. The first row below is one minute later.
    EXPECT_TRUE(con("--quando", "2026-12-15T22:10").starts_with(stimato))
        << "the estimate through 100 minutes";
    // At 22:11 one minute of fall gives 0.685 - 0.1 / 60 = 0.6833. The limit needs 111 minutes,
    // rounded to 120, plus 100: 220 minutes, so 00:10. At 00:09 the level is already 0.487 but the
    // light stays red, because the "Sotto" time hasn't come; at 00:10 it is 0.685 - 0.2 = 0.485
    // and turns green. If verdict and time were worked out separately, they would contradict each
    // other in these minutes.
    const struct {
        const char* adesso;
        std::string sotto;
        std::string testa;
        std::string json;
    } casi[] = {
        {"2026-12-15T22:11", "domani alle 00:10",
         "0.683 g/L\nSei in stato di ebbrezza. Non puoi guidare\npicco stimato 0.685 g/L alle 20:30\n",
         "\"livello_adesso\":0.6833333333333333,\"display_adesso\":\"0.683 "
         "g/L\",\"immagine_adesso\":\"ROSSO\","
         "\"verdetto_adesso\":\"Sei in stato di ebbrezza. Non puoi guidare\","
         "\"picco\":\"picco stimato 0.685 g/L alle 20:30\"}\n"},
        {"2026-12-16T00:09", "alle 00:10",
         "0.487 g/L\nSei in stato di ebbrezza. Non puoi guidare\npicco stimato 0.685 g/L ieri alle 20:30\n",
         "\"livello_adesso\":0.48666666666666664,\"display_adesso\":\"0.487 "
         "g/L\",\"immagine_adesso\":\"ROSSO\","
         "\"verdetto_adesso\":\"Sei in stato di ebbrezza. Non puoi guidare\","
         "\"picco\":\"picco stimato 0.685 g/L ieri alle 20:30\"}\n"},
        {"2026-12-16T00:10", "subito",
         "0.485 g/L\nSei idoneo alla guida\npicco stimato 0.685 g/L ieri alle 20:30\n",
         "\"livello_adesso\":0.485,\"display_adesso\":\"0.485 g/L\",\"immagine_adesso\":\"VERDE\","
         "\"verdetto_adesso\":\"Sei idoneo alla guida\",\"picco\":\"picco stimato 0.685 g/L ieri alle "
         "20:30\"}\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.adesso);
        const std::string semplice = con("--quando", c.adesso);
        EXPECT_TRUE(semplice.starts_with(c.testa)) << semplice;
        // The verdict in the first lines and this time come from the same run, so a green light
        // with an hour still to wait would fail here.
        EXPECT_NE(semplice.find("\nSotto 0.5 g/L: " + c.sotto + "\n"), std::string::npos) << semplice;
        const std::string json = con("--json", c.adesso);
        // The older keys keep describing the estimate whatever the time, so a reader that knows
        // only them sees no change. What holds for now comes in keys of its own.
        EXPECT_NE(json.find("{\"livello\":0.685,\"display\":\"0.685 g/L\",\"immagine\":\"ROSSO\""),
                  std::string::npos)
            << "the keys there were keep the estimate";
        // Checked as the very end of the output, so nothing may follow "picco".
        EXPECT_TRUE(json.ends_with(",\"limite\":0.5," + c.json)) << json;
    }
}

TEST(BevometroCalc, JsonGivesTheClockTimesAfterTheMinutes) {
    // With the last drink given, the result now follows; within the first minutes it is the estimate.
    const std::string ebbrezzaAdesso =
        ",\"livello_adesso\":0.5800000000000001,\"display_adesso\":\"0.580 "
        "g/L\",\"immagine_adesso\":\"ROSSO\","
        "\"verdetto_adesso\":\"Sei in stato di ebbrezza. Non puoi guidare\",\"picco\":null}\n";
    // In the second row now is 00:10 on the 15th, so 23:30 belongs to the 14th and the times carry
    // the date of the 15th. With nothing drunk the minutes are 0 and both times equal the last
    // drink itself, 21:00. Outside the estimate the times are null while the level for now is
    // still given, and without a level the new values are null too. The one row without --ultimo
    // ends right after "limite".
    const struct {
        std::vector<std::string> argomenti;
        std::string tempi;
    } casi[] = {
        {{"--json", "--donna", "--pieno", "--peso", "50", "3=2", "--ultimo", "23:00"},
         "\"minuti_sotto_limite\":150,\"minuti_a_zero\":450,\"ora_sotto_limite\":\"2026-12-16T01:30\","
         "\"ora_a_zero\":\"2026-12-16T06:30\",\"limite\":0.5" +
             ebbrezzaAdesso},
        {{"--json", "--donna", "--pieno", "--peso", "50", "3=2", "--ultimo", "23:30", "--adesso", "00:10"},
         "\"minuti_sotto_limite\":150,\"minuti_a_zero\":450,\"ora_sotto_limite\":\"2026-12-15T02:00\","
         "\"ora_a_zero\":\"2026-12-15T07:00\",\"limite\":0.5" +
             ebbrezzaAdesso},
        {{"--json", "--donna", "--pieno", "--peso", "50", "3=2", "--limite", "0.0", "--ultimo", "23:00"},
         "\"minuti_sotto_limite\":150,\"minuti_a_zero\":450,\"ora_sotto_limite\":\"2026-12-16T01:30\","
         "\"ora_a_zero\":\"2026-12-16T06:30\",\"limite\":0.0" +
             ebbrezzaAdesso},
        {{"--json", "--uomo", "--peso", "80", "--ultimo", "21:00"},
         "\"minuti_sotto_limite\":0,\"minuti_a_zero\":0,\"ora_sotto_limite\":\"2026-12-15T21:00\","
         "\"ora_a_zero\":\"2026-12-15T21:00\",\"limite\":0.5,\"livello_adesso\":0,\"display_adesso\":\"0.000 "
         "g/L\","
         "\"immagine_adesso\":\"VERDE\",\"verdetto_adesso\":\"Sei idoneo alla guida\",\"picco\":null}\n"},
        {{"--json", "--donna", "--pieno", "--peso", "50", "3=2"},
         "\"minuti_sotto_limite\":150,\"minuti_a_zero\":450,\"ora_sotto_limite\":null,\"ora_a_zero\":null,"
         "\"limite\":0.5}\n"},
        {{"--json", "--donna", "--vuoto", "--peso", "45", "5=90", "--ultimo", "23:00"},
         "\"minuti_sotto_limite\":null,\"minuti_a_zero\":null,\"ora_sotto_limite\":null,\"ora_a_zero\":null,"
         "\"limite\":0.5,\"livello_adesso\":100.80000000000001,\"display_adesso\":\"100.800 g/L\","
         "\"immagine_adesso\":\"ROSSO\",\"verdetto_adesso\":\"Sei in stato di ebbrezza. Non puoi guidare\","
         "\"picco\":null}\n"},
        {{"--json", "--peso", "901", "vino=1", "--ultimo", "23:00"},
         "\"minuti_sotto_limite\":null,\"minuti_a_zero\":null,\"ora_sotto_limite\":null,\"ora_a_zero\":null,"
         "\"limite\":0.5,\"livello_adesso\":null,\"display_adesso\":null,\"immagine_adesso\":null,"
         "\"verdetto_adesso\":null,\"picco\":null}\n"},
    };
    for (const auto& c : casi) {
        const std::string out = InProcesso(c.argomenti, Punto, Sera).out;
        // Everything from the minutes to the end is compared, so the order of the added keys and
        // the closing brace are covered as well.
        const std::size_t tempi = out.find("\"minuti_sotto_limite\":");
        // Stops here if the key is missing, because substr would throw on npos.
        ASSERT_NE(tempi, std::string::npos) << out;
        EXPECT_EQ(out.substr(tempi), c.tempi) << c.argomenti.back();
    }
}

// The form is strict: two digits, a colon, two digits, with a full date accepted only for
// --adesso. So 7:30 is refused although its meaning is clear, and -0:00 although it has five
// characters like a valid time. 2027 isn't a leap year, so 29 February is refused too. Each
// message names the option and the forms that this option takes.
TEST(BevometroCalc, AMalformedTimeIsBadInput) {
    const struct {
        std::vector<std::string> argomenti;
        std::string errore;
    } casi[] = {
        {{"--ultimo", "24:00"},
         "bevometro-calc: invalid time \"24:00\" for --ultimo: HH:MM from 00:00 to 23:59 is expected (try "
         "--help)\n"},
        {{"--ultimo", "23:00", "--adesso=7.30"},
         "bevometro-calc: invalid time \"7.30\" for --adesso: HH:MM from 00:00 to 23:59 or YYYY-MM-DDTHH:MM "
         "is "
         "expected (try --help)\n"},
        {{"--ultimo", "7:30"},
         "bevometro-calc: invalid time \"7:30\" for --ultimo: HH:MM from 00:00 to 23:59 is expected (try "
         "--help)\n"},
        {{"--ultimo", "-0:00"},
         "bevometro-calc: invalid time \"-0:00\" for --ultimo: HH:MM from 00:00 to 23:59 is expected (try "
         "--help)\n"},
        {{"--ultimo", "23:00", "--adesso", "2027-02-29T10:00"},
         "bevometro-calc: invalid time \"2027-02-29T10:00\" for --adesso: HH:MM from 00:00 to 23:59 or "
         "YYYY-MM-DDTHH:MM is expected (try --help)\n"},
        {{"--ultimo="},
         "bevometro-calc: invalid time \"\" for --ultimo: HH:MM from 00:00 to 23:59 is expected (try "
         "--help)\n"},
        {{"--ultimo"}, "bevometro-calc: --ultimo needs a value, the time HH:MM (try --help)\n"},
        {{"--ultimo", "23:00", "--adesso"},
         "bevometro-calc: --adesso needs a value, the time HH:MM or YYYY-MM-DDTHH:MM (try --help)\n"},
    };
    for (const auto& c : casi) {
        std::vector<std::string> argomenti = c.argomenti;
        // Needed for the rows to reach the check of the time: --ultimo without --quando or --json
        // is refused for that reason alone.
        argomenti.insert(argomenti.begin(), "--quando");
        const Risultato r = InProcesso(argomenti, Punto, Sera);
        EXPECT_EQ(r.stato, 2) << c.argomenti.back();
        EXPECT_EQ(r.err, c.errore);
        EXPECT_EQ(r.out, "");
    }
}

// What --help and the man page say is all that is taken: options that exclude each other, an option
// given twice and options that mean nothing without another are bad input.
TEST(BevometroCalc, ConflictingOrMeaninglessOptionsAreBadInput) {
    const struct {
        std::vector<std::string> argomenti;
        std::string errore;
    } casi[] = {
        {{"--uomo", "--donna"}, "--uomo and --donna exclude each other"},
        {{"--donna", "3=1", "--uomo"}, "--donna and --uomo exclude each other"},
        {{"--vuoto", "--pieno"}, "--vuoto and --pieno exclude each other"},
        {{"--json", "--quando"}, "--json and --quando exclude each other"},
        {{"--uomo", "--uomo"}, "--uomo is given more than once"},
        {{"--peso", "50", "--peso=60"}, "--peso is given more than once"},
        {{"--limite", "0.0", "--limite", "0.0"}, "--limite is given more than once"},
        {{"--quando", "--ultimo", "23:00", "--ultimo", "22:00"}, "--ultimo is given more than once"},
        {{"--quando", "--adesso", "02:00"}, "--adesso needs --ultimo or --ancora"},
        {{"--adesso", "02:00"}, "--adesso needs --ultimo or --ancora"},
        {{"--ultimo", "23:00"}, "--ultimo needs --quando or --json"},
        {{"--ultimo", "23:00", "--adesso", "02:00"}, "--ultimo needs --quando or --json"},
        {{"--help=1"}, "unknown option \"--help=1\""},
        {{"--json=1"}, "unknown option \"--json=1\""},
        {{"--pesone", "80"}, "unknown option \"--pesone\""},
    };
    for (const auto& c : casi) {
        const Risultato r = InProcesso(c.argomenti, Punto, Sera);
        EXPECT_EQ(r.stato, 2) << c.errore;
        // The table holds only the part that differs; program name and hint are added here and are
        // the same in each row.
        EXPECT_EQ(r.err, "bevometro-calc: " + c.errore + " (try --help)\n");
        EXPECT_EQ(r.out, "");
    }
    // Help comes before the check for conflicts, so someone who typed a wrong combination can
    // still read the usage.
    EXPECT_EQ(InProcesso({"--uomo", "--donna", "--help"}).out, Uso(Punto.lingua))
        << "--help whatever else is given";
    // When both are asked for, help wins over the version, whatever the order in the list.
    EXPECT_EQ(InProcesso({"-h", "--version"}).out, Uso(Punto.lingua));
    // --version also comes before the check that would refuse --ultimo by itself.
    EXPECT_EQ(InProcesso({"--ultimo", "23:00", "--version"}).out, InProcesso({"--version"}).out);
}

// Rome's two changes of the clock in 2027, asked for with a full local date and time: minutes count as
// they pass, the clock times are read on Rome's clock.
TEST(BevometroCalc, ClockTimesAcrossTheChangesOfTheClock) {
    const std::vector<std::string> donna = {"--donna", "--pieno", "--peso", "50", "3=2", "--quando"};
    // In the last row 02:30 happened twice that night. The later one counts, so 150 minutes after
    // it is 05:00.
    const struct {
        std::vector<std::string> orari;
        std::string righe;
    } casi[] = {
        {{"--ultimo", "01:00", "--adesso", "2027-03-28T01:50"},
         "Sotto 0.5 g/L: alle 04:30\nA 0.0 g/L: alle 09:30\n"},
        {{"--ultimo", "01:00", "--adesso", "2027-03-28T03:30"},
         "Sotto 0.5 g/L: alle 04:30\nA 0.0 g/L: alle 09:30\n"},
        {{"--ultimo", "23:30", "--adesso", "2027-03-28T00:10"},
         "Sotto 0.5 g/L: alle 03:00\nA 0.0 g/L: alle 08:00\n"},
        {{"--ultimo", "01:00", "--adesso", "2027-10-31T01:50"},
         "Sotto 0.5 g/L: alle 02:30\nA 0.0 g/L: alle 07:30\n"},
        {{"--ultimo", "23:30", "--adesso", "2027-10-31T00:10"},
         "Sotto 0.5 g/L: alle 02:00\nA 0.0 g/L: alle 06:00\n"},
        {{"--ultimo", "02:30", "--adesso", "2027-10-31T04:00"},
         "Sotto 0.5 g/L: alle 05:00\nA 0.0 g/L: alle 10:00\n"},
    };
    for (const auto& c : casi) {
        std::vector<std::string> argomenti = donna;
        argomenti.insert(argomenti.end(), c.orari.begin(), c.orari.end());
        const Risultato r = InProcesso(argomenti, Punto, Sera, test::FusoRoma());
        // orari[3] is the value of --adesso, as each row has the form option, time, option, date;
        // the label relies on it.
        EXPECT_NE(r.out.find("\nTasso stimato: 0.580 g/L\n" + c.righe), std::string::npos)
            << c.orari[3] << r.out;
    }
    // The JSON must agree with the words for the first row, with the date added.
    const std::vector<std::string> json = {"--json", "--donna",  "--pieno", "--peso",   "50",
                                           "3=2",    "--ultimo", "01:00",   "--adesso", "2027-03-28T01:50"};
    EXPECT_NE(InProcesso(json, Punto, Sera, test::FusoRoma())
                  .out.find("\"ora_sotto_limite\":\"2027-03-28T04:30\",\"ora_a_zero\":\"2027-03-28T09:30\""),
              std::string::npos);
    // 02:30 doesn't exist on that day in Rome, so as a value of "now" it is refused, with a
    // message of its own instead of the one about the form.
    const Risultato saltata = InProcesso({"--quando", "--ultimo", "01:00", "--adesso", "2027-03-28T02:30"},
                                         Punto, Sera, test::FusoRoma());
    EXPECT_EQ(saltata.stato, 2);
    EXPECT_EQ(
        saltata.err,
        "bevometro-calc: invalid time \"2027-03-28T02:30\" for --adesso: the clock skips it that day (try "
        "--help)\n");
}

// --ultimo in the hours beside each change of Rome's clock, both ways: the latest moment at which the
// clock read the time; a time it skipped the last day it went by is bad input.
TEST(BevometroCalc, TheLastDrinkBesideTheChangesOfTheClock) {
    const std::vector<std::string> donna = {"--donna", "--pieno", "--peso", "50", "3=2", "--quando"};
    const std::string subito = "Sotto 0.5 g/L: subito\nA 0.0 g/L: subito\n";
    const struct {
        std::string ultimo;
        std::string adesso;
        // Either "ieri " with its space or nothing, so that it can be put straight into the
        // closing sentence.
        std::string giorno;
        std::string righe;
    } casi[] = {
        {"00:15", "2027-03-28T00:05", "ieri ", subito},
        {"01:30", "2027-03-28T01:45", "", "Sotto 0.5 g/L: alle 05:00\nA 0.0 g/L: alle 10:00\n"},
        {"02:30", "2027-03-28T01:45", "ieri ", subito},
        {"03:00", "2027-03-28T03:10", "", "Sotto 0.5 g/L: alle 05:30\nA 0.0 g/L: alle 10:30\n"},
        {"14:31", "2027-03-28T18:31", "", "Sotto 0.5 g/L: subito\nA 0.0 g/L: alle 22:01\n"},
        {"14:31", "2026-10-24T18:31", "", "Sotto 0.5 g/L: subito\nA 0.0 g/L: alle 22:01\n"},
        {"00:30", "2026-10-25T01:45", "", "Sotto 0.5 g/L: alle 02:00\nA 0.0 g/L: alle 07:00\n"},
        {"02:30", "2026-10-25T02:15", "ieri ", subito},
        {"02:30", "2026-10-25T04:00", "", "Sotto 0.5 g/L: alle 05:00\nA 0.0 g/L: alle 10:00\n"},
    };
    for (const auto& c : casi) {
        std::vector<std::string> argomenti = donna;
        argomenti.insert(argomenti.end(), {"--ultimo", c.ultimo, "--adesso", c.adesso});
        const Risultato r = InProcesso(argomenti, Punto, Sera, test::FusoRoma());
        EXPECT_EQ(r.stato, 0) << r.err;
        EXPECT_NE(r.out.find("\nTasso stimato: 0.580 g/L\n" + c.righe), std::string::npos)
            << c.ultimo << " at " << c.adesso << '\n'
            << r.out;
        // The times alone wouldn't show which day was chosen, since "subito" fits many evenings.
        // This sentence does, and the comma at the end makes sure the hour is complete.
        EXPECT_NE(r.out.find("\nUltimo bicchiere " + c.giorno + "alle " + c.ultimo + ","), std::string::npos)
            << c.ultimo << " at " << c.adesso << '\n'
            << r.out;
    }
    // From the jump on the 28th to the minute before 02:30 on the 29th, the latest 02:30 to look
    // back on is the one that was skipped. The three moments are just after the jump, the end of
    // that day and the last minute of this stretch.
    for (const std::string adesso : {"2027-03-28T03:10", "2027-03-28T23:59", "2027-03-29T02:29"}) {
        const Risultato saltata =
            InProcesso({"--quando", "--ultimo", "02:30", "--adesso", adesso}, Punto, Sera, test::FusoRoma());
        EXPECT_EQ(saltata.stato, 2) << adesso;
        EXPECT_EQ(saltata.out, "");
        EXPECT_EQ(saltata.err,
                  "bevometro-calc: invalid time \"02:30\" for --ultimo: the clock skipped it when "
                  "it was last set forward (try --help)\n")
            << adesso;
    }
}

// --adesso stands in for the system clock only where the system clock could stand: up to its last minute
// it answers, past it (or before its first) it is bad input.
TEST(BevometroCalc, NowWithinTheYearsOfTheSystemClock) {
    const std::vector<std::string> donna = {"--donna", "--pieno", "--peso", "50", "3=2", "--quando"};
    const struct {
        std::string ultimo;
        std::string adesso;
        std::string righe;
    } ai_margini[] = {
        {"23:00", "2262-04-11T23:30", "Sotto 0.5 g/L: domani alle 01:30\nA 0.0 g/L: domani alle 06:30\n"},
        {"00:15", "1677-09-21T00:20", "Sotto 0.5 g/L: alle 02:45\nA 0.0 g/L: alle 07:45\n"},
    };
    for (const auto& c : ai_margini) {
        std::vector<std::string> argomenti = donna;
        argomenti.insert(argomenti.end(), {"--ultimo", c.ultimo, "--adesso", c.adesso});
        const Risultato r = InProcesso(argomenti, Punto, Sera);
        EXPECT_EQ(r.stato, 0) << r.err;
        EXPECT_NE(r.out.find("\nTasso stimato: 0.580 g/L\n" + c.righe), std::string::npos)
            << c.adesso << r.out;
    }
    // One minute past the end, one minute before the beginning, and dates far outside on both
    // sides. They are well formed, so they must be refused for their range and not wrap round to
    // some other year.
    for (const std::string adesso : {"2262-04-11T23:48", "2262-04-12T00:00", "9999-12-31T23:59",
                                     "1677-09-21T00:12", "0000-01-01T00:00"}) {
        // --ancora is what allows --adesso here without a last drink.
        const Risultato r = InProcesso({"--ancora", "--adesso", adesso}, Punto, Sera);
        EXPECT_EQ(r.stato, 2) << adesso;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "bevometro-calc: invalid time \"" + adesso +
                      "\" for --adesso: the system clock holds only 1677-09-21T00:13 to 2262-04-11T23:47 "
                      "(try --help)\n");
    }
}

// The same wrong arguments are run with and without --quando, and the error must be identical. The
// option adds to a result and must not add to, or reorder, the complaints.
TEST(BevometroCalc, QuandoLeavesBadInputAsItWas) {
    for (const std::vector<std::string>& argomenti :
         std::vector<std::vector<std::string>>{{"--peso", "abc"}, {"vino=0.3"}, {"--maschio"}, {"75"}}) {
        // A copy, since the list being looped over is constant and its original form is also run
        // for comparison.
        std::vector<std::string> conQuando = argomenti;
        conQuando.push_back("--quando");
        const Risultato prima = InProcesso(argomenti);
        const Risultato dopo = InProcesso(conQuando);
        EXPECT_EQ(dopo.stato, 2);
        EXPECT_EQ(dopo.err, prima.err);
        EXPECT_EQ(dopo.out, "");
    }
}

// A woman of 50 kg with a full stomach, one "Birra normale" down, at 23:00: the rows of one more drink.
TEST(BevometroCalc, AncoraListsTheFifteenDrinksAfterThePlainResult) {
    const std::vector<std::string> donna = {"--donna", "--pieno", "--peso", "50", "3=1", "--adesso", "23:00"};
    // The number format can be changed per call; the profile and the clock stay the same.
    const auto con = [&](std::vector<std::string> altri, const FormatSettings& fmt = Punto) {
        std::vector<std::string> argomenti = donna;
        argomenti.insert(argomenti.end(), altri.begin(), altri.end());
        return InProcesso(argomenti, fmt, Sera);
    };
    const Risultato ancora = con({"--ancora"}, Virgola);
    EXPECT_EQ(ancora.stato, 0);
    // Written out again without --adesso instead of using `con`, because that option is refused
    // when neither --ultimo nor --ancora goes with it.
    const std::string semplice = InProcesso({"--donna", "--pieno", "--peso", "50", "3=1"}, Virgola, Sera).out;
    // Stops the test if the beginning differs, as the cut below is made at the length of this text
    // and would otherwise compare the wrong part.
    ASSERT_TRUE(ancora.out.starts_with(semplice)) << ancora.out;
    EXPECT_EQ(ancora.out.substr(semplice.size()),
              "\nCon un altro bicchiere:\n"
              "Birra analcolica 0.5%vol: 0,320 g/L\n"
              "Birra leggera -  3.5%vol: 0,500 g/L\n"
              "Birra normale 5%vol: 0,580 g/L, oltre il limite: sotto domani alle 01:30\n"
              "Birra speciale 8%vol: 0,760 g/L, oltre il limite: sotto domani alle 03:20\n"
              "Birra doppio malto 10%vol: 0,880 g/L, oltre il limite: sotto domani alle 04:30\n"
              "Vino 12%vol: 0,555 g/L, oltre il limite: sotto domani alle 01:20\n"
              "Vini liquorosi  aperitivi 18%vol: 0,545 g/L, oltre il limite: sotto domani alle 01:10\n"
              "Digestivi 25%vol: 0,470 g/L\n"
              "Super digestivi 30%vol: 0,505 g/L, oltre il limite: sotto domani alle 00:50\n"
              "Superalcolici leggeri 35%vol: 0,535 g/L, oltre il limite: sotto domani alle 01:10\n"
              "Superalcolici medi 45%vol: 0,610 g/L, oltre il limite: sotto domani alle 01:50\n"
              "Superalcolici forti 60%vol: 0,715 g/L, oltre il limite: sotto domani alle 02:50\n"
              "Champagne Spumante 11%vol: 0,490 g/L\n"
              "Ready to drink leggeri 2.8%vol: 0,355 g/L\n"
              "Ready to drink forti 5%vol: 0,425 g/L\n"
              "Stima prudente. Se devi guidare, non bere.\n");

    // Under the 0.0 limit every row is over it, until the level is gone.
    const std::string zero = con({"--ancora", "--limite", "0.0"}).out;
    // The time now points to zero instead of 0.5: for 0.320 it is 192 minutes, rounded to 200,
    // plus 100, so five hours after 23:00. The alcohol-free beer, under the limit in the list
    // above, is over it here.
    EXPECT_NE(zero.find("\nBirra analcolica 0.5%vol: 0.320 g/L, oltre il limite: sotto domani alle 04:00\n"),
              std::string::npos)
        << zero;
    EXPECT_NE(zero.find("\nBirra normale 5%vol: 0.580 g/L, oltre il limite: sotto domani alle 06:30\n"),
              std::string::npos);

    // After "quando", and nothing for a weight that shows no level.
    const std::string conQuando = con({"--quando", "--ancora"}).out;
    EXPECT_LT(conQuando.find("Tasso stimato:"), conQuando.find("Con un altro bicchiere:"));
    // A weight without a level has nothing to add a drink to, so the output is that of the plain
    // run.
    EXPECT_EQ(InProcesso({"--ancora", "--peso", "904"}).out, InProcesso({"--peso", "904"}).out);
}

// The list is an array of objects in the order of the drinks' numbers, counted from 1 as on the
// command line. A row within the limit carries null for the time, so the four keys are present in
// each of them.
TEST(BevometroCalc, JsonAncoraComesAfterTheLimit) {
    const std::string json =
        InProcesso({"--json", "--ancora", "--donna", "--pieno", "--peso", "50", "3=1", "--adesso", "23:00"},
                   Punto, Sera)
            .out;
    const std::size_t ancora = json.find(",\"ancora\":[");
    ASSERT_NE(ancora, std::string::npos) << json;
    // Searches backwards from the list and wants the match exactly 12 characters before it, the
    // length of "limite":0.5 with its quotes. Another key between the two would shift the position
    // and fail.
    EXPECT_EQ(json.rfind("\"limite\":0.5", ancora), ancora - 12) << "right after the limit";
    EXPECT_TRUE(json.substr(ancora).starts_with(
        ",\"ancora\":[{\"bevanda\":1,\"livello\":0.32000000000000006,\"oltre_il_limite\":false,"
        "\"ora_sotto_limite\":null},{\"bevanda\":2,"))
        << json.substr(ancora);
    // The same drink as in the plain list, with the same 01:30, but the level is written as the
    // full double and the time with its date.
    EXPECT_NE(json.find("{\"bevanda\":3,\"livello\":0.5800000000000001,\"oltre_il_limite\":true,"
                        "\"ora_sotto_limite\":\"2026-12-16T01:30\"}"),
              std::string::npos);
    EXPECT_TRUE(json.ends_with("\"ora_sotto_limite\":null}]}\n")) << json;
    // One brace for the whole object and one for each drink. The texts of this run contain none,
    // so counting characters is enough.
    EXPECT_EQ(std::count(json.begin(), json.end(), '{'), 1 + 15);

    // Asked for but not available is null; not asked for means no key at all, which the last check
    // covers.
    EXPECT_TRUE(InProcesso({"--json", "--ancora", "--peso", "901"})
                    .out.ends_with("\"limite\":0.5,\"ancora\":null}\n"));
    EXPECT_EQ(InProcesso({"--json", "3=1"}).out.find("ancora"), std::string::npos) << "only when asked";
}

// The tables fall as 1/weight: a 40 kg man reaches 55/40 of a 55 kg man's level, over the limit here.
TEST(BevometroCalc, ABodyLighterThanTheTablesIsScaledUp) {
    // 53 is the length of the two expected lines with their newlines, and 32 that of the two
    // below. Change a text and its length has to change with it.
    EXPECT_EQ(InProcesso({"--uomo", "--pieno", "--peso", "40", "3=2"}).out.substr(0, 53),
              "0.550 g/L\nSei in stato di ebbrezza. Non puoi guidare\n");
    EXPECT_EQ(InProcesso({"--uomo", "--pieno", "--peso", "55", "3=2"}).out.substr(0, 32),
              "0.400 g/L\nSei idoneo alla guida\n");
}

// These weights show dots where the level would be, then only the texts they have. With no text
// there is a single line, and a text after the verdict is set off by an empty line as in a normal
// result.
TEST(BevometroCalc, SpecialWeightsInPlainOutput) {
    EXPECT_EQ(InProcesso({"--peso", "905"}).out, "...\n");
    EXPECT_EQ(InProcesso({"--peso", "901"}).out, "...\nl'autore...\n");
    EXPECT_EQ(InProcesso({"--peso", "904"}).out, "...\nGradobanda\n\ni mitici Gradobanda da Ancona\n");
}

// Help is given although a drink was named too. The lines are checked by pieces, with their
// leading newline and spaces where the column matters, so the rest of the wording can change
// without touching this test.
TEST(BevometroCalc, HelpListsTheDrinks) {
    const Risultato r = InProcesso({"vino=1", "--help"});
    EXPECT_EQ(r.stato, 0);
    EXPECT_TRUE(r.out.starts_with("Usage: bevometro-calc")) << r.out;
    EXPECT_NE(r.out.find("readytodrinkForti"), std::string::npos);
    EXPECT_NE(r.out.find("\n  --quando "), std::string::npos);
    EXPECT_NE(r.out.find("\n  --ancora          after the plain result"), std::string::npos);
    EXPECT_NE(r.out.find("minuti_sotto_limite, minuti_a_zero"), std::string::npos);
    EXPECT_NE(r.out.find("\n  --limite LIMIT    the driver's limit in g/L: 0.5 (default) or 0.0"),
              std::string::npos);
    EXPECT_NE(r.out.find("[--limite 0.5|0.0]"), std::string::npos);
    EXPECT_NE(r.out.find("[DRINK=COUNT|DRINK=VOLUMEcc[@PERCENT]...]"), std::string::npos);
    EXPECT_NE(r.out.find("\n  DRINK=VOLUMEcc    one glass of DRINK"), std::string::npos);
    // The example in the help has to stay true: 400 cc of drink 3 is 1.5, the same conversion that
    // the test of the glasses checks.
    EXPECT_NE(r.out.find("3=400cc counts 1.5\n"), std::string::npos);
}

// The version wins over a drink given before it, and nothing else is printed.
TEST(BevometroCalc, VersionIsOneLineWithTheProgramsName) {
    for (const std::vector<std::string>& argomenti :
         {std::vector<std::string>{"--version"}, {"3=1", "--version"}}) {
        const Risultato r = InProcesso(argomenti);
        EXPECT_EQ(r.stato, 0);
        // The macro must be a string literal, because it is joined to its neighbours as adjacent
        // literals when compiled.
        EXPECT_EQ(r.out, "bevometro-calc " BEVOMETRO_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(InProcesso({"--help"}).out.find("\n  --version "), std::string::npos);
}

// Makes one shell word of any text without a zero byte, so that spaces, line ends and empty
// arguments arrive as they are.
std::string TraApici(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again: l'uno becomes 'l'\''uno'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Read in binary, so that a stray carriage return stays visible to the tests. A file that can't be
// opened gives an empty string, not an error.
std::string LeggiFile(const std::string& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the built program through the shell with a known environment. `ambiente` goes in unquoted
// so that it can hold several assignments separated by spaces; its values must therefore contain
// no spaces or characters special to the shell. The arguments are quoted one by one.
Risultato Processo(const std::string& ambiente, const std::vector<std::string>& argomenti) {
    const std::string cartella = testing::TempDir();
    // The two names are fixed, and each call overwrites the files of the call before, which is why
    // they are read into the result before returning.
    const std::string out = cartella + "/bevometro-calc.out";
    const std::string err = cartella + "/bevometro-calc.err";
    // The language and number variables of whoever runs the tests are removed first. Without that,
    // a machine set to English would change the texts in rows that set nothing. Other variables
    // are inherited, TZ among them, so tests that depend on the zone must set it.
    std::string comando = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LC_NUMERIC -u LANG " + ambiente + " " +
                          TraApici(EseguibileCalc);
    for (const auto& a : argomenti) {
        comando += " " + TraApici(a);
    }
    // The redirections come last and apply to env and so to the program it starts.
    comando += " >" + TraApici(out) + " 2>" + TraApici(err);
    const int stato = std::system(comando.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. -1 can't be a
    // real exit code and makes a run that ended otherwise fail any comparison.
    return {WIFEXITED(stato) ? WEXITSTATUS(stato) : -1, LeggiFile(out), LeggiFile(err)};
}

// One ordinary result and one error through the real main, to show that status, output and error
// go where the in-process tests expect them. The carriage returns found in the JSON texts must not
// reach the plain output.
TEST(BevometroCalcProcess, WorkedExampleAndWeightError) {
    ASSERT_FALSE(EseguibileCalc.empty()) << "pass the path of bevometro-calc as the first argument";
    const Risultato r = Processo("LC_ALL=C", {"--donna", "--pieno", "--peso", "50", "3=2"});
    EXPECT_EQ(r.stato, 0);
    EXPECT_TRUE(r.out.starts_with("0.580 g/L\nSei in stato di ebbrezza. Non puoi guidare\n\n")) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_EQ(r.err, "");

    // No assignments at all: the error is the same text without any locale being set.
    const Risultato peso = Processo("", {"--peso", "abc"});
    EXPECT_EQ(peso.stato, 2);
    EXPECT_EQ(peso.out, "");
    EXPECT_EQ(peso.err,
              "bevometro-calc: EConvertError error raised, with message : \"abc\" is an invalid integer (try "
              "--help)\n");
}

// The system's own zone, read through TZ: Rome's rule written out, so that no zone database is needed.
TEST(BevometroCalcProcess, TheSystemsTimeZoneOnTheSpringNight) {
    ASSERT_FALSE(EseguibileCalc.empty());
    // In a TZ rule the sign is reversed, so CET-1 is one hour ahead of universal time. Summer time
    // starts on the last Sunday of March at the default 02:00 and ends on the last Sunday of
    // October at 03:00, which in 2027 are the 28th and the 31st. The times must equal those of the
    // in-process rows with Rome's zone.
    const Risultato r = Processo("LC_ALL=C TZ=CET-1CEST,M3.5.0,M10.5.0/3",
                                 {"--donna", "--pieno", "--peso", "50", "3=2", "--quando", "--ultimo",
                                  "01:00", "--adesso", "2027-03-28T01:50"});
    EXPECT_EQ(r.stato, 0) << r.err;
    EXPECT_NE(r.out.find("\nSotto 0.5 g/L: alle 04:30\nA 0.0 g/L: alle 09:30\n"), std::string::npos) << r.out;
    // The autumn side, through the JSON: 150 minutes after 01:00 the clock reads 02:30, since it
    // has gone back an hour in between.
    const Risultato autunno = Processo("LC_ALL=C TZ=CET-1CEST,M3.5.0,M10.5.0/3",
                                       {"--json", "--donna", "--pieno", "--peso", "50", "3=2", "--ultimo",
                                        "01:00", "--adesso", "2027-10-31T01:50"});
    EXPECT_NE(
        autunno.out.find("\"ora_sotto_limite\":\"2027-10-31T02:30\",\"ora_a_zero\":\"2027-10-31T07:30\""),
        std::string::npos)
        << autunno.out;
}

// /dev/full accepts being opened and refuses each write for lack of space, so the failure shows up
// only when the output is really sent. A program that didn't flush and check before leaving would
// exit with 0.
TEST(BevometroCalcProcess, AFullOutputDeviceIsAnErrorWithStatusOne) {
    ASSERT_FALSE(EseguibileCalc.empty());
    // The device doesn't exist on every system, so the test is skipped rather than failed where it
    // can't be opened.
    if (!std::ifstream("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    const std::string err = testing::TempDir() + "/bevometro-calc-full.err";
    for (const std::string argomenti : {"--help", "--json 3=1"}) {
        // The command is built here and not by Processo, which would send standard output to a
        // file of its own. The arguments are left unquoted so that "--json 3=1" splits into two
        // words.
        const int stato = std::system(
            (TraApici(EseguibileCalc) + " " + argomenti + " >/dev/full 2>" + TraApici(err)).c_str());
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 1) << argomenti;
        EXPECT_EQ(LeggiFile(err), "bevometro-calc: cannot write the output: No space left on device\n")
            << argomenti;
    }
}

// Writing to a pipe with no reader raises a signal that by default ends the process without a
// word. The program is expected to get the write error instead and report it like a full disk.
TEST(BevometroCalcProcess, AClosedPipeIsAnErrorWithStatusOne) {
    ASSERT_FALSE(EseguibileCalc.empty());
    const std::string err = testing::TempDir() + "/bevometro-calc-pipe.err";
    for (const std::vector<std::string>& argomenti :
         {std::vector<std::string>{"--help"}, {"--json", "3=1"}, {"--version"}}) {
        SCOPED_TRACE(argomenti.front());
        const int stato = test::SuUnaPipeChiusa(EseguibileCalc, argomenti, err);
        // Tested first and fatally, because a process ended by a signal has no exit status to look
        // at, and the signal's number is the useful part of the message.
        ASSERT_FALSE(WIFSIGNALED(stato)) << "killed by signal " << WTERMSIG(stato);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 1) << stato;
        EXPECT_EQ(LeggiFile(err), "bevometro-calc: cannot write the output: Broken pipe\n");
    }
}

// This is about the separator taken from the system's locale, so the locale has to be installed,
// unlike the choice of language in the test further down.
TEST(BevometroCalcProcess, ItalianLocaleWritesAComma) {
    ASSERT_FALSE(EseguibileCalc.empty());
    // Used only to find out whether the locale exists: setlocale returns null when it doesn't.
    if (std::setlocale(LC_NUMERIC, "it_IT.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale it_IT.UTF-8 is not installed";
    }
    // Put back at once, since the setting belongs to the whole test process and the tests run in
    // it later format numbers too.
    std::setlocale(LC_NUMERIC, "C");
    // One count with a comma and one with a point in the same command; both are read, and both are
    // written with a comma.
    const Risultato r = Processo("LANG=it_IT.UTF-8", {"--donna", "--peso", "50", "3=1,5", "vino=0.5"});
    EXPECT_EQ(r.stato, 0);
    EXPECT_TRUE(r.out.starts_with("0,")) << r.out;
    EXPECT_NE(r.out.find("\nn. 1,5 Birra normale 5%vol\nn. 0,5 Vino 12%vol\n"), std::string::npos) << r.out;
}

// Two regular beers for a woman of 50 kg, everything the tool tells: the result, "quando" and one more
// drink of each kind, at 23:10 universal time.
const std::vector<std::string> TuttoIlRisultato = {"--donna",  "--pieno",  "--peso",   "50",   "3=2",
                                                   "--quando", "--ancora", "--adesso", "23:10"};

// The user's language: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names one, whether or
// not the system has its locale. The Italian is what the tool writes in process with the Italian format.
TEST(BevometroCalcProcess, WritesInTheUsersLanguage) {
    ASSERT_FALSE(EseguibileCalc.empty());
    // English texts with a point, so that the comparison below tests the language and not the
    // separator.
    const FormatSettings inglese{".", LinguaDi(CodiceLingua::Inglese)};
    // Midnight is enough, as --adesso 23:10 gives the hour and the clock only the day. The program
    // itself runs on today's date, but the output compared here names hours and "tomorrow" and no
    // dates, and in universal time no day has a jump, so the texts agree.
    const Momento sera = std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 15);
    const std::string italiano = InProcesso(TuttoIlRisultato, Punto, sera).out;
    const std::string english = InProcesso(TuttoIlRisultato, inglese, sera).out;
    // Guards against both expected texts being wrong in the same way: the Italian one must really
    // be Italian.
    ASSERT_TRUE(italiano.starts_with("0.580 g/L\nSei in stato di ebbrezza. Non puoi guidare\n")) << italiano;
    // No variable, or C in the one that decides, means Italian, and LC_ALL=C holds even with an
    // English LANG behind it. LANGUAGE is looked at first, also before LC_ALL=C, and its list is
    // followed until a language the tool has, so de:en gives English. A language the tool doesn't
    // have, such as xx, falls to English and not to Italian.
    const struct {
        std::string ambiente;
        // A reference to one of the two texts above, which live until the test ends, so the long
        // outputs aren't copied for each row.
        const std::string& atteso;
    } casi[] = {
        {"", italiano},
        {"LC_ALL=C", italiano},
        {"LC_ALL=C.UTF-8 LANG=en_US.UTF-8", italiano},
        {"LANGUAGE=it LANG=en_US.UTF-8", italiano},
        {"LANG=en_US.UTF-8", english},
        {"LC_MESSAGES=en_GB.UTF-8 LANG=it_IT", english},
        {"LANGUAGE=en LC_ALL=C", english},
        {"LANGUAGE=de:en LC_ALL=C", english},
        {"LANG=xx_YY.UTF-8", english},
    };
    for (const auto& c : casi) {
        // The zone is fixed for each row, because the listed hours would otherwise follow the zone
        // of the machine.
        const Risultato r = Processo("TZ=UTC0 " + c.ambiente, TuttoIlRisultato);
        EXPECT_EQ(r.stato, 0) << c.ambiente << ": " << r.err;
        EXPECT_EQ(r.out, c.atteso) << c.ambiente;
    }
}

// The numbers are those of the Italian output; only the words change. Two beers and an
// alcohol-free one give 0.610: 66 minutes, rounded to 70, plus 100 is 170 minutes after 23:10, so
// 02:00 tomorrow.
TEST(BevometroCalc, TheResultInEnglish) {
    const FormatSettings inglese{".", LinguaDi(CodiceLingua::Inglese)};
    const Momento sera = std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 15);
    const Risultato r = InProcesso(TuttoIlRisultato, inglese, sera);
    EXPECT_TRUE(r.out.starts_with("0.580 g/L\nYou are intoxicated. You may not drive\n\nYou drank: \nn. 2 "
                                  "Regular beer 5%vol\n================\nEffects of your alcohol level:\n"))
        << r.out;
    for (const char* riga :
         {"\nPENALTIES\nThese are the penalties under Italian law.\nFine of €500 to €2,000, ",
          "\n\nEstimated level: 0.580 g/L\nUnder 0.5 g/L: in 2 h 30 min\nAt 0.0 g/L: in 7 h 30 min\n",
          "\n\nWith one more drink:\nAlcohol-free beer 0.5%vol: 0.610 g/L, over the limit: back under "
          "tomorrow "
          "at 02:00\n",
          "\nStrong ready-to-drink 5%vol: 0.715 g/L, over the limit: back under tomorrow at 03:00\nCautious "
          "estimate: don't drink and drive.\n"}) {
        EXPECT_NE(r.out.find(riga), std::string::npos) << riga << "\n" << r.out;
    }

    // At 15:00 on the 16th, 20:00 is yesterday's and 19 hours have gone by, well past the 450
    // minutes to zero. The estimate stays red while the result for now is green, and the peak
    // tells the day in English.
    const Risultato json = InProcesso(
        {"--json", "--donna", "--peso", "50", "3=2", "--ultimo", "20:00", "--adesso", "2026-12-16T15:00"},
        inglese, sera);
    for (const char* campo :
         {"\"immagine\":\"ROSSO\",\"verdetto\":\"You are intoxicated. You may not drive\",\"testo\":\"You "
          "drank: \\r\\nn. 2 Regular beer 5%vol\\r\\n",
          "\"bevuto\":\"n. 2 Regular beer 5%vol\\r\\n\"",
          "\"immagine_adesso\":\"VERDE\",\"verdetto_adesso\":\"You are fit to drive\",\"picco\":\"peak 0.580 "
          "g/L yesterday at 20:00\"}"}) {
        EXPECT_NE(json.out.find(campo), std::string::npos) << campo << "\n" << json.out;
    }
    // The names typed on the command line stay the same in each language, as birraNormale does
    // here; only the label beside them is translated.
    EXPECT_NE(InProcesso({"--help"}, inglese).out.find("\n    3  birraNormale          Regular beer 5%vol\n"),
              std::string::npos)
        << "the drinks' labels in the help";
    // Error messages are not translated, so this text equals the one expected with the Italian
    // format.
    EXPECT_EQ(InProcesso({"--peso", "0"}, inglese).err,
              "bevometro-calc: invalid weight \"0\": whole kilograms above 0 are expected (try --help)\n")
        << "the tool's own messages are English in every language";
}

} // namespace
} // namespace bevometro::calc

int main(int argc, char** argv) {
    // Must come first: GoogleTest takes its own options out of argv and lowers argc, so what
    // remains at argv[1] is the program's path even when a filter was given before it.
    testing::InitGoogleTest(&argc, argv);
    // The path may be left out, and the tests that run in this process still work; those that
    // start the program then fail on their first assertion.
    if (argc > 1) {
        bevometro::calc::EseguibileCalc = argv[1];
    }
    return RUN_ALL_TESTS();
}
