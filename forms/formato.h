#pragma once

#include "core/conversioni.h"
#include "platform/system/system.h"

namespace bevometro {

// The device's regional settings, as the conversions take them.
inline FormatSettings Formato() {
    return FormatSettings{platform::DecimalSeparator()};
}

} // namespace bevometro
