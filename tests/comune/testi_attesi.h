#pragma once

// The result texts as the user reads them, copied here from the program's texts on purpose: they are the
// reference that the code is checked against, so a fault in the code cannot hide behind the same fault
// in the expected value. Edit them only when the wanted text changes.

#include "core/catalogo.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace bevometro::test {

inline const std::string CrLf = "\r\n";

inline const std::string SoloNessuna = "SANZIONI\r\nN E S S U N A";
inline const std::string ConNeopatentati =
    SoloNessuna + CrLf +
    "Ad eccezione dei neopatentati e conducenti professionali per i quali si prevede una sanzione "
    "amministrativa da 155 a 624 euro e decurtazione di 5 punti dalla patente. Nel caso in cui il conducente "
    "provochi un incidente, le sanzioni vengono raddoppiate";
inline const std::string Notturno = "L'ammenda è aumentata da un terzo alla metà quando il reato è commesso "
                                    "dopo le ore 22 e prima delle ore 7";
inline const std::string Amministrativa =
    "SANZIONI\r\n"
    "Prevista sanzione amministrativa  che va da 500 e 2.000 €, decurtazione di 10 punti dalla patente  e "
    "sospensione della patente da 3 a 6 mesi. Nel caso in cui si provochi un incidente, la patente viene "
    "sospesa fino a 2 anni."
    "Per neopatentati e conducenti professionali  le  multe vanno dai 667 e 3.000 €, se non viene provocato "
    "alcun incidente, e dai 1.333 ai 6.000 € in caso di incidente, con sospensione della patente fino a 2 "
    "anni. Fermo del veicolo"
    " fino a 180 giorni salvo che il veicolo appartenga a persona estraneo all’illecito.";
inline const std::string Arresto =
    "SANZIONI\r\n"
    "Prevista ammenda che va da 800 a 3.200 €, la patente viene sospesa da 6 mesi a 1 anno e vengono  "
    "decurtati 10 punti dalla patente.  Inoltre è previsto l’arresto fino a 6 mesi. Fermo del veicolo fino a "
    "180 giorni  salvo che il "
    "veicolo appartenga a persona estraneo all’illecito.\r\n" +
    Notturno;
inline const std::string Grave =
    "SANZIONI\r\n"
    "Prevista ammenda che va da 1.500 a 6.000 €, arresto da 6 mesi a un anno, sospensione della patente di "
    "guida da uno a 2 anni, decurtazione di 10 punti dalla patente e confisca del veicolo, salvo che "
    "appartenga a persona estranea "
    "al reato. Tuttavia, se il veicolo appartiene a persona estranea al reato, è previsto per il guidatore "
    "il raddoppio della durata di sospensione della patente da un minimo di 2 anni ad un massimo di 4 anni. "
    "Per i conducenti  di "
    "autoveicoli di massa complessiva a pieno carico superiore a 3,5 t, ovvero in caso di recidiva nel "
    "biennio per gli altri conducenti prevista revoca della patente.\r\n" +
    Notturno;

inline const std::string Complimenti = "COMPLIMENTI!!\r\nNessuna alterazione del tuo stato psicofisico.";

// The effects of one band of levels: the most frequent sensations and the compromised abilities.
struct Effetti {
    std::string sensazioni;
    std::string abilita;
};

// Levels above 0, 0.3, 0.5, 0.9, 1.6, 3.1 and 4.0 g/L, each band up to and including the next limit.
inline const std::array<Effetti, 7> EffettiPerFascia = {{
    {"Iniziale sensazione di ebbrezza. Iniziale riduzione delle inibizioni e del controllo.",
     "Affievolimento della vigilanza, attenzione e controllo. Iniziale riduzione del coordinamento motorio. "
     "Iniziale riduzione della visione laterale. Nausea."},
    {"Sensazione di ebbrezza. Riduzione delle inibizioni, del controllo e della percezione del rischio.",
     "Riduzione delle capacità di vigilanza, attenzione e controllo. Riduzione del coordinamento motorio e "
     "dei "
     "riflessi. Riduzione della visione laterale. Vomito."},
    {"Cambiamenti dell’umore. Nausea, sonnolenza. Stato di eccitazione emotiva.",
     "Riduzione della capacità di giudizio. Riduzione della capacità di individuare oggetti in movimento e "
     "della visione laterale. Riflessi alterati. Alterazione delle capacità di reazione agli stimoli sonori "
     "e "
     "luminosi. Vomito."},
    {"Alterazione dell’umore. Rabbia. Tristezza. Confusione mentale, disorientamento.",
     "Compromissione della capacità di giudizio e di autocontrollo. Comportamenti socialmente inadeguati. "
     "Linguaggio mal articolato. Alterazione dell’equilibrio. Compromissione della visione, della percezione "
     "di forme, colori, dimensioni. Vomito."},
    {"Stordimento. Aggressività. Stato depressivo. Apatia. Letargia.",
     "Compromissione grave dello stato psicofisico. Comportamenti aggressivi e violenti. Difficoltà marcata "
     "a "
     "stare in piedi o camminare. Stato di inerzia generale. Ipotermia. Vomito."},
    {"Stato di incoscienza.",
     "Allucinazioni. Cessazione dei riflessi. Incontinenza. Vomito. Coma con possibilità di morte per "
     "soffocamento da vomito."},
    {"Difficoltà di respiro, sensazione di soffocamento. Sensazione di morire.",
     "Battito cardiaco rallentato. Fame d’aria. Coma. Morte per arresto respiratorio."},
}};

// The report of a level above zero: the drinks taken (entry texts each followed by CR LF), then the
// effects of the band.
inline std::string Rapporto(const std::string& bevuto, const Effetti& effetti) {
    return "Hai bevuto: \r\n" + bevuto +
           "================\r\nEffetti del tuo tasso alcolico:\r\nSENSAZIONI PIU FREQUENTI\r\n" +
           effetti.sensazioni + "\r\nABILITA' COMPROMESSE\r\n" + effetti.abilita;
}

// Drinks taken, as (list index, entry text as the list shows it).
using Bevute = std::vector<std::pair<int, std::string>>;

// The entries at start with the given ones in their places.
inline std::array<std::string, NumeroBevande> VociCon(const Bevute& bevute) {
    std::array<std::string, NumeroBevande> voci = VociIniziali();
    for (const auto& [indice, voce] : bevute) {
        voci[std::size_t(indice)] = voce;
    }
    return voci;
}

// The drinks-taken text of the entries given, in the order given.
inline std::string BevutoDi(const Bevute& bevute) {
    std::string bevuto;
    for (const auto& bevuta : bevute) {
        bevuto += bevuta.second + CrLf;
    }
    return bevuto;
}

} // namespace bevometro::test
