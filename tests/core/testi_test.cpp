#include "core/testi.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace bevometro {
namespace {

const std::string CrLf = "\r\n";

const std::string Intestazione = "SANZIONI\r\n";
const std::string Nessuna = "N E S S U N A";
const std::string Neopatentati =
    "Ad eccezione dei neopatentati e conducenti professionali per i quali si prevede una sanzione "
    "amministrativa da 155 a 624 euro e decurtazione di 5 punti dalla patente. Nel caso in cui il conducente "
    "provochi un incidente, le sanzioni vengono raddoppiate";
const std::string A1 = "Prevista sanzione amministrativa  che va da 500 e 2.000 €, decurtazione di 10 punti "
                       "dalla patente  e sospensione della patente da 3 a 6 mesi. Nel caso in cui si "
                       "provochi un incidente, la patente viene sospesa fino a 2 anni.";
const std::string A2 = "Per neopatentati e conducenti professionali  le  multe vanno dai 667 e 3.000 €, se "
                       "non viene provocato alcun incidente, e dai 1.333 ai 6.000 € in caso di incidente, "
                       "con sospensione della patente fino a 2 anni. Fermo del veicolo";
const std::string A3 = " fino a 180 giorni salvo che il veicolo appartenga a persona estraneo all’illecito.";
const std::string B1 = "Prevista ammenda che va da 800 a 3.200 €, la patente viene sospesa da 6 mesi a 1 "
                       "anno e vengono  decurtati 10 punti dalla patente.  Inoltre è previsto l’arresto fino "
                       "a 6 mesi. Fermo del veicolo fino a 180 giorni  salvo che il ";
const std::string B2 = "veicolo appartenga a persona estraneo all’illecito.";
const std::string C1 = "Prevista ammenda che va da 1.500 a 6.000 €, arresto da 6 mesi a un anno, sospensione "
                       "della patente di guida da uno a 2 anni, decurtazione di 10 punti dalla patente e "
                       "confisca del veicolo, salvo che appartenga a persona estranea ";
const std::string C2 = "al reato. Tuttavia, se il veicolo appartiene a persona estranea al reato, è previsto "
                       "per il guidatore il raddoppio della durata di sospensione della patente da un minimo "
                       "di 2 anni ad un massimo di 4 anni. Per i conducenti  di ";
const std::string C3 = "autoveicoli di massa complessiva a pieno carico superiore a 3,5 t, ovvero in caso di "
                       "recidiva nel biennio per gli altri conducenti prevista revoca della patente.";
const std::string Notturno = "L'ammenda è aumentata da un terzo alla metà quando il reato è commesso dopo le "
                             "ore 22 e prima delle ore 7";

const std::string SoloNessuna = Intestazione + Nessuna;
const std::string ConNeopatentati = Intestazione + Nessuna + CrLf + Neopatentati;
const std::string Amministrativa = Intestazione + A1 + A2 + A3;
const std::string Arresto = Intestazione + B1 + B2 + CrLf + Notturno;
const std::string Grave = Intestazione + C1 + C2 + C3 + CrLf + Notturno;

constexpr double Infinito = std::numeric_limits<double>::infinity();

TEST(TestoSanzioni, EachLevelGetsTheTextOfItsBand) {
    const struct {
        double livello;
        const std::string& atteso;
    } casi[] = {
        {-1, SoloNessuna},
        {0, SoloNessuna},
        {0.00001, SoloNessuna},
        {0.0001, ConNeopatentati},
        {0.0005, ConNeopatentati},
        {0.3, ConNeopatentati},
        {0.5, ConNeopatentati},
        {0.5000000001, Amministrativa},
        {0.58, Amministrativa},
        {0.8, Amministrativa},
        {0.8000000001, Arresto},
        {0.9, Arresto},
        {1.5, Arresto},
        {1.5000000001, Grave},
        {1.6, Grave},
        {4.0, Grave},
        {1e9, Grave},
        {Infinito, Grave},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoSanzioni(c.livello), c.atteso) << c.livello;
    }
}

// Stands in for the string table so that each band's choice of texts shows.
std::string Segnaposto(int numero) {
    return "<" + std::to_string(numero) + ">";
}

