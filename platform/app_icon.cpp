/*
 * Turns an icon file in memory into a QIcon that decodes its images on demand. ReadDirectory
 * checks the entries first, and one bad entry rejects the file, so the engine starts with at least
 * one image and with data that lies inside the file. The engine chooses an image by size, decodes
 * it at first use and keeps it in `decoded_`, which runs parallel to `images_`. Bitmaps with alpha
 * are copied by hand; PNG images and the remaining bitmaps go through Qt's readers.
 */
#include "platform/app_icon.h"

#include <QBuffer>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t HeaderSize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::size_t BitmapHeaderSize = 40;
constexpr quint16 IconType = 1;
// The directory has one byte for a side, so 256 is stored as 0.
constexpr int SideStoredAsZero = 256;
constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";

// `data` is a view into the file, not a copy. `index` is the position in the directory, which Qt's
// reader needs to find the same image again.
struct IcoImage {
    int side = 0;
    int index = 0;
    std::string_view data;
    bool compressed = false;
};

// Neither this nor Read32 checks bounds: the caller must have compared the size first.
quint16 Read16(std::string_view data, std::size_t at) {
    return qFromLittleEndian<quint16>(data.data() + at);
}
quint32 Read32(std::string_view data, std::size_t at) {
    return qFromLittleEndian<quint32>(data.data() + at);
}

// The side that an image's own header gives, which the directory must agree with: an image larger than
// its entry says would be decoded at a size no icon has. A bitmap stores its mask below its colours, so
// its header gives twice the height; a compressed image is a PNG, whose first chunk is its header.
bool HeaderAgreesWithEntry(std::string_view data, bool compressed, int side) {
    constexpr std::size_t PngHeaderEnd = 24;
    constexpr std::size_t PngWidthAt = 16;
    constexpr std::size_t PngHeightAt = 20;
    constexpr std::string_view PngHeaderChunk = "IHDR";
    if (compressed) {
        // The size test must come first, as it covers the reads that follow. The 8-byte signature
        // and a 4-byte length put the chunk's name at 12, and PNG numbers are big-endian, unlike
        // the rest of the file.
        return data.size() >= PngHeaderEnd && data.substr(12, 4) == PngHeaderChunk &&
               qFromBigEndian<quint32>(data.data() + PngWidthAt) == quint32(side) &&
               qFromBigEndian<quint32>(data.data() + PngHeightAt) == quint32(side);
    }
    // An entry of side 32 needs a header that says 32 by 64.
    return data.size() >= BitmapHeaderSize && Read32(data, 0) == BitmapHeaderSize &&
           Read32(data, 4) == quint32(side) && Read32(data, 8) == quint32(2 * side);
}

std::vector<IcoImage> ReadDirectory(std::string_view file) {
    if (file.size() < HeaderSize || Read16(file, 0) != 0 || Read16(file, 2) != IconType) {
        return {};
    }
    const std::size_t count = Read16(file, 4);
    // The count has 16 bits, so the product stays near one megabyte and cannot overflow.
    if (file.size() < HeaderSize + EntrySize * count) {
        return {};
    }
    std::vector<IcoImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = HeaderSize + EntrySize * i;
        const std::size_t size = Read32(file, entry + 8);
        const std::size_t offset = Read32(file, entry + 12);
        // Testing the offset first keeps the subtraction from wrapping; adding offset and size
        // could overflow where std::size_t has 32 bits.
        if (offset > file.size() || size > file.size() - offset) {
            return {};
        }
        IcoImage image;
        // Only the width byte is read. The height needs no reading of its own, because
        // HeaderAgreesWithEntry accepts only square images of this side.
        const auto width = static_cast<unsigned char>(file[entry]);
        image.side = width == 0 ? SideStoredAsZero : width;
        image.index = int(i);
        image.data = file.substr(offset, size);
        image.compressed = image.data.starts_with(PngSignature);
        if (!HeaderAgreesWithEntry(image.data, image.compressed, image.side)) {
            return {};
        }
        images.push_back(image);
    }
    return images;
}

