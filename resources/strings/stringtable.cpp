#include "resources/strings/stringtable.h"

#include <array>

namespace bevometro {

namespace {

// Effects of the blood alcohol level by band, from the Italian ministerial tables of 30 July 2008.
// Odd numbers are the most frequent sensations, even numbers the compromised abilities.
constexpr int PrimoNumero = 5;
constexpr std::array<std::string_view, 14> Testi = {
    "Iniziale sensazione di ebbrezza. Iniziale riduzione delle inibizioni e del controllo.",
    "Affievolimento della vigilanza, attenzione e controllo. Iniziale riduzione del coordinamento motorio. "
    "Iniziale riduzione della visione laterale. Nausea.",
    "Sensazione di ebbrezza. Riduzione delle inibizioni, del controllo e della percezione del rischio.",
    "Riduzione delle capacità di vigilanza, attenzione e controllo. Riduzione del coordinamento motorio e "
    "dei "
    "riflessi. Riduzione della visione laterale. Vomito.",
    "Cambiamenti dell’umore. Nausea, sonnolenza. Stato di eccitazione emotiva.",
    "Riduzione della capacità di giudizio. Riduzione della capacità di individuare oggetti in movimento e "
    "della "
    "visione laterale. Riflessi alterati. Alterazione delle capacità di reazione agli stimoli sonori e "
    "luminosi. Vomito.",
    "Alterazione dell’umore. Rabbia. Tristezza. Confusione mentale, disorientamento.",
    "Compromissione della capacità di giudizio e di autocontrollo. Comportamenti socialmente inadeguati. "
    "Linguaggio mal articolato. Alterazione dell’equilibrio. Compromissione della visione, della percezione "
    "di forme, colori, dimensioni. Vomito.",
    "Stordimento. Aggressività. Stato depressivo. Apatia. Letargia.",
    "Compromissione grave dello stato psicofisico. Comportamenti aggressivi e violenti. Difficoltà marcata a "
    "stare in piedi o camminare. Stato di inerzia generale. Ipotermia. Vomito.",
    "Stato di incoscienza.",
    "Allucinazioni. Cessazione dei riflessi. Incontinenza. Vomito. Coma con possibilità di morte per "
    "soffocamento da vomito.",
    "Difficoltà di respiro, sensazione di soffocamento. Sensazione di morire.",
    "Battito cardiaco rallentato. Fame d’aria. Coma. Morte per arresto respiratorio.",
};

} // namespace

std::string_view TestoTabella(int numero) {
    const int indice = numero - PrimoNumero;
    if (indice < 0 || indice >= static_cast<int>(Testi.size())) {
        return {};
    }
    return Testi[static_cast<std::size_t>(indice)];
}

} // namespace bevometro
