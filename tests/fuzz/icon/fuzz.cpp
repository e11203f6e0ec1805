// Icon files as the reader of the application's icon gets them: any bytes, asked for the sizes a
// window system asks for. An icon never draws larger than asked, nor larger than an icon image can be.
#include "platform/app_icon.h"

#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int LargestIconSide = 256;

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Pixmaps need the GUI; offscreen, it needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QIcon icon = platform::IconFromIco({reinterpret_cast<const char*>(data), size});
    if (icon.isNull())
        return 0;
    for (const QSize& offered : icon.availableSizes())
        Require(offered.width() > 0 && offered.width() <= LargestIconSide &&
                offered.height() == offered.width());
    for (const int side : {16, 48, 300}) {
        const QPixmap pixmap = icon.pixmap(side, side);
        Require(pixmap.width() <= std::min(side, LargestIconSide));
        Require(pixmap.height() <= std::min(side, LargestIconSide));
    }
    return 0;
}
