#pragma once

#include "platform/components/controls.h"
#include "platform/instance/window_registry.h"
#include "platform/screen/device_window.h"
#include "platform/system/fonts.h"

#include <QFrame>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QApplication;

namespace platform {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

// A top-level window of the device screen. A form builds its design (its controls, their places and
// event bindings) in its constructor; the application's CreateForm then sets the caller's reference and
// only after that fires OnCreate. Width and Height are the outer size; controls sit in the client area
// inside the 1-pixel border. A form is created hidden.
// Show raises the form as well as showing it (Qt's show() is private here), Close hides it or ends the
// program (Qt's close() does the same), and SetVisible is Qt's setVisible (neither raises the form).
class TForm : public QFrame, public TControl, public SystemWindow, public DeviceWindow {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int ClientWidth() const;
    int ClientHeight() const;

    // Visible and on top of the device's forms.
    void Show();
    void Hide();
    // Hides the form; closing the application's main form terminates the application instead.
    void Close() override;
    // The form's window handle, for SetForegroundWindow and FindWindowW.
    HWND Handle() const { return handle_; }
    // True while the form is the device's active window.
    bool Active() const;
    // True once the form has been visible, or a control's widget was asked for.
    bool Prepared() const override { return prepared_; }
    // Gives the form's controls what they keep until the form is first shown.
    void Prepare() override;

    // The menu item that Escape chooses while the form is in front (its "back"); none by default.
    TMenuItem* CancelItem() const { return cancelItem_; }
    void SetCancelItem(TMenuItem* item) { cancelItem_ = item; }
    // Whether Tab goes on from the form's last control (Backtab from its first) to the menu bar, for a
    // form whose commands are its menu's items; off by default.
    bool MenuTabStop() const { return menuTabStop_; }
    void SetMenuTabStop(bool tabStop) { menuTabStop_ = tabStop; }
    // The controls that Tab visits, in tab order: of a set of radio buttons only the checked one.
    std::vector<QWidget*> TabStops() const;
    // Where the focus goes when the form comes to the front: the control that had it when the form was
    // last in front, or else the active control, or else the first tab stop.
    QWidget* FocusTarget() const override;
    // The control that takes the focus when the form first comes to the front; it leaves the tab order
    // as it is.
    void SetActiveControl(TControl* control) { activeControl_ = control; }
    void RememberFocus(QWidget* control) override;
    // Tab and Backtab go round the form's own tab stops while it is in front.
    bool focusNextPrevChild(bool next) override;

    QWidget* ClientWidget() const override { return client_; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnDeactivate;
    // The arrow keys and Enter that reach the form: pressed on it, or on a control that does not use
    // them (an edit leaves Enter to its form).
    TKeyEvent OnKeyDown;

    // SystemWindow
    std::u16string windowTitle() const override;
    int ZRank() const override;
    void RestoreWindow() override;
    void ForegroundWindow() override;

    // Run by the application: OnCreate once the reference is set, OnDestroy before the form is freed.
    // DoDestroy is false when the Destroy handler failed.
    void DoCreate();
    bool DoDestroy();
    // Run by the device screen when the form stops being the active one.
    void DoDeactivate() override;

    // DeviceWindow
    QWidget* WindowWidget() override { return this; }
    QString WindowCaption() const override;
    std::vector<QAction*> MenuActions() const override;
    QAction* CancelAction() const override { return cancelItem_; }
    bool TabToNext(bool next) override { return focusNextPrevChild(next); }
    // A covered form keeps its place in the z-order, but its client area is hidden: its controls are
    // neither seen nor reported as showing to accessibility clients.
    void SetCovered(bool covered) override;

    // The order in which accessibility clients read the form's controls, where it differs from the
    // order of the design: these first, the others after them in their own order.
    const std::vector<TControl*>& ReadingOrder() const { return readingOrder_; }
    void SetReadingOrder(std::vector<TControl*> controls) { readingOrder_ = std::move(controls); }

    void setVisible(bool visible) override;

protected:
    void BoundsChanged() override;
    void ZoomChanged() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using QFrame::show;
    int borderWidth() const;

    QWidget* client_;
    TMenuItem* cancelItem_ = nullptr;
    std::vector<TControl*> readingOrder_;
    QPointer<QWidget> lastFocus_;
    TControl* activeControl_ = nullptr;
    std::string caption_;
    TMainMenu* menu_ = nullptr;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TColor color_ = clBtnFace;
    HWND handle_ = nullptr;
    bool destroyed_ = false;
    bool prepared_ = false;
    bool menuTabStop_ = false;
};

// The application object. `Application` is the process's one, replaced for their lifetime by
// instances that tests create.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Title() const { return title_; }
    void SetTitle(const std::string& title);
    // Creates the widget toolkit (unless it already exists), maps the designs' font names, takes the
    // application icon from the registered resource MAINICON of type ICO, and makes the device screen,
    // which takes its shape from the screen it opens on. A toolkit created here belongs to the
    // application object and ends with Run.
    void Initialize();