std::string Rapporto(const std::string& bevuto, int sensazioni, int abilita) {
    return "Hai bevuto: \r\n" + bevuto + "================\r\nEffetti del tuo tasso alcolico:\r\n" +
           "SENSAZIONI PIU FREQUENTI\r\n" + Segnaposto(sensazioni) + "\r\nABILITA' COMPROMESSE\r\n" +
           Segnaposto(abilita);
}

const std::string Complimenti = "COMPLIMENTI!!\r\nNessuna alterazione del tuo stato psicofisico.";

TEST(TestoEffetti, EachLevelGetsTheTextsOfItsBand) {
    const std::string bevuto = "n. 2 Birra normale 5%vol\r\n";
    const struct {
        double livello;
        std::string atteso;
    } casi[] = {
        {-0.0004, Complimenti},
        {0, Complimenti},
        {0.00001, Complimenti},
        {0.0001, Complimenti},
        {0.0005, Complimenti},
        {0.0006, Rapporto(bevuto, 5, 6)},
        {0.3, Rapporto(bevuto, 5, 6)},
        {0.3000000001, Rapporto(bevuto, 7, 8)},
        {0.5, Rapporto(bevuto, 7, 8)},
        {0.8, Rapporto(bevuto, 9, 10)},
        {0.9, Rapporto(bevuto, 9, 10)},
        {0.9000000001, Rapporto(bevuto, 11, 12)},
        {1.5, Rapporto(bevuto, 11, 12)},
        {1.6, Rapporto(bevuto, 11, 12)},
        {1.6000000001, Rapporto(bevuto, 13, 14)},
        {3.1, Rapporto(bevuto, 13, 14)},
        {3.1000000001, Rapporto(bevuto, 15, 16)},
        {4.0, Rapporto(bevuto, 15, 16)},
        {4.0000000001, Rapporto(bevuto, 17, 18)},
        {1e9, Rapporto(bevuto, 17, 18)},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoEffetti(c.livello, bevuto, Segnaposto), c.atteso) << c.livello;
    }
}

TEST(TestoEffetti, ShowsTheListEvenWhenNoDrinkWasRecorded) {
    EXPECT_EQ(TestoEffetti(0.2, "", Segnaposto), "Hai bevuto: \r\n================\r\nEffetti del tuo tasso "
                                                 "alcolico:\r\nSENSAZIONI PIU FREQUENTI\r\n<5>\r\nABILITA' "
                                                 "COMPROMESSE\r\n<6>");
}

TEST(TestoEffetti, ReadsTheProgramsOwnTextsWithTheirApostrophes) {
    const std::string bevuto = "n. 1.5 Vino 12%vol\r\nn. 1 Superalcolici medi 45%vol\r\n";
    EXPECT_EQ(
        TestoEffetti(0.97, bevuto, CaricaTestoIncorporato),
        "Hai bevuto: \r\n"
        "n. 1.5 Vino 12%vol\r\n"
        "n. 1 Superalcolici medi 45%vol\r\n"
        "================\r\n"
        "Effetti del tuo tasso alcolico:\r\n"
        "SENSAZIONI PIU FREQUENTI\r\n"
        "Alterazione dell’umore. Rabbia. Tristezza. Confusione mentale, disorientamento.\r\n"
        "ABILITA' COMPROMESSE\r\n"
        "Compromissione della capacità di giudizio e di autocontrollo. Comportamenti socialmente inadeguati. "
        "Linguaggio mal articolato. Alterazione dell’equilibrio. Compromissione della visione, della "
        "percezione di forme, colori, dimensioni. Vomito.");
    EXPECT_EQ(CaricaTestoIncorporato(9),
              "Cambiamenti dell’umore. Nausea, sonnolenza. Stato di eccitazione emotiva.");
    EXPECT_EQ(CaricaTestoIncorporato(18),
              "Battito cardiaco rallentato. Fame d’aria. Coma. Morte per arresto respiratorio.");
    EXPECT_EQ(CaricaTestoIncorporato(4), "");
    EXPECT_EQ(CaricaTestoIncorporato(19), "");
}

} // namespace
} // namespace bevometro
