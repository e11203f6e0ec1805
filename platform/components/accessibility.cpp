#include "platform/components/accessibility.h"

#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"

#include <QAccessibleWidget>
#include <QMenuBar>
#include <QRegularExpression>

namespace platform {

namespace {

// An action answers its client at once and runs its command from the event loop: a command that opens
// a modal box (or ends the program) would otherwise keep a screen reader waiting for the answer, silent
// while the box is open. The command is dropped if its object is gone by then.
template <class Command> void RunFromEventLoop(QObject* context, Command command) {
    QMetaObject::invokeMethod(context, std::move(command), Qt::QueuedConnection);
}

// A picture is a button for accessibility clients only while it has a click handler; otherwise it is
// a graphic with nothing to press.
class ImageAccessible : public QAccessibleWidget {
public:
    explicit ImageAccessible(TImage* image)
        : QAccessibleWidget(image, QAccessible::Graphic)
        , image_(image) {}

    QAccessible::Role role() const override {
        return Pressable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Pressable()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && Pressable()) {
            RunFromEventLoop(image_, [image = image_] { image->click(); });
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    bool Pressable() const { return bool(image_->OnClick) && image_->isEnabled(); }

    TImage* image_;
};

// An item of the device's menu bar. Qt's own menu items run their command inside the action call.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(TMenuItem* item, QMenuBar* bar)
        : item_(item)
        , bar_(bar) {}

    bool isValid() const override { return item_ && bar_; }
    QObject* object() const override { return item_; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QString text(QAccessible::Text kind) const override {
        if (!item_ || kind != QAccessible::Name) {
            return QString();
        }
        QString name = item_->text();
        return name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!InBar()) {
            return QRect();
        }
        const QRect place = bar_->actionGeometry(item_);
        return QRect(bar_->mapToGlobal(place.topLeft()), place.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.disabled = !item_ || !item_->isEnabled();
        state.invisible = !InBar() || !item_->isVisible();
        state.focused = InBar() && bar_->hasFocus() && bar_->activeAction() == item_;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return item_ && item_->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && item_ && item_->isEnabled()) {
            RunFromEventLoop(item_, [item = item_.data()] {
                if (item->isEnabled()) {
                    item->trigger();
                }
            });
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool InBar() const { return isValid() && bar_->actions().contains(item_.data()); }

    QPointer<TMenuItem> item_;
    QPointer<QMenuBar> bar_;
};

// Forms lying under the foreground form cannot be seen on the device, so they are not reported as
// showing; otherwise a screen reader would read every form of the z-order at once.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form)
        : QAccessibleWidget(form, QAccessible::Border)
        , form_(form) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const DeviceScreen* screen = DeviceScreen::Existing();
        if (screen && !form_->isHidden() && screen->TopWindow() != form_) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

private:
    TForm* form_;
};

// A frame makes its inner widget when a client looks inside it. Qt makes the frame's interface at every
// change of its name, with or without a client, so making the widget then would slow the start-up.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(TFrameControl* frame)
        : QAccessibleWidget(frame)
        , frame_(frame) {}

    int childCount() const override {
        frame_->EnsureWidget();
        return QAccessibleWidget::childCount();
    }

    QAccessibleInterface* child(int index) const override {
        frame_->EnsureWidget();
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        frame_->EnsureWidget();
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        frame_->EnsureWidget();
        return QAccessibleWidget::childAt(x, y);
    }

private:
    TFrameControl* frame_;
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* frame = qobject_cast<TFrameControl*>(object)) {
        return new FrameAccessible(frame);
    }
    if (auto* image = dynamic_cast<TImage*>(object)) {
        return new ImageAccessible(image);
    }
    if (auto* form = dynamic_cast<TForm*>(object)) {
        return new FormAccessible(form);
    }
    if (auto* item = dynamic_cast<TMenuItem*>(object)) {
        DeviceScreen* screen = DeviceScreen::Existing();
        return screen ? new MenuItemAccessible(item, screen->MenuBar()) : nullptr;
    }
    // The device screen is the program's one window; Qt would report a plain widget as a filler.
    if (auto* screen = qobject_cast<DeviceScreen*>(object)) {
        return new QAccessibleWidget(screen, QAccessible::Window);
    }
    if (auto* box = qobject_cast<TPaintBox*>(object)) {
        return new QAccessibleWidget(box, QAccessible::Chart);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    QAccessible::installFactory(AccessibleFor);
}

} // namespace platform
