#pragma once

#include <QByteArrayView>
#include <optional>

namespace svgrender {

// What a bitmap file's headers say about the picture: its size, colour depth and compression.
struct IntestazioneBmp {
    int larghezza = 0;
    int altezza = 0; // positive whatever the row order
    int bitPerPixel = 0;
    int compressione = 0; // 0: uncompressed
    int coloriPalette = 0;
};

// Reads the file header and the information header of a device-independent bitmap file; empty when
// the data is not such a file or is cut short.
std::optional<IntestazioneBmp> LeggiIntestazioneBmp(QByteArrayView file);

} // namespace svgrender
