#pragma once

#include "core/orari.h"

#include <functional>

namespace bevometro {

// A clock: the present instant, to the minute, each time it is asked.
using Orologio = std::function<Momento()>;

// The device's own clock.
Momento OrologioDiSistema();

// The device's time zone, as the system's C library knows it (TZ, or the system's zone).
const FusoOrario& FusoLocale();

} // namespace bevometro
