#include "platform/components/forms.h"

#include "platform/components/accessibility.h"
#include "platform/components/control_palette.h"
#include "platform/drawing/app_icon.h"
#include "platform/screen/device_screen.h"
#include "platform/screen/zoom.h"
#include "platform/system/device_metrics.h"
#include "platform/system/utf8.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace platform {

TApplication* Application = nullptr;

namespace {

// The process's application object; never freed, so that it outlives every form and the toolkit.
TApplication* const processApplication = new TApplication();

// The handheld's controls are small: radio and check indicators and button margins are narrower than
// a desktop style draws them, so that the designs' captions fit their controls. Every size grows with
// the device screen's zoom; hairlines stay one host pixel.
class DeviceStyle : public QProxyStyle {
public:
    DeviceStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int pixels = DevicePixelMetric(metric, option, widget);
        return pixels > 1 ? ZoomedLength(pixels) : pixels;
    }

    // Made when first painted: most standard icons are never shown.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;

    // The base style draws its arrows at a size for the resolution of the option's font, whatever the
    // size of the control; at the device's zoom they are drawn as for a resolution that much finer.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (option && IsArrow(element) && Zoom() != 1.0) {
            QStyleOption zoomed(*option);
            zoomed.fontMetrics = AtZoomedResolution(option->fontMetrics, widget);
            QProxyStyle::drawPrimitive(element, &zoomed, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* scrollBar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control == CC_ScrollBar && scrollBar && Zoom() != 1.0) {
            QStyleOptionSlider zoomed(*scrollBar);
            zoomed.fontMetrics = AtZoomedResolution(option->fontMetrics, widget);
            QProxyStyle::drawComplexControl(control, &zoomed, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    static bool IsArrow(PrimitiveElement element) {
        return element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown ||
               element == PE_IndicatorArrowLeft || element == PE_IndicatorArrowRight;
    }

    static QFontMetrics AtZoomedResolution(const QFontMetrics& metrics, const QWidget* widget) {
        constexpr double MetresPerInch = 0.0254;
        QImage finer(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = int(std::lround(metrics.fontDpi() * Zoom() / MetresPerInch));
        finer.setDotsPerMeterX(dotsPerMetre);
        finer.setDotsPerMeterY(dotsPerMetre);
        return QFontMetrics(widget ? widget->font() : QApplication::font(), &finer);
    }

    int DevicePixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return IndicatorSize;
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return LabelSpacing;
        case PM_ButtonMargin:
            return ButtonMargin;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    static constexpr int IndicatorSize = 12;
    static constexpr int LabelSpacing = 3;
    static constexpr int ButtonMargin = 2;
};

using ResourceKey = std::pair<QString, QString>;

std::map<ResourceKey, std::string_view>& Resources() {
    static std::map<ResourceKey, std::string_view> registered;
    return registered;
}

ResourceKey resourceKey(const std::string& name, const std::string& type) {
    return {ToQString(name).toUpper(), ToQString(type).toUpper()};
}

// An icon made only when something first asks for its images: the style's standard icons (the menu bar's
// extension arrow among them) are only painted when a control shows them.
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::function<QIcon()> make)
        : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new LazyIconEngine(make_); }
    QString key() const override { return QStringLiteral("bevometro-lazy"); }

private:
    const QIcon& icon() {
        if (!made_) {
            icon_ = make_();
            made_ = true;
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
    bool made_ = false;
};

QIcon DeviceStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
    if (option) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    return QIcon(new LazyIconEngine(
        [style = QPointer<const DeviceStyle>(this), icon, widget = QPointer<const QWidget>(widget)] {
            return style ? style->QProxyStyle::standardIcon(icon, nullptr, widget) : QIcon();
        }));
}

bool HasDisplay() {
    const QString platformName = QGuiApplication::platformName();
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

// The box that waits for an answer goes in front of the device window last: without a window manager
// the device window would cover it, and clicks on the device would do nothing.
void RaiseModalBox() {
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->raise();
        box->activateWindow();
    }
}

// Closing a box makes its exec() return; the code that opened it goes on.
// Closing the device's window while a main form is there closes that form, which ends the program.
bool CloseMainForm() {
    if (!Application || !Application->MainForm()) {
        return false;
    }
    if (!Application->Terminated()) {
        Application->MainForm()->Close();
    }
    return true;
}

void CloseModalBoxes() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QDialog*>(window); box && box->isVisible()) {
            box->reject();
        }
    }
}

} // namespace

