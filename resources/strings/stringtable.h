#pragma once

#include <string_view>

namespace bevometro {

// The program's string table: the effect texts, numbered as the effects report asks for them.
// Returns the empty text for a number that the table does not hold.
std::string_view TestoTabella(int numero);

} // namespace bevometro