// A 32-bit bitmap whose alpha channel holds the transparency, as icon files store their smaller sizes:
// rows bottom-up in blue, green, red, alpha. Null for any other kind of bitmap, or one that gives all
// its transparency in the mask.
QImage DecodeAlphaBitmap(std::string_view data) {
    if (data.size() < BitmapHeaderSize || Read32(data, 0) != BitmapHeaderSize) {
        return {};
    }
    const auto width = qint32(Read32(data, 4));
    const auto height = qint32(Read32(data, 8));
    const bool uncompressed32 = Read16(data, 12) == 1 && Read16(data, 14) == 32 && Read32(data, 16) == 0;
    // The bound on the width is tested before the products, which then stay at 256 * 256 * 4 bytes
    // or less. The doubled height counts the mask, but only the colour rows have to be present.
    if (!uncompressed32 || width <= 0 || width > SideStoredAsZero || height != 2 * width ||
        data.size() < BitmapHeaderSize + std::size_t(width) * std::size_t(width) * 4) {
        return {};
    }
    QImage image(width, width, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < width; ++y) {
        const std::size_t row = BitmapHeaderSize + std::size_t(width - 1 - y) * std::size_t(width) * 4;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Blue, green, red, alpha read as a little-endian number is 0xAARRGGBB, the layout of
            // QRgb.
            line[x] = Read32(data, row + std::size_t(x) * 4);
            anyAlpha = anyAlpha || qAlpha(line[x]) != 0;
        }
    }
    // With alpha zero everywhere the picture would be invisible; the null image sends Decode on to
    // Qt's reader, which gets the whole file.
    return anyAlpha ? image : QImage();
}

QImage DecodeWithReader(std::string_view file, int index) {
    // The bytes are borrowed, not copied, so `bytes` and `buffer` have to live until the reader
    // has finished.
    QByteArray bytes = QByteArray::fromRawData(file.data(), qsizetype(file.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    return reader.jumpToImage(index) ? reader.read() : QImage();
}

QImage Decode(std::string_view file, const IcoImage& image) {
    if (image.compressed) {
        return QImage::fromData(QByteArray::fromRawData(image.data.data(), qsizetype(image.data.size())),
                                "PNG");
    }
    if (QImage decoded = DecodeAlphaBitmap(image.data); !decoded.isNull()) {
        return decoded;
    }
    return DecodeWithReader(file, image.index);
}

class IcoIconEngine : public QIconEngine {
public:
    IcoIconEngine(std::string_view file, std::vector<IcoImage> images)
        : file_(file)
        , images_(std::move(images))
        , decoded_(images_.size()) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const IcoImage& image : images_) {
            if (!image.compressed) {
                sizes.push_back(QSize(image.side, image.side));
            }
        }
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Answers from the directory alone, without decoding, and never exceeds the stored side:
        // asked for 24 x 40 with a 48-pixel image, it gives 24 x 24.
        const int side = images_[Nearest(size)].side;
        return QSize(side, side).scaled(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const QImage& image = Image(Nearest(size));
        // An image that already fits is returned at its own size, not enlarged: asked for 64 when
        // the largest is 48, the result is 48 pixels wide.
        if (image.width() <= size.width() && image.height() <= size.height()) {
            return QPixmap::fromImage(image);
        }
        return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The pixmap is asked for in device pixels and placed in logical ones: a 16-pixel
        // rectangle at ratio 2 fetches 32 pixels and draws them into 16. A picture smaller than
        // the rectangle is centred, not stretched.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        const QSize shown = drawn.size().scaled(rect.size(), Qt::KeepAspectRatio).boundedTo(drawn.size());
        QRect target(QPoint(), shown);
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }

    bool isNull() override { return images_.empty(); }
    QIconEngine* clone() const override { return new IcoIconEngine(*this); }
    QString key() const override { return QStringLiteral("bevometro-ico"); }

private:
    // The smallest image at least as large as asked, or else the largest.
    std::size_t Nearest(const QSize& size) const {
        // With sides 16, 32 and 48, a request for 24 picks 32 and one for 64 picks 48. Between
        // equal sides the first in the directory wins. Starting from index 0 requires a list that
        // is not empty.
        const int wanted = std::max(size.width(), size.height());
        std::size_t best = 0;
        for (std::size_t i = 1; i < images_.size(); ++i) {
            const int side = images_[i].side;
            const int bestSide = images_[best].side;
            const bool fits = side >= wanted;
            const bool bestFits = bestSide >= wanted;
            if ((fits && (!bestFits || side < bestSide)) || (!fits && !bestFits && side > bestSide)) {
                best = i;
            }
        }
        return best;
    }

    const QImage& Image(std::size_t index) {
        // A null entry stands for "not decoded yet", so an image that cannot be decoded is tried
        // again at each request.
        if (decoded_[index].isNull()) {
            decoded_[index] = Decode(file_, images_[index]);
        }
        return decoded_[index];
    }

    std::string_view file_;
    std::vector<IcoImage> images_;
    std::vector<QImage> decoded_;
};

} // namespace

QIcon IconFromIco(std::string_view file) {
    std::vector<IcoImage> images = ReadDirectory(file);
    if (images.empty()) {
        return {};
    }
    // The QIcon takes ownership of the engine.
    return QIcon(new IcoIconEngine(file, std::move(images)));
}

} // namespace platform
