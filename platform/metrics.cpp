/*
 * Answers system queries about work area, metrics, module handle and decimal separator, taking the
 * sizes from the emulated device rather than the real display.
 */
#include "platform/device_metrics.h"
#include "platform/system.h"

#include <QLocale>

namespace platform {

namespace {

// Stands for the program's module: the loads below ignore it, but callers expect a non-null handle.
char moduleInstance;

// Stays at the designed height until DeviceScreen's constructor sets the one chosen by ShapeOn,
// which is never smaller.
int screenHeight = device::DesignedScreenHeight;

} // namespace

int device::ScreenHeight() {
    return screenHeight;
}

void device::SetScreenHeight(int height) {
    screenHeight = height;
}

HINSTANCE HInstance() {
    return reinterpret_cast<HINSTANCE>(&moduleInstance);
}

BOOL SystemParametersInfoW(UINT action, UINT, void* value, UINT) {
    // Other actions fail and leave the caller's buffer untouched.
    if (action != SPI_GETWORKAREA || !value)
        return 0;
    *static_cast<RECT*>(value) =
        RECT{device::WorkAreaLeft, device::WorkAreaTop, device::WorkAreaRight, device::WorkAreaBottom()};
    return 1;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXBORDER:
        return device::BorderWidth;
    case SM_CYMENU:
        return device::MenuBarHeight;
    default:
        return 0;
    }
}

std::string DecimalSeparator() {
    const QString separator = QLocale::system().decimalPoint();
    // Returned as UTF-8 text, since a locale's separator may take more than one byte.
    return separator.isEmpty() ? std::string(".") : separator.toStdString();
}

} // namespace platform
