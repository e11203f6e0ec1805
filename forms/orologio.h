#pragma once

#include "core/orari.h"

#include <chrono>
#include <functional>

namespace bevometro {

// The device's clock: the present local time, to the minute.
Momento Adesso();

// A moment of the device's clock as an absolute instant, and back, in the system's time zone.
std::chrono::sys_seconds Istante(Momento momento);
Momento MomentoDi(std::chrono::sys_seconds istante);

// Where Adesso reads the time; the system clock when empty.
void ImpostaOrologio(std::function<Momento()> orologio);

} // namespace bevometro
