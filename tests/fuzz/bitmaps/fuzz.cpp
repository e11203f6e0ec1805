// Bitmap files as the reader of embedded pictures gets them: any bytes. What it accepts it must be able
// to hold to: every pixel comes from the file, and every index names a colour of the palette.
#include "platform/bmp.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage image = platform::DecodeBmp({reinterpret_cast<const char*>(data), size});
    if (image.isNull())
        return 0;
    const bool indexed = image.format() == QImage::Format_Indexed8;
    Require(indexed || image.format() == QImage::Format_RGB888);
    const std::size_t bytesPerPixel = indexed ? 1 : 3;
    Require(std::size_t(image.width()) * std::size_t(image.height()) * bytesPerPixel <= size);
    if (indexed) {
        Require(image.colorCount() > 0 && image.colorCount() <= 256);
        for (int y = 0; y < image.height(); ++y) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                Require(line[x] < image.colorCount());
        }
    }
    return 0;
}
