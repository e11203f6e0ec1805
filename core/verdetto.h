#pragma once

#include "core/testi.h"

#include <string_view>

namespace bevometro {

// The legal limit that applies to the driver.
enum class Limite {
    Ordinario, // 0.5 g/L
    Zero,      // 0.0 g/L: drivers in their first three years of licence, under 21, professional drivers
};

// The level in g/L above which a driver under `limite` may not drive.
constexpr double Soglia(Limite limite) {
    return limite == Limite::Zero ? 0.0 : SogliaGuida;
}

// Whether a driver under `limite` may not drive at `livello` g/L, the unrounded level.
constexpr bool OltreIlLimite(double livello, Limite limite) {
    return livello > Soglia(limite);
}

// The traffic light's pictures.
inline constexpr std::string_view ImmagineRosso = "ROSSO";
inline constexpr std::string_view ImmagineVerde = "VERDE";

// What the result shows for a level: the traffic light's picture and the verdict line, in Italian: it is
// translated where it is shown.
struct Verdetto {
    std::string_view immagine;
    std::string_view riga;
    bool operator==(const Verdetto&) const = default;
};

Verdetto VerdettoGuida(double livello, Limite limite);

// The verdict at a later moment, when the level has fallen to `livello`: green once the time to drive
// under `limite` has come (`tempoVenuto`), red until then whatever the level.
Verdetto VerdettoNelTempo(double livello, Limite limite, bool tempoVenuto);

} // namespace bevometro
