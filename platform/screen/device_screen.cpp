#include "platform/screen/device_screen.h"

#include "platform/screen/zoom.h"
#include "platform/system/device_metrics.h"
#include "platform/system/language.h"
#include "platform/system/utf8.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace platform {

namespace {

DeviceScreen* screenInstance = nullptr;

constexpr int CloseButtonWidth = 26;
// The smallest the window gets: the designed screen at 1x.
constexpr QSize DesignedSize(device::ScreenWidth, device::DesignedScreenHeight);
// Around a display drawn larger than its window's width or height allows: plain and dark, as the
// casing of a handheld.
constexpr QRgb FrameColour = 0x202020;
// A phone shell maximises every window; on a screen of at most this size the program starts so.
constexpr QSize PhoneScreen(480, 960);
// The focus ring: two pixels (at least two device pixels at any scale), in the top bar's navy, which
// stands out on every background of the forms.
constexpr QRgb FocusRingColour = 0x1f3a68;
constexpr int FocusRingWidth = 2;
constexpr int CaptionMargin = 6;
// The cross takes this share of the icon's side, with strokes of this share, so that it keeps its
// proportions to the bar at every scale.
constexpr qreal CloseCrossShare = 8.0 / 13.0;
constexpr qreal CloseCrossPenShare = 1.6 / 13.0;
// Under the pointer or pressed, the button lightens the bar rather than turning white behind the cross.
constexpr QRgb CloseButtonPanel = 0x3a5f9e;

QSize ScreenSize() {
    return {device::ScreenWidth, device::ScreenHeight()};
}

void DeleteScreen() {
    delete screenInstance;
}

DeviceWindow* FormOf(QObject* object) {
    for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget()) {
        if (auto* form = dynamic_cast<DeviceWindow*>(widget)) {
            return form;
        }
    }
    return nullptr;
}

bool IsKeyEvent(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
           event->type() == QEvent::ShortcutOverride;
}

// The ring lies inside the control's own edge, so that neither the screen's edge nor a neighbour clips
// it; a list or a memo, whose frame is thinner than the ring, has it on its frame and just outside, so
// that the ring does not cover its rows or its text.
QRect FocusRing(const QWidget* focused) {
    int outset = 0;
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(focused)) {
        outset = std::max(0, ZoomedLength(FocusRingWidth) - area->frameWidth());
    }
    QRect ring = focused->rect().adjusted(-outset, -outset, outset, outset);
    // Where the form's edge cuts the control, the ring runs along the cut.
    if (DeviceWindow* window = FormOf(const_cast<QWidget*>(focused))) {
        const QWidget* form = window->WindowWidget();
        ring &= QRect(focused->mapFrom(form, QPoint(0, 0)), form->size());
    }
    return ring;
}

// Every widget of the form draws the part of the ring that falls on it: a neighbour that overlaps the
// control's edge would otherwise hide it.
bool CarriesFocusRing(QWidget* widget, QWidget* focused) {
    const DeviceWindow* form = FormOf(focused);
    return form && FormOf(widget) == form;
}

// Paints the widget, then the part of the focused control's ring that falls on it. Returns false for
// the widget's own painting, which it passes on.
bool PaintWithFocusRing(QWidget* widget, QEvent* paint, const QWidget* focused) {
    static bool painting = false;
    if (painting) {
        return false;
    }
    painting = true;
    QCoreApplication::sendEvent(widget, paint);
    painting = false;
    QPainter painter(widget);
    const QRect ring =
        FocusRing(focused).translated(widget->mapFromGlobal(focused->mapToGlobal(QPoint(0, 0))));
    const QColor colour(FocusRingColour);
    const int width = ZoomedLength(FocusRingWidth);
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), width), colour);
    painter.fillRect(QRect(ring.left(), ring.bottom() - width + 1, ring.width(), width), colour);
    painter.fillRect(QRect(ring.left(), ring.top(), width, ring.height()), colour);
    painter.fillRect(QRect(ring.right() - width + 1, ring.top(), width, ring.height()), colour);
    return true;
}

