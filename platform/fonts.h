#pragma once

#include <QString>

#include <string>

namespace platform {

// The font of a control that sets none: the handheld's small dialog font.
inline constexpr const char* kDefaultFontName = "MS Sans Serif";
inline constexpr int kDefaultFontPixels = 11;

// The installed family that stands in for a font name of the designs; other names pass through.
QString installedFontFamily(const std::string& name);

} // namespace platform
