#pragma once

#include "core/conversioni.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bevometro {

inline constexpr int VolumeMinimoCc = 10;
inline constexpr int VolumeMassimoCc = 2000;
// In tenths of %vol: 0.1 to 80 %vol.
inline constexpr int GradoMinimo = 1;
inline constexpr int GradoMassimo = 800;

// One glass as drunk: its volume in cc and its strength in tenths of %vol.
struct Bicchiere {
    int cc;
    int decimiGrado;
};

// The glass that one unit of drink `bevanda` (0 to 14) stands for.
Bicchiere BicchiereDiRiferimento(std::size_t bevanda);

// The count that `preso` adds to drink `bevanda`: its alcohol in units of that drink, rounded up to
// the next half unit, so that a count never stands for less alcohol than was drunk; an exact multiple
// stays as it is. Worked out in whole numbers (cc times tenths of %vol), so no rounding error can push
// an exact multiple up. std::out_of_range for a drink or a glass outside the ranges above.
double UnitaBicchiere(std::size_t bevanda, Bicchiere preso);

// What a typed volume or strength reads as: a value, or why it is none. The glass form tells the user
// which of the reasons, so they are told apart rather than thrown.
enum class Digitazione { Valida, Vuota, NonNumero, FuoriGamma };
struct Letto {
    Digitazione esito;
    int valore; // when Valida: cc, or tenths of %vol
};

// A volume as typed: whole cc from 10 to 2000, digits only; blanks at either end are ignored.
Letto LeggiVolume(std::string_view testo);
// A strength as typed: %vol from 0.1 to 80 with at most one decimal, after a comma or a full stop
// whatever the locale (further zeros are allowed); blanks at either end are ignored.
Letto LeggiGrado(std::string_view testo);

// The strength as people write it: "5", "14,5" with `fmt`'s separator.
std::string TestoGrado(int decimiGrado, const FormatSettings& fmt);
// "400 cc al 5% = 1,5 unità": a glass and the count it adds, in `fmt`'s language.
std::string TestoBicchiere(Bicchiere preso, double unita, const FormatSettings& fmt);

} // namespace bevometro