// Repaints wherever the control's ring falls: the control, its children and, around it, its form.
void UpdateFocusRing(QWidget* widget) {
    if (!widget) {
        return;
    }
    widget->update();
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->update();
    }
    const QRect ring = FocusRing(widget);
    for (QWidget* ancestor = widget->parentWidget(); ancestor && FormOf(ancestor);
         ancestor = ancestor->parentWidget()) {
        ancestor->update(ring.translated(widget->mapTo(ancestor, QPoint(0, 0))));
    }
}

bool IsAltKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Alt;
}

// The close button's cross, drawn rather than taken from a font: the caption's face has no cross, and
// loading a second face only for it costs start-up time and memory.
class CloseCrossEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal side = std::min(rect.width(), rect.height());
        const qreal size = side * CloseCrossShare;
        const QRectF cross(QRectF(rect).center() - QPointF(size / 2, size / 2), QSizeF(size, size));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::white, side * CloseCrossPenShare, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(cross.topLeft(), cross.bottomRight());
        painter->drawLine(cross.topRight(), cross.bottomLeft());
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, image.rect(), mode, state);
        return image;
    }
    QIconEngine* clone() const override { return new CloseCrossEngine; }
};

} // namespace

DeviceScreen* DeviceScreen::Instance() {
    if (!screenInstance) {
        screenInstance = new DeviceScreen();
        qAddPostRoutine(DeleteScreen);
    }
    return screenInstance;
}

DeviceScreen* DeviceScreen::Existing() {
    return screenInstance;
}

void DeviceScreen::NameBars() {
    topBar_->setAccessibleName(Translate("barra del titolo"));
    close_->setAccessibleName(Translate("chiudi"));
    close_->setToolTip(Translate("chiudi"));
    menuBar_->setAccessibleName(Translate("menu"));
}

// The screen outlives the programs that a process starts on it, each in its own language.
void DeviceScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        NameBars();
    }
    QWidget::changeEvent(event);
}

DeviceScreen::DeviceScreen()
    : display_(new QWidget(this))
    , topBar_(new QWidget(display_))
    , caption_(new QLabel(this))
    , close_(new QToolButton(this))
    , menuBar_(new QMenuBar(display_)) {
    device::SetScreenHeight(ShapeOn(screen()).size.height());
    setMinimumSize(DesignedSize);
    KeepWithinScreen();
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(ScreenSize());
    setAccessibleName(QStringLiteral("Bevometro"));
    display_->setGeometry(QRect(QPoint(0, 0), ScreenSize()));

    topBar_->setAutoFillBackground(true);
    QPalette barPalette = topBar_->palette();
    barPalette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x68));
    barPalette.setColor(QPalette::WindowText, Qt::white);
    barPalette.setColor(QPalette::ButtonText, Qt::white);
    barPalette.setColor(QPalette::Button, QColor(CloseButtonPanel));
    topBar_->setPalette(barPalette);

    caption_->setParent(topBar_);
    caption_->setTextFormat(Qt::PlainText);
    QFont captionFont = caption_->font();
    captionFont.setBold(true);
    caption_->setFont(captionFont);

    close_->setParent(topBar_);
    close_->setIcon(QIcon(new CloseCrossEngine));
    close_->setAutoRaise(true);
    connect(close_, &QToolButton::clicked, this, [this] {
        if (DeviceWindow* top = TopWindow()) {
            top->Close();
        }
    });

    // The close button is for the mouse and accessibility; the keyboard closes forms with their "back".
    close_->setFocusPolicy(Qt::NoFocus);

    menuBar_->setNativeMenuBar(false);
    NameBars();
    PlaceBars();

    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == menuBar_ && now != menuBar_) {
            menuBar_->setActiveAction(nullptr);
        }
        UpdateFocusRing(old);
        UpdateFocusRing(now);
        RedrawRingOnScroll(now);
        focusChanged(now);
    });
}

DeviceScreen::~DeviceScreen() {
    if (qApp) {
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
    }
    screenInstance = nullptr;
    qRemovePostRoutine(DeleteScreen);
}

