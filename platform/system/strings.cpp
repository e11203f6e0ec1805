/*
 * Copies a string-table text, converted from UTF-8 to UTF-16, into a caller's buffer.
 */
#include "platform/system/system.h"
#include "platform/system/utf8.h"

#include "resources/strings/stringtable.h"

#include <QString>

#include <algorithm>
#include <climits>

namespace platform {

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    const std::string_view text =
        id <= static_cast<UINT>(INT_MAX) ? bevometro::TestoTabella(static_cast<int>(id)) : "";
    const QString units = ToQString(text);
    // One unit stays free for the terminator: with size 4, a ten-unit text gives 3 units; with
    // size 1, only the terminator is written.
    const int copied = static_cast<int>(std::min<qsizetype>(units.size(), size - 1));
    std::copy_n(reinterpret_cast<const char16_t*>(units.utf16()), copied, buffer);
    buffer[copied] = u'\0';
    return copied;
}

} // namespace platform
