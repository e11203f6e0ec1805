#pragma once

#include "core/orari.h"

#include <chrono>
#include <functional>

namespace bevometro {

// A clock: the present instant, to the minute, each time it is asked.
using Orologio = std::function<Momento()>;

// The device's own clock.
Momento OrologioDiSistema();

// The first and the last minute the device's clock can hold (from 1677 to 2262 where it counts
// nanoseconds): a moment outside them is never now.
inline constexpr Momento PrimoMomentoDiSistema =
    std::chrono::time_point_cast<std::chrono::minutes>(std::chrono::system_clock::time_point::min());
inline constexpr Momento UltimoMomentoDiSistema =
    std::chrono::time_point_cast<std::chrono::minutes>(std::chrono::system_clock::time_point::max());

// The device's time zone, as the system's C library knows it (TZ, or the system's zone).
const FusoOrario& FusoLocale();

} // namespace bevometro
