/*
 * Covers the saved evening: its text form, its file and the place of that file. TestoSerata and
 * SerataDaTesto are tested on strings against a fixed present, so that the age limits do not
 * depend on the real clock; ScriviSerata, LeggiSerata and RimuoviSerata are then tested on real
 * files, links and FIFOs. A reading ends in one of three ways: an evening, a reason in scartata
 * for refusing the content, or neither when there is no file. Failures to write or to find a
 * folder are thrown as ErroreSettaggi instead.
 */
#include "settings/posizione.h"
#include "settings/serata.h"
#include "settings/settaggi.h"

#include "tests/settings/cartella.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include <sys/stat.h>

namespace bevometro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Cartella;
using test::Contenuto;
using test::Scrivi;

// 23:00 UTC on 15 December 2026, and the evening's last drink an hour and a half before.
const std::chrono::sys_seconds Adesso = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + 23h;
// These constants build on one another and must keep their order, since objects at namespace scope
// in one file are initialised from top to bottom.
const std::chrono::sys_seconds Ultimo = Adesso - 90min;
// The file stores whole seconds since 1970 in UTC: 21:30 on that day is 1797370200.
const std::string UltimoTesto = std::to_string(Ultimo.time_since_epoch().count());

// The array counts from 0 and the keys from 1, so quantita[2] is written as bevanda3. The three
// counts cover a whole number, a half and the largest value allowed.
SerataSalvata Esempio() {
    SerataSalvata serata;
    serata.quantita[2] = 2;
    serata.quantita[5] = 1.5;
    serata.quantita[11] = 1000;
    serata.ultimoBicchiere = Ultimo;
    serata.limite = Limite::Zero;
    return serata;
}

// The file as the program writes it, with one line changed or added.
std::string FileCon(std::string_view riga) {
    // The text without `riga` is already a valid evening, so a refusal can only come from the line
    // added. That line falls inside [serata] unless it opens another section, and an empty one
    // just adds a blank line.
    return "[serata]\r\nbevanda3=2\r\nultimo=" + UltimoTesto + "\r\n" + std::string(riga) + "\r\n";
}

TEST(Serata, IlTestoScrittoSiRilegge) {
    const std::string testo = TestoSerata(Esempio());
    // Zero counts are written too, halves take a point whatever the locale might prefer, and whole
    // numbers have no decimals. Limite::Zero becomes limitezero=1.
    EXPECT_EQ(testo,
              "[serata]\r\nbevanda1=0\r\nbevanda2=0\r\nbevanda3=2\r\nbevanda4=0\r\nbevanda5=0\r\n"
              "bevanda6=1.5\r\nbevanda7=0\r\nbevanda8=0\r\nbevanda9=0\r\nbevanda10=0\r\nbevanda11=0\r\n"
              "bevanda12=1000\r\nbevanda13=0\r\nbevanda14=0\r\nbevanda15=0\r\nultimo=" +
                  UltimoTesto + "\r\nlimitezero=1\r\n");
    const LetturaSerata lettura = SerataDaTesto(testo, Adesso);
    EXPECT_EQ(lettura.scartata, "");
    EXPECT_EQ(lettura.serata, Esempio());
}

struct CasoSerata {
    const char* nome;
    std::string testo;
    std::string scartata; // empty: read
};

class ContenutoSerata : public testing::TestWithParam<CasoSerata> {};

// One bad line discards the whole evening, even if the other lines are good: a reason and an
// evening never come together.
TEST_P(ContenutoSerata, ODelTuttoOPerNiente) {
    const LetturaSerata lettura = SerataDaTesto(GetParam().testo, Adesso);
    EXPECT_EQ(lettura.scartata, GetParam().scartata);
    EXPECT_EQ(lettura.serata.has_value(), GetParam().scartata.empty());
}

