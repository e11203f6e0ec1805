/*
 * Checks that the data starts with a complete bitmap header, then picks out the fields by their
 * fixed offsets, low byte first.
 */
#include "tools/svgrender/bmpheader.h"

#include <QtEndian>
#include <cstdlib>

namespace svgrender {
namespace {

constexpr qsizetype IntestazioneFile = 14;
constexpr qsizetype IntestazioneInfo = 40;

// Checks no bounds: the caller must know that the bytes are there.
template <typename T> T Leggi(QByteArrayView dati, qsizetype posizione) {
    return qFromLittleEndian<T>(dati.data() + posizione);
}

} // namespace

std::optional<IntestazioneBmp> LeggiIntestazioneBmp(QByteArrayView file) {
    if (file.size() < IntestazioneFile + IntestazioneInfo || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const auto dimensioneInfo = Leggi<quint32>(file, IntestazioneFile);
    // A declared size above the real one means a truncated file; extra bytes at the end are
    // accepted.
    if (dimensioneInfo < IntestazioneInfo || Leggi<quint32>(file, 2) > static_cast<quint32>(file.size()))
        return std::nullopt;
    IntestazioneBmp h;
    h.larghezza = Leggi<qint32>(file, IntestazioneFile + 4);
    // A negative height marks rows stored top to bottom.
    h.altezza = std::abs(Leggi<qint32>(file, IntestazioneFile + 8));
    h.bitPerPixel = Leggi<quint16>(file, IntestazioneFile + 14);
    h.compressione = static_cast<int>(Leggi<quint32>(file, IntestazioneFile + 16));
    h.coloriPalette = static_cast<int>(Leggi<quint32>(file, IntestazioneFile + 32));
    // Zero stands for a full palette: 256 colours at 8 bits.
    if (h.bitPerPixel <= 8 && h.coloriPalette == 0)
        h.coloriPalette = 1 << h.bitPerPixel;
    return h;
}

} // namespace svgrender
