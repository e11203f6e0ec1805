/*
 * Decodes a BMP file in memory into a QImage: uncompressed, with an 8-bit palette or 24-bit
 * colour; other kinds give a null image. DecodeBmp compares the header, the colour table and the
 * pixel rows with the file's length before it allocates anything, so the loops that copy need no
 * bounds tests of their own. Stored rows may run either way and are padded, so each is located
 * through its stride.
 */
#include "platform/bmp.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t PaletteEntrySize = 4;
constexpr std::uint32_t Uncompressed = 0;
constexpr int PaletteBits = 8;
constexpr int DirectBits = 24;
constexpr int LargestPalette = 256;
// Larger than any picture of a 240 x 320 screen, small enough that no size computation overflows.
constexpr std::int64_t LargestSide = 1 << 14;

// Unchecked reads: DecodeBmp makes sure that both headers are present before it calls them.
std::uint16_t Read16(std::string_view data, std::size_t at) {
    return qFromLittleEndian<quint16>(data.data() + at);
}
std::uint32_t Read32(std::string_view data, std::size_t at) {
    return qFromLittleEndian<quint32>(data.data() + at);
}

std::size_t RowBytes(int width, int bits) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes, stored in 16.
    return ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4;
}

bool IndicesWithin(std::string_view pixels, std::size_t stride, std::size_t lineBytes, std::int64_t height,
                   int paletteSize) {
    for (std::int64_t row = 0; row < height; ++row) {
        // Only `lineBytes` of each stride are examined, since the padding may hold any value.
        const std::string_view line = pixels.substr(std::size_t(row) * stride, lineBytes);
        for (const char index : line) {
            if (uchar(index) >= paletteSize) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

QImage DecodeBmp(std::string_view file) {
    if (file.size() < FileHeaderSize + InfoHeaderSize || file.substr(0, 2) != "BM" ||
        Read32(file, FileHeaderSize) != InfoHeaderSize) {
        return {};
    }
    const std::string_view info = file.substr(FileHeaderSize);
    // Widened to 64 bits so that negating the lowest 32-bit height below does not overflow.
    const auto width = std::int64_t(qint32(Read32(info, 4)));
    const auto storedHeight = std::int64_t(qint32(Read32(info, 8)));
    const int bits = Read16(info, 14);
    const std::uint32_t colours = Read32(info, 32);
    // A negative height stores the rows top-down.
    const bool bottomUp = storedHeight > 0;
    const std::int64_t height = bottomUp ? storedHeight : -storedHeight;
    if (Read16(info, 12) != 1 || Read32(info, 16) != Uncompressed ||
        (bits != PaletteBits && bits != DirectBits) || width <= 0 || width > LargestSide || height <= 0 ||
        height > LargestSide) {
        return {};
    }
    // The count is unsigned and may be anything; it is compared before it becomes a size. A direct
    // colour file may still carry a table, which must end before the pixels as a palette must.
    if (bits == PaletteBits && colours > LargestPalette) {
        return {};
    }
    // A count of 0 stands for the full palette of 256 colours.
    const int paletteSize = bits == PaletteBits ? (colours == 0 ? LargestPalette : int(colours)) : 0;
    const std::uint64_t tableEntries = bits == PaletteBits ? std::uint64_t(paletteSize) : colours;
    const std::size_t paletteAt = FileHeaderSize + InfoHeaderSize;
    const std::size_t pixelsAt = Read32(file, 10);
    const std::size_t stride = RowBytes(int(width), bits);
    // The middle test keeps the subtraction from wrapping, and `stride` is not zero because the
    // width is positive. The last row must be present with its padding too.
    if (pixelsAt < paletteAt + PaletteEntrySize * tableEntries || pixelsAt > file.size() ||
        (file.size() - pixelsAt) / stride < std::size_t(height)) {
        return {};
    }
    QImage image(int(width), int(height),
                 bits == PaletteBits ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (image.isNull()) {
        return {};
    }
    if (bits == PaletteBits) {
        QList<QRgb> palette(paletteSize);
        for (int i = 0; i < paletteSize; ++i) {
            const char* entry = file.data() + paletteAt + PaletteEntrySize * std::size_t(i);
            // An entry is blue, green, red and a fourth byte that is ignored; qRgb makes each
            // colour opaque.
            palette[i] = qRgb(uchar(entry[2]), uchar(entry[1]), uchar(entry[0]));
        }
        image.setColorTable(palette);
    }
    const std::size_t lineBytes = std::size_t(width) * std::size_t(bits / 8);
    // A full palette covers every value a byte can have, so only shorter ones need the scan: with
    // 16 colours, an index of 16 rejects the file.
    if (bits == PaletteBits && paletteSize < LargestPalette &&
        !IndicesWithin(file.substr(pixelsAt), stride, lineBytes, height, paletteSize)) {
        return {};
    }
    for (int y = 0; y < image.height(); ++y) {
        const std::size_t row = std::size_t(bottomUp ? height - 1 - y : y);
        const char* source = file.data() + pixelsAt + row * stride;
        uchar* line = image.scanLine(y);
        if (bits == PaletteBits) {
            // QImage pads its own lines, so the copy goes line by line and leaves out the stored
            // padding.
            std::memcpy(line, source, lineBytes);
            continue;
        }
        // Stored blue, green, red.
        for (std::size_t x = 0; x < lineBytes; x += 3) {
            line[x] = uchar(source[x + 2]);
            line[x + 1] = uchar(source[x + 1]);
            line[x + 2] = uchar(source[x]);
        }
    }
    // A resolution of zero or less leaves the image with the one QImage gave it.
    if (const auto dotsX = qint32(Read32(info, 24)); dotsX > 0) {
        image.setDotsPerMeterX(dotsX);
    }
    if (const auto dotsY = qint32(Read32(info, 28)); dotsY > 0) {
        image.setDotsPerMeterY(dotsY);
    }
    return image;
}

} // namespace platform
