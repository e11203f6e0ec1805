/*
 * Composes icon files in memory from generated patterns, decodes them with IconFromIco and
 * compares the result pixel by pixel or by size. The damaged variants are made by patching bytes
 * at known places: a 6-byte header, a 16-byte directory entry for each image, then the image data.
 * Such input must give a null icon. Comparisons go through Argb or Shown, because images are equal
 * only if their formats match too.
 */
#include "platform/drawing/app_icon.h"
#include "tools/svgrender/icofile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <gtest/gtest.h>

#include <string_view>

using platform::IconFromIco;

namespace {

// Every pixel its own opaque colour, and a transparent first row, so that a flipped, shifted or
// channel-swapped decode shows.
QImage Pattern(int side) {
    // With a side of 16, the pixel at x 1, y 2 gets red 15, green 31 and blue 3. The transparent
    // row has zero in its colour channels as well, so it survives premultiplying unchanged.
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y,
                           y == 0 ? qRgba(0, 0, 0, 0) : qRgb(x * 255 / side, y * 255 / side, (x + y) % 256));
        }
    }
    return image;
}

std::string_view View(const QByteArray& bytes) {
    // The view borrows the bytes, so the array must outlive its use; a temporary lasts only to the
    // end of the full expression.
    return {bytes.constData(), std::size_t(bytes.size())};
}

QImage Argb(const QPixmap& pixmap) {
    // A pixmap may hand back a premultiplied or opaque format, which would compare unequal to an
    // ARGB32 pattern of the same look.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// An image as a pixmap shows it: premultiplied, so a transparent pixel has no colour left.
QImage Shown(const QImage& image) {
    return Argb(QPixmap::fromImage(image));
}

QImage ReadWithQt(const QByteArray& file, int index) {
    // QBuffer wants a pointer to a non-const array, hence the copy. An index that the reader
    // cannot reach gives a null image, which callers have to check for.
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    return reader.jumpToImage(index) ? Shown(reader.read()) : QImage();
}

const QByteArray& ThreeSizes() {
    static const QByteArray file = svgrender::ComponiIco({Pattern(256), Pattern(48), Pattern(16)});
    return file;
}

TEST(ApplicationIcon, OffersTheWindowSystemTheStoredBitmapsAndDecodesThemExactly) {
    const QIcon icon = IconFromIco(View(ThreeSizes()));
    ASSERT_FALSE(icon.isNull());
    // The 256-pixel image is in the file but not in this list; the next test shows that larger
    // requests still get it.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(16, 16)}));
    for (const int side : {48, 16}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(Argb(icon.pixmap(side, side)), Pattern(side));
    }
}

TEST(ApplicationIcon, TakesTheSmallestImageThatFillsTheSizeAskedForAndNeverEnlarges) {
    const QIcon icon = IconFromIco(View(ThreeSizes()));
    struct Case {
        int asked;
        int given;
    };
    // A request for 17 is beyond the 16-pixel image, so the 48-pixel one is scaled down to 17. A
    // request for 300 exceeds the largest image and gets 256, without enlarging.
    for (const auto [asked, given] : {Case{10, 10}, Case{16, 16}, Case{17, 17}, Case{48, 48}, Case{49, 49},
                                      Case{200, 200}, Case{256, 256}, Case{300, 256}}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(icon.actualSize(QSize(asked, asked)), QSize(given, given));
        EXPECT_EQ(icon.pixmap(asked, asked).size(), QSize(given, given));
    }
    EXPECT_EQ(Argb(icon.pixmap(256, 256)), Pattern(256));
    // Made from the 48-pixel image, not blown up from the 16-pixel one: the pattern's steps stay fine.
    EXPECT_EQ(Argb(icon.pixmap(17, 17)),
              Shown(Pattern(48).scaled(17, 17, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

TEST(ApplicationIcon, ABitmapThatKeepsItsTransparencyInTheMaskIsReadAsQtReadsIt) {
    QByteArray file = svgrender::ComponiIco({Pattern(16)});
    // Clear every alpha byte: the mask, which marks the first row transparent, is then all there is.
    const int pixels = 6 + 16 + 40;
    for (int i = 0; i < 16 * 16; ++i) {
        file[pixels + 4 * i + 3] = 0;
    }
    const QImage expected = ReadWithQt(file, 0);
    // Without this check, two null images would compare equal and the test would pass with nothing
    // decoded.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(Argb(IconFromIco(View(file)).pixmap(16, 16)), expected);
}

TEST(ApplicationIcon, AFileThatIsNotAWellFormedIconGivesANullIcon) {
    const QByteArray good = svgrender::ComponiIco({Pattern(16)});
    // The offset counts from the start of the first directory entry, so 12 addresses byte 18 of
    // the file, where the image's position is stored; 8 addresses its length.
    const auto withEntry32 = [&good](int at, quint32 value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + 6 + at);
        return bytes;
    };
    // The bitmap's own header with two fields changed, the directory left as it was.
    const auto withBitmap32 = [&good](int at, qint32 value, int at2, qint32 value2) {
        QByteArray bytes = good;
        // This relies on the single image following directly after its entry. Offset 4 is then
        // byte 26, the bitmap's width, and offset 8 is byte 30, its height.
        qToLittleEndian(value, bytes.data() + 6 + 16 + at);
        qToLittleEndian(value2, bytes.data() + 6 + 16 + at2);
        return bytes;
    };
    const auto withEntry8 = [&good](int at, char value) {
        QByteArray bytes = good;
        bytes[6 + at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray file;
    };
    // The hand-written headers pass their length of 6 explicitly, because a zero byte would
    // otherwise end the string. Most entries spoil one field of a well-formed file, so a null icon
    // can be traced to that field.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"header cut short", good.left(5)},
        {"a cursor, not an icon", QByteArray("\0\0\2\0\1\0", 6) + good.mid(6)},
        {"reserved first word not 0", QByteArray("\1\0\1\0\1\0", 6) + good.mid(6)},
        {"directory longer than the file", good.left(6 + 15)},
        {"image past the end", withEntry32(12, quint32(good.size()))},
        {"image longer than the file", withEntry32(8, quint32(good.size()))},
        {"no images", QByteArray("\0\0\1\0\0\0", 6)},
        {"a bitmap larger than its entry says", withEntry8(0, 8)},
        {"a bitmap narrower than its entry says", withEntry8(0, 32)},
        {"a compressed image larger than any icon image", svgrender::ComponiIco({Pattern(512)})},
        {"a bitmap that claims more rows than it holds", withBitmap32(4, 64, 8, 128)},
        // A bitmap's header counts the mask's rows too: exactly twice the directory's height.
        {"a bitmap as tall as its entry, with no room for the mask", withBitmap32(4, 16, 8, 16)},
        {"a bitmap a row shorter than twice its entry", withBitmap32(4, 16, 8, 31)},
        {"a bitmap a row taller than twice its entry", withBitmap32(4, 16, 8, 33)},
        {"a bitmap stored top-down", withBitmap32(4, 16, 8, -32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(IconFromIco(View(c.file)).isNull());
    }
}

} // namespace