TForm::TForm()
    : QFrame(DeviceScreen::Instance()->Display())
    , TControl(this)
    , client_(new QWidget(this)) {
    // Hidden on purpose, so that showing the device screen does not show every form with it.
    hide();
    client_->show();
    // Until it is first shown, the form lays its controls out in the face that the device's caption
    // already uses, so that building a hidden form loads no face of its own.
    client_->setFont(DeviceScreen::Instance()->CaptionBar()->font());
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(ZoomedLength(device::BorderWidth));
    setAutoFillBackground(true);
    SetColor(color_);
    SetBounds(device::WorkAreaLeft, device::WorkAreaTop,
              device::WorkAreaRight - device::WorkAreaLeft - 2 * device::BorderWidth,
              device::WorkAreaBottom() - device::WorkAreaTop - 2 * device::BorderWidth -
                  device::MenuBarHeight);
    handle_ = RegisterWindow(this);
    DeviceScreen* screen = DeviceScreen::Instance();
    screen->SetProgramCloser(CloseMainForm);
    screen->AddForm(this);
}

TForm::~TForm() {
    UnregisterWindow(handle_);
    if (DeviceScreen* screen = DeviceScreen::Existing()) {
        screen->RemoveForm(this);
    }
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    setAccessibleName(ToQString(caption));
    DeviceScreen::Instance()->FormCaptionChanged(this);
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu_) {
        menu_->OnChange = nullptr;
    }
    menu_ = menu;
    if (menu_) {
        menu_->OnChange = [this] { DeviceScreen::Instance()->FormMenuChanged(this); };
    }
    DeviceScreen::Instance()->FormMenuChanged(this);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    setFrameStyle(style == bsNone ? QFrame::NoFrame : QFrame::Box | QFrame::Plain);
    BoundsChanged();
}

void TForm::SetColor(TColor color) {
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    setPalette(palette);
}

int TForm::ClientWidth() const {
    return std::max(0, Width() - 2 * borderWidth());
}
int TForm::ClientHeight() const {
    return std::max(0, Height() - 2 * borderWidth());
}

int TForm::borderWidth() const {
    return borderStyle_ == bsNone ? 0 : device::BorderWidth;
}

void TForm::Show() {
    DeviceScreen::Instance()->BringToTop(this);
    setVisible(true);
}

void TForm::Hide() {
    setVisible(false);
}

void TForm::Close() {
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    Hide();
}

void TForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    Close();
}

QString TForm::WindowCaption() const {
    return ToQString(caption_);
}

std::vector<QAction*> TForm::MenuActions() const {
    if (!menu_) {
        return {};
    }
    return {menu_->Items().begin(), menu_->Items().end()};
}

bool TForm::Active() const {
    return DeviceScreen::Instance()->ActiveWindow() == this;
}

void TForm::setVisible(bool visible) {
    if (visible) {
        Prepare();
    }
    const bool changed = visible == isHidden();
    QFrame::setVisible(visible);
    if (changed) {
        DeviceScreen::Instance()->FormVisibilityChanged(this);
    }
}

void TForm::Prepare() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    client_->setFont(QFont());
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<TControl*>(child)) {
            control->ApplyDeferred();
        }
    }
}

std::u16string TForm::windowTitle() const {
    return ToQString(caption_).toStdU16String();
}

int TForm::ZRank() const {
    return DeviceScreen::Instance()->ZRank(this);
}

