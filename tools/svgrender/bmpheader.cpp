#include "tools/svgrender/bmpheader.h"

#include <QtEndian>
#include <cstdlib>

namespace svgrender {
namespace {

constexpr qsizetype kIntestazioneFile = 14;
constexpr qsizetype kIntestazioneInfo = 40;

template <typename T> T Leggi(QByteArrayView dati, qsizetype posizione) {
    return qFromLittleEndian<T>(dati.data() + posizione);
}

} // namespace

std::optional<IntestazioneBmp> LeggiIntestazioneBmp(QByteArrayView file) {
    if (file.size() < kIntestazioneFile + kIntestazioneInfo || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const auto dimensioneInfo = Leggi<quint32>(file, kIntestazioneFile);
    if (dimensioneInfo < kIntestazioneInfo || Leggi<quint32>(file, 2) > static_cast<quint32>(file.size()))
        return std::nullopt;
    IntestazioneBmp h;
    h.larghezza = Leggi<qint32>(file, kIntestazioneFile + 4);
    h.altezza = std::abs(Leggi<qint32>(file, kIntestazioneFile + 8));
    h.bitPerPixel = Leggi<quint16>(file, kIntestazioneFile + 14);
    h.compressione = static_cast<int>(Leggi<quint32>(file, kIntestazioneFile + 16));
    h.coloriPalette = static_cast<int>(Leggi<quint32>(file, kIntestazioneFile + 32));
    if (h.bitPerPixel <= 8 && h.coloriPalette == 0)
        h.coloriPalette = 1 << h.bitPerPixel;
    return h;
}

} // namespace svgrender
