#pragma once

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

// The legal sanctions that apply at `livello` g/L.
std::string TestoSanzioni(double livello);

// The drinks taken and the effects to expect at `livello` g/L, or the congratulation when the level
// rounds to 0.000.
std::string TestoEffetti(double livello, std::string_view bevuto, const CaricaTesto& carica);

} // namespace bevometro
