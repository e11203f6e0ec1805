#pragma once

#include "platform/system/system.h"

#include <string>

namespace platform {

// What the system calls need of a top-level window of this process. Forms register themselves so
// that FindWindowW, ShowWindow and SetForegroundWindow reach them, from this process or another.
class SystemWindow {
public:
    virtual ~SystemWindow() = default;
    virtual std::u16string windowTitle() const = 0;
    // Place in the device's z-order: 0 is the top; hidden windows come after every visible one.
    virtual int ZRank() const = 0;
    // ShowWindow(h, SW_RESTORE): restore the minimised device, make the window visible.
    virtual void RestoreWindow() = 0;
    // SetForegroundWindow(h): put the window on top, make it active and activate the device.
    virtual void ForegroundWindow() = 0;
};

HWND RegisterWindow(SystemWindow* window);
void UnregisterWindow(HWND handle);

} // namespace platform
