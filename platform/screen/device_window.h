#pragma once

#include <QString>

#include <vector>

class QAction;
class QWidget;

namespace platform {

// What the device screen needs of a top-level window that lies on it. The component library's form
// implements it, so that the screen never includes the form's header and the form may include the
// screen's.
class DeviceWindow {
public:
    // The window's widget, a child of the device's display.
    virtual QWidget* WindowWidget() = 0;
    virtual QString WindowCaption() const = 0;
    // What the device's menu bar shows while the window is in front.
    virtual std::vector<QAction*> MenuActions() const = 0;
    // The item that Escape chooses while the window is in front; none when null.
    virtual QAction* CancelAction() const = 0;
    // Where the focus goes when the window comes to the front; none when null.
    virtual QWidget* FocusTarget() const = 0;
    virtual void RememberFocus(QWidget* control) = 0;
    // Tab and Backtab within the window's own controls.
    virtual bool TabToNext(bool next) = 0;
    // The window stopped being the device's active one.
    virtual void DoDeactivate() = 0;
    // As the top bar's close button closes it.
    virtual void Close() = 0;

protected:
    ~DeviceWindow() = default;
};

} // namespace platform
