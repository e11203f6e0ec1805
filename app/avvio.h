#pragma once

namespace bevometro {

// The running program's window title, by which a second start finds it.
inline constexpr const char16_t* TitoloFinestra = u"Bevometro 2.0";

// Everything before the event loop. When another instance is running, restores and raises its window
// and returns false: the process then ends with exit code 0, having created no form.
bool PreparaBevometro();

// The whole program: PreparaBevometro, the event loop, the end. Returns the exit code.
int AvviaBevometro();

} // namespace bevometro
