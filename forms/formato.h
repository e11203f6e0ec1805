#pragma once

#include "core/conversioni.h"
#include "platform/system/language.h"
#include "platform/system/system.h"

#include <string>
#include <string_view>

namespace bevometro {

// The device's regional settings, as the conversions and the texts take them.
inline FormatSettings Formato() {
    return FormatSettings{platform::DecimalSeparator(), platform::Language()};
}

// A designed text in the user's language, as the controls take their texts.
inline std::string Tradotto(std::string_view italiano) {
    return std::string(platform::Language().Traduci(italiano));
}

} // namespace bevometro
