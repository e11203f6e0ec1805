#pragma once

#include <span>

namespace bevometro {

// The English catalogue, compiled by the build from po/en.po into the program.
std::span<const unsigned char> CatalogoInglese();

} // namespace bevometro