std::vector<DeviceWindow*> DeviceScreen::VisibleWindows() const {
    std::vector<DeviceWindow*> visible;
    std::copy_if(zOrder_.begin(), zOrder_.end(), std::back_inserter(visible),
                 [](DeviceWindow* form) { return !form->WindowWidget()->isHidden(); });
    return visible;
}

DeviceWindow* DeviceScreen::TopWindow() const {
    const auto top = std::find_if(zOrder_.begin(), zOrder_.end(),
                                  [](DeviceWindow* form) { return !form->WindowWidget()->isHidden(); });
    return top == zOrder_.end() ? nullptr : *top;
}

int DeviceScreen::ZRank(const DeviceWindow* form) const {
    const std::vector<DeviceWindow*> visible = VisibleWindows();
    if (const auto at = std::find(visible.begin(), visible.end(), form); at != visible.end()) {
        return int(at - visible.begin());
    }
    int rank = int(visible.size());
    for (DeviceWindow* other : zOrder_) {
        if (other == form) {
            return rank;
        }
        rank += other->WindowWidget()->isHidden() ? 1 : 0;
    }
    return -1;
}

void DeviceScreen::Minimize() {
    showMinimized();
}

void DeviceScreen::Restore() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    ShowHost();
}

bool DeviceScreen::StartsMaximised(QSize available) {
    return !available.isEmpty() && available.width() <= PhoneScreen.width() &&
           available.height() <= PhoneScreen.height();
}

DeviceScreen::Shape DeviceScreen::ShapeOn(const QScreen* screen) {
    const QSize available = screen ? screen->availableGeometry().size() : QSize();
    if (!StartsMaximised(available)) {
        return {DesignedSize, 1.0};
    }
    // The width sets the zoom; the height in device pixels follows, rounded down so that it fits. A
    // screen wider than 3:4 comes out below the designed height, which it keeps.
    const int height = available.width() > device::ScreenWidth
                           ? available.height() * device::ScreenWidth / available.width()
                           : available.height();
    const QSize size(device::ScreenWidth, std::max(device::DesignedScreenHeight, height));
    return {size, FittingZoom(available, size)};
}

void DeviceScreen::ShowHost() {
    if (!shownBefore_) {
        shownBefore_ = true;
        if (const QScreen* host = screen(); host && StartsMaximised(host->availableGeometry().size())) {
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        create();
        connect(windowHandle(), &QWindow::screenChanged, this, &DeviceScreen::KeepWithinScreen);
    }
    show();
}

// A window larger than its screen shows nothing more, while its buffer and every paint grow with its
// area: a window resized to the largest size the window system takes would hold gigabytes.
void DeviceScreen::KeepWithinScreen() {
    QScreen* host = screen();
    if (!host) {
        return;
    }
    disconnect(screenGeometry_);
    screenGeometry_ = connect(host, &QScreen::geometryChanged, this, &DeviceScreen::KeepWithinScreen);
    setMaximumSize(host->size().expandedTo(DesignedSize));
}

void DeviceScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize from outside (another client, a window manager that ignores the maximum) is taken back.
    if (const QSize within = size().boundedTo(maximumSize()); within != size()) {
        resize(within);
        return;
    }
    PlaceDisplay();
}

void DeviceScreen::PlaceDisplay() {
    const double zoom = FittingZoom(size(), ScreenSize());
    if (zoom != Zoom()) {
        ChangeZoom(zoom);
    }
    QRect display(QPoint(0, 0),
                  QSize(ZoomedLength(device::ScreenWidth), ZoomedLength(device::ScreenHeight())));
    display.moveCenter(rect().center());
    display_->setGeometry(display.translated(std::max(0, -display.left()), std::max(0, -display.top())));
}

// Every control takes its zoomed place and font, and every widget the style's zoomed sizes (a frame
// keeps its width from the last style change).
void DeviceScreen::ChangeZoom(double zoom) {
    SetZoom(zoom);
    // The style keeps its drawings by size alone; at another zoom an arrow of the same size differs.
    QPixmapCache::clear();
    PlaceBars();
    const QList<QWidget*> widgets = display_->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (auto* zoomable = dynamic_cast<Zoomable*>(widget)) {
            zoomable->ApplyZoom();
        }
    }
    for (QWidget* widget : widgets) {
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &styleChange);
    }
    update();
}

