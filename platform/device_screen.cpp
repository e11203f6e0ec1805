/*
 * Keeps the single host window that stands for the handheld's screen, with a caption bar on top, a
 * menu bar at the bottom and a list of forms ordered front to back. Calls about forms change that
 * list or the remembered state and lead to refresh, which derives caption, title, menu and active
 * form from the first form that is not hidden. Window activation events reach refresh too, through
 * hostActive_. active_ and menuShown_ hold what was last applied, so refresh acts only on
 * differences.
 */
#include "platform/device_screen.h"

#include "platform/device_metrics.h"
#include "platform/forms.h"
#include "platform/utf8.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIconEngine>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace platform {

namespace {

DeviceScreen* screenInstance = nullptr;

constexpr int kCloseButtonWidth = 26;
constexpr int kCaptionMargin = 6;
constexpr int kCloseCrossSize = 8;
constexpr qreal kCloseCrossPen = 1.6;

// Runs as a Qt post routine while the application object is being destroyed, since a widget must
// not outlive it.
void deleteScreen() {
    delete screenInstance;
}

// The close button's cross, drawn rather than taken from a font: the caption's face has no cross, and
// loading a second face only for it costs start-up time and memory.
class CloseCrossEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // QRect::center() rounds down to a whole pixel, so half a pixel is added. A 13 by 13 rect
        // at the origin has center 6, the cross is centred on 6.5 and spans 2.5 to 10.5.
        const QRectF cross(QPointF(rect.center()) - QPointF(kCloseCrossSize / 2.0, kCloseCrossSize / 2.0) +
                               QPointF(0.5, 0.5),
                           QSizeF(kCloseCrossSize, kCloseCrossSize));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::white, kCloseCrossPen, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(cross.topLeft(), cross.bottomRight());
        painter->drawLine(cross.topRight(), cross.bottomLeft());
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap image(size);
        // A new pixmap has undefined content, so it is cleared before the cross is painted.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, image.rect(), mode, state);
        return image;
    }
    QIconEngine* clone() const override { return new CloseCrossEngine; }
};

} // namespace

DeviceScreen* DeviceScreen::instance() {
    if (!screenInstance) {
        screenInstance = new DeviceScreen();
        qAddPostRoutine(deleteScreen);
    }
    return screenInstance;
}

DeviceScreen* DeviceScreen::existing() {
    return screenInstance;
}

DeviceScreen::DeviceScreen()
    : caption_(new QLabel(this))
    , close_(new QToolButton(this))
    , menuBar_(new QMenuBar(this)) {
    setFixedSize(device::kScreenWidth, device::kScreenHeight);
    setAccessibleName(QStringLiteral("Bevometro"));

    auto* topBar = new QWidget(this);
    topBar->setGeometry(0, 0, device::kScreenWidth, device::kTopBarHeight);
    // A plain child widget shows its parent's background unless it fills its own, from the Window
    // colour set below.
    topBar->setAutoFillBackground(true);
    topBar->setAccessibleName(QStringLiteral("barra del titolo"));
    QPalette barPalette = topBar->palette();
    barPalette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x68));
    barPalette.setColor(QPalette::WindowText, Qt::white);
    barPalette.setColor(QPalette::ButtonText, Qt::white);
    topBar->setPalette(barPalette);

    caption_->setParent(topBar);
    // Plain text keeps a caption that contains markup characters from being read as rich text.
    caption_->setTextFormat(Qt::PlainText);
    QFont captionFont = caption_->font();
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    // On a screen 240 wide this gives 240 - 26 - 6 = 208, so the caption ends at 214, where the
    // close button begins.
    caption_->setGeometry(kCaptionMargin, 0, device::kScreenWidth - kCloseButtonWidth - kCaptionMargin,
                          device::kTopBarHeight);

    close_->setParent(topBar);
    close_->setIcon(QIcon(new CloseCrossEngine));
    close_->setIconSize(QSize(device::kTopBarHeight / 2, device::kTopBarHeight / 2));
    close_->setAutoRaise(true);
    close_->setAccessibleName(QStringLiteral("chiudi"));
    close_->setToolTip(QStringLiteral("chiudi"));
    close_->setGeometry(device::kScreenWidth - kCloseButtonWidth, 0, kCloseButtonWidth,
                        device::kTopBarHeight);
    connect(close_, &QToolButton::clicked, this, [this] {
        if (TForm* top = topForm()) {
            top->Close();
        }
    });

    menuBar_->setNativeMenuBar(false);
    menuBar_->setAccessibleName(QStringLiteral("menu"));
    menuBar_->setGeometry(0, device::kScreenHeight - device::kMenuBarHeight, device::kScreenWidth,
                          device::kMenuBarHeight);
}

DeviceScreen::~DeviceScreen() {
    // Cleared here and not in deleteScreen, so existing() returns null however the screen was
    // deleted. The post routine is then withdrawn, as nothing is left for it to delete.
    screenInstance = nullptr;
    qRemovePostRoutine(deleteScreen);
}

