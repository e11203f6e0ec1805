#include "platform/components/accessibility.h"

#include "platform/components/forms.h"
#include "platform/components/list_box.h"
#include "platform/screen/device_screen.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMenuBar>
#include <QRegularExpression>

#include <algorithm>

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
        if (!item_->AccessibleName().empty()) {
            return QString::fromStdString(item_->AccessibleName());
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

    // The inner widget holds the focus; the frame only hands it on.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }

private:
    TFrameControl* frame_;
};

// An entry of a list box: its text is its name. It is focused only while the list has the focus, and
// showing only while the list is and the entry lies in its view.
class ListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ListItemAccessible(QListWidget* view, int row)
        : view_(view)
        , row_(row) {}

    bool isValid() const override { return view_ && row_ < view_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override {
        return isValid() && kind == QAccessible::Name ? view_->item(row_)->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        const QRect place = view_->visualItemRect(view_->item(row_));
        return QRect(view_->viewport()->mapToGlobal(place.topLeft()), place.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->item(row_)->isSelected();
        state.focused = view_->hasFocus() && view_->currentRow() == row_;
        const QRect place = view_->visualItemRect(view_->item(row_));
        state.invisible = !view_->isVisible() || !view_->viewport()->rect().intersects(place);
        state.offscreen = state.invisible;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // Toggling an entry of a single-selection list selects it, as a tap does.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& action) override {
        if (action == toggleAction() && isValid()) {
            view_->setCurrentRow(row_, QItemSelectionModel::ClearAndSelect);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Row() const { return row_; }
    const QListWidget* View() const { return view_; }

private:
    QPointer<QListWidget> view_;
    int row_;
};

// The list view of a list box, whose children are its entries alone. Each entry's interface is made
// once and lives as long as the list's, unless Renew replaces it. Why not Qt's own interfaces for item
// views: they take an entry's state from the view's selection, so the current entry reads as focused
// while the focus is elsewhere and every entry as showing wherever it lies, and a screen reader would
// read rows the device does not show; and they offer no way to make a changed entry heard again.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QListWidget* view)
        : QAccessibleWidget(view, QAccessible::List) {}

    ~ListAccessible() override {
        for (const QAccessible::Id id : items_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return View()->count(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= View()->count()) {
            return nullptr;
        }
        while (int(items_.size()) <= index) {
            items_.push_back(
                QAccessible::registerAccessibleInterface(new ListItemAccessible(View(), int(items_.size()))));
        }
        return QAccessible::accessibleInterface(items_[std::size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const ListItemAccessible*>(child);
        return item && item->View() == View() && item->isValid() ? item->Row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = View()->indexAt(point);
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        return View()->hasFocus() ? child(View()->currentRow()) : nullptr;
    }

    // The entry at `index` gets an interface of its own again: clients take it for a new element.
    void Renew(int index) {
        if (index >= 0 && index < int(items_.size())) {
            QAccessible::deleteAccessibleInterface(items_[std::size_t(index)]);
            items_[std::size_t(index)] =
                QAccessible::registerAccessibleInterface(new ListItemAccessible(View(), index));
        }
    }

    // The current entry holds the focus, when there is one; the list only hands it on.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = state.focused && View()->currentRow() < 0;
        return state;
    }

private:
    QListWidget* View() const { return static_cast<QListWidget*>(widget()); }

    mutable std::vector<QAccessible::Id> items_;
};

// A form's client area: its controls in the form's reading order, without the labels that only name
// another control.
class ClientAccessible : public QAccessibleWidget {
public:
    ClientAccessible(QWidget* client, TForm* form)
        : QAccessibleWidget(client, QAccessible::Client)
        , form_(form) {}

    int childCount() const override { return int(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> children = Children();
        return index >= 0 && index < int(children.size())
                   ? QAccessible::queryAccessibleInterface(children[std::size_t(index)])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> children = Children();
        const auto at = std::find(children.begin(), children.end(), child ? child->object() : nullptr);
        return at == children.end() ? -1 : int(at - children.begin());
    }

private:
    std::vector<QWidget*> Children() const {
        std::vector<QWidget*> children;
        for (TControl* control : form_->ReadingOrder()) {
            if (auto* widget = dynamic_cast<QWidget*>(control);
                widget && widget->parentWidget() == this->widget()) {
                children.push_back(widget);
            }
        }
        for (QObject* object : widget()->children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            const auto* label = dynamic_cast<TLabel*>(object);
            if (widget && !widget->isWindow() && !(label && label->FocusControl()) &&
                std::find(children.begin(), children.end(), widget) == children.end()) {
                children.push_back(widget);
            }
        }
        return children;
    }

    TForm* form_;
};

// A plain widget that hands the focus on to another, as a scroll area's viewport does: Qt would report
// it focused with the widget it hands the focus to.
class FocusProxyAccessible : public QAccessibleWidget {
public:
    explicit FocusProxyAccessible(QWidget* widget)
        : QAccessibleWidget(widget) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = QApplication::focusWidget() == widget();
        return state;
    }
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (auto* frame = qobject_cast<TFrameControl*>(object)) {
        return new FrameAccessible(frame);
    }
    if (auto* image = dynamic_cast<TImage*>(object)) {
        return new ImageAccessible(image);
    }
    if (auto* view = qobject_cast<QListWidget*>(object); view && dynamic_cast<TListBox*>(view->parent())) {
        return new ListAccessible(view);
    }
    if (auto* form = dynamic_cast<TForm*>(object ? object->parent() : nullptr);
        form && form->ClientWidget() == object) {
        return new ClientAccessible(form->ClientWidget(), form);
    }
    if (auto* widget = qobject_cast<QWidget*>(object);
        widget && className == QLatin1String("QWidget") && widget->focusProxy()) {
        return new FocusProxyAccessible(widget);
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
    QAccessible::removeFactory(AccessibleFor);
    QAccessible::installFactory(AccessibleFor);
}

void AnnounceFocusedChange(QWidget* widget, int entry) {
    QAccessibleInterface* element =
        QAccessible::isActive() ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (element && entry >= 0) {
        auto* list = dynamic_cast<ListAccessible*>(element);
        QAccessibleInterface* item = list ? list->child(entry) : nullptr;
        if (!item || !item->state().focused) {
            return;
        }
        list->Renew(entry);
    } else if (element && element->state().focused) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(element));
    } else {
        return;
    }
    QAccessibleEvent focus(widget, QAccessible::Focus);
    focus.setChild(entry);
    QAccessible::updateAccessibility(&focus);
}

} // namespace platform
