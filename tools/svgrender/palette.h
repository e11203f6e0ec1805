#pragma once

#include <QImage>

namespace svgrender {

// Reduces an opaque image to at most 256 colours without dithering: flat areas keep their exact colour
// and antialiased edges get the nearest of the palette's in-between shades.
QImage QuantizzaA8Bit(const QImage& immagine);

} // namespace svgrender
