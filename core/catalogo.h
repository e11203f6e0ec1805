#pragma once

#include "core/conversioni.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace bevometro {

inline constexpr int NumeroBevande = 15;

// The glass that one unit of a kind of drink stands for, and the glasses it is usually served in, in cc.
struct Servizio {
    int unitaCc;
    std::span<const int> usualiCc;
};

struct Bevanda {
    std::string_view voceIniziale; // the drink list's entry text at start, "n. 0 " + label
    std::string_view immagine;     // name of the drink's 38 x 38 picture
    int decimiGrado;               // strength, in tenths of %vol as its label gives it
    Servizio servizio;
};

// The fifteen drinks in list order; index + 1 is the drink's number.
extern const std::array<Bevanda, NumeroBevande> Catalogo;

// The fifteen counts in list order, in units (a half is a small glass).
using Conteggi = std::array<double, NumeroBevande>;

// One tap of an arrow.
inline constexpr double MezzaUnita = 0.5;
// Far beyond any evening; larger counts only lead to levels that mean nothing. The arrows and the glass
// stop here, so that every count shown is one that the kept evening and the calc tool take back.
inline constexpr double QuantitaMassima = 1000;
// What the entry form says when a count would pass QuantitaMassima.
inline constexpr std::string_view TestoQuantitaMassima =
    DaTradurre("Si contano al massimo 1000 unità per bevanda");

// Whether a count is one the program keeps: a multiple of a half unit from 0 to QuantitaMassima.
bool QuantitaAmmessa(double quantita);

std::array<std::string, NumeroBevande> VociIniziali();

// The entry texts that show `quantita`, in list order: "n. COUNT label".
std::array<std::string, NumeroBevande> VociDi(const Conteggi& quantita, const FormatSettings& fmt);

// The count held in an entry text, rounded to tenths (halves to even). EConvertError when the count
// part is not a number.
double LeggiQuantita(std::string_view voce, const FormatSettings& fmt);

// The label of an entry text, after its count: "Vino 12%vol" of "n. 0 Vino 12%vol".
std::string_view Etichetta(std::string_view voce);

// A new entry text with count `quantita` and the label of `voce`.
std::string ComponiVoce(std::string_view voce, double quantita, const FormatSettings& fmt);

// Picture name of drink `numero` (1 to 15); the empty text for any other number.
std::string NomeImmagine(int numero);

// Every entry back to count 0, in list order.
void Azzera(std::span<std::string> voci, const FormatSettings& fmt);

} // namespace bevometro