void TForm::RestoreWindow() {
    DeviceScreen::Instance()->Restore();
    setVisible(true);
    RaiseModalBox();
}

void TForm::ForegroundWindow() {
    DeviceScreen* screen = DeviceScreen::Instance();
    screen->BringToTop(this);
    screen->Activate();
    RaiseModalBox();
}

namespace {

// Visible on the form when it is in front, whether or not another form covers it now.
bool IsTabStop(const QWidget* widget, const QWidget* client) {
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled() &&
           widget->isVisibleTo(client);
}

// Tab enters a set of radio buttons at its checked button, as on the handheld.
QWidget* CheckedSibling(QWidget* widget) {
    auto* radio = qobject_cast<QRadioButton*>(widget);
    if (!radio || !radio->autoExclusive() || radio->isChecked() || !radio->parentWidget()) {
        return widget;
    }
    for (QRadioButton* sibling :
         radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (sibling->autoExclusive() && sibling->isChecked()) {
            return sibling;
        }
    }
    return widget;
}

} // namespace

std::vector<QWidget*> TForm::TabStops() const {
    std::vector<QWidget*> stops;
    for (QWidget* widget = nextInFocusChain(); widget && widget != this;
         widget = widget->nextInFocusChain()) {
        if (!client_->isAncestorOf(widget) || !IsTabStop(widget, client_)) {
            continue;
        }
        QWidget* stop = CheckedSibling(widget);
        if (std::find(stops.begin(), stops.end(), stop) == stops.end()) {
            stops.push_back(stop);
        }
    }
    return stops;
}

QWidget* TForm::FocusTarget() const {
    const auto takesFocus = [this](const QWidget* widget) {
        return widget && client_->isAncestorOf(widget) && widget->isEnabled() && widget->isVisibleTo(client_);
    };
    if (takesFocus(lastFocus_)) {
        return lastFocus_;
    }
    if (activeControl_ && takesFocus(activeControl_->Widget())) {
        return activeControl_->Widget();
    }
    const std::vector<QWidget*> stops = TabStops();
    return stops.empty() ? nullptr : stops.front();
}

void TForm::SetCovered(bool covered) {
    if (client_->isHidden() != covered) {
        client_->setVisible(!covered);
    }
}

void TForm::RememberFocus(QWidget* control) {
    if (control && isAncestorOf(control)) {
        lastFocus_ = control;
    }
}

bool TForm::focusNextPrevChild(bool next) {
    DeviceScreen* screen = DeviceScreen::Instance();
    if (screen->TopWindow() != this) {
        return QFrame::focusNextPrevChild(next);
    }
    const std::vector<QWidget*> stops = TabStops();
    const auto at = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    const int count = int(stops.size());
    int index = at == stops.end() ? (next ? 0 : count - 1) : int(at - stops.begin()) + (next ? 1 : -1);
    if (menuTabStop_ && at != stops.end() && (index == count || index < 0)) {
        screen->FocusMenuBar();
        return true;
    }
    if (stops.empty()) {
        return true;
    }
    index = (index + count) % count;
    stops[std::size_t(index)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

namespace {

WORD VirtualKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return 0;
    }
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers) {
    return FlagIf(modifiers & Qt::ShiftModifier, ssShift) | FlagIf(modifiers & Qt::AltModifier, ssAlt) |
           FlagIf(modifiers & Qt::ControlModifier, ssCtrl);
}

} // namespace

void TForm::keyPressEvent(QKeyEvent* event) {
    WORD key = VirtualKey(event->key());
    if (key == 0 || !OnKeyDown) {
        QFrame::keyPressEvent(event);
        return;
    }
    FireEvent(TEventContext::Input, OnKeyDown, this, key, ShiftState(event->modifiers()));
    event->setAccepted(key == 0);
}

void TForm::DoCreate() {
    FireEvent(TEventContext::Input, OnCreate, this);
}

bool TForm::DoDestroy() {
    if (destroyed_) {
        return true;
    }
    destroyed_ = true;
    return FireEvent(TEventContext::Input, OnDestroy, this);
}