void DeviceScreen::PlaceBars() {
    topBar_->setGeometry(ZoomedRect(QRect(0, 0, device::ScreenWidth, device::TopBarHeight)));
    caption_->setGeometry(ZoomedRect(QRect(
        CaptionMargin, 0, device::ScreenWidth - CloseButtonWidth - CaptionMargin, device::TopBarHeight)));
    close_->setGeometry(
        ZoomedRect(QRect(device::ScreenWidth - CloseButtonWidth, 0, CloseButtonWidth, device::TopBarHeight)));
    close_->setIconSize(
        QSize(ZoomedLength(device::TopBarHeight / 2), ZoomedLength(device::TopBarHeight / 2)));
    menuBar_->setGeometry(MenuBarPlace());
}

QRect DeviceScreen::MenuBarPlace() const {
    return ZoomedRect(
        QRect(0, device::ScreenHeight() - device::MenuBarHeight, device::ScreenWidth, device::MenuBarHeight));
}

// The host paints no background of its own first (it is opaque), so each pixel that shows is filled
// once: the frame in one plain fill of what the paint covers, however large the window, and the
// display, bounded by the largest zoom, in the window colour under its bars and forms.
void DeviceScreen::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(FrameColour));
    const QRect display = event->rect() & display_->geometry();
    if (!display.isEmpty()) {
        painter.fillRect(display, palette().window());
    }
}

void DeviceScreen::Activate() {
    Restore();
    // The active window is already on top; raising it again only makes platforms that do not stack
    // windows (offscreen) complain.
    if (!isActiveWindow()) {
        raise();
    }
    activateWindow();
}

void DeviceScreen::AddForm(DeviceWindow* form) {
    zOrder_.push_back(form);
    Refresh();
}

void DeviceScreen::RemoveForm(DeviceWindow* form) {
    std::erase(zOrder_, form);
    if (active_ == form) {
        active_ = nullptr;
    }
    if (menuShown_ == form) {
        ShowMenuOf(nullptr);
    }
    Refresh();
}

void DeviceScreen::BringToTop(DeviceWindow* form) {
    std::erase(zOrder_, form);
    zOrder_.insert(zOrder_.begin(), form);
    form->WindowWidget()->raise();
    Refresh();
}

void DeviceScreen::FormVisibilityChanged(DeviceWindow*) {
    if (TopWindow() && isHidden()) {
        ShowHost();
    }
    Refresh();
}

void DeviceScreen::FormCaptionChanged(DeviceWindow* form) {
    if (form == TopWindow()) {
        Refresh();
    }
}

void DeviceScreen::FormMenuChanged(DeviceWindow* form) {
    if (form == menuShown_) {
        menuShown_ = nullptr;
    }
    Refresh();
}

bool DeviceScreen::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        ActivationChanged();
        break;
    case QEvent::Close:
        // Closing the device's window closes the application, as closing its main form does.
        if (programCloser_ && programCloser_()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void DeviceScreen::ActivationChanged() {
    hostActive_ = HoldsActivation();
    Refresh();
}

// A window that stands over the device, such as a message box, takes the activation from the host
// without the device losing it: the form under it stays the active one.
bool DeviceScreen::HoldsActivation() const {
    for (const QWidget* window = QApplication::activeWindow(); window; window = window->parentWidget()) {
        if (window == this) {
            return true;
        }
    }
    return false;
}

void DeviceScreen::CloseProgram() {
    if (programCloser_) {
        programCloser_();
    }
}

bool DeviceScreen::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !testAttribute(Qt::WA_WState_Created)) {
        return false;
    }
    const auto* generic = static_cast<const xcb_generic_event_t*>(message);
    if ((generic->response_type & ~0x80) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(generic)->window == winId()) {
        CloseProgram();
    }
    return false;
}

