/*
 * Decodes a text sequence by sequence to tell whether it is well-formed UTF-8, in a header so that
 * several fuzz targets can share the check.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bevometro::fuzz {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
inline bool Utf8Valido(std::string_view testo) {
    std::size_t i = 0;
    while (i < testo.size()) {
        const auto b = static_cast<std::uint8_t>(testo[i]);
        std::size_t seguito = 0;
        std::uint32_t minimo = 0;
        std::uint32_t punto = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            seguito = 1;
            // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and
            // is refused as overlong.
            minimo = 0x80;
            punto = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            seguito = 2;
            minimo = 0x800;
            punto = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            seguito = 3;
            minimo = 0x10000;
            punto = b & 0x07;
        } else {
            // A continuation byte with no lead before it, or a byte from F8 up.
            return false;
        }
        // The lead byte itself is counted in what remains, so E2 82 at the end leaves 2 bytes for
        // a sequence of 3 and is refused.
        if (testo.size() - i <= seguito) {
            return false;
        }
        for (std::size_t k = 1; k <= seguito; ++k) {
            const auto c = static_cast<std::uint8_t>(testo[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            punto = (punto << 6) | (c & 0x3F);
        }
        if (punto < minimo || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF)) {
            return false;
        }
        i += seguito + 1;
    }
    return true;
}

} // namespace bevometro::fuzz