void TForm::DoDeactivate() {
    FireEvent(TEventContext::Input, OnDeactivate, this);
}

void TForm::BoundsChanged() {
    client_->setGeometry(contentsRect());
}

void TForm::ZoomChanged() {
    setLineWidth(ZoomedLength(device::BorderWidth));
    BoundsChanged();
}

TApplication::TApplication()
    : previous_(Application) {
    Application = this;
    previousReporter_ = SetEventErrorReporter([this](const std::exception& error, TEventContext context) {
        if (context == TEventContext::Painting) {
            HandlePaintException(error);
        } else {
            HandleException(error);
        }
    });
}

TApplication::~TApplication() {
    DestroyForms();
    Application = previous_;
    SetEventErrorReporter(std::move(previousReporter_));
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
}

void TApplication::Initialize() {
    if (!qApp) {
        fonts_.start();
        static int argc = 1;
        static char name[] = "bevometro";
        static char* argv[] = {name, nullptr};
        toolkit_ = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    // Ahead of the widgets' own factory, which the toolkit installed after it: a form's client area is
    // a plain widget, which that factory would answer for first.
    InstallAccessibleFactory();
    QApplication::setStyle(new DeviceStyle());
    SetApplicationFont(TFont().ToQFont());
    if (const std::optional<std::string_view> icon = FindResource("MAINICON", "ICO")) {
        QApplication::setWindowIcon(IconFromIco(*icon));
    }
    // The device takes its shape from the screen now, so that every form is laid out for it.
    DeviceScreen::Instance();
}

void TApplication::Adopt(TForm* form) {
    forms_.push_back(form);
    if (!mainForm_) {
        mainForm_ = form;
    }
    form->DoCreate();
}

void TApplication::Run() {
    // The forms are built while the font configuration is read: building them measures no text, and
    // the first show does. A text measured before this point is still right, as the font configuration
    // may be read by two threads at once; it only reads it a second time.
    fonts_.wait();
    if (!terminated_ && mainForm_) {
        mainForm_->Show();
        running_ = true;
        QApplication::exec();
        running_ = false;
    }
    DestroyForms();
    toolkit_.reset();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Asking Qt to quit outside its loop would make every later modal loop return at once.
    if (running_) {
        QCoreApplication::exit(0);
    }
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        const QPointer<TForm> form = forms_.back();
        forms_.pop_back();
        if (form) {
            if (!form->DoDestroy()) {
                destroyFailed_ = true;
            }
            delete form.data();
        }
    }
    mainForm_ = nullptr;
}

void TApplication::TerminateUnattended() {
    unattended_ = true;
    if (qApp) {
        CloseModalBoxes();
    }
    if (mainForm_) {
        mainForm_->Close();
    } else {
        Terminate();
    }
}

bool TApplication::ExceptionBoxesShown() const {
    return qApp && !unattended_ && exceptionBoxes_.value_or(HasDisplay());
}

void TApplication::Report(const std::string& message) const {
    if (OnReport) {
        OnReport(message);
    } else {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
    }
}

void TApplication::HandleException(const std::exception& error) {
    Report(error.what());
    if (ExceptionBoxesShown()) {
        ShowMessage(error.what());
    }
}

void TApplication::HandlePaintException(const std::exception& error) {
    Report(error.what());
    if (!ExceptionBoxesShown() || !paintMessagesBoxed_.insert(error.what()).second) {
        return;
    }
    QMetaObject::invokeMethod(
        qApp,
        [message = std::string(error.what())] {
            if (Application->ExceptionBoxesShown()) {
                ShowMessage(message);
            }
        },
        Qt::QueuedConnection);
}

void RegisterResource(const std::string& name, const std::string& type, std::string_view data) {
    Resources()[resourceKey(name, type)] = data;
}

