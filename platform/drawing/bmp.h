#pragma once

#include <QImage>

#include <string_view>

namespace platform {

// Reads the bitmap files the build embeds: uncompressed, 8 bits with a palette (an indexed image with
// that palette) or 24 bits (packed RGB, the depth the file has). Null for any other kind of file, which
// is left to Qt's reader.
QImage DecodeBmp(std::string_view file);

} // namespace platform