// isHidden() tells of the form's own state, so a shown form counts even while the host window is
// hidden. formVisibilityChanged relies on this to show the host.
std::vector<TForm*> DeviceScreen::visibleForms() const {
    std::vector<TForm*> visible;
    std::copy_if(zOrder_.begin(), zOrder_.end(), std::back_inserter(visible),
                 [](TForm* form) { return !form->isHidden(); });
    return visible;
}

TForm* DeviceScreen::topForm() const {
    const auto top =
        std::find_if(zOrder_.begin(), zOrder_.end(), [](TForm* form) { return !form->isHidden(); });
    return top == zOrder_.end() ? nullptr : *top;
}

// Ranks visible forms first, then hidden ones, each group in z-order. With A hidden, B, C hidden
// and D in the list, B is 0, D is 1, A is 2 and C is 3. A form not in the list gives -1.
int DeviceScreen::zRank(const TForm* form) const {
    const std::vector<TForm*> visible = visibleForms();
    if (const auto at = std::find(visible.begin(), visible.end(), form); at != visible.end()) {
        return int(at - visible.begin());
    }
    int rank = int(visible.size());
    for (TForm* other : zOrder_) {
        if (other == form) {
            return rank;
        }
        rank += other->isHidden() ? 1 : 0;
    }
    return -1;
}

void DeviceScreen::minimize() {
    showMinimized();
}

void DeviceScreen::restore() {
    // Only the minimized bit is cleared; other window states stay as they are.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void DeviceScreen::activate() {
    restore();
    // The active window is already on top; raising it again only makes platforms that do not stack
    // windows (offscreen) complain.
    if (!isActiveWindow()) {
        raise();
    }
    activateWindow();
}

void DeviceScreen::addForm(TForm* form) {
    zOrder_.push_back(form);
    refresh();
}

void DeviceScreen::removeForm(TForm* form) {
    std::erase(zOrder_, form);
    // Forgotten before refresh, which would otherwise call DoDeactivate on the form being removed.
    if (active_ == form) {
        active_ = nullptr;
    }
    if (menuShown_ == form) {
        showMenuOf(nullptr);
    }
    refresh();
}

void DeviceScreen::bringToTop(TForm* form) {
    // Erasing first keeps a form from being listed twice. The list and Qt's own stacking must
    // change together, as topForm reads only the list.
    std::erase(zOrder_, form);
    zOrder_.insert(zOrder_.begin(), form);
    form->raise();
    refresh();
}

void DeviceScreen::formVisibilityChanged(TForm*) {
    if (!visibleForms().empty() && isHidden()) {
        show();
    }
    refresh();
}

void DeviceScreen::formCaptionChanged(TForm* form) {
    if (form == topForm()) {
        refresh();
    }
}

void DeviceScreen::formMenuChanged(TForm* form) {
    if (form == menuShown_) {
        // refresh compares forms, not menus, so the same form on top would keep its old items.
        // Null forces the menu bar to be rebuilt.
        menuShown_ = nullptr;
    }
    refresh();
}

bool DeviceScreen::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        activationChanged();
        break;
    case QEvent::Close:
        // Closing the device's window closes the application, as closing its main form does.
        if (Application && Application->MainForm()) {
            event->ignore();
            Application->MainForm()->Close();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void DeviceScreen::activationChanged() {
    hostActive_ = holdsActivation();
    refresh();
}

// A window that stands over the device, such as a message box, takes the activation from the host
// without the device losing it: the form under it stays the active one.
bool DeviceScreen::holdsActivation() const {
    // A message box whose parent is a form leads up through that form to the host. With no active
    // window in this application the loop does not run and the result is false.
    for (const QWidget* window = QApplication::activeWindow(); window; window = window->parentWidget()) {
        if (window == this) {
            return true;
        }
    }
    return false;
}

// Brings caption, title, menu bar and activation in line with the z-order; the form that stops being
// the active one hears of it last, when the screen is already consistent.
void DeviceScreen::refresh() {
    TForm* top = topForm();
    const QString caption = top ? toQString(top->Caption()) : QString();
    caption_->setText(caption);
    setWindowTitle(caption);
    if (top != menuShown_) {
        showMenuOf(top);
    }

    TForm* nowActive = hostActive_ ? top : nullptr;
    if (nowActive == active_) {
        return;
    }
    TForm* previous = active_;
    // Recorded before the focus moves and DoDeactivate runs, so that a refresh called from either
    // finds the new state and does not repeat the change.
    active_ = nowActive;
    if (nowActive) {
        // Focus returns to the widget that last had it within the form, or to the form itself if
        // there is none.
        QWidget* focus = nowActive->focusWidget();
        (focus ? focus : static_cast<QWidget*>(nowActive))->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (previous) {
        previous->DoDeactivate();
    }
}

void DeviceScreen::showMenuOf(TForm* form) {
    // actions() returns a copy of the list, so removing while looping is sound. removeAction only
    // detaches an item and does not delete it.
    for (QAction* action : menuBar_->actions()) {
        menuBar_->removeAction(action);
    }
    menuShown_ = form;
    if (form && form->Menu()) {
        for (TMenuItem* item : form->Menu()->Items()) {
            menuBar_->addAction(item);
        }
    }
}

} // namespace platform