// Counts allow a single decimal digit, so 3.0 passes and 0.50 does not, though it is a half; -0 is
// refused as well. Exactly 48 hours is still accepted, one second more is not. The hugely negative
// time checks that the age is judged without overflow, since subtracting it from now would not fit
// in 64 bits. A last drink is needed only when something was drunk, so limitezero=0 alone is an
// evening. Keys quoted in a reason have control bytes, quotes and backslashes escaped, so that
// they cannot act on a terminal.
INSTANTIATE_TEST_SUITE_P(
    Casi, ContenutoSerata,
    testing::Values(
        CasoSerata{"Mezzi", FileCon("bevanda6=0.5"), ""},
        CasoSerata{"ZeroVirgolaZero", FileCon("bevanda6=3.0"), ""},
        CasoSerata{"Maiuscole", "[SERATA]\r\nBevanda3=2\r\nULTIMO=" + UltimoTesto + "\r\n", ""},
        CasoSerata{"SpaziAttornoAlValore", FileCon("bevanda6 = 1.5 "), ""},
        CasoSerata{"CommentiERigheVuote", "; nota\r\n\r\n" + FileCon("# altra"), ""},
        CasoSerata{"UltimoProprioAdesso",
                   "[serata]\r\nultimo=" + std::to_string(Adesso.time_since_epoch().count()) + "\r\n", ""},
        CasoSerata{"UltimoA48Ore",
                   "[serata]\r\nultimo=" + std::to_string((Adesso - 48h).time_since_epoch().count()) + "\r\n",
                   ""},
        CasoSerata{"SoloLimite", "[serata]\r\nlimitezero=0\r\n", ""},
        CasoSerata{"Vuoto", "", "it holds no key of an evening"},
        CasoSerata{"SoloCommenti", "; la spesa\r\n# latte, uova\r\n", "it holds no key of an evening"},
        CasoSerata{"SoloUnAltraSezione", "[altro]\r\n", "it holds no key of an evening"},
        CasoSerata{"SoloLaSezione", "[serata]\r\n", "it holds no key of an evening"},
        CasoSerata{"UnaListaDellaSpesa", "latte\nuova\npane\n", "it holds no key of an evening"},
        CasoSerata{"ChiaveSconosciuta", FileCon("peso=80"), "unknown key \"peso\""},
        CasoSerata{"ChiaveConComandiPerIlTerminale", FileCon("\x1b]0;titolo\x07\x1b[2J=1"),
                   "unknown key \"\\x1b]0;titolo\\x07\\x1b[2J\""},
        CasoSerata{"ChiaveConVirgolette", FileCon("a\"b\\c=1"), "unknown key \"a\\\"b\\\\c\""},
        CasoSerata{"BevandaSedici", FileCon("bevanda16=1"), "unknown key \"bevanda16\""},
        CasoSerata{"BevandaZero", FileCon("bevanda0=1"), "unknown key \"bevanda0\""},
        CasoSerata{"AltraSezione", FileCon("[settaggi]\r\nuomo=1"),
                   "the key \"uomo\" lies outside the section [serata]"},
        CasoSerata{"ChiavePrimaDellaSezione", "bevanda3=1\r\n" + FileCon(""),
                   "the key \"bevanda3\" lies outside the section [serata]"},
        CasoSerata{"ChiaveDoppia", FileCon("BEVANDA3=1"), "the key \"BEVANDA3\" comes more than once"},
        CasoSerata{"NonMultiploDiMezzo", FileCon("bevanda6=0.3"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"DueDecimali", FileCon("bevanda6=0.50"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"Negativo", FileCon("bevanda6=-1"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"MenoZero", FileCon("bevanda6=-0"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"Enorme", FileCon("bevanda6=1000.5"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"Gigantesco", FileCon("bevanda6=99999999999999999999999"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"Virgola", FileCon("bevanda6=1,5"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"Esponente", FileCon("bevanda6=1e2"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"NonNumero", FileCon("bevanda6=nan"),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"QuantitaVuota", FileCon("bevanda6="),
                   "the count of bevanda6 is not a multiple of 0.5 from 0 to 1000"},
        CasoSerata{"UltimoOltre48Ore",
                   "[serata]\r\nbevanda1=1\r\nultimo=" +
                       std::to_string((Adesso - 48h - 1s).time_since_epoch().count()) + "\r\n",
                   "the last drink lies more than 48 hours back"},
        CasoSerata{"UltimoAgliAlboriDelTempo", "[serata]\r\nbevanda1=1\r\nultimo=-9223372036854775807\r\n",
                   "the last drink lies more than 48 hours back"},
        CasoSerata{"UltimoNonNumero", "[serata]\r\nbevanda1=1\r\nultimo=23:00\r\n",
                   "the last drink is not a number of seconds"},
        CasoSerata{"BevuteSenzaUltimo", "[serata]\r\nbevanda1=0.5\r\n", "counts without a last drink"},
        CasoSerata{"LimiteStrano", FileCon("limitezero=true"), "the limit is neither 0 nor 1"}),
    [](const testing::TestParamInfo<CasoSerata>& info) { return info.param.nome; });

// The largest count a form can give comes back as it was.
TEST(Serata, IlConteggioMassimoSiRilegge) {
    const LetturaSerata lettura = SerataDaTesto(FileCon("bevanda6=1000"), Adesso);
    // An assertion that stops the test here, because the next line reads through the optional.
    ASSERT_TRUE(lettura.serata) << lettura.scartata;
    EXPECT_EQ(lettura.serata->quantita[5], 1000);
}

// A clock set back since the last drink, by a minute or by years: the evening goes on, from now.
TEST(Serata, UnUltimoBicchiereNelFuturoValeAdesso) {
    // One second, one minute, ten years, and the largest step that still fits: adding the present
    // to it gives exactly the 64-bit maximum, so the sum below does not overflow.
    for (const std::int64_t avanti :
         {std::int64_t(1), std::int64_t(60), std::int64_t(10) * 365 * 86400,
          std::numeric_limits<std::int64_t>::max() - Adesso.time_since_epoch().count()}) {
        const std::string testo =
            "[serata]\r\nbevanda1=4\r\nultimo=" + std::to_string(Adesso.time_since_epoch().count() + avanti) +
            "\r\n";
        const LetturaSerata lettura = SerataDaTesto(testo, Adesso);
        ASSERT_TRUE(lettura.serata) << avanti << ": " << lettura.scartata;
        EXPECT_EQ(lettura.serata->quantita[0], 4) << avanti;
        // The future time is replaced by the present, not kept, while the count of 4 stays as it
        // was.
        EXPECT_EQ(lettura.serata->ultimoBicchiere, Adesso) << avanti;
    }
}

TEST(Serata, NelFileSopravviveAllaRiletturaESiRimuove) {
    Cartella cartella;
    const fs::path file = cartella / "serata.ini";
    EXPECT_EQ(LeggiSerata(file, Adesso).serata, std::nullopt) << "no file, no evening";
    // A missing file is the normal start and gives no reason, unlike a file whose content is
    // refused.
    EXPECT_EQ(LeggiSerata(file, Adesso).scartata, "");

    ScriviSerata(file, Esempio());
    EXPECT_EQ(LeggiSerata(file, Adesso).serata, Esempio());
    EXPECT_EQ(cartella.Nomi(), std::vector<std::string>{"serata.ini"}) << "no temporary file left";

    RimuoviSerata(file);
    EXPECT_FALSE(fs::exists(file));
    // Removal has to work twice in a row, so callers need not check first whether the file exists.
    EXPECT_NO_THROW(RimuoviSerata(file)) << "already gone";
}

// The file of a bad evening is replaced whole at the next save, not merged with what it held.
TEST(Serata, UnaScritturaSostituisceIlContenutoEstraneo) {
    Cartella cartella;
    const fs::path file = cartella / "serata.ini";
    // This content would be refused on reading, yet the save does not read or keep it.
    Scrivi(file, "[altro]\r\nx=1\r\n");
    ScriviSerata(file, Esempio());
    EXPECT_EQ(Contenuto(file), TestoSerata(Esempio()));
}

// What a link names is the user's, whatever it is: the link is no evening, a save replaces the link
// itself and a reset unlinks only it.
TEST(Serata, UnCollegamentoNonSiSegueMai) {
    Cartella cartella;
    const std::string spesa = "latte\nuova\n";
    Scrivi(cartella / "note.txt", spesa);
    // Opening a FIFO to read normally waits for a writer, so code that followed the link could
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo((cartella / "fifo").c_str(), 0600), 0);
    // A regular file, a FIFO and a name that does not exist: the link is refused with the same
    // reason for all three.
    for (const char* obiettivo : {"note.txt", "fifo", "manca.txt"}) {
        SCOPED_TRACE(obiettivo);
        const fs::path file = cartella / "serata.ini";
        fs::create_symlink(obiettivo, file);
        const LetturaSerata lettura = LeggiSerata(file, Adesso);
        EXPECT_EQ(lettura.serata, std::nullopt);
        EXPECT_EQ(lettura.scartata, "a symbolic link, which is not followed");

        RimuoviSerata(file);
        // fs::exists on the path itself follows links and would say false for the link to
        // manca.txt even if it were still there. symlink_status looks at the link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        // The link is made again because the removal above took it away, and the save needs one to
        // replace.
        fs::create_symlink(obiettivo, file);
        ScriviSerata(file, Esempio());
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(Contenuto(file), TestoSerata(Esempio()));
        // Clears the name for the next round, where create_symlink would fail on an existing file.
        RimuoviSerata(file);
    }
    EXPECT_EQ(Contenuto(cartella / "note.txt"), spesa);
    EXPECT_TRUE(fs::is_fifo(cartella / "fifo"));
    // No manca.txt in the list: the save did not create the missing target through the link.
    EXPECT_EQ(cartella.Nomi(), (std::vector<std::string>{"fifo", "note.txt"}));
}

struct CasoFileNonSerata {
    const char* nome;
    // Puts the object under test at the given path, which does not exist yet.
    std::function<void(const fs::path&)> prepara;
    std::string scartata;
};

// A file the program cannot take as an evening is left as it is, with its reason.
TEST(Serata, UnFileCheNonEUnaSerataSiLasciaComE) {
    const std::string serata = FileCon("");
    // A valid evening at the end of `dimensione` bytes, so that only a file read whole gives it.
    const auto diDimensione = [&](std::size_t dimensione) {
        // Captures by value, because the returned function is called after the parameter
        // `dimensione` is gone.
        return [=](const fs::path& file) {
            // The 4 are the "; " before the filler and the CRLF after it. The evening takes 43
            // bytes, so for 65536 bytes the filler is 65536 - 43 - 4 = 65489 and the sum comes out
            // exact. The filler is a comment line, which leaves the evening valid.
            Scrivi(file, "; " + std::string(dimensione - serata.size() - 4, 'x') + "\r\n" + serata);
        };
    };
    // The limit is inclusive: 65536 bytes are read as an evening and 65537 are refused. The last
    // case, with an empty reason, shows that the filler itself is not what gets the larger file
    // refused.
    for (const CasoFileNonSerata& caso : {
             CasoFileNonSerata{"a folder", [](const fs::path& file) { fs::create_directory(file); },
                               "Is a directory"},
             CasoFileNonSerata{"a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); },
                               "not a regular file"},
             CasoFileNonSerata{"64 KiB and one byte", diDimensione(64 * 1024 + 1), "larger than 64 KiB"},
             CasoFileNonSerata{"63 MiB",
                               [](const fs::path& file) {
                                   Scrivi(file, "a=1\n");
                                   // Growing the file fills it with zero bytes, which gives the
                                   // size without writing 63 MiB from the test.
                                   fs::resize_file(file, 63 * 1024 * 1024);
                               },
                               "larger than 64 KiB"},
             CasoFileNonSerata{"exactly 64 KiB", diDimensione(64 * 1024), ""},
         }) {
        SCOPED_TRACE(caso.nome);
        Cartella cartella;
        const fs::path file = cartella / "serata.ini";
        caso.prepara(file);
        // The type is taken without opening the file, so the FIFO cannot block the test. Comparing
        // it again after the reading shows that the object was neither removed nor replaced by
        // another kind.
        const auto prima = fs::symlink_status(file).type();
        const LetturaSerata lettura = LeggiSerata(file, Adesso);
        EXPECT_EQ(lettura.scartata, caso.scartata);
        EXPECT_EQ(lettura.serata.has_value(), caso.scartata.empty());
        EXPECT_EQ(fs::symlink_status(file).type(), prima);
    }
}

// A failure names the evening's file by what it is and quotes its path on one line.
TEST(Serata, UnErroreNominaIlFileDellaSerata) {
    Cartella cartella;
    // The folder is never created, so the write has to fail. Its name starts with an escape byte,
    // which the message must show as the four characters \x1b.
    const fs::path file = cartella / "\x1b[31mmanca" / "serata.ini";
    try {
        ScriviSerata(file, Esempio());
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const ErroreSettaggi& errore) {
        // Messaggio carries the whole chain: which file, which step failed and the system's own
        // reason.
        EXPECT_EQ(errore.Messaggio(), "cannot write the evening's file \"" + cartella.Percorso().string() +
                                          "/\\x1b[31mmanca/serata.ini\": cannot create a new file beside it: "
                                          "No such file or directory");
    }
}

TEST(FileSerata, CopiaPortatileEInstallata) {
    Cartella radice;
    fs::create_directories(radice / "bin");
    const fs::path eseguibile = radice / "bin/bevometro";
    // The third value is the XDG state folder. The evening goes there and not to the configuration
    // folder, which holds the settings.
    const AmbienteUtente ambiente{"/xdg/conf", "/home/anna", "/xdg/stato"};
    EXPECT_EQ(FileSerata(eseguibile, ambiente), radice / "bin/serata.ini");

    // Adding this folder turns the same executable path from a portable copy into an installed
    // one.
    fs::create_directories(radice / "share/bevometro");
    EXPECT_EQ(FileSerata(eseguibile, ambiente), "/xdg/stato/bevometro/serata.ini");
    // A relative state folder counts as unset, just like one left out in the next check, and the
    // path falls back to .local/state in the home folder.
    EXPECT_EQ(FileSerata(eseguibile, {"/xdg/conf", "/home/anna", "relativa"}),
              "/home/anna/.local/state/bevometro/serata.ini");
    EXPECT_EQ(FileSerata(eseguibile, {std::nullopt, "/home/anna"}),
              "/home/anna/.local/state/bevometro/serata.ini");
    // The configuration folder does not stand in for a missing state folder: without a home there
    // is no place left, and the call throws.
    EXPECT_THROW(FileSerata(eseguibile, {"/xdg/conf", std::nullopt}), ErroreSettaggi);
    // Swaps the file name and keeps the folder; the path need not exist.
    EXPECT_EQ(SerataAccanto("/prova/bevometro.ini"), "/prova/serata.ini");
}

} // namespace
} // namespace bevometro
