/*
 * Pins down how IniFile reads and edits INI text, working on strings in memory and touching no
 * file. Two tables drive the reading and writing tests: a case holds a whole input text and the
 * exact result. The plain tests after them cover removal, listing, refused names and very large
 * texts. Texts are compared byte for byte, so line ends, blanks and a byte order mark count as
 * much as names and values.
 */
#include "settings/ini.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace bevometro {
namespace {

using namespace std::string_literals;

struct CasoLettura {
    const char* nome;
    // A std::string built with the s suffix where needed, so that the zero byte of the ByteNul
    // case does not end the text.
    std::string testo;
    const char* sezione;
    const char* chiave;
    // An absent key gives nullopt, which differs from an empty value: "k=" gives "".
    std::optional<std::string> atteso;
};

class LetturaIni : public testing::TestWithParam<CasoLettura> {};

TEST_P(LetturaIni, TrovaIlValore) {
    const CasoLettura& caso = GetParam();
    EXPECT_EQ(IniFile(caso.testo).Valore(caso.sezione, caso.chiave), caso.atteso);
}

// Section and key names match whatever their case and lose the blanks around them, while a value
// keeps its own. One CR before the LF belongs to the line end, so "v\r\r\n" leaves "v\r". The
// first of two equal keys wins, but the search goes on into a later section of the same name:
// SezioneDoppia finds 3 under [A]. A heading without its closing bracket opens no section, so k
// still belongs to [a].
INSTANTIATE_TEST_SUITE_P(
    Casi, LetturaIni,
    testing::Values(CasoLettura{"CrLf", "[a]\r\nk=v\r\n", "a", "k", "v"},
                    CasoLettura{"SoloLf", "[a]\nk=v\n", "a", "k", "v"},
                    CasoLettura{"SenzaFineRigaAllaFine", "[a]\r\nk=v", "a", "k", "v"},
                    CasoLettura{"MaiuscoleNeiNomi", "[SeTTaggi]\r\nUOMO=1\r\n", "settaggi", "uomo", "1"},
                    CasoLettura{"NomiConBlank", "  [ a ]  \r\n\t k \t=v\r\n", "a", "k", "v"},
                    CasoLettura{"ValoreComeScritto", "[a]\r\nk= v w \r\n", "a", "k", " v w "},
                    CasoLettura{"ValoreConUguale", "[a]\r\nk=x=y\r\n", "a", "k", "x=y"},
                    CasoLettura{"ValoreVuoto", "[a]\r\nk=\r\n", "a", "k", ""},
                    CasoLettura{"SoloUnCrTolto", "[a]\r\nk=v\r\r\n", "a", "k", "v\r"},
                    CasoLettura{"ChiaveAssente", "[a]\r\nj=v\r\n", "a", "k", std::nullopt},
                    CasoLettura{"SezioneAssente", "[b]\r\nk=v\r\n", "a", "k", std::nullopt},
                    CasoLettura{"ChiaveDiUnAltraSezione", "[a]\r\nj=1\r\n[b]\r\nk=v\r\n", "a", "k",
                                std::nullopt},
                    CasoLettura{"ChiavePrimaDiOgniSezione", "k=v\r\n[a]\r\n", "a", "k", std::nullopt},
                    CasoLettura{"PrimaChiaveDoppiaVince", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
                    CasoLettura{"SezioneDoppia", "[a]\r\nj=1\r\n[b]\r\nk=2\r\n[A]\r\nk=3\r\n", "a", "k", "3"},
                    CasoLettura{"CommentoNonEChiave", "[a]\r\n;k=v\r\n#k=w\r\n", "a", "k", std::nullopt},
                    CasoLettura{"SezioneNelCommento", "; [a]\r\nk=v\r\n", "a", "k", std::nullopt},
                    CasoLettura{"TestoDopoLaParentesi", "[a] ; nota\r\nk=v\r\n", "a", "k", "v"},
                    CasoLettura{"ParentesiNonChiusa", "[a]\r\n[b\r\nk=v\r\n", "a", "k", "v"},
                    CasoLettura{"Bom", "\xEF\xBB\xBF[a]\r\nk=v\r\n", "a", "k", "v"},
                    CasoLettura{"ByteNul", "[a]\r\nk=v\0w\r\n"s, "a", "k", "v\0w"s},
                    CasoLettura{"NonIni", "\x01\x02\xFF garbage\r\n===\r\n[", "a", "k", std::nullopt},
                    CasoLettura{"Vuoto", "", "a", "k", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoScrittura {
    const char* nome;
    std::string prima;
    std::string dopo;
};

class ScritturaIni : public testing::TestWithParam<CasoScrittura> {};

TEST_P(ScritturaIni, CambiaSoloLaChiave) {
    IniFile ini(GetParam().prima);
    ini.Imposta("a", "k", "nuovo");
    EXPECT_EQ(ini.Testo(), GetParam().dopo);
}

// A new key goes after the section's last line that is neither blank nor a comment, or right after
// the heading if there is none. A missing section is added at the end, with one blank line before
// it unless the file is empty or already ends in one. An existing key keeps its spelling and
// blanks; only the text after the equals sign changes. Lines ending in LF alone come out with
// CRLF.
INSTANTIATE_TEST_SUITE_P(
    Casi, ScritturaIni,
    testing::Values(
        CasoScrittura{"FileVuoto", "", "[a]\r\nk=nuovo\r\n"},
        CasoScrittura{"SostituisceAlSuoPosto", "[a]\r\nk=v\r\nj=w\r\n", "[a]\r\nk=nuovo\r\nj=w\r\n"},
        CasoScrittura{"TieneNomeEBlankDellaChiave", "[A]\r\n  K = v\r\n", "[A]\r\n  K =nuovo\r\n"},
        CasoScrittura{"AggiungeInFondoAllaSezione", "[a]\r\nj=w\r\n\r\n[b]\r\nx=y\r\n",
                      "[a]\r\nj=w\r\nk=nuovo\r\n\r\n[b]\r\nx=y\r\n"},
        CasoScrittura{"AggiungeDopoLIntestazione", "[a]\r\n; nota\r\n\r\n[b]\r\n",
                      "[a]\r\nk=nuovo\r\n; nota\r\n\r\n[b]\r\n"},
        CasoScrittura{"CreaLaSezioneDopoUnaRigaVuota", "[b]\r\nx=y", "[b]\r\nx=y\r\n\r\n[a]\r\nk=nuovo\r\n"},
        CasoScrittura{"NonRaddoppiaLaRigaVuota", "[b]\r\nx=y\r\n\r\n",
                      "[b]\r\nx=y\r\n\r\n[a]\r\nk=nuovo\r\n"},
        CasoScrittura{"LfDiventaCrLf", "; c\n[b]\nx=y\n[a]\nk=v\n",
                      "; c\r\n[b]\r\nx=y\r\n[a]\r\nk=nuovo\r\n"},
        CasoScrittura{"TieneIlBom", "\xEF\xBB\xBF[a]\nk=v\n", "\xEF\xBB\xBF[a]\r\nk=nuovo\r\n"},
        CasoScrittura{"PrimaDelleDoppie", "[a]\r\nk=1\r\nk=2\r\n", "[a]\r\nk=nuovo\r\nk=2\r\n"},
        CasoScrittura{"TieneLeRigheNonIni", "rumore\r\n[a]\r\n\x01\xFE\r\n[b\r\n",
                      "rumore\r\n[a]\r\n\x01\xFE\r\n[b\r\nk=nuovo\r\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Valore takes the first copy it finds, so a copy left behind would become the value again. Here 1
// and 4 go, 3 stays under [b], and the emptied [A] keeps its heading.
TEST(Ini, RimuoviTogliOgniCopiaDellaChiaveESoloQuella) {
    IniFile ini("[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=3\r\n[A]\r\nK=4\r\n");
    ini.Rimuovi("a", "k");
    EXPECT_EQ(ini.Testo(), "[a]\r\nj=2\r\n[b]\r\nk=3\r\n[A]\r\n");
    EXPECT_EQ(ini.Valore("a", "k"), std::nullopt);
}

// A key before the first heading is listed with an empty section name.
TEST(Ini, VociInOrdineConLaLoroSezione) {
    const IniFile ini("g=0\r\n[a]\r\nk=1\r\n; x=9\r\n[b]\r\nk = 2\r\n");
    const std::vector<IniFile::Voce> attese{{"", "g", "0"}, {"a", "k", "1"}, {"b", "k", " 2"}};
    EXPECT_EQ(ini.Voci(), attese);
}

// Written as given, these would read back as something else: a line feed starts a new line, "]"
// closes the heading early, "=" moves the split and ";" makes a comment. A refused call leaves the
// text as it was.
TEST(Ini, RifiutaNomiEValoriCheRomperebberoIlFile) {
    IniFile ini;
    EXPECT_THROW(ini.Imposta("a", "k", "1\n[b]"), std::invalid_argument);
    EXPECT_THROW(ini.Imposta("a]", "k", "1"), std::invalid_argument);
    EXPECT_THROW(ini.Imposta("", "k", "1"), std::invalid_argument);
    EXPECT_THROW(ini.Imposta("a", "k=x", "1"), std::invalid_argument);
    EXPECT_THROW(ini.Imposta("a", ";k", "1"), std::invalid_argument);
    EXPECT_THROW(ini.Imposta("a", " ", "1"), std::invalid_argument);
    EXPECT_EQ(ini.Testo(), "");
}

// The first long line has no equals sign and so is no key; the second is a value of 4 MiB.
TEST(Ini, RigheLunghissimeEMoltissime) {
    const std::string lunga(4 * 1024 * 1024, 'x');
    std::string testo = "[a]\n" + lunga + "\nk=" + lunga + "\n";
    for (int i = 0; i < 200000; ++i) {
        testo += "\n";
    }
    IniFile ini(testo);
    EXPECT_EQ(ini.Valore("a", "k"), lunga);
    ini.Imposta("a", "k", "v");
    ini.Rimuovi("a", "nessuna");
    EXPECT_EQ(IniFile(ini.Testo()).Valore("a", "k"), "v");
}

} // namespace
} // namespace bevometro
