/*
 * Keeps the effect texts in one constant array and looks them up by number. A number becomes a
 * position by subtracting the first number in use, and one outside the array gets an empty view.
 * The lookup copies no text and does no translation itself.
 */
#include "resources/strings/stringtable.h"

#include "lingue/lingua.h"

#include <array>

namespace bevometro {

namespace {

// Effects of the blood alcohol level by band, from the Italian ministerial tables of 30 July 2008.
// Odd numbers are the most frequent sensations, even numbers the compromised abilities.
constexpr int PrimoNumero = 5;
// Position alone ties a text to its number: the first entry is 5 and the last is 18. Entries
// alternate between sensations and abilities, so adding or removing a single one in the middle
// would renumber all that follow and swap their odd and even roles.
constexpr std::array<std::string_view, 14> Testi = {
    DaTradurre("Iniziale sensazione di ebbrezza. Iniziale riduzione delle inibizioni e del controllo."),
    DaTradurre("Affievolimento della vigilanza, attenzione e controllo. Iniziale riduzione del coordinamento "
               "motorio. "
               "Iniziale riduzione della visione laterale. Nausea."),
    DaTradurre(
        "Sensazione di ebbrezza. Riduzione delle inibizioni, del controllo e della percezione del rischio."),
    DaTradurre("Riduzione delle capacità di vigilanza, attenzione e controllo. Riduzione del coordinamento "
               "motorio e "
               "dei "
               "riflessi. Riduzione della visione laterale. Vomito."),
    DaTradurre("Cambiamenti dell’umore. Nausea, sonnolenza. Stato di eccitazione emotiva."),
    DaTradurre(
        "Riduzione della capacità di giudizio. Riduzione della capacità di individuare oggetti in movimento "
        "e "
        "della "
        "visione laterale. Riflessi alterati. Alterazione delle capacità di reazione agli stimoli sonori e "
        "luminosi. Vomito."),
    DaTradurre("Alterazione dell’umore. Rabbia. Tristezza. Confusione mentale, disorientamento."),
    DaTradurre(
        "Compromissione della capacità di giudizio e di autocontrollo. Comportamenti socialmente inadeguati. "
        "Linguaggio mal articolato. Alterazione dell’equilibrio. Compromissione della visione, della "
        "percezione "
        "di forme, colori, dimensioni. Vomito."),
    DaTradurre("Stordimento. Aggressività. Stato depressivo. Apatia. Letargia."),
    DaTradurre("Compromissione grave dello stato psicofisico. Comportamenti aggressivi e violenti. "
               "Difficoltà marcata a "
               "stare in piedi o camminare. Stato di inerzia generale. Ipotermia. Vomito."),
    DaTradurre("Stato di incoscienza."),
    DaTradurre(
        "Allucinazioni. Cessazione dei riflessi. Incontinenza. Vomito. Coma con possibilità di morte per "
        "soffocamento da vomito."),
    DaTradurre("Difficoltà di respiro, sensazione di soffocamento. Sensazione di morire."),
    DaTradurre("Battito cardiaco rallentato. Fame d’aria. Coma. Morte per arresto respiratorio."),
};

} // namespace

std::string_view TestoTabella(int numero) {
    const int indice = numero - PrimoNumero;
    // Tested while still signed: number 4 gives -1, which as a std::size_t would be a huge index.
    // Number 18 gives 13, the last position, and 19 gives 14, which is refused.
    if (indice < 0 || indice >= static_cast<int>(Testi.size())) {
        return {};
    }
    return Testi[static_cast<std::size_t>(indice)];
}

} // namespace bevometro
