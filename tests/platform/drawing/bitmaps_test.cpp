/*
 * Tests the route from a bitmap's name to its pixels. Names are looked up without regard to letter
 * case and give a handle that the caller deletes; the image behind a handle is reached with
 * ImageFromBitmap. Below that, DecodeBmp is compared with Qt's own BMP reader on the embedded
 * files, then given changed headers, for which it must return a null image. A last test loads a
 * file from disk whose depth the embedded ones do not have.
 */
#include "platform/drawing/bmp.h"
#include "platform/system/handles.h"
#include "platform/system/system.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <string>
#include <vector>

namespace {

using namespace platform;

// The size and depth that a lookup of the name must give. Depth is in bits per pixel, so a palette
// image has to stay at 8 and may not be widened on loading.
struct CatalogueBitmap {
    std::u16string name;
    int width;
    int height;
    int depth;
};

std::vector<CatalogueBitmap> Catalogue() {
    std::vector<CatalogueBitmap> bitmaps = {
        {u"CLOSE", 57, 57, 8},        {u"CLOSE_UP", 57, 57, 8},    {u"BOOK", 57, 57, 8},
        {u"BOOK_UP", 57, 57, 8},      {u"QUESTION", 57, 57, 8},    {u"QUESTION_UP", 57, 57, 8},
        {u"CALC", 48, 53, 24},        {u"CALC_UP", 48, 53, 8},     {u"CALC_ZERO", 48, 53, 24},
        {u"CALC_ZERO_UP", 48, 53, 8}, {u"ROSSO", 52, 82, 8},       {u"VERDE", 52, 82, 8},
        {u"io", 52, 82, 24},          {u"Gradobanda", 52, 82, 24}, {u"zarlo", 52, 81, 24},
        {u"zorvik", 52, 81, 24},
    };
    for (const char16_t* drink :
         {u"birraanalcolica", u"birraLeggera", u"birraNormale", u"birraSpeciale", u"birraDoppiomalto",
          u"Vino", u"viniLiquorosi", u"digestivi", u"SuperDigestivi", u"superalcoliciLeggeri",
          u"superalcoliciMedi", u"superalcoliciForti", u"champagne", u"readytodrinkLeggeri",
          u"readytodrinkForti"})
        bitmaps.push_back({drink, 38, 38, 8});
    return bitmaps;
}

// Swaps the case of ASCII letters and leaves other units alone: birraLeggera becomes BIRRAlEGGERA,
// and CLOSE_UP becomes close_up with its underscore kept.
std::u16string OtherCase(std::u16string name) {
    for (char16_t& unit : name) {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
        else if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return name;
}

TEST(LoadBitmap, EveryCatalogueBitmapInAnyLetterCase) {
    for (const CatalogueBitmap& entry : Catalogue()) {
        const std::string name = QString::fromStdU16String(entry.name).toStdString();
        for (const std::u16string& asked : {entry.name, OtherCase(entry.name)}) {
            HBITMAP bitmap = LoadBitmapW(HInstance(), asked.c_str());
            ASSERT_NE(bitmap, nullptr) << QString::fromStdU16String(asked).toStdString();
            // The image is reached through the handle, so it is read before DeleteObject ends the
            // handle's life.
            const QImage* image = ImageFromBitmap(bitmap);
            EXPECT_EQ(image->width(), entry.width) << name;
            EXPECT_EQ(image->height(), entry.height) << name;
            EXPECT_EQ(image->depth(), entry.depth) << name;
            EXPECT_TRUE(DeleteObject(bitmap));
        }
    }
}

TEST(LoadBitmap, NamesAsTheMainMenuAsksForThem) {
    // These mixed spellings are neither the catalogue's own nor what OtherCase makes of them:
    // Close_up lies between CLOSE_UP and close_up.
    for (const char16_t* name : {u"Close", u"Close_up", u"Book_up", u"Question_up"}) {
        HBITMAP bitmap = LoadBitmapW(HInstance(), name);
        EXPECT_NE(bitmap, nullptr);
        DeleteObject(bitmap);
    }
}

TEST(LoadBitmap, UnknownOrEmptyNamesGiveNoBitmap) {
    // The name has to match as a whole: a file extension, a name cut short, a path and a mere
    // beginning such as birra are all refused, as are the empty string and, below, a null pointer.
    for (const char16_t* name : {u"", u"CLOSE.bmp", u"CLOSE_U", u"../bitmaps/CLOSE", u"birra", u"MAINICON"})
        EXPECT_EQ(LoadBitmapW(HInstance(), name), nullptr) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(LoadBitmapW(HInstance(), nullptr), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(LoadBitmap, EachLoadIsANewBitmapOfItsOwn) {
    HBITMAP first = LoadBitmapW(HInstance(), u"VERDE");
    HBITMAP second = LoadBitmapW(HInstance(), u"verde");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Equal pixels under different handles show that the two spellings reach the same picture
    // without sharing a handle. Deleting the first must then leave the second readable.
    EXPECT_EQ(*ImageFromBitmap(first), *ImageFromBitmap(second));
    DeleteObject(first);
    EXPECT_EQ(ImageFromBitmap(second)->width(), 52);
    DeleteObject(second);
}

// Gives an empty array when the file cannot be opened, so a missing resource shows up as a null
// image in the caller's assertion.
QByteArray Embedded(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The view does not own its bytes, so the array has to outlive it.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

// What Qt's own reader makes of a file, at the depth the file has.
QImage ReadWithQt(QByteArray bytes) {
    // The buffer needs an array it may point to and change, which is why the bytes are taken by
    // value.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    // Offset 28 holds the bits per pixel. Qt reads a 24-bit file into a 32-bit format, so the
    // result is converted to three bytes per pixel; without that the formats would differ even
    // where the colours agree.
    if (qFromLittleEndian<quint16>(bytes.constData() + 28) == 24)
        image.convertTo(QImage::Format_RGB888);
    return image;
}

TEST(DecodeBmp, ReadsEveryEmbeddedBitmapAndPictureAsQtReadsIt) {
    int files = 0;
    for (const char* folder : {":/bitmaps", ":/pictures"}) {
        QDirIterator entries(QString::fromLatin1(folder), QDir::Files);
        while (entries.hasNext()) {
            const QString path = entries.next();
            SCOPED_TRACE(path.toStdString());
            const QByteArray bytes = Embedded(path);
            const QImage decoded = DecodeBmp(View(bytes));
            const QImage expected = ReadWithQt(bytes);
            ASSERT_FALSE(decoded.isNull());
            EXPECT_EQ(decoded.format(), expected.format());
            EXPECT_EQ(decoded.colorTable(), expected.colorTable());
            EXPECT_EQ(decoded, expected);
            EXPECT_EQ(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
            ++files;
        }
    }
    // Without a count the test would pass on empty folders, as the loop would then check nothing.
    EXPECT_EQ(files, 32);
}

// The same picture stored with its rows top-down, as a negative height says.
TEST(DecodeBmp, ReadsRowsStoredTopDown) {
    // One file has a palette of 8-bit indices and the other 24-bit colour, so both kinds of row
    // are read top-down.
    for (const char* name : {":/bitmaps/VERDE.bmp", ":/bitmaps/io.bmp"}) {
        SCOPED_TRACE(name);
        QByteArray bytes = Embedded(QString::fromLatin1(name));
        const QImage expected = DecodeBmp(View(bytes));
        ASSERT_FALSE(expected.isNull());
        const int height = expected.height();
        const int at = qFromLittleEndian<qint32>(bytes.constData() + 10);
        // What follows the pixel offset, divided by the height, is the row length including its
        // padding. For VERDE, 52 pixels wide and 82 high, that is 52 bytes; the integer division
        // drops a few bytes after the last row.
        const int stride = int(bytes.size() - at) / height;
        QByteArray flipped = bytes.left(at);
        // Copies the rows from last to first behind unchanged headers and palette. With the height
        // negated as well, the two changes must cancel out and give the same picture.
        for (int row = height - 1; row >= 0; --row)
            flipped += bytes.mid(at + row * stride, stride);
        qToLittleEndian(qint32(-height), flipped.data() + 22);
        EXPECT_EQ(DecodeBmp(View(flipped)), expected);
    }
}

TEST(DecodeBmp, LeavesAnyOtherOrDamagedFileToQtsReader) {
    const QByteArray good = Embedded(QStringLiteral(":/bitmaps/VERDE.bmp"));
    ASSERT_FALSE(DecodeBmp(View(good)).isNull());
    // The file with one field of its headers changed; the field's width is the value's.
    const auto with = [&good](int at, auto value) {
        QByteArray bytes = good;
        // The type of the value sets how many bytes are overwritten, so a quint16 leaves the
        // neighbouring field as it was.
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Each case spoils one thing. The headers take 54 bytes, so 53 is one short. The huge colour
    // counts aim at arithmetic: 2^31 entries of 4 bytes wrap to 0 in 32 bits, and -13 read as
    // signed would put the palette's end at 54 - 52 = 2, before the pixels. An offset of 54 + 4
    // leaves room for one palette entry.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"headers cut short", good.left(53)},
        {"not a bitmap", QByteArray("XY") + good.mid(2)},
        {"an older header", with(14, qint32(12))},
        {"run-length compressed", with(30, qint32(1))},
        {"16 bits", with(28, quint16(16))},
        {"two planes", with(26, quint16(2))},
        {"no width", with(18, qint32(0))},
        {"no height", with(22, qint32(0))},
        {"a side too large to hold", with(18, qint32(1 << 20))},
        {"a palette over 256 colours", with(46, qint32(257))},
        {"a colour count of 2^31", with(46, quint32(1u << 31))},
        {"a colour count that is -1 as a signed number", with(46, quint32(0xFFFFFFFF))},
        {"a colour count that is -13 as a signed number", with(46, quint32(0xFFFFFFF3))},
        {"pixels before the palette's end", with(10, qint32(54 + 4))},
        {"pixels past the end", with(10, qint32(good.size() + 1))},
        {"rows cut short", good.left(good.size() - 1)},
        {"indices past a two-colour palette", with(46, qint32(2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(DecodeBmp(View(c.file)).isNull());
    }
}

// A direct-colour file may carry a colour table, which must then lie before its pixels.
TEST(DecodeBmp, LeavesADirectColourFileWhoseTableOverlapsItsPixelsToQtsReader) {
    const QByteArray good = Embedded(QStringLiteral(":/bitmaps/io.bmp"));
    ASSERT_EQ(qFromLittleEndian<quint16>(good.constData() + 28), 24);
    ASSERT_FALSE(DecodeBmp(View(good)).isNull());
    // One colour already moves the table's end to 54 + 4 = 58, past the start of the pixels; the
    // two large counts try the same check with values that wrap or turn negative.
    for (const quint32 colours : {1u, 1u << 31, 0xFFFFFFFFu}) {
        SCOPED_TRACE(colours);
        QByteArray bytes = good;
        qToLittleEndian(colours, bytes.data() + 46);
        EXPECT_TRUE(DecodeBmp(View(bytes)).isNull());
    }
}

// A file outside the embedded ones, of a depth the embedded ones never have, still loads through Qt.
TEST(LoadBitmap, AFileOfAnotherDepthLoadsThroughQtsReader) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("argb.bmp"));
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    ASSERT_TRUE(QImageWriter(path, "bmp").write(image));
    HBITMAP bitmap = LoadBitmapResource(path);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(ImageFromBitmap(bitmap)->size(), QSize(5, 3));
    // The far corner of the 5 by 3 image, so a picture cut short or shifted would not match.
    EXPECT_EQ(ImageFromBitmap(bitmap)->pixel(4, 2), qRgb(10, 20, 30));
    DeleteObject(bitmap);
}

} // namespace
