#pragma once

#include "core/verdetto.h"
#include "lingue/lingua.h"

#include <string>
#include <string_view>

namespace bevometro {

// What a screen reader reads where the screen shows a picture or a short caption, in `lingua`.

// The name of a result picture: the traffic light says what it means; the other pictures keep their
// own names.
std::string NomeFigura(std::string_view immagine, const Lingua& lingua);

// The result as it is heard when its form comes up: the heading with the level, then the verdict line
// (when there is one), the estimate the level fell from (when it is not empty), then what the details
// that follow are.
std::string LetturaRisultato(std::string_view titolo, std::string_view livello, std::string_view verdetto,
                             std::string_view picco, const Lingua& lingua);

// The entry form's limit item: the limit in force, short enough for the menu bar, and as it is read.
std::string DidascaliaLimite(Limite limite, const Lingua& lingua);
std::string LetturaLimite(Limite limite, const Lingua& lingua);

} // namespace bevometro