bool DeviceScreen::eventFilter(QObject* watched, QEvent* event) {
    // A menu bar sizes itself to its parent's width whenever its style or font changes.
    if (watched == menuBar_ && event->type() == QEvent::Resize && menuBar_->geometry() != MenuBarPlace()) {
        menuBar_->setGeometry(MenuBarPlace());
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        altAlone_ = false;
        SetFocusVisible(false);
    }
    if (event->type() == QEvent::KeyPress) {
        SetFocusVisible(true);
    }
    if (event->type() == QEvent::Paint) {
        QWidget* focused = QApplication::focusWidget();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (focusVisible_ && widget && focused && focused != menuBar_ && FormOf(focused) &&
            CarriesFocusRing(widget, focused)) {
            return PaintWithFocusRing(widget, event, focused);
        }
        return false;
    }
    if (!IsKeyEvent(event)) {
        return false;
    }
    if (KeyForCoveredForm(watched)) {
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        return false;
    }
    // A key travels from the focus widget up to the window; the device acts on it once, first.
    QWidget* focus = QApplication::focusWidget();
    if (watched != focus && !(focus == nullptr && watched == this)) {
        return false;
    }
    if (!focus ? watched != this : focus->window() != this) {
        return false;
    }
    return DeviceKey(watched, static_cast<QKeyEvent*>(event));
}

// The ring appears once the keyboard is used and goes with the next tap, as desktop programs do: a
// pointer user never sees it, and the designed forms look as designed until then.
void DeviceScreen::SetFocusVisible(bool visible) {
    if (focusVisible_ == visible) {
        return;
    }
    focusVisible_ = visible;
    UpdateFocusRing(QApplication::focusWidget());
}

// A list or a memo cut by its form's edge has its ring along the cut, over its scrolled content. Qt
// scrolls by moving the pixels already drawn, ring and all, and draws only the strip that comes into
// view; drawing the whole control again keeps the ring where it belongs.
void DeviceScreen::RedrawRingOnScroll(QWidget* focused) {
    auto* area = qobject_cast<QAbstractScrollArea*>(focused);
    if (!area || !FormOf(area)) {
        return;
    }
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::valueChanged, this, &DeviceScreen::RingScrolled, Qt::UniqueConnection);
    }
    // A memo that scrolls to its cursor (PageDown) moves its scroll bar without a signal.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(area)) {
        connect(memo, &QPlainTextEdit::updateRequest, this, &DeviceScreen::RingScrolledBy,
                Qt::UniqueConnection);
    }
}

// Drawn once the event that scrolled is over, before the window is painted: a later scroll in the same
// event would move what is marked for drawing along with the content.
void DeviceScreen::RingScrolled() {
    QWidget* focused = QApplication::focusWidget();
    const auto* scrolled = qobject_cast<QWidget*>(sender());
    if (focusVisible_ && focused && (focused == scrolled || focused->isAncestorOf(scrolled))) {
        QMetaObject::invokeMethod(
            focused, [focused] { UpdateFocusRing(focused); }, Qt::QueuedConnection);
    }
}

void DeviceScreen::RingScrolledBy(const QRect&, int dy) {
    if (dy != 0) {
        RingScrolled();
    }
}

bool DeviceScreen::KeyForCoveredForm(QObject* receiver) const {
    DeviceWindow* form = FormOf(receiver);
    return form && !form->WindowWidget()->isHidden() && form != TopWindow();
}

bool DeviceScreen::DeviceKey(QObject* receiver, QKeyEvent* key) {
    if (key->type() == QEvent::KeyRelease) {
        if (IsAltKey(key) && altAlone_) {
            altAlone_ = false;
            MenuBarFocused() ? LeaveMenuBar() : FocusMenuBar();
            return true;
        }
        return false;
    }
    if (IsAltKey(key)) {
        altAlone_ = !key->isAutoRepeat() || altAlone_;
        return false;
    }
    altAlone_ = false;
    if (MenuBarFocused()) {
        return MenuBarKey(key);
    }
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
        FocusMenuBar();
        return true;
    }
    DeviceWindow* top = TopWindow();
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && top && top->CancelAction() &&
        (receiver == top->WindowWidget() ||
         top->WindowWidget()->isAncestorOf(qobject_cast<QWidget*>(receiver)))) {
        top->CancelAction()->trigger();
        return true;
    }
    return false;
}

