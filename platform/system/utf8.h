#pragma once

#include <QString>

#include <string_view>

namespace platform {

// The component library's texts are UTF-8.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace platform
