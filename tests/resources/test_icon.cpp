/*
 * Checks the embedded icon in two independent ways against one list of sides. The first test
 * splits the file with LeggiIco and checks the raw bytes of each entry; the second decodes the
 * images with Qt's own reader and checks their size and transparency.
 */
#include "tools/svgrender/icofile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The order matters: both tests compare entry i of the icon with element i, and the first one
// expects the PNG at index 0.
constexpr int Lati[] = {256, 128, 64, 48, 32, 16};

QByteArray LeggiIcona() {
    QFile f(":/icons/MAINICON.ico");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Icona, HoldsSixSquare32BitImagesTheLargestAsPng) {
    const auto voci = svgrender::LeggiIco(LeggiIcona());
    ASSERT_TRUE(voci.has_value());
    ASSERT_EQ(voci->size(), std::ssize(Lati));
    for (int i = 0; i < std::ssize(Lati); ++i) {
        SCOPED_TRACE(Lati[i]);
        const svgrender::VoceIco& v = (*voci)[i];
        EXPECT_EQ(v.lato, Lati[i]);
        EXPECT_EQ(v.bitPerPixel, 32);
        EXPECT_EQ(v.png, i == 0);
        if (v.png) {
            const QImage img = QImage::fromData(v.dati, "PNG");
            EXPECT_EQ(img.size(), QSize(256, 256));
            EXPECT_TRUE(img.hasAlphaChannel());
        } else {
            // A bitmap with an alpha channel: its header counts the colour rows and the mask rows.
            ASSERT_GE(v.dati.size(), 40);
            // The size check above covers these reads, which end at byte 15. The fields are
            // little-endian whatever the machine's own order.
            const uchar* d = reinterpret_cast<const uchar*>(v.dati.constData());
            EXPECT_EQ(qFromLittleEndian<qint32>(d + 4), Lati[i]);
            EXPECT_EQ(qFromLittleEndian<qint32>(d + 8), 2 * Lati[i]);
            EXPECT_EQ(qFromLittleEndian<quint16>(d + 14), 32);
            // The mask has one bit per pixel, and its rows are padded to whole groups of 4 bytes.
            // For side 48, (48 + 31) / 32 = 2 groups make 8 bytes a row and 384 in all, so the
            // entry takes 40 + 9216 + 384 = 9640 bytes.
            const int maschera = ((Lati[i] + 31) / 32) * 4 * Lati[i];
            EXPECT_EQ(v.dati.size(), 40 + Lati[i] * Lati[i] * 4 + maschera);
        }
    }
}

// The desktop reads the file with its own decoder: every image must come out whole, with transparent
// corners around the rounded tile.
TEST(Icona, ReadsBackAsAnIconWithTransparentCorners) {
    QByteArray dati = LeggiIcona();
    // The buffer reads from this array in place, so the array must outlive both the buffer and the
    // reader.
    QBuffer buffer(&dati);
    QImageReader lettore(&buffer, "ico");
    ASSERT_EQ(lettore.imageCount(), std::ssize(Lati));
    for (int i = 0; i < std::ssize(Lati); ++i) {
        SCOPED_TRACE(Lati[i]);
        ASSERT_TRUE(lettore.jumpToImage(i));
        const QImage img = lettore.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(Lati[i], Lati[i]));
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.pixel(Lati[i] / 2, Lati[i] / 2)), 255);
    }
}

} // namespace
