#pragma once

#include "platform/drawing/graphics.h"

#include <string>

namespace bevometro {

// The height of a row that shows one drink: its picture and two lines of text.
inline constexpr int AltezzaRigaBevanda = 40;

// One drink's row of an owner-drawn list, as the drink list draws its entries: the background that the
// list prepared, a black line along the top and a silver one along the bottom, the picture of drink
// `numero` (1 to 15) at the left, loaded into `immagine`, and `testo` beside it in `colore`, broken into
// lines and cut with an ellipsis where it does not fit.
void DisegnaRigaBevanda(platform::TCanvas* canvas, const platform::TRect& rettangolo, int numero,
                        const std::string& testo, platform::TColor colore, platform::TBitmap* immagine);

} // namespace bevometro
