#include "platform/accessibility.h"

#include "platform/device_screen.h"
#include "platform/forms.h"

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

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    // A control that makes its widget on demand shows an accessibility client what it holds.
    if (auto* control = dynamic_cast<TControl*>(object)) {
        control->EnsureWidget();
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
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    QAccessible::installFactory(AccessibleFor);
}

} // namespace platform
