#pragma once

#include "core/orari.h"

#include <functional>

namespace bevometro {

// The device's clock: the present local time, to the minute.
Momento Adesso();

// Where Adesso reads the time; the system clock when empty.
void ImpostaOrologio(std::function<Momento()> orologio);

} // namespace bevometro
