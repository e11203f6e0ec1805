#include "settings/posizione.h"
#include "settings/serata.h"
#include "settings/settaggi.h"

#include "tests/settings/cartella.h"

#include <gtest/gtest.h>

namespace bevometro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Cartella;
using test::Contenuto;
using test::Scrivi;

// 23:00 UTC on 15 December 2026, and the evening's last drink an hour and a half before.
const std::chrono::sys_seconds Adesso = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + 23h;
const std::chrono::sys_seconds Ultimo = Adesso - 90min;
const std::string UltimoTesto = std::to_string(Ultimo.time_since_epoch().count());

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
    return "[serata]\r\nbevanda3=2\r\nultimo=" + UltimoTesto + "\r\n" + std::string(riga) + "\r\n";
}

TEST(Serata, IlTestoScrittoSiRilegge) {
    const std::string testo = TestoSerata(Esempio());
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

TEST_P(ContenutoSerata, ODelTuttoOPerNiente) {
    const LetturaSerata lettura = SerataDaTesto(GetParam().testo, Adesso);
    EXPECT_EQ(lettura.scartata, GetParam().scartata);
    EXPECT_EQ(lettura.serata.has_value(), GetParam().scartata.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ContenutoSerata,
    testing::Values(
        CasoSerata{"Vuoto", "", ""}, CasoSerata{"Mezzi", FileCon("bevanda6=0.5"), ""},
        CasoSerata{"ZeroVirgolaZero", FileCon("bevanda6=3.0"), ""},
        CasoSerata{"Maiuscole", "[SERATA]\r\nBevanda3=2\r\nULTIMO=" + UltimoTesto + "\r\n", ""},
        CasoSerata{"SpaziAttornoAlValore", FileCon("bevanda6 = 1.5 "), ""},
        CasoSerata{"CommentiERigheVuote", "; nota\r\n\r\n" + FileCon("# altra"), ""},
        CasoSerata{"UltimoProprioAdesso",
                   "[serata]\r\nultimo=" + std::to_string(Adesso.time_since_epoch().count()) + "\r\n", ""},
        CasoSerata{"UltimoA48Ore",
                   "[serata]\r\nultimo=" + std::to_string((Adesso - 48h).time_since_epoch().count()) + "\r\n",
                   ""},
        CasoSerata{"ChiaveSconosciuta", FileCon("peso=80"), "unknown key \"peso\""},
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
        CasoSerata{"UltimoNelFuturo",
                   "[serata]\r\nbevanda1=1\r\nultimo=" +
                       std::to_string((Adesso + 1s).time_since_epoch().count()) + "\r\n",
                   "the last drink lies in the future"},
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

TEST(Serata, NelFileSopravviveAllaRiletturaESiRimuove) {
    Cartella cartella;
    const fs::path file = cartella / "serata.ini";
    EXPECT_EQ(LeggiSerata(file, Adesso).serata, std::nullopt) << "no file, no evening";
    EXPECT_EQ(LeggiSerata(file, Adesso).scartata, "");

    ScriviSerata(file, Esempio());
    EXPECT_EQ(LeggiSerata(file, Adesso).serata, Esempio());
    EXPECT_EQ(cartella.Nomi(), std::vector<std::string>{"serata.ini"}) << "no temporary file left";

    RimuoviSerata(file);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NO_THROW(RimuoviSerata(file)) << "already gone";
}

// The file of a bad evening is replaced whole at the next save, not merged with what it held.
TEST(Serata, UnaScritturaSostituisceIlContenutoEstraneo) {
    Cartella cartella;
    const fs::path file = cartella / "serata.ini";
    Scrivi(file, "[altro]\r\nx=1\r\n");
    ScriviSerata(file, Esempio());
    EXPECT_EQ(Contenuto(file), TestoSerata(Esempio()));
}

TEST(Serata, UnCollegamentoResta) {
    Cartella cartella;
    fs::create_directory(cartella / "vera");
    fs::create_symlink("vera/serata.ini", cartella / "serata.ini");
    ScriviSerata(cartella / "serata.ini", Esempio());
    EXPECT_TRUE(fs::is_symlink(cartella / "serata.ini"));
    EXPECT_EQ(Contenuto(cartella / "vera/serata.ini"), TestoSerata(Esempio()));

    RimuoviSerata(cartella / "serata.ini");
    EXPECT_TRUE(fs::is_symlink(cartella / "serata.ini"));
    EXPECT_FALSE(fs::exists(cartella / "vera/serata.ini"));
}

TEST(Serata, UnFileIlleggibileSiIgnora) {
    Cartella cartella;
    fs::create_directory(cartella / "serata.ini");
    const LetturaSerata lettura = LeggiSerata(cartella / "serata.ini", Adesso);
    EXPECT_EQ(lettura.serata, std::nullopt);
    EXPECT_EQ(lettura.scartata, "cannot read it");
}

TEST(FileSerata, CopiaPortatileEInstallata) {
    Cartella radice;
    fs::create_directories(radice / "bin");
    const fs::path eseguibile = radice / "bin/bevometro";
    const AmbienteUtente ambiente{"/xdg/conf", "/home/anna", "/xdg/stato"};
    EXPECT_EQ(FileSerata(eseguibile, ambiente), radice / "bin/serata.ini");

    fs::create_directories(radice / "share/bevometro");
    EXPECT_EQ(FileSerata(eseguibile, ambiente), "/xdg/stato/bevometro/serata.ini");
    EXPECT_EQ(FileSerata(eseguibile, {"/xdg/conf", "/home/anna", "relativa"}),
              "/home/anna/.local/state/bevometro/serata.ini");
    EXPECT_EQ(FileSerata(eseguibile, {std::nullopt, "/home/anna"}),
              "/home/anna/.local/state/bevometro/serata.ini");
    EXPECT_THROW(FileSerata(eseguibile, {"/xdg/conf", std::nullopt}), ErroreSettaggi);
    EXPECT_EQ(SerataAccanto("/prova/bevometro.ini"), "/prova/serata.ini");
}

} // namespace
} // namespace bevometro
