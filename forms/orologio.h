#pragma once

#include "core/orari.h"

#include <functional>

namespace bevometro {

// The device's clock: the present instant, to the minute.
Momento Adesso();

// The device's time zone, as the system's C library knows it (TZ, or the system's zone).
const FusoOrario& FusoLocale();

// Where Adesso reads the time; the system clock when empty.
void ImpostaOrologio(std::function<Momento()> orologio);

} // namespace bevometro
