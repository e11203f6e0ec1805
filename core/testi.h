#pragma once

#include "lingue/lingua.h"

#include <functional>
#include <string>
#include <string_view>

namespace bevometro {

// Reads text `numero` of the program's string table, as UTF-8.
using CaricaTesto = std::function<std::string(int numero)>;

// The string table compiled into the program.
std::string CaricaTestoIncorporato(int numero);

// The legal limit for driving, in g/L: strictly above it the person may not drive, and sanctions apply.
inline constexpr double SogliaGuida = 0.5;

// The legal sanctions that apply at `livello` g/L, in `lingua`; in any language but Italian a line says
// that they are the penalties of Italian law.
std::string TestoSanzioni(double livello, const Lingua& lingua);

// The drinks taken and the effects to expect at `livello` g/L, or the congratulation when the level
// rounds to 0.000, in `lingua`: the texts that `carica` reads (the designed Italian ones) are translated.
std::string TestoEffetti(double livello, std::string_view bevuto, const CaricaTesto& carica,
                         const Lingua& lingua);

} // namespace bevometro