    // Builds the form from `arguments`, sets `reference`, then fires its OnCreate; an exception from
    // OnCreate is reported and creation goes on. The first form created becomes the main form.
    template <class T, class... Arguments> void CreateForm(T*& reference, Arguments&&... arguments) {
        T* form = new T(std::forward<Arguments>(arguments)...);
        reference = form;
        Adopt(form);
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the event loop until Terminate; then destroys the forms (last
    // created first), each after its OnDestroy, and the toolkit that Initialize created.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Ends the program for a reason no person is there to answer (the session ending): an open message
    // box is closed, and from then on nothing waits for a person; messages and errors go to standard
    // error only. Then closes the main form, or terminates when there is none.
    void TerminateUnattended();
    bool Unattended() const { return unattended_; }
    // Destroys the remaining forms as Run does at its end.
    void DestroyForms();
    // True when a Destroy handler failed: what the form keeps at its end was not kept.
    bool DestroyFailed() const { return destroyFailed_; }

    // How an exception escaping an event handler is reported: through Report, and in a message box
    // when a display is there and the program is not ending unattended.
    void HandleException(const std::exception& error);
    // Where a report goes that no box may show: the program's own reporter, set before the event loop;
    // standard error, after the title, until one is set.
    std::function<void(const std::string& message)> OnReport;
    void Report(const std::string& message) const;
    // Whether HandleException shows its message box; by default only when a display is there.
    void SetExceptionBoxes(bool shown) { exceptionBoxes_ = shown; }

private:
    void Adopt(TForm* form);
    bool ExceptionBoxesShown() const;
    // A paint event's error: on standard error now, its box once the event has returned, and only for a
    // message not shown that way before, so a handler that always throws cannot open boxes without end.
    void HandlePaintException(const std::exception& error);

    FontConfigurationPreload fonts_;
    std::unique_ptr<QApplication> toolkit_;
    std::string title_;
    std::vector<QPointer<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool running_ = false;
    bool unattended_ = false;
    bool destroyFailed_ = false;
    std::optional<bool> exceptionBoxes_;
    std::set<std::string> paintMessagesBoxed_;
    TApplication* previous_;
    EventErrorReporter previousReporter_;
};

extern TApplication* Application;

// The component library's resource list: named, typed data registered before Initialize (the
// application icon is MAINICON of type ICO). `data` is the content of the resource, built into the
// program: it is kept by reference and must last as long as the program.
void RegisterResource(const std::string& name, const std::string& type, std::string_view data);
// The registered content, if any.
std::optional<std::string_view> FindResource(const std::string& name, const std::string& type);

// A modal box with the text and one OK button; returns when the user has closed it. Tests answer it
// through QApplication::activeModalWidget(). Once the application ends unattended, the text goes to
// standard error instead.
void ShowMessage(const std::string& text);

} // namespace platform
