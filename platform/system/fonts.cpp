#include "platform/system/fonts.h"

#include "platform/system/utf8.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <string_view>

namespace platform {

namespace {

struct FontStandIn {
    std::string_view designName;
    const char* family;
};

// Chosen by measured width: the designs' fixed captions fit their controls at the designed sizes.
// Verdana and Tahoma are wide humanist faces; the condensed cut keeps their look within the widths
// that the designs leave.
constexpr std::array StandIns{
    FontStandIn{DefaultFontName, "Liberation Sans"},
    FontStandIn{"Verdana", "DejaVu Sans Condensed"},
    FontStandIn{"Tahoma", "DejaVu Sans Condensed"},
};

} // namespace

QString InstalledFontFamily(const std::string& name) {
    const QString designName = ToQString(name);
    for (const FontStandIn& standIn : StandIns) {
        if (designName.compare(QLatin1String(standIn.designName.data(), qsizetype(standIn.designName.size())),
                               Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(standIn.family);
        }
    }
    return designName;
}

void FontConfigurationPreload::start() {
    if (!reader_.joinable()) {
        reader_ = std::thread([] { FcInit(); });
    }
}

void FontConfigurationPreload::wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

} // namespace platform
