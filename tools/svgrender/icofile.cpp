/*
 * Converts between a list of images and the bytes of an icon file: a short header, a directory
 * with one entry per image, then the image data. Writing encodes all the images first, because
 * each directory entry must state the size and position of data that comes after the whole
 * directory. Reading follows those positions back and gives up on the whole file at the first
 * entry that points outside it.
 */
#include "tools/svgrender/icofile.h"

#include <QBuffer>
#include <QtEndian>

namespace svgrender {
namespace {

constexpr int Intestazione = 6;
constexpr int VoceDirectory = 16;
constexpr int IntestazioneDib = 40;
constexpr int LatoPng = 256;
constexpr quint16 TipoIcona = 1;

void Aggiungi16(QByteArray& b, quint16 v) {
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

void Aggiungi32(QByteArray& b, quint32 v) {
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

// Encodes a bitmap without the file header: information header, 32-bit colour rows, then a 1-bit
// mask. The height is never looked at and the width is used for both, so the image must be square.
QByteArray ComeDib(const QImage& origine) {
    const QImage img = origine.convertToFormat(QImage::Format_ARGB32);
    const int lato = img.width();
    // Mask rows are padded to whole 32-bit units: a side of 16 takes 4 bytes, a side of 48 takes
    // 8.
    const int byteRigaMaschera = ((lato + 31) / 32) * 4;
    QByteArray b;
    Aggiungi32(b, IntestazioneDib);
    Aggiungi32(b, static_cast<quint32>(lato));
    Aggiungi32(b, static_cast<quint32>(2 * lato)); // colour rows, then mask rows
    Aggiungi16(b, 1);
    Aggiungi16(b, 32);
    Aggiungi32(b, 0);
    // For a side of 16 this is 1024 bytes of colour and 64 of mask.
    Aggiungi32(b, static_cast<quint32>(lato * lato * 4 + byteRigaMaschera * lato));
    // Four zero fields bring the header to its 40 bytes.
    for (int i = 0; i < 4; ++i)
        Aggiungi32(b, 0);
    // Rows go bottom to top, as a positive height requires, and the mask below must follow the
    // same order.
    for (int y = lato - 1; y >= 0; --y) {
        const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < lato; ++x) {
            const QRgb p = riga[x];
            b.append(static_cast<char>(qBlue(p)));
            b.append(static_cast<char>(qGreen(p)));
            b.append(static_cast<char>(qRed(p)));
            b.append(static_cast<char>(qAlpha(p)));
        }
    }
    for (int y = lato - 1; y >= 0; --y) {
        QByteArray maschera(byteRigaMaschera, '\0');
        const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // Only fully transparent pixels set a bit, the leftmost in the highest: pixel 10 sets 0x20
        // in byte 1.
        for (int x = 0; x < lato; ++x)
            if (qAlpha(riga[x]) == 0)
                maschera[x / 8] = static_cast<char>(maschera[x / 8] | (0x80 >> (x % 8)));
        b.append(maschera);
    }
    return b;
}

QByteArray ComePng(const QImage& img) {
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    img.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return b;
}

} // namespace

QByteArray ComponiIco(const QList<QImage>& immagini) {
    QList<QByteArray> dati;
    for (const QImage& img : immagini)
        dati.push_back(img.width() >= LatoPng ? ComePng(img) : ComeDib(img));

    QByteArray file;
    Aggiungi16(file, 0);
    Aggiungi16(file, TipoIcona);
    Aggiungi16(file, static_cast<quint16>(immagini.size()));
    // The data starts right after the directory: with six images, at 6 + 96 = 102.
    quint32 posizione = Intestazione + VoceDirectory * static_cast<quint32>(immagini.size());
    for (qsizetype i = 0; i < immagini.size(); ++i) {
        const int lato = immagini[i].width();
        // One byte cannot hold 256, so 0 stands for it; LeggiIco turns it back.
        file.append(static_cast<char>(lato >= LatoPng ? 0 : lato));
        file.append(static_cast<char>(lato >= LatoPng ? 0 : lato));
        file.append('\0'); // no palette
        file.append('\0');
        Aggiungi16(file, 1);
        Aggiungi16(file, 32);
        Aggiungi32(file, static_cast<quint32>(dati[i].size()));
        Aggiungi32(file, posizione);
        // Positions add up in list order, so the data must be appended in that order too.
        posizione += static_cast<quint32>(dati[i].size());
    }
    for (const QByteArray& d : dati)
        file.append(d);
    return file;
}

std::optional<QList<VoceIco>> LeggiIco(const QByteArray& file) {
    if (file.size() < Intestazione)
        return std::nullopt;
    const uchar* d = reinterpret_cast<const uchar*>(file.constData());
    if (qFromLittleEndian<quint16>(d) != 0 || qFromLittleEndian<quint16>(d + 2) != TipoIcona)
        return std::nullopt;
    const int voci = qFromLittleEndian<quint16>(d + 4);
    if (file.size() < Intestazione + VoceDirectory * voci)
        return std::nullopt;
    QList<VoceIco> risultato;
    for (int i = 0; i < voci; ++i) {
        const uchar* v = d + Intestazione + VoceDirectory * i;
        VoceIco voce;
        voce.lato = v[0] == 0 ? LatoPng : v[0];
        voce.bitPerPixel = qFromLittleEndian<quint16>(v + 6);
        const quint32 dimensione = qFromLittleEndian<quint32>(v + 8);
        const quint32 posizione = qFromLittleEndian<quint32>(v + 12);
        // Testing the position first keeps the subtraction from going negative, and subtracting
        // avoids a sum that could overflow 32 bits.
        if (posizione > static_cast<quint32>(file.size()) || dimensione > file.size() - posizione)
            return std::nullopt;
        voce.dati = file.mid(posizione, dimensione);
        // The format is told by the data's signature, not by the size in the directory.
        voce.png = voce.dati.startsWith("\x89PNG\r\n\x1a\n");
        risultato.push_back(voce);
    }
    return risultato;
}

} // namespace svgrender