bool DeviceScreen::MenuBarFocused() const {
    return menuBar_->hasFocus();
}

void DeviceScreen::FocusMenuBar() {
    const QList<QAction*> items = menuBar_->actions();
    if (items.isEmpty()) {
        return;
    }
    menuBar_->setFocus(Qt::MenuBarFocusReason);
    menuBar_->setActiveAction(items.front());
}

void DeviceScreen::LeaveMenuBar() {
    menuBar_->setActiveAction(nullptr);
    FocusForm(TopWindow());
}

// Left and Right go round the items, Enter, Return or Space choose one, Escape or F10 go back to the
// form; Tab leaves the bar for the form's controls.
bool DeviceScreen::MenuBarKey(QKeyEvent* key) {
    const QList<QAction*> items = menuBar_->actions();
    const auto count = items.size();
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const qsizetype at = items.indexOf(menuBar_->activeAction());
        const qsizetype step = key->key() == Qt::Key_Right ? 1 : count - 1;
        menuBar_->setActiveAction(items.at(at < 0 ? 0 : (at + step) % count));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        QAction* chosen = menuBar_->activeAction();
        LeaveMenuBar();
        if (chosen) {
            chosen->trigger();
        }
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The bar would keep the key to itself.
        LeaveMenuBar();
        return true;
    default:
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F10) {
            LeaveMenuBar();
        }
        return true;
    }
}

// Tab from outside the foreground form (the menu bar, a control of a form that was just hidden) goes
// back to where the form's focus was.
bool DeviceScreen::focusNextPrevChild(bool next) {
    DeviceWindow* top = TopWindow();
    if (top && top->WindowWidget()->isAncestorOf(QApplication::focusWidget())) {
        return top->TabToNext(next);
    }
    FocusForm(top);
    return true;
}

void DeviceScreen::FocusForm(DeviceWindow* form) {
    if (!form) {
        return;
    }
    QWidget* target = form->FocusTarget();
    (target ? target : form->WindowWidget())->setFocus(Qt::ActiveWindowFocusReason);
}

// Controls of covered forms cannot hold the focus: the user could not see where it is.
void DeviceScreen::focusChanged(QWidget* now) {
    DeviceWindow* form = FormOf(now);
    if (!form) {
        return;
    }
    if (form != TopWindow()) {
        FocusForm(TopWindow());
        return;
    }
    form->RememberFocus(now);
}

// Brings caption, title, menu bar and activation in line with the z-order; the form that stops being
// the active one hears of it last, when the screen is already consistent.
void DeviceScreen::Refresh() {
    DeviceWindow* top = TopWindow();
    const QString caption = top ? top->WindowCaption() : QString();
    caption_->setText(caption);
    setWindowTitle(caption);
    if (top != menuShown_) {
        ShowMenuOf(top);
    }

    if (top) {
        top->SetCovered(false);
    }
    DeviceWindow* nowActive = hostActive_ ? top : nullptr;
    DeviceWindow* previous = nullptr;
    if (nowActive != active_) {
        previous = active_;
        active_ = nowActive;
        FocusForm(nowActive);
    }
    // Once the focus has left them, so that hiding their content moves no focus.
    for (DeviceWindow* window : zOrder_) {
        if (window != top) {
            window->SetCovered(!window->WindowWidget()->isHidden());
        }
    }
    if (previous) {
        previous->DoDeactivate();
    }
}

void DeviceScreen::ShowMenuOf(DeviceWindow* form) {
    for (QAction* action : menuBar_->actions()) {
        menuBar_->removeAction(action);
    }
    menuShown_ = form;
    if (form) {
        for (QAction* item : form->MenuActions()) {
            menuBar_->addAction(item);
        }
    }
}

} // namespace platform