std::optional<std::string_view> FindResource(const std::string& name, const std::string& type) {
    const auto found = Resources().find(resourceKey(name, type));
    return found == Resources().end() ? std::nullopt : std::optional(found->second);
}

namespace {

// A message box sized for the device screen and standing centred over it. Qt sizes its boxes for the
// host's screen: wider than the device on a desktop, and on a phone wrapping at half the phone's width.
// The device's box keeps each line whole as far as the device's width allows, at the device's zoom.
class DeviceMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Closing the box gives the activation back to the device, as a window manager gives the focus back
    // to the window that a dialog belongs to; losing it on the way is no deactivation of the device.
    void setVisible(bool visible) override {
        const bool handBack = !visible && isActiveWindow();
        closing_ = !visible;
        QMessageBox::setVisible(visible);
        if (QWidget* screen = parentWidget(); handBack && screen && screen->windowHandle()) {
            screen->windowHandle()->requestActivate();
        }
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        fitted_ = true;
        FitToScreen();
    }

    // The message box sizes itself for the desktop again on every layout request; once fitted, the
    // device's size holds. The window system may answer after the fit with one of the sizes the box took
    // on its way there (as wide as half the desktop), and may put its frame round it only then: either
    // way the box is fitted again.
    bool event(QEvent* event) override {
        if (fitted_ && event->spontaneous() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
            (size() != maximumSize() || FrameSize() != frame_)) {
            QMetaObject::invokeMethod(
                this, [this] { FitToScreen(); }, Qt::QueuedConnection);
        }
        if (fitted_ && event->type() == QEvent::LayoutRequest) {
            const bool handled = QDialog::event(event);
            FitToScreen();
            return handled;
        }
        const bool handled = QMessageBox::event(event);
        const bool activation =
            event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
        if (activation && !closing_) {
            if (DeviceScreen* screen = DeviceScreen::Existing()) {
                screen->ActivationChanged();
            }
        }
        return handled;
    }

private:
    QSize FrameSize() const { return frameGeometry().size() - size(); }

    void FitToScreen() {
        auto* screen = qobject_cast<DeviceScreen*>(parentWidget());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!screen || !label) {
            return;
        }
        QWidget* display = screen->Display();
        // The frame that the window system draws round the box stays inside the margin too.
        const QSize frame = FrameSize();
        frame_ = frame;
        const int widest = display->width() - 2 * ZoomedLength(Margin) - frame.width();
        int width = std::min(this->width(), widest);
        if (label->wordWrap() && width < widest) {
            label->setWordWrap(false);
            layout()->activate();
            width = std::min(widest, std::max(width, layout()->totalMinimumSize().width()));
        }
        int height = this->height();
        if (width != this->width()) {
            label->setWordWrap(width == widest);
            layout()->activate();
            height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : height;
            setFixedSize(width, height);
        }
        // A window's place is its frame's.
        move(display->mapToGlobal(display->rect().center()) -
             QRect(QPoint(), QSize(width, height) + frame).center());
    }

    static constexpr int Margin = 8;
    bool fitted_ = false;
    QSize frame_;
    bool closing_ = false;
};

} // namespace

void ShowMessage(const std::string& text) {
    if (Application->Unattended()) {
        Application->Report(text);
        return;
    }
    QString message = ToQString(text);
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A slash within a word joins its two sides (a word joiner after it): a unit such as g/L is never
    // broken across two lines.
    static const QRegularExpression slashInWord(QStringLiteral("(?<=\\S)/(?=\\S)"));
    message.replace(slashInWord, QStringLiteral("/\u2060"));
    DeviceMessageBox box(QMessageBox::NoIcon, ToQString(Application->Title()), message, QMessageBox::Ok,
                         DeviceScreen::Existing());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Installed before main, so that no accessible interface is made without it. Qt asks for the most
// derived class first, so classes with their own meta-object (TImage, TForm, DeviceScreen) reach the
// factory before Qt's own for their base classes.
Q_CONSTRUCTOR_FUNCTION(InstallAccessibleFactory)

} // namespace platform
