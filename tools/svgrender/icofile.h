#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <optional>

namespace svgrender {

// One image of an icon file as its directory describes it.
struct VoceIco {
    int lato = 0; // the directory stores 256 as 0
    int bitPerPixel = 0;
    bool png = false;
    QByteArray dati;
};

// Writes an icon file holding the given square 32-bit images in that order. An image of 256 pixels is
// stored as PNG, the smaller ones as bitmaps with an alpha channel and a transparency mask.
QByteArray ComponiIco(const QList<QImage>& immagini);

// Reads an icon file's directory and the data of each entry; empty when the file is not well formed.
std::optional<QList<VoceIco>> LeggiIco(const QByteArray& file);

} // namespace svgrender
