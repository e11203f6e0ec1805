#pragma once

#include "core/conversioni.h"
#include "platform/system/language.h"
#include "platform/system/system.h"

namespace bevometro {

// The device's regional settings, as the conversions and the texts take them.
inline FormatSettings Formato() {
    return FormatSettings{platform::DecimalSeparator(), platform::Language()};
}

// A designed text in the user's language.
inline std::string_view Tradotto(std::string_view italiano) {
    return platform::Language().Traduci(italiano);
}

} // namespace bevometro
