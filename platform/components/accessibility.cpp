#include "platform/components/accessibility.h"

#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"

#include <QAccessibleWidget>

namespace platform {

namespace {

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
            image_->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    bool Pressable() const { return bool(image_->OnClick) && image_->isEnabled(); }

    TImage* image_;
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
        if (screen && !form_->isHidden() && screen->TopForm() != form_) {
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
