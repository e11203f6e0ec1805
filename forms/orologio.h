#pragma once

#include "core/orari.h"

#include <functional>

namespace bevometro {

// A clock: the present local time, to the minute, each time it is asked.
using Orologio = std::function<Momento()>;

// The device's own clock.
Momento OrologioDiSistema();

} // namespace bevometro
