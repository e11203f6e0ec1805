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

std::array<std::string, NumeroBevande> VociIniziali();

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
