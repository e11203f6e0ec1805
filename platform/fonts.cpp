#include "platform/fonts.h"

#include <QStringList>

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
constexpr std::array kStandIns{
    FontStandIn{"MS Sans Serif", "Liberation Sans"},
    FontStandIn{"Verdana", "DejaVu Sans Condensed"},
    FontStandIn{"Tahoma", "DejaVu Sans Condensed"},
};

bool sameName(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

} // namespace

QString installedFontFamily(const std::string& name) {
    for (const FontStandIn& standIn : kStandIns) {
        if (sameName(name, standIn.designName)) {
            return QString::fromLatin1(standIn.family);
        }
    }
    return QString::fromStdString(name);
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
