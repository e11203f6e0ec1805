#pragma once

#include "platform/screen/device_window.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QMenuBar;
class QScreen;
class QToolButton;

namespace platform {

// The handheld's display and window manager: one top-level window of 240 x 320 (taller on a phone's
// screen, see ShapeOn) with a top bar (the foreground form's caption and a close button), the work area
// where forms lie in one z-order, and a bottom menu bar with the foreground form's menu. A window of
// another size shows the display at the largest zoom that fits (up to LargestZoom), centred in a dark
// frame; the window never grows larger than the screen it is on. The active form is the top visible form
// while the host window has the activation; a form that stops being the active one gets OnDeactivate once.
// Focus and keys stay in the foreground form and its menu bar, as on the handheld.
class DeviceScreen : public QWidget, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The process's device screen, made on first use (needs the QApplication).
    static DeviceScreen* Instance();
    // The device screen if it exists and is not being destroyed.
    static DeviceScreen* Existing();
    ~DeviceScreen() override;

    // Visible windows from the top down; the top one; the active one (none while the host window lacks
    // the activation).
    std::vector<DeviceWindow*> VisibleWindows() const;
    DeviceWindow* TopWindow() const;
    DeviceWindow* ActiveWindow() const { return active_; }
    int ZRank(const DeviceWindow* window) const;

    void Minimize();
    void Restore();

    // The device's display, where the bars and the forms lie.
    QWidget* Display() const { return display_; }
    // A window on a screen no larger than a phone's starts maximised.
    static bool StartsMaximised(QSize available);
    // The device's size in device pixels, and the zoom it is drawn at when its window opens on
    // `screen`. Where the window starts maximised, the display fills the screen: 240 wide at a zoom of
    // the screen's width / 240, and as tall as that zoom allows (at least 320). Elsewhere 240 x 320 at
    // 1x. The device screen takes its size from the screen it opens on when it is made, before any form.
    struct Shape {
        QSize size;
        double zoom;
    };
    static Shape ShapeOn(const QScreen* screen);

    QLabel* CaptionBar() const { return caption_; }
    QToolButton* CloseButton() const { return close_; }
    QMenuBar* MenuBar() const { return menuBar_; }

    // Called by the windows that lie on the screen.
    void AddForm(DeviceWindow* form);
    void RemoveForm(DeviceWindow* form);
    void BringToTop(DeviceWindow* form);
    void FormVisibilityChanged(DeviceWindow* form);
    void FormCaptionChanged(DeviceWindow* form);
    void FormMenuChanged(DeviceWindow* form);
    // What closing the device's window does: the application closes its main form and answers true;
    // false, or none set, lets the window close.
    void SetProgramCloser(std::function<bool()> closer) { programCloser_ = std::move(closer); }
    void Activate();
    // Called when the host or a window standing over it (a message box) gains or loses activation.
    void ActivationChanged();

    // The menu bar from the keyboard: F10 or Alt put the focus on its first item.
    void FocusMenuBar();
    bool MenuBarFocused() const;

    // Ends the program as closing its window does when another client destroys the host window.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    DeviceScreen();
    void ShowHost();
    void KeepWithinScreen();
    void PlaceDisplay();
    void ChangeZoom(double zoom);
    void PlaceBars();
    // The names that a screen reader says for the bars and the close button, in the program's language.
    void NameBars();
    QRect MenuBarPlace() const;
    bool HoldsActivation() const;
    void Refresh();
    void ShowMenuOf(DeviceWindow* form);
    void FocusForm(DeviceWindow* form);
    void focusChanged(QWidget* now);
    bool KeyForCoveredForm(QObject* receiver) const;
    bool MenuBarKey(QKeyEvent* key);
    bool DeviceKey(QObject* receiver, QKeyEvent* key);
    void LeaveMenuBar();
    void CloseProgram();
    void SetFocusVisible(bool visible);
    void RedrawRingOnScroll(QWidget* focused);
    void RingScrolled();
    void RingScrolledBy(const QRect& area, int dy);

    std::vector<DeviceWindow*> zOrder_;
    DeviceWindow* active_ = nullptr;
    DeviceWindow* menuShown_ = nullptr;
    std::function<bool()> programCloser_;
    bool hostActive_ = true;
    bool altAlone_ = false;
    bool focusVisible_ = false;
    bool shownBefore_ = false;
    QWidget* display_;
    QWidget* topBar_;
    QLabel* caption_;
    QToolButton* close_;
    QMenuBar* menuBar_;
    QMetaObject::Connection screenGeometry_;
};

} // namespace platform
