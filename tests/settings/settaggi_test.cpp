/*
 * Exercises reading and writing of the program's settings file against real files, links, folders,
 * owners and resource limits. Most tests create a fresh test folder, put exact bytes in a file,
 * call LeggiSettaggi or ScriviSettaggi, then compare both the settings and the bytes left on disk.
 * Reading turns failures into default settings plus a note, while writing reports them by throwing
 * ErroreSettaggi. Byte comparisons matter because a write must keep everything that is not its
 * own, apart from turning LF into CR LF. Parameterised suites hold the parsing and link cases, and
 * a forked child covers writes without rights to the folder.
 */
#include "settings/settaggi.h"

#include "tests/settings/cartella.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bevometro {
namespace {

using test::Cartella;
using test::Contenuto;
using test::Scrivi;
using namespace std::string_literals;

// Equal to {false, true, "75"} with no limit chosen, which the table below spells out wherever
// only some keys change. The second member is the inverse of the file's vuoto key: vuoto=1 reads
// as false, vuoto=0 as true.
const Settaggi Predefiniti{};
// The settings file's bound: far above any real one, small enough to read at once.
constexpr std::size_t DimensioneMassima = 1024 * 1024;

TEST(FileSettaggiPortatile, AccantoAllEseguibile) {
    EXPECT_EQ(FileSettaggiPortatile("/opt/bevometro/bin/bevometro"), "/opt/bevometro/bin/bevometro.ini");
    EXPECT_EQ(FileSettaggiPortatile("/bevometro"), "/bevometro.ini");
    // A bare name has no folder to stay beside, so the expected result falls back to the root
    // instead of a path relative to the current folder.
    EXPECT_EQ(FileSettaggiPortatile("bevometro"), "/bevometro.ini");
}

TEST(PercorsoEseguibile, EseguibileInCorso) {
    const auto eseguibile = PercorsoEseguibile();
    EXPECT_TRUE(eseguibile.is_absolute());
    // Ties the test to the name of its own binary: renaming the test executable means changing
    // this string too.
    EXPECT_EQ(eseguibile.filename(), "test_settings");
}

struct CasoLettura {
    // Becomes the last part of the generated test name, so it must be unique in the table and hold
    // just letters, digits or underscores, as GoogleTest requires.
    const char* nome;
    // A std::string rather than a C string, so that cases written with the s suffix can carry NUL
    // bytes; a plain literal would be cut at the first one.
    std::string testo;
    Settaggi atteso;
};

class LetturaSettaggi : public testing::TestWithParam<CasoLettura> {};

TEST_P(LetturaSettaggi, DalFile) {
    Cartella cartella;
    Scrivi(cartella / "bevometro.ini", GetParam().testo);
    EXPECT_EQ(LeggiSettaggi(cartella / "bevometro.ini").settaggi, GetParam().atteso);
    // Reading must leave the file alone: no line ending, duplicate key or unknown value is tidied
    // on the way.
    EXPECT_EQ(Contenuto(cartella / "bevometro.ini"), GetParam().testo);
}

// Booleans are true when the value, after leading blanks, starts with 1: "10" and "\t 1" are true,
// "true" and "yes" false. The weight is kept raw, so "peso = 65" gives " 65". Of duplicate keys
// the first counts: peso=60 then peso=70 gives "60". The limit is stricter: blanks and stray CRs
// around it are dropped, then just "0" gives Limite::Ordinario, and "10", "01", "0 ; mio" or an
// empty value give Limite::Zero. Without the key the limit stays unset.
INSTANTIATE_TEST_SUITE_P(
    Casi, LetturaSettaggi,
    testing::Values(
        CasoLettura{"FileVuoto", "", Predefiniti},
        CasoLettura{"SenzaSezione", "[altro]\r\nuomo=1\r\npeso=90\r\n", Predefiniti},
        CasoLettura{"TuttoImpostato", "[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=82\r\n", {true, false, "82"}},
        CasoLettura{"Maiuscole", "[SETTAGGI]\r\nUOMO=1\r\n", {true, true, "75"}},
        CasoLettura{"DieciEUomo", "[settaggi]\r\nuomo=10\r\n", {true, true, "75"}},
        CasoLettura{"ZeroEDonna", "[settaggi]\r\nuomo=0\r\nvuoto=0\r\n", {false, true, "75"}},
        CasoLettura{"TrueEDonna", "[settaggi]\r\nuomo=true\r\nvuoto=yes\r\n", {false, true, "75"}},
        CasoLettura{"BooleaniVuoti", "[settaggi]\r\nuomo=\r\nvuoto=\r\n", {false, true, "75"}},
        CasoLettura{"PesoVuotoResta", "[settaggi]\r\npeso=\r\n", {false, true, ""}},
        CasoLettura{"PesoOltreLaScala", "[settaggi]\r\npeso=200\r\n", {false, true, "200"}},
        CasoLettura{"PesoNegativo", "[settaggi]\r\npeso=-5\r\n", {false, true, "-5"}},
        CasoLettura{"PesoNonNumero", "[settaggi]\r\npeso=7x5 kg\r\n", {false, true, "7x5 kg"}},
        CasoLettura{"PesoUtf8", "[settaggi]\r\npeso=75 ‘kg’\r\n", {false, true, "75 ‘kg’"}},
        CasoLettura{"SoloLf", "[settaggi]\nuomo=1\nvuoto=1\npeso=64\n", {true, false, "64"}},
        CasoLettura{"Bom", "\xEF\xBB\xBF[settaggi]\r\nuomo=1\r\n", {true, true, "75"}},
        CasoLettura{
            "ChiaviDoppie", "[settaggi]\r\npeso=60\r\npeso=70\r\nuomo=0\r\nuomo=1\r\n", {false, true, "60"}},
        CasoLettura{"Troncato", "[settaggi]\r\nuomo=1\r\nvuoto=1\r\npe", {true, false, "75"}},
        CasoLettura{"TroncatoNellaSezione", "[setta", Predefiniti},
        CasoLettura{"Binario", "\0\xFF\xFE[settaggi]\0\r\n\x80uomo=1\r\n"s, Predefiniti},
        CasoLettura{"NulNelValore", "[settaggi]\r\nuomo=1\0\r\npeso=8\0\r\n"s, {true, true, "8\0"s}},
        CasoLettura{"SpaziDopoLUguale",
                    "[settaggi]\r\nuomo = 1\r\nvuoto =\t 1\r\npeso = 65\r\n",
                    {true, false, " 65"}},
        CasoLettura{"SpaziPrimaDiUnoZero", "[settaggi]\r\nuomo =  0\r\nvuoto = \r\n", {false, true, "75"}},
        CasoLettura{"LimiteZero", "[settaggi]\r\nlimitezero=1\r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{
            "LimiteOrdinario", "[settaggi]\r\nlimitezero=0\r\n", {false, true, "75", Limite::Ordinario}},
        CasoLettura{
            "LimiteMaiuscolo", "[SETTAGGI]\r\nLimiteZero = 1 \r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{"LimiteOrdinarioTraBlank",
                    "[settaggi]\r\nlimitezero= 0\t\r\r\n",
                    {false, true, "75", Limite::Ordinario}},
        // What the program does not understand is the stricter limit.
        CasoLettura{
            "LimiteAltriValori", "[settaggi]\r\nlimitezero=10\r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{"LimiteTrue", "[settaggi]\r\nlimitezero=true\r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{"LimiteVuoto", "[settaggi]\r\nlimitezero=\r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{
            "LimiteConUnCrInPiu", "[settaggi]\r\nlimitezero=1\r\r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{
            "LimiteConUnCommento", "[settaggi]\r\nlimitezero=1 ; mio\r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{
            "LimiteZeroDavanti", "[settaggi]\r\nlimitezero=01\r\n", {false, true, "75", Limite::Zero}},
        CasoLettura{"LimiteSpazioNonSeparabile",
                    "[settaggi]\r\nlimitezero=\xC2\xA0"
                    "1\r\n",
                    {false, true, "75", Limite::Zero}},
        CasoLettura{"LimiteZeroConUnCommento",
                    "[settaggi]\r\nlimitezero=0 ; mio\r\n",
                    {false, true, "75", Limite::Zero}},
        CasoLettura{"LimiteInUnAltraSezione", "[altro]\r\nlimitezero=1\r\n", Predefiniti},
        CasoLettura{"ValoriTrovabiliInMezzoAlRumore",
                    "\x01\x02\x03\r\n=\r\n[settaggi]\r\n\xC3(\r\nvuoto=1\r\n]]]\r\n",
                    {false, false, "75"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Four ways of having no readable regular file: nothing there, a folder in its place, a path that
// passes through a regular file, and a FIFO. None may throw, since LeggiSettaggi is expected to
// answer with defaults.
TEST(LeggiSettaggi, PredefinitiQuandoIlFileNonSiPuoLeggere) {
    Cartella cartella;
    EXPECT_EQ(LeggiSettaggi(cartella / "bevometro.ini").settaggi, Predefiniti);

    std::filesystem::create_directory(cartella / "cartella.ini");
    EXPECT_EQ(LeggiSettaggi(cartella / "cartella.ini").settaggi, Predefiniti);

    Scrivi(cartella / "normale", "x");
    EXPECT_EQ(LeggiSettaggi(cartella / "normale" / "bevometro.ini").settaggi, Predefiniti);

    // An ordinary blocking open of a FIFO with no writer waits forever, so a reader that opens
    // before it checks the file type would hang here rather than fail an expectation.
    ASSERT_EQ(::mkfifo((cartella / "fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(LeggiSettaggi(cartella / "fifo.ini").settaggi, Predefiniti);
}

TEST(LeggiSettaggi, FileGrandeSottoIlLimite) {
    Cartella cartella;
    std::string testo = "[altro]\r\n";
    // Each filler line is 109 bytes, so the loop stops just past 900 KiB. With the 100 KiB weight
    // added below, the file stays a little over 1000 KiB, under the 1 MiB bound, and both a long
    // file and a long single line are covered.
    while (testo.size() < 900 * 1024) {
        testo += "chiave=" + std::string(100, 'v') + "\r\n";
    }
    testo += "[settaggi]\r\nvuoto=1\r\npeso=" + std::string(100 * 1024, '9') + "\r\n";
    Scrivi(cartella / "bevometro.ini", testo);
    EXPECT_EQ(LeggiSettaggi(cartella / "bevometro.ini").settaggi,
              (Settaggi{false, false, std::string(100 * 1024, '9')}));

    // Replacing the huge weight with "64" shrinks the file, so this also checks that a shorter
    // text replaces a longer one and that the foreign section ahead of it survives.
    ScriviSettaggi(cartella / "bevometro.ini", {true, true, "64"});
    EXPECT_EQ(LeggiSettaggi(cartella / "bevometro.ini").settaggi, (Settaggi{true, true, "64"}));
    EXPECT_TRUE(Contenuto(cartella / "bevometro.ini").starts_with(testo.substr(0, 100 * 1024)));
}

// A file over the bound is refused before it is read, however large, and said in one line; the write
// at the end leaves it as it was.
TEST(LeggiSettaggi, FileOltreIlLimite) {
    // The first size is the smallest one refused; the second is far past the bound.
    for (const std::size_t dimensione : {DimensioneMassima + 1, std::size_t(63) * 1024 * 1024}) {
        SCOPED_TRACE(dimensione);
        Cartella cartella;
        const auto file = cartella / "bevometro.ini";
        // A valid start with uomo=1, which differs from the defaults: a reader that parsed just
        // the first part of the file would return true here and be caught.
        const std::string inizio = "[settaggi]\r\nuomo=1\r\n";
        Scrivi(file, inizio);
        // Growing the file this way fills the rest with zero bytes, with no need to build up to 63
        // MiB of text in memory.
        std::filesystem::resize_file(file, dimensione);
        const SettaggiLetti letti = LeggiSettaggi(file);
        EXPECT_EQ(letti.settaggi, Predefiniti);
        EXPECT_EQ(letti.nota, "cannot read the settings file \"" + file.string() + "\": larger than 1 MiB");
        // The writer has to read the old text in order to keep it, so a file it cannot take whole
        // makes it throw instead of starting a new one over the user's content.
        EXPECT_THROW(ScriviSettaggi(file, Predefiniti), ErroreSettaggi);
        EXPECT_EQ(std::filesystem::file_size(file), dimensione);
        std::ifstream in(file, std::ios::binary);
        // Just the opening bytes are read back; with the size checked above, that is enough to
        // notice a truncated or replaced file without loading it all.
        std::string letto(inizio.size(), '\0');
        in.read(letto.data(), static_cast<std::streamsize>(letto.size()));
        EXPECT_EQ(letto, inizio);
    }
}

struct CasoLimite {
    const char* nome;
    std::size_t dimensione;
    // True when the file is expected to be read whole, and therefore also accepted for writing.
    bool letto;
};

// The settings at the very end, so that only a file read whole gives them.
TEST(LeggiSettaggi, FileDiEsattamenteIlLimiteLettoUnByteInPiuNo) {
    const std::string settaggi = "[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=82\r\n";
    const std::string riga = "chiave=" + std::string(1000, 'v') + "\r\n";
    for (const CasoLimite& caso : {CasoLimite{"al limite", DimensioneMassima, true},
                                   CasoLimite{"un byte in più", DimensioneMassima + 1, false}}) {
        SCOPED_TRACE(caso.nome);
        Cartella cartella;
        const auto file = cartella / "bevometro.ini";
        std::string testo = "[altro]\r\n";
        // The 4 is room for the "; " and CR LF of the padding comment added after the loop.
        // Stopping while a full line no longer fits keeps the subtraction there from going below
        // zero, which in size_t would wrap to a huge count.
        while (testo.size() + riga.size() + settaggi.size() + 4 <= caso.dimensione) {
            testo += riga;
        }
        // Brings the file to the exact size. For the 1048576 byte case, 9 bytes of header and 1039
        // lines of 1009 bytes make 1048360; taking off the 38 bytes of settings and the 4 reserved
        // leaves 174 x's. The larger case gets 175.
        testo += "; " + std::string(caso.dimensione - testo.size() - settaggi.size() - 4, 'x') + "\r\n";
        testo += settaggi;
        ASSERT_EQ(testo.size(), caso.dimensione);
        Scrivi(file, testo);
        const Settaggi letti{true, false, "82"};
        EXPECT_EQ(LeggiSettaggi(file).settaggi, caso.letto ? letti : Predefiniti);
        if (caso.letto) {
            // The text already uses CR LF and has each key, so writing the same values adds no
            // byte. The bound itself must therefore be accepted on writing, not just on reading.
            EXPECT_NO_THROW(ScriviSettaggi(file, letti)) << "the same settings keep the file at the limit";
        } else {
            EXPECT_THROW(ScriviSettaggi(file, letti), ErroreSettaggi);
        }
        EXPECT_EQ(std::filesystem::file_size(file), caso.dimensione);
    }
}

TEST(ScriviSettaggi, FileNuovo) {
    Cartella cartella;
    ScriviSettaggi(cartella / "bevometro.ini", {true, true, "75"});
    // Fixes the layout of a new file: the section first, then uomo, vuoto and peso in this order.
    // The second member true is written as vuoto=0, and no limitezero line appears because no
    // limit was set.
    EXPECT_EQ(Contenuto(cartella / "bevometro.ini"), "[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=75\r\n");
    // The folder listing shows that no temporary file is left beside the settings.
    EXPECT_EQ(cartella.Nomi(), std::vector<std::string>{"bevometro.ini"});
}

TEST(ScriviSettaggi, AndataERitorno) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    // The same file is rewritten for each value, so each pass after the first also tests replacing
    // earlier values. The weight is text, not a number: out of range, negative and blank-padded
    // values must all come back unchanged.
    for (const Settaggi& settaggi : {Settaggi{false, true, "64"}, Settaggi{true, false, "200"},
                                     Settaggi{false, false, "-5"}, Settaggi{true, true, " 7x ‘kg’ "}}) {
        ScriviSettaggi(file, settaggi);
        EXPECT_EQ(LeggiSettaggi(file).settaggi, settaggi);
    }
    EXPECT_EQ(Contenuto(file), "[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso= 7x ‘kg’ \r\n");
}

TEST(ScriviSettaggi, IlLimiteSoloQuandoScelto) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    // Zero comes twice so that the change is tested in both directions on a line that already
    // exists.
    for (const Limite limite : {Limite::Zero, Limite::Ordinario, Limite::Zero}) {
        const Settaggi settaggi{true, false, "64", limite};
        ScriviSettaggi(file, settaggi);
        EXPECT_EQ(LeggiSettaggi(file).settaggi, settaggi);
    }
    EXPECT_EQ(Contenuto(file), "[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=64\r\nlimitezero=1\r\n");

    const std::string senzaLimite = "[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=75\r\n";
    Scrivi(file, senzaLimite);
    // A file without limitezero reads as an unset limit, and writing that back must not turn it
    // into an explicit choice.
    ScriviSettaggi(file, LeggiSettaggi(file).settaggi);
    EXPECT_EQ(Contenuto(file), senzaLimite) << "never chosen, never written";

    // Keys out of the usual order, two of them missing, between two foreign sections. Existing
    // keys keep their place, while vuoto and peso go after the last line of the section and before
    // the blank line that separates it from the next.
    Scrivi(file, "[altro]\r\nx=1\r\n\r\n[settaggi]\r\nlimitezero=1\r\nuomo=1\r\n\r\n[dopo]\r\ny=2\r\n");
    Settaggi letti = LeggiSettaggi(file).settaggi;
    EXPECT_EQ(letti.limite, Limite::Zero);
    ScriviSettaggi(file, letti);
    EXPECT_EQ(Contenuto(file), "[altro]\r\nx=1\r\n\r\n[settaggi]\r\nlimitezero=1\r\nuomo=1\r\nvuoto=0\r\n"
                               "peso=75\r\n\r\n[dopo]\r\ny=2\r\n");
    // A changed limit is rewritten where it stands, still the first line of its section, rather
    // than removed and added at the end.
    letti.limite = Limite::Ordinario;
    ScriviSettaggi(file, letti);
    EXPECT_NE(Contenuto(file).find("[settaggi]\r\nlimitezero=0\r\n"), std::string::npos) << Contenuto(file);
}

// A limit line that the user did not change goes back as it was written, whatever the spelling.
TEST(ScriviSettaggi, LaRigaDelLimiteTornaComEraSeNonCambia) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    // Of these spellings just " 0 " reads as Limite::Ordinario, the others as Limite::Zero. The
    // no-break space literal is split in two because a hex escape takes in every hex digit after
    // it, so the 1 would become part of the escape.
    for (const std::string valore : {"1\r", "1 ; mio", "01",
                                     "\xC2\xA0"
                                     "1",
                                     " 0 ", "true", ""}) {
        const std::string testo =
            "[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=75\r\nlimitezero=" + valore + "\r\n";
        Scrivi(file, testo);
        const Settaggi letti = LeggiSettaggi(file).settaggi;
        ScriviSettaggi(file, letti);
        EXPECT_EQ(Contenuto(file), testo) << '"' << valore << '"';
        Settaggi cambiati = letti;
        // The limit can be dereferenced because each file above has a limitezero line, and even an
        // empty value reads as a chosen limit. Flipping it makes the writer drop the odd spelling:
        // "1 ; mio" becomes a plain 0, and " 0 " a plain 1.
        cambiati.limite = *letti.limite == Limite::Zero ? Limite::Ordinario : Limite::Zero;
        ScriviSettaggi(file, cambiati);
        EXPECT_EQ(Contenuto(file), "[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=75\r\nlimitezero=" +
                                       std::string(*cambiati.limite == Limite::Zero ? "1" : "0") + "\r\n")
            << '"' << valore << '"';
    }
}

// A weight the file already holds goes back as it was written, even with a CR that a new weight may
// not hold.
TEST(ScriviSettaggi, IlPesoCheIlFileGiaTieneTornaComEra) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    // A CR inside the value and a byte that is not valid UTF-8. The second literal is split so
    // that the 5 is not taken as part of the hex escape.
    for (const std::string& peso : {std::string("7\r5"), std::string("7\xFF"
                                                                     "5")}) {
        const std::string testo = "[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=" + peso + "\r\n";
        Scrivi(file, testo);
        ScriviSettaggi(file, LeggiSettaggi(file).settaggi);
        EXPECT_EQ(Contenuto(file), testo);
    }
    // Here the value read is " 65", with its blank. Since it has not changed, the line keeps its
    // blanks around the equals sign, and the missing keys are added below it.
    Scrivi(file, "[settaggi]\r\npeso = 65\r\n");
    ScriviSettaggi(file, LeggiSettaggi(file).settaggi);
    EXPECT_EQ(Contenuto(file), "[settaggi]\r\npeso = 65\r\nuomo=0\r\nvuoto=0\r\n");
}

// An empty weight removes every peso line, not just the first: if peso=81 stayed, it would become
// the first match and the next read would give "81". The empty text therefore does not survive a
// round trip; with the key gone, the default "75" comes back.
TEST(ScriviSettaggi, PesoVuotoTogliLaChiave) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    Scrivi(file, "[settaggi]\r\npeso=80\r\nuomo=1\r\nvuoto=1\r\npeso=81\r\n");
    ScriviSettaggi(file, {false, true, ""});
    EXPECT_EQ(Contenuto(file), "[settaggi]\r\nuomo=0\r\nvuoto=0\r\n");
    EXPECT_EQ(LeggiSettaggi(file).settaggi.pesoTesto, "75");
}

TEST(ScriviSettaggi, IlRestoDelFileTornaComEra) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    // Gathers what a writer could damage: a BOM, a key before any section, indented and commented
    // keys, names in other letter cases, an unknown key inside the section, a key of the same name
    // in another section, a line without an equals sign and raw bytes. It uses LF alone, so the
    // expected text also shows the conversion to CR LF.
    const std::string prima = "\xEF\xBB\xBF; impostazioni di Bevometro\n"
                              "globale = sì\n"
                              "\n"
                              "[Finestra]\n"
                              "  Larghezza = 240 \n"
                              "; Altezza=320\n"
                              "\n"
                              "[SETTAGGI]\n"
                              "Peso=90\n"
                              "colore=rosso\n"
                              "Uomo=1\n"
                              "\n"
                              "[altro]\n"
                              "uomo=non mio\n"
                              "riga senza uguale\n"
                              "\x01\xFF\n";
    Scrivi(file, prima);
    ScriviSettaggi(file, {false, false, "64"});
    EXPECT_EQ(Contenuto(file), "\xEF\xBB\xBF; impostazioni di Bevometro\r\n"
                               "globale = sì\r\n"
                               "\r\n"
                               "[Finestra]\r\n"
                               "  Larghezza = 240 \r\n"
                               "; Altezza=320\r\n"
                               "\r\n"
                               "[SETTAGGI]\r\n"
                               "Peso=64\r\n"
                               "colore=rosso\r\n"
                               "Uomo=0\r\n"
                               "vuoto=1\r\n"
                               "\r\n"
                               "[altro]\r\n"
                               "uomo=non mio\r\n"
                               "riga senza uguale\r\n"
                               "\x01\xFF\r\n");
    // A second write with the same settings must change nothing. Without this, line endings, blank
    // lines or added keys could pile up with each save.
    const std::string dopo = Contenuto(file);
    ScriviSettaggi(file, {false, false, "64"});
    EXPECT_EQ(Contenuto(file), dopo);
}

TEST(ScriviSettaggi, SezioneAggiuntaDopoLeAltre) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    // The last line has no line ending. The writer must close it before adding a blank line and
    // the new section, or the header would be glued to x=1.
    Scrivi(file, "[altro]\r\nx=1");
    ScriviSettaggi(file, {true, false, "82"});
    EXPECT_EQ(Contenuto(file), "[altro]\r\nx=1\r\n\r\n[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=82\r\n");
}

TEST(ScriviSettaggi, TieneIPermessiDelFile) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    Scrivi(file, "");
    // Set explicitly so that the result does not depend on the umask. If the writer put a new file
    // in place of the old one without copying its mode, the settings could become readable by more
    // users than before.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ScriviSettaggi(file, Predefiniti);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ScriviSettaggi, SegueUnCollegamentoSimbolico) {
    Cartella cartella;
    std::filesystem::create_directory(cartella / "vero");
    Scrivi(cartella / "vero" / "bevometro.ini", "[altro]\r\nx=1\r\n");
    // The target is relative, so it has to be resolved from the folder of the link and not from
    // the current folder of the process.
    std::filesystem::create_symlink("vero/bevometro.ini", cartella / "bevometro.ini");
    ScriviSettaggi(cartella / "bevometro.ini", {true, true, "70"});
    EXPECT_TRUE(std::filesystem::is_symlink(cartella / "bevometro.ini"));
    EXPECT_EQ(LeggiSettaggi(cartella / "vero" / "bevometro.ini").settaggi, (Settaggi{true, true, "70"}));
}

struct Collegamento {
    const char* nome;
    // As stored in the link, except that a leading slash stands for the test's folder, whose path
    // is not known when the table is built.
    const char* obiettivo;
};

struct CasoCollegamento {
    const char* nome;
    std::vector<Collegamento> collegamenti; // the first is the settings file
    const char* scritto;                    // where the settings end up, from the test's folder
};

class CollegamentoSenzaFile : public testing::TestWithParam<CasoCollegamento> {};

// The link is the user's choice of where the settings live: writing creates what it points to and the
// link stays as it was.
TEST_P(CollegamentoSenzaFile, CreaLObiettivoETieneIlCollegamento) {
    Cartella cartella;
    std::filesystem::create_directories(cartella / "qui");
    std::filesystem::create_directories(cartella / "altrove");
    for (const Collegamento& c : GetParam().collegamenti) {
        // Skipping the slash joins the rest to the test's folder, so "/altrove/nuovo.ini" becomes
        // an absolute path inside it. Other targets are stored as they are, relative to the folder
        // that holds the link.
        const std::string obiettivo =
            std::string(c.obiettivo).starts_with('/') ? (cartella / (c.obiettivo + 1)).string() : c.obiettivo;
        std::filesystem::create_symlink(obiettivo, cartella / c.nome);
    }
    const auto file = cartella / GetParam().collegamenti.front().nome;
    ScriviSettaggi(file, {true, true, "70"});
    // Each link of the chain is checked, since replacing a middle one with a regular file would
    // also make the settings readable through the first.
    for (const Collegamento& c : GetParam().collegamenti) {
        EXPECT_TRUE(std::filesystem::is_symlink(cartella / c.nome)) << c.nome;
    }
    EXPECT_EQ(Contenuto(cartella / GetParam().scritto), "[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=70\r\n");
    // Reading through the link must reach the same file that writing created.
    EXPECT_EQ(LeggiSettaggi(file).settaggi, (Settaggi{true, true, "70"}));
}

// In the chain, qui/bevometro.ini leads to qui/tramite.ini and that to altrove/nuovo.ini, which
// does not exist yet. Each relative step starts from the folder of the link being followed.
INSTANTIATE_TEST_SUITE_P(
    Casi, CollegamentoSenzaFile,
    testing::Values(
        CasoCollegamento{"Relativo", {{"qui/bevometro.ini", "../altrove/nuovo.ini"}}, "altrove/nuovo.ini"},
        CasoCollegamento{"Assoluto", {{"qui/bevometro.ini", "/altrove/nuovo.ini"}}, "altrove/nuovo.ini"},
        CasoCollegamento{"Catena",
                         {{"qui/bevometro.ini", "tramite.ini"}, {"qui/tramite.ini", "../altrove/nuovo.ini"}},
                         "altrove/nuovo.ini"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoCollegamentoAltrui {
    const char* nome;
    uid_t cartella; // owner of the shared sticky folder that holds the link
    uid_t collegamento;
    // Whether reading and writing are expected to go through the link; both tests of this suite
    // use the same rule.
    bool seguito;
};

// A shared folder (mode 1777, as /tmp) where a portable copy keeps its settings, and a link there,
// owned as the case says, to a file of the user's own.
class CollegamentoAltrui : public testing::TestWithParam<CasoCollegamentoAltrui> {
protected:
    void SetUp() override {
        // Giving files to another uid needs root. Skipping in SetUp also keeps the test bodies
        // from running.
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can make files owned by another user";
        }
        const auto& caso = GetParam();
        std::filesystem::create_directory(condivisa);
        std::filesystem::create_directory(casa);
        ASSERT_EQ(::chown(condivisa.c_str(), caso.cartella, caso.cartella), 0);
        ASSERT_EQ(::chmod(condivisa.c_str(), 01777), 0);
        // The target does not exist yet: each test writes its own .profile afterwards, through
        // casa and not through the link.
        std::filesystem::create_symlink(casa / ".profile", condivisa / "bevometro.ini");
        // lchown changes the owner of the link itself; chown would follow it to the target and
        // leave the link owned by the writer.
        ASSERT_EQ(::lchown((condivisa / "bevometro.ini").c_str(), caso.collegamento, caso.collegamento), 0);
    }

    // Must stay declared before the two paths, because members are initialised in declaration
    // order and both paths are built from it.
    Cartella cartella;
    const std::filesystem::path condivisa = cartella / "condivisa";
    const std::filesystem::path casa = cartella / "casa";
};

// Another user's link would make the writer rewrite that file; the owner of the folder, like the
// writer, is trusted.
TEST_P(CollegamentoAltrui, SeguitoSoloSeDelloScrittoreODelProprietarioDellaCartella) {
    const auto& caso = GetParam();
    const std::string profilo = "export PATH=$HOME/bin:$PATH\n";
    Scrivi(casa / ".profile", profilo);

    if (caso.seguito) {
        ScriviSettaggi(condivisa / "bevometro.ini", {true, true, "70"});
        // Following the link means treating the target as a settings file like any other: its line
        // is kept, its ending becomes CR LF and the section is added after a blank line.
        EXPECT_EQ(Contenuto(casa / ".profile"),
                  "export PATH=$HOME/bin:$PATH\r\n\r\n[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=70\r\n");
    } else {
        try {
            ScriviSettaggi(condivisa / "bevometro.ini", {true, true, "70"});
            ADD_FAILURE() << "another user's link was followed";
        } catch (const ErroreSettaggi& errore) {
            EXPECT_NE(
                std::string(errore.what()).find("is a link owned by another user (uid 65534), not followed"),
                std::string::npos)
                << errore.what();
        }
        EXPECT_EQ(Contenuto(casa / ".profile"), profilo);
    }
    // In both outcomes the link must still be there with the same target, neither replaced by a
    // regular file nor removed.
    EXPECT_EQ(std::filesystem::read_symlink(condivisa / "bevometro.ini"), casa / ".profile");
    EXPECT_EQ(std::filesystem::directory_iterator(condivisa)->path().filename(), "bevometro.ini");
}

// The refusal message checked in the write test spells this uid out, so the two have to change
// together.
constexpr uid_t Altro = 65534;

// Reading follows the same rule: another user's link would hand the reader settings of that user's
// choosing. It reads as no file, and one line for the caller to say says why.
TEST_P(CollegamentoAltrui, LettoSoloSeDelloScrittoreODelProprietarioDellaCartella) {
    const auto& caso = GetParam();
    // Values that differ from the defaults, so a link followed by mistake shows up in the settings
    // and not just in a missing note.
    Scrivi(casa / ".profile", "[settaggi]\r\nuomo=1\r\npeso=90\r\n");
    // The reason must come back in nota alone. A reader that also printed it would make the
    // caller's message appear twice.
    testing::internal::CaptureStderr();
    const SettaggiLetti letti = LeggiSettaggi(condivisa / "bevometro.ini");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the caller says it";
    if (caso.seguito) {
        EXPECT_EQ(letti.settaggi, (Settaggi{true, true, "90"}));
        EXPECT_EQ(letti.nota, "");
    } else {
        EXPECT_EQ(letti.settaggi, Predefiniti);
        EXPECT_EQ(letti.nota, "cannot read the settings file \"" + (condivisa / "bevometro.ini").string() +
                                  "\": a link owned by another user, which is not followed");
    }
}

// The tests run as uid 0, so that is the writer. In the first case the link belongs to neither the
// writer nor the folder's owner, both 0, and is refused. In the second it belongs to the writer,
// in the third to the folder's owner, and either match is enough.
INSTANTIATE_TEST_SUITE_P(Casi, CollegamentoAltrui,
                         testing::Values(CasoCollegamentoAltrui{"DiUnAltroUtente", 0, Altro, false},
                                         CasoCollegamentoAltrui{"DelloScrittore", Altro, 0, true},
                                         CasoCollegamentoAltrui{"DelProprietarioDellaCartella", Altro, Altro,
                                                                true}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(ScriviSettaggi, UnGiroDiCollegamentiEUnErroreCheLoDice) {
    Cartella cartella;
    // The two links point at each other, so a writer that resolves links by hand needs a bound on
    // the steps or it would never end. The expected text is the system's message for ELOOP.
    std::filesystem::create_symlink("b.ini", cartella / "bevometro.ini");
    std::filesystem::create_symlink("bevometro.ini", cartella / "b.ini");
    try {
        ScriviSettaggi(cartella / "bevometro.ini", Predefiniti);
        ADD_FAILURE() << "no error for a loop of links";
    } catch (const ErroreSettaggi& errore) {
        EXPECT_NE(std::string(errore.what()).find("Too many levels of symbolic links"), std::string::npos)
            << errore.what();
    }
    EXPECT_EQ(std::filesystem::read_symlink(cartella / "bevometro.ini"), "b.ini");
    EXPECT_EQ(std::filesystem::read_symlink(cartella / "b.ini"), "bevometro.ini");
    EXPECT_EQ(cartella.Nomi(), (std::vector<std::string>{"b.ini", "bevometro.ini"}));
}

// Runs the write in a child process that cannot create files in `cartella` (made read-only; a child of
// root gives up its rights first, since root may write anywhere). The child enters `cartella` before
// that and names the file from there, so that a private temporary folder above it, which the other user
// may not pass, stays out of the way. A file size limit, where given, makes any growth of a file fail as
// a full disk would. Returns the child's exit status: 0 when the write succeeded, 1 when it threw.
int ScriviDaUtenteSenzaPermessi(const Cartella& cartella, const std::filesystem::path& file,
                                const Settaggi& settaggi, std::optional<rlim_t> limiteFile = std::nullopt) {
    constexpr uid_t Nessuno = 65534;
    // The child names the file by its last component from inside the folder, so a file placed
    // deeper would silently become another one.
    EXPECT_EQ(file.parent_path(), cartella.Percorso());
    ::chmod(cartella.Percorso().c_str(), 0555);
    // The child leaves through _exit on the paths below, so it does not run the parent's exit
    // handlers or the destructors that belong to the test, nor go on with the remaining tests.
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        // The setup failures use codes 5, 3 and 4, apart from the 0 and 1 of the write itself, so
        // a failed expectation tells which step went wrong.
        if (::chdir(cartella.Percorso().c_str()) != 0) {
            ::_exit(5);
        }
        // The group goes first: after setuid the process no longer has the right to change it.
        if (::geteuid() == 0 && (::setgid(Nessuno) != 0 || ::setuid(Nessuno) != 0)) {
            ::_exit(3);
        }
        if (limiteFile) {
            // By default SIGXFSZ kills the process when a file would pass the limit. Ignored, it
            // lets the write return an error that the writer can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{*limiteFile, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) {
                ::_exit(4);
            }
        }
        try {
            ScriviSettaggi(file.filename(), settaggi);
            ::_exit(0);
        } catch (const ErroreSettaggi&) {
            ::_exit(1);
        }
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    ::chmod(cartella.Percorso().c_str(), 0755);
    // A child ended by a signal gives -1, which matches neither expected result. By now the folder
    // has its write permission back, so the caller can inspect it and the cleanup can remove it.
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

TEST(ScriviSettaggi, CartellaInSolaLetturaConIlFileScrivibile) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    Scrivi(file, "; mio\n[settaggi]\nuomo=0\n");
    // Write permission for everyone on the file, while the folder denies creating anything: the
    // writer cannot put a new file beside the old one and has to rewrite the old one in place.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    EXPECT_EQ(ScriviDaUtenteSenzaPermessi(cartella, file, {true, false, "90"}), 0);
    EXPECT_EQ(Contenuto(file), "; mio\r\n[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=90\r\n");
    // A shorter text leaves nothing of the longer one behind it.
    EXPECT_EQ(ScriviDaUtenteSenzaPermessi(cartella, file, {true, false, "9"}), 0);
    EXPECT_EQ(Contenuto(file), "; mio\r\n[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=9\r\n");
    EXPECT_EQ(cartella.Nomi(), std::vector<std::string>{"bevometro.ini"});
}

// The file rewritten in place on a full disk: the new text, longer than the old, does not fit. A save
// cut short would leave the comments without [settaggi], and the next start would read the defaults.
TEST(ScriviSettaggi, CartellaInSolaLetturaEDiscoPienoLascianoIlFileComEra) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    std::string vecchio;
    // 122 comment lines of 41 bytes make 5002, and the section brings the file to 5036 bytes in
    // 126 lines. Each line gains a CR when written back, so the new text needs 5162 bytes,
    // although the new values are as long as the old ones.
    while (vecchio.size() < 5000) {
        vecchio += "; una riga di commento che il file tiene\n";
    }
    vecchio += "[settaggi]\nuomo=1\nvuoto=1\npeso=82\n";
    Scrivi(file, vecchio);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    // The limit equals the present size, so the old bytes can be rewritten but the file cannot
    // grow. Status 1 says that the writer reported the failure rather than leaving a partial save
    // unmentioned.
    EXPECT_EQ(ScriviDaUtenteSenzaPermessi(cartella, file, {false, true, "70"}, vecchio.size()), 1);
    EXPECT_EQ(Contenuto(file), vecchio);
    EXPECT_EQ(LeggiSettaggi(file).settaggi, (Settaggi{true, false, "82"}));
    EXPECT_EQ(cartella.Nomi(), std::vector<std::string>{"bevometro.ini"});
}

TEST(ScriviSettaggi, CartellaEFileInSolaLettura) {
    Cartella cartella;
    const auto file = cartella / "bevometro.ini";
    const std::string vecchio = "[settaggi]\r\nuomo=0\r\n";
    Scrivi(file, vecchio);
    // With neither the folder nor the file writable, both ways of saving are closed and the write
    // has to throw.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(ScriviDaUtenteSenzaPermessi(cartella, file, {true, false, "90"}), 1);
    EXPECT_EQ(Contenuto(file), vecchio);
}

// Written back with CR LF, a file of short LF lines just under the limit would grow past it, and every
// later start would read the defaults; the write is refused instead and the file stays.
TEST(ScriviSettaggi, NonScriveUnFileCheLaProssimaPartenzaRifiuterebbe) {
    Cartella cartella(test::CartellaInMemoria());
    const auto file = cartella / "bevometro.ini";
    std::string vecchio = "[settaggi]\nuomo=1\n";
    // 64 bytes with its LF, 65 once written back with CR LF.
    const std::string commento = "; " + std::string(61, 'c') + "\n";
    // Stops at 16367 comment lines, 1047506 bytes in all, which is under the bound of 1048576.
    // Converting the 16369 line endings alone would bring it to 1063875, well past it.
    while (vecchio.size() + commento.size() < DimensioneMassima - 1024) {
        vecchio += commento;
    }
    Scrivi(file, vecchio);
    try {
        ScriviSettaggi(file, Predefiniti);
        ADD_FAILURE() << "no error for a file that would grow past the limit";
    } catch (const ErroreSettaggi& errore) {
        EXPECT_NE(std::string(errore.what()).find("larger than 1 MiB"), std::string::npos) << errore.what();
    }
    EXPECT_EQ(std::filesystem::file_size(file), vecchio.size());
    // The old file is still accepted and still gives uomo=1, where the refused write would have
    // stored uomo=0.
    EXPECT_EQ(LeggiSettaggi(file).settaggi, (Settaggi{true, true, "75"}));
}

// Writes may fail; the caller gets a message naming the file and the reason, and the old file stays.
class ScritturaImpossibile : public testing::Test {
protected:
    // Expects ErroreSettaggi with both the path and the reason somewhere in its text. A write that
    // succeeds is a failure here, and the state of the disk is left for each test to check.
    void AttendiErrore(const std::filesystem::path& file, const std::string& motivo,
                       const Settaggi& settaggi) {
        try {
            ScriviSettaggi(file, settaggi);
            ADD_FAILURE() << "no error for " << file;
        } catch (const ErroreSettaggi& errore) {
            EXPECT_NE(std::string(errore.what()).find(file.string()), std::string::npos) << errore.what();
            EXPECT_NE(std::string(errore.what()).find(motivo), std::string::npos) << errore.what();
        }
    }

    Cartella cartella;
    // The final comment ends in LF alone while the rest uses CR LF. A writer that rewrote the file
    // would convert it, so comparing with this text shows even a rewrite that kept the same
    // settings.
    const std::string vecchio = "[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=82\r\n; mio\n";
};

TEST_F(ScritturaImpossibile, CartellaAlPostoDelFile) {
    std::filesystem::create_directory(cartella / "bevometro.ini");
    // A file inside makes the folder worth losing: its content shows that the writer did not empty
    // or replace the folder to make room.
    Scrivi(cartella / "bevometro.ini" / "dentro", vecchio);
    AttendiErrore(cartella / "bevometro.ini", "Is a directory", Predefiniti);
    EXPECT_EQ(Contenuto(cartella / "bevometro.ini" / "dentro"), vecchio);
    EXPECT_EQ(cartella.Nomi(), std::vector<std::string>{"bevometro.ini"});
}

TEST_F(ScritturaImpossibile, PercorsoSottoUnFile) {
    Scrivi(cartella / "file", vecchio);
    AttendiErrore(cartella / "file" / "bevometro.ini", "Not a directory", Predefiniti);
    EXPECT_EQ(Contenuto(cartella / "file"), vecchio);
}

TEST_F(ScritturaImpossibile, CartellaInesistente) {
    AttendiErrore(cartella / "manca" / "bevometro.ini", "No such file or directory", Predefiniti);
    // The missing folder must not be created as a side effect of the failed write.
    EXPECT_TRUE(cartella.Nomi().empty());
}

// A lone CR too: a file whose weight line ends in CR CR LF reads back as "75\r".
TEST_F(ScritturaImpossibile, PesoConUnACapo) {
    Scrivi(cartella / "bevometro.ini", vecchio);
    // The first weight would end its line and open a new section [x] in the file; the second would
    // put an extra CR before the line ending. Both are new values here, unlike a CR the file
    // already holds, which is allowed back.
    for (const char* peso : {"75\n[x]", "75\r"}) {
        AttendiErrore(cartella / "bevometro.ini", "line break", {false, true, peso});
    }
    EXPECT_EQ(Contenuto(cartella / "bevometro.ini"), vecchio);
}

// A caller that answers every failure of the program catches one type; a message box names the kind.
TEST_F(ScritturaImpossibile, UnErroreDelProgrammaConIlSuoNome) {
    try {
        ScriviSettaggi(cartella / "manca" / "bevometro.ini", Predefiniti);
        ADD_FAILURE() << "no error";
    } catch (const Exception& errore) {
        EXPECT_STREQ(errore.ClassName(), "ErroreSettaggi");
        EXPECT_NE(errore.Messaggio().find("manca/bevometro.ini"), std::string::npos) << errore.Messaggio();
    }
}

// Bytes of the path that a terminal would act on reach the message escaped, on one line.
TEST_F(ScritturaImpossibile, IlPercorsoCitatoSuUnaRiga) {
    try {
        // The folder name holds an escape byte and a line feed. In the message the first becomes
        // the four characters \x1b and the second the two characters \n, so the text stays on one
        // line while the path remains recognisable.
        ScriviSettaggi(cartella / "\x1b[2J\nmanca" / "bevometro.ini", Predefiniti);
        ADD_FAILURE() << "no error";
    } catch (const ErroreSettaggi& errore) {
        EXPECT_EQ(errore.Messaggio(), "cannot write the settings file \"" + cartella.Percorso().string() +
                                          "/\\x1b[2J\\nmanca/bevometro.ini\": cannot create a new file "
                                          "beside it: No such file or directory");
    }
}

// A file size limit makes the write of the new file fail halfway, as a full disk would.
TEST_F(ScritturaImpossibile, SpazioFinitoDuranteLaScrittura) {
    const auto file = cartella / "bevometro.ini";
    Scrivi(file, vecchio);
    // This test writes in its own process, so the limit and the signal handler are saved here and
    // put back after the write; otherwise later tests would inherit them.
    rlimit prima{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &prima), 0);
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = prima;
    // Just the soft limit is lowered. The hard one stays as it was, so the process can raise the
    // soft limit again without special rights.
    limite.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    // The 100000 byte weight is far over the 4096 allowed, while the old file is much smaller, so
    // the failure comes from the new text alone.
    AttendiErrore(file, "File too large", {false, true, std::string(100000, '7')});
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &prima), 0);
    std::signal(SIGXFSZ, segnale);

    EXPECT_EQ(Contenuto(file), vecchio);
    // The partly written new file must be removed on failure, not left beside the settings.
    EXPECT_EQ(cartella.Nomi(), std::vector<std::string>{"bevometro.ini"});
}

} // namespace
} // namespace bevometro
