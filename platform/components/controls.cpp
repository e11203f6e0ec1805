/*
 * Each control here pairs a Qt widget with a TControl part that keeps its designed bounds and
 * font, and both are put on the widget through the zoom. What is costly waits: fonts are held back
 * while the controls around are not prepared, line and memo editors are made on demand, and
 * captions or texts set while hidden are stored. Widget() ends the waiting in a fixed order: the
 * holding control first, then the pending font, then the inner widget. Going the other way, Qt
 * signals and event overrides turn user input into handler calls through FireEvent.
 */
#include "platform/components/controls.h"

#include "platform/components/accessibility.h"
#include "platform/components/control_palette.h"
#include "platform/screen/zoom.h"
#include "platform/system/handles.h"
#include "platform/system/language.h"
#include "platform/system/utf8.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

// Any other button, a mouse's Back button for instance, is reported as the left one.
TMouseButton mouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

TShiftState ShiftState(const QMouseEvent* event) {
    TShiftState state = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // On a release, buttons() no longer holds the button that went up, so button() is added.
    // Releasing the left button with Shift held gives ssShift and ssLeft, not ssShift alone.
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    state |= FlagIf(modifiers & Qt::ShiftModifier, ssShift);
    state |= FlagIf(modifiers & Qt::AltModifier, ssAlt);
    state |= FlagIf(modifiers & Qt::ControlModifier, ssCtrl);
    state |= FlagIf(buttons & Qt::LeftButton, ssLeft);
    state |= FlagIf(buttons & Qt::RightButton, ssRight);
    state |= FlagIf(buttons & Qt::MiddleButton, ssMiddle);
    return state;
}

// Lines come in with CR LF (or a lone CR or LF) and go out joined by CR LF.
QString FromCrLf(const std::string& text) {
    QString result = ToQString(text);
    // The pairs must go first: replacing lone CRs first would turn one CR LF into two line ends.
    // "a\r\nb\rc" becomes "a\nb\rc" here and "a\nb\nc" after the next step.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar(u'\r'), QChar(u'\n'));
    return result;
}

// Expects line ends of LF alone, as Qt's editors and FromCrLf give them; a CR LF in the input
// would come out as CR CR LF.
std::string ToCrLf(QString text) {
    text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

// The control whose client area holds `widget`: a group box's or a form's client area is a plain
// widget inside its control.
TControl* ControlHolding(QWidget* widget) {
    // The search starts at `widget` itself, so a caller looking for the holder of a control passes
    // that control's parent widget. The cast goes across from the Qt base to the TControl base of
    // the same object, and null comes back when no ancestor is a control.
    for (; widget; widget = widget->parentWidget()) {
        if (auto* control = dynamic_cast<TControl*>(widget)) {
            return control;
        }
    }
    return nullptr;
}

// What a line edit keeps of a longer text.
constexpr int LineEditMaxLength = 32767;

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A one-line text holds no line break, however its text arrives (typed, pasted, dropped, set from code
// or by an accessibility client): the breaks are dropped and every other character kept, as one-line
// fields do with text pasted from a terminal. A line edit would show a break as a blank that the user
// cannot find.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override {
        // The cursor moves back by the breaks that stood before it, counted while they are still
        // in the text. With "a\nb\nc" and the cursor at 4, two breaks lie before it, so it goes to
        // 2, still in front of the c of "abc". The clamp keeps the counted range inside the text.
        cursor -= int(std::count_if(text.cbegin(), text.cbegin() + std::clamp(cursor, 0, int(text.size())),
                                    IsLineBreak));
        text.removeIf(IsLineBreak);
        // The text is corrected in place rather than refused, so a paste with breaks still goes
        // in.
        return Acceptable;
    }
};

// Group box client area below the caption, as the designs measure it.
constexpr int GroupBoxSide = 2;
constexpr int GroupBoxCaption = 16;

} // namespace

// Sets the colour for the active, inactive and disabled states alike and leaves the other roles as
// they were. A widget's palette can only be replaced whole, hence the copy.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, TColor color) {
    if (color == clDefault) {
        return;
    }
    SetPaletteColor(widget, role, ToQColor(color));
}

// `self` is the object under construction, so a control must list its Qt base before TControl: the
// geometry and parent are read here. Whether to defer is settled now from the controls around, and
// stays so until ApplyDeferred.
TControl::TControl(QWidget* self)
    : widget_(self)
    , bounds_(self->geometry())
    , deferring_(!ParentPrepared(self->parentWidget())) {
    if (self->parentWidget()) {
        // Every control gets its designed bounds next; without this, showing it would first size it
        // to its empty content, measuring text in a font it may never use.
        self->setAttribute(Qt::WA_Resized);
    }
    // At zoom 1 the widget already lies where bounds_ says. BoundsChanged is not called, since the
    // derived control is not built yet.
    if (Zoom() != 1.0) {
        ApplyBounds();
    }
}

// Qt leaves a child hidden when it is added to a parent already on show, so the constructors end
// with this call. Without a parent the widget would open as a window of its own.
void TControl::ShowInParent() {
    if (widget_->parentWidget()) {
        widget_->show();
    }
}

// The getters answer from the designed bounds, not from the widget's zoomed geometry, so reading a
// value and setting it back does not drift through rounding.
int TControl::Left() const {
    return bounds_.x();
}
void TControl::SetLeft(int left) {
    SetBounds(left, Top(), Width(), Height());
}
int TControl::Top() const {
    return bounds_.y();
}
void TControl::SetTop(int top) {
    SetBounds(Left(), top, Width(), Height());
}
int TControl::Width() const {
    return bounds_.width();
}
void TControl::SetWidth(int width) {
    SetBounds(Left(), Top(), width, Height());
}
int TControl::Height() const {
    return bounds_.height();
}
void TControl::SetHeight(int height) {
    SetBounds(Left(), Top(), Width(), height);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // A negative size counts as zero: a width of -3 is stored, and later read, as 0.
    bounds_ = QRect(left, top, std::max(0, width), std::max(0, height));
    ApplyBounds();
    // Must follow ApplyBounds: TUpDown lays out its buttons from the widget's new size.
    BoundsChanged();
}

void TControl::ApplyBounds() {
    widget_->setGeometry(ZoomedRect(bounds_));
}

void TControl::ApplyZoom() {
    ApplyBounds();
    // A font still deferred needs nothing here, since ApplyFont reads the zoom when it finally
    // runs.
    if (font_ && !deferring_) {
        ApplyFont();
    }
    BoundsChanged();
    ZoomChanged();
}
bool TControl::Visible() const {
    // Tells the control's own setting, not whether it can be seen: a control not hidden itself
    // counts as visible even while its form is not shown. isVisible() would say false there.
    return !widget_->isHidden();
}
void TControl::SetVisible(bool visible) {
    widget_->setVisible(visible);
}
bool TControl::Enabled() const {
    // Qt counts the parents in, so a control inside a disabled group box reads as disabled.
    return widget_->isEnabled();
}
void TControl::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}
bool TControl::TabStop() const {
    return widget_->focusPolicy() & Qt::TabFocus;
}
void TControl::SetTabStop(bool tabStop) {
    // Without a tab stop the control can still take the focus by a click or tap; only the Tab key
    // passes it by.
    const Qt::FocusPolicy policy = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    widget_->setFocusPolicy(policy);
    // An inner widget takes the focus in its own right, so it needs the same policy. MadeWidget is
    // asked rather than Widget(), which would create one.
    if (QWidget* made = MadeWidget()) {
        made->setFocusPolicy(policy);
    }
}
void TControl::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}
bool TControl::Focused() const {
    return widget_->hasFocus();
}

TFont* TControl::Font() {
    // The font is made at the first request, and asking for it changes nothing on the widget.
    // While deferring, a change only sets a flag, so setting name, size and colour in turn costs
    // one ApplyFont later instead of three.
    if (!font_) {
        font_ = std::make_unique<TFont>();
        font_->OnChange = [this] {
            if (deferring_) {
                fontPending_ = true;
            } else {
                ApplyFont();
            }
        };
    }
    return font_.get();
}

// Needs font_ to exist. The colour goes through ApplyFontColor because the palette role differs:
// WindowText by default, Text for editors, ButtonText for buttons.
void TControl::ApplyFont() {
    widget_->setFont(ZoomedFont(font_->ToQFont()));
    ApplyFontColor(ToQColor(font_->Color()));
}

// Climbs from holder to holder through Prepared until a control gives an answer of its own; a
// widget with no control above it counts as prepared.
bool TControl::ParentPrepared(QWidget* parent) {
    const TControl* control = ControlHolding(parent);
    return !control || control->Prepared();
}

bool TControl::Prepared() const {
    return ParentPrepared(widget_->parentWidget());
}

void TControl::Prepare() {
    if (TControl* parent = ControlHolding(widget_->parentWidget())) {
        parent->Prepare();
    }
}

void TControl::ApplyDeferred() {
    // Cleared first, so that font changes from now on are applied at once. A second call finds no
    // pending font and does nothing.
    deferring_ = false;
    if (fontPending_) {
        fontPending_ = false;
        ApplyFont();
    }
}

// Whoever reads the widget itself sees every property applied, as on a shown form.
QWidget* TControl::Widget() const {
    // The controls around come first, since a font set on them passes down to this widget.
    // MakeWidget returns null for a control that has no inner widget, and the control's own widget
    // is then the answer.
    if (TControl* parent = ControlHolding(widget_->parentWidget())) {
        parent->Prepare();
    }
    auto* self = const_cast<TControl*>(this);
    self->ApplyDeferred();
    QWidget* made = self->MakeWidget();
    return made ? made : widget_;
}

// Makes the inner widget alone; unlike Widget(), it neither prepares the controls around nor
// applies a deferred font.
void TControl::EnsureWidget() {
    MakeWidget();
}

// Accessibility clients read the name from the widget that shows the control's content; a change on the
// focused control is said at once.
QWidget* TControl::ReaderWidget() const {
    QWidget* made = MadeWidget();
    return made ? made : widget_;
}

void TControl::SetAccessibleName(const std::string& name) {
    const QString text = ToQString(name);
    // An unchanged name stops here; otherwise a screen reader would repeat the focused control at
    // every assignment. The new name must be set before the announcement, as clients read it from
    // the widget.
    if (QWidget* reader = ReaderWidget(); reader->accessibleName() != text) {
        reader->setAccessibleName(text);
        AnnounceFocusedChange(reader);
    }
}

void TControl::SetAccessibleDescription(const std::string& description) {
    const QString text = ToQString(description);
    if (QWidget* reader = ReaderWidget(); reader->accessibleDescription() != text) {
        reader->setAccessibleDescription(text);
        AnnounceFocusedChange(reader);
    }
}

void TControl::InstallInputFilter(QObject* filter) {
    widget_->installEventFilter(filter);
}

void TControl::RemoveInputFilter(QObject* filter) {
    widget_->removeEventFilter(filter);
}

void TControl::ApplyFontColor(const QColor& color) {
    SetPaletteColor(widget_, QPalette::WindowText, color);
}

TLabel::TLabel(TControl* parent)
    : QLabel(parent->ClientWidget())
    , TControl(this) {
    // Otherwise Qt would guess the format and show a caption such as "<b>x</b>" as bold text
    // instead of its characters.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ShowInParent();
}

std::string TLabel::Caption() const {
    return text().toStdString();
}
void TLabel::SetCaption(const std::string& caption) {
    setText(ToQString(caption));
}

void TLabel::SetFocusControl(TControl* control) {
    focusControl_ = control;
    // With a buddy set, Qt takes an ampersand in the caption as marking a shortcut that moves the
    // focus there. A null control clears the buddy.
    setBuddy(dynamic_cast<QWidget*>(control));
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    const Qt::Alignment horizontal = alignment == taCenter         ? Qt::AlignHCenter
                                     : alignment == taRightJustify ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
    // The call replaces the vertical part too, so the top alignment is given again each time.
    setAlignment(horizontal | Qt::AlignTop);
}

bool TLabel::WordWrap() const {
    return wordWrap();
}
void TLabel::SetWordWrap(bool wrap) {
    setWordWrap(wrap);
}

void TLabel::SetColor(TColor color) {
    color_ = color;
    ApplyBackground();
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    ApplyBackground();
}

// Both setters come here, so colour and transparency may be set in either order. A transparent
// label keeps its colour in the palette, ready for when transparency is turned off.
void TLabel::ApplyBackground() {
    SetBackground(this, QPalette::Window, color_);
    setAutoFillBackground(!transparent_);
}

TImage::TImage(TControl* parent)
    : QAbstractButton(parent->ClientWidget())
    , TControl(this) {
    // No handler can be assigned yet at this point; showEvent decides about the focus.
    setFocusPolicy(Qt::NoFocus);
    picture_.Bitmap()->OnChange = [this] { update(); };
    connect(this, &QAbstractButton::clicked, this,
            [this] { FireEvent(TEventContext::Input, OnClick, this); });
    ShowInParent();
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

// Drawn in device pixels on a zoomed painter, so that the bitmap's sharper renders are chosen.
void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Zoom() != 1.0) {
        painter.scale(Zoom(), Zoom());
    }
    TBitmap* bitmap = picture_.Bitmap();
    if (stretch_) {
        // Width() and Height() are designed units and the painter is already scaled. At zoom 1.5 a
        // picture 40 wide covers 60 pixels; the widget's own width() of 60 would be scaled again
        // to 90.
        DrawBitmap(&painter, QRect(0, 0, Width(), Height()), bitmap->Handle(), true);
    } else {
        DrawBitmap(&painter, QRect(0, 0, bitmap->Width(), bitmap->Height()), bitmap->Handle());
    }
}

void TImage::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    const QPoint at = DevicePoint(event->position());
    FireEvent(TEventContext::Input, OnMouseDown, this, mouseButton(event->button()), ShiftState(event),
              at.x(), at.y());
}

// Click comes before MouseUp, as in the original library.
void TImage::mouseReleaseEvent(QMouseEvent* event) {
    // Qt emits clicked inside this call, which is what puts Click before MouseUp. A release
    // outside the picture, or of another button than the left, gives MouseUp alone.
    QAbstractButton::mouseReleaseEvent(event);
    const QPoint at = DevicePoint(event->position());
    FireEvent(TEventContext::Input, OnMouseUp, this, mouseButton(event->button()), ShiftState(event), at.x(),
              at.y());
}

void TImage::keyPressEvent(QKeyEvent* event) {
    if (OnClick && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// A picture with a click handler is a button for the keyboard too.
void TImage::showEvent(QShowEvent* event) {
    // Read at every show, so a handler should be assigned before the picture appears. It also
    // overrides what SetTabStop chose earlier.
    setFocusPolicy(OnClick ? Qt::TabFocus : Qt::NoFocus);
    QAbstractButton::showEvent(event);
}

TEdit::TEdit(TControl* parent)
    : TFrameControl(parent) {
    ShowInParent();
}

QWidget* TEdit::CreateWidget() {
    // The stored text goes in before OnChange is connected, because SetText has already reported
    // it. From here on the line edit owns the text and text_ stays empty.
    editor_ = new QLineEdit(text_, this);
    editor_->setValidator(new OneLineValidator(editor_));
    text_.clear();
    connect(editor_, &QLineEdit::textChanged, this,
            [this] { FireEvent(TEventContext::Input, OnChange, this); });
    return editor_;
}

// Asking for the editor creates it and applies what was deferred; the methods that must not do so
// test editor_ instead.
QLineEdit* TEdit::Editor() {
    return static_cast<QLineEdit*>(Widget());
}

std::string TEdit::Text() const {
    return (editor_ ? editor_->text() : text_).toStdString();
}

// Kept as the line edit would keep it: cut to its longest text, a change reported.
void TEdit::SetText(const std::string& text) {
    if (editor_) {
        editor_->setText(ToQString(text));
        return;
    }
    // Breaks are dropped before the cut, so they do not use up the length: a break followed by
    // 32767 letters keeps all the letters.
    const QString kept = ToQString(text).removeIf(IsLineBreak).left(LineEditMaxLength);
    if (kept != text_) {
        // Stored before the event, so a handler that calls Text() gets the new text. Setting
        // "a\nb" over a held "ab" changes nothing and fires no event.
        text_ = kept;
        FireEvent(TEventContext::Input, OnChange, this);
    }
}

// The line edit takes its colours from the edit's palette, as a child widget does.
void TEdit::SetColor(TColor color) {
    color_ = color;
    SetBackground(this, QPalette::Base, color);
}

void TEdit::ApplyFontColor(const QColor& color) {
    SetPaletteColor(this, QPalette::Text, color);
}

TRadioButton::TRadioButton(TControl* parent)
    : QRadioButton(parent->ClientWidget())
    , TControl(this) {
    // Qt emits clicked for a click but not for setChecked, so SetChecked does not fire OnClick.
    connect(this, &QAbstractButton::clicked, this,
            [this] { FireEvent(TEventContext::Input, OnClick, this); });
    ShowInParent();
}

std::string TRadioButton::Caption() const {
    return text().toStdString();
}
void TRadioButton::SetCaption(const std::string& caption) {
    setText(ToQString(caption));
}
bool TRadioButton::Checked() const {
    return isChecked();
}

// Qt keeps the checked button of an exclusive set checked; the original lets code clear it.
void TRadioButton::SetChecked(bool checked) {
    if (!checked && isChecked()) {
        // Exclusivity is lifted for this one change and restored at once; left off, checking
        // another button of the set would no longer clear this one.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    setChecked(checked);
}

TGroupBox::TGroupBox(TControl* parent)
    : QGroupBox(parent->ClientWidget())
    , TControl(this)
    , client_(new QWidget(this)) {
    client_->setGeometry(ZoomedRect(QRect(GroupBoxSide, GroupBoxCaption, 0, 0)));
    client_->show();
    ShowInParent();
}

std::string TGroupBox::Caption() const {
    return (pendingCaption_ ? *pendingCaption_ : title()).toStdString();
}
void TGroupBox::SetCaption(const std::string& caption) {
    // While the box is not on screen only the latest caption is kept, and it reaches Qt at the
    // next show or when Widget() is called.
    if (isVisible()) {
        setTitle(ToQString(caption));
    } else {
        pendingCaption_ = ToQString(caption);
    }
}

// The widget is whole from construction; only the caption waits.
QWidget* TGroupBox::MakeWidget() {
    if (pendingCaption_) {
        setTitle(*pendingCaption_);
        pendingCaption_.reset();
    }
    // Null tells Widget() to hand out the group box itself.
    return nullptr;
}

void TGroupBox::showEvent(QShowEvent* event) {
    MakeWidget();
    QGroupBox::showEvent(event);
}

void TGroupBox::BoundsChanged() {
    // The area is worked out in designed units and zoomed as a whole. A box of 100 by 60 gets a
    // client area of 96 by 42 at (2, 16); one only 10 high gets a height of 0, not -8.
    client_->setGeometry(
        ZoomedRect(QRect(GroupBoxSide, GroupBoxCaption, std::max(0, Width() - 2 * GroupBoxSide),
                         std::max(0, Height() - GroupBoxCaption - GroupBoxSide))));
}

TButton::TButton(TControl* parent)
    : QPushButton(parent->ClientWidget())
    , TControl(this) {
    // In a dialog Qt makes push buttons auto-default, and Enter pressed in another field could
    // then click one.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this,
            [this] { FireEvent(TEventContext::Input, OnClick, this); });
    ShowInParent();
}

std::string TButton::Caption() const {
    return text().toStdString();
}
void TButton::SetCaption(const std::string& caption) {
    setText(ToQString(caption));
}
void TButton::ApplyFontColor(const QColor& color) {
    SetPaletteColor(this, QPalette::ButtonText, color);
}

TTrackBar::TTrackBar(TControl* parent)
    : QSlider(Qt::Vertical, parent->ClientWidget())
    , TControl(this) {
    // Minimum at the top; Down and Page Down move towards the maximum, as on the handheld.
    setInvertedAppearance(true);
    // The inverted appearance only turns the drawing round; without this the Down key would still
    // lower the value and move the handle up.
    setInvertedControls(true);
    setTickPosition(QSlider::NoTicks);
    setPageStep(2);
    connect(this, &QAbstractSlider::valueChanged, this,
            [this] { FireEvent(TEventContext::Input, OnChange, this); });
    ShowInParent();
}

int TTrackBar::Min() const {
    return minimum();
}
int TTrackBar::Max() const {
    return maximum();
}
int TTrackBar::Position() const {
    return value();
}

void TTrackBar::SetMin(int min) {
    // OnChange is for the user's changes. Raising the minimum to 5 moves a position of 3 to 5, and
    // the blocker keeps that move silent until the method returns.
    const QSignalBlocker fromCode(this);
    setMinimum(min);
}

void TTrackBar::SetMax(int max) {
    const QSignalBlocker fromCode(this);
    setMaximum(max);
}

void TTrackBar::SetPosition(int position) {
    const QSignalBlocker fromCode(this);
    setValue(position);
}

TUpDown::TUpDown(TControl* parent)
    : QWidget(parent->ClientWidget())
    , TControl(this)
    , next_(new QToolButton(this))
    , prev_(new QToolButton(this)) {
    const auto setUp = [this](QToolButton* button, Qt::ArrowType arrow, const QString& name,
                              TUDBtnType type) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // The focus stays in the associated control while the arrows are pressed, so the user can
        // go on typing there.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(name);
        button->show();
        connect(button, &QAbstractButton::clicked, this, [this, type] { clicked(type); });
    };
    setUp(next_, Qt::UpArrow, Translate("su"), btNext);
    setUp(prev_, Qt::DownArrow, Translate("giù"), btPrev);
    ShowInParent();
}

void TUpDown::SetMin(int min) {
    min_ = min;
    SetPosition(position_);
}

void TUpDown::SetMax(int max) {
    max_ = max;
    SetPosition(position_);
}

void TUpDown::SetPosition(int position) {
    // std::clamp is undefined when the low bound exceeds the high one, which happens while the
    // limits are being set one by one. With a maximum of 10, a new minimum of 20 puts the position
    // at 20, and a following maximum of 30 leaves it there.
    position_ = std::clamp(position, min_, std::max(min_, max_));
}

// The filter sits on the associate's widget alone, and reaches a widget made later when it is made.
void TUpDown::SetAssociate(TControl* control) {
    // The old associate must lose the filter first, or its plus and minus keys would go on moving
    // this position. Null just detaches.
    if (associate_) {
        associate_->RemoveInputFilter(this);
    }
    associate_ = control;
    if (associate_) {
        associate_->InstallInputFilter(this);
    }
}

bool TUpDown::eventFilter(QObject*, QEvent* event) {
    if (!associate_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift is let through because many keyboards need it for plus, and the keypad flag for the
    // keypad's own keys. Ctrl or Alt combinations stay with the control.
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        return false;
    }
    if (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus) {
        clicked(key->key() == Qt::Key_Plus ? btNext : btPrev);
        // The key is swallowed, so no plus or minus sign is typed into the associated control.
        return true;
    }
    return false;
}

void TUpDown::BoundsChanged() {
    // These sizes are the widget's own, already zoomed, and must not be zoomed again. With an odd
    // height the lower button gets the spare pixel: 25 splits into 12 and 13.
    const int upper = height() / 2;
    next_->setGeometry(0, 0, width(), upper);
    prev_->setGeometry(0, upper, width(), height() - upper);
}

void TUpDown::clicked(TUDBtnType button) {
    // The position changes before the event, so the handler reads the new one. At 9 with a step of
    // 2 and a maximum of 10 it stops at 10; a further press leaves it there but still fires
    // OnClick.
    SetPosition(position_ + (button == btNext ? increment_ : -increment_));
    FireEvent(TEventContext::Input, OnClick, this, button);
}

TMemo::TMemo(TControl* parent)
    : TFrameControl(parent) {
    ShowInParent();
}

QWidget* TMemo::CreateWidget() {
    editor_ = new QPlainTextEdit(this);
    // Settings made before the editor existed were only stored in fields. These calls carry them
    // over and must follow the assignment of editor_, without which they return at once.
    ApplyReadOnly();
    ApplyWordWrap();
    ApplyScrollBars();
    return editor_;
}

QWidget* TMemo::MakeWidget() {
    QWidget* made = TFrameControl::MakeWidget();
    // Done on every call, not just the first: an existing editor may have a text waiting that was
    // set while the memo was hidden.
    ApplyPendingText();
    return made;
}

QPlainTextEdit* TMemo::Editor() {
    return static_cast<QPlainTextEdit*>(Widget());
}

void TMemo::ApplyPendingText() {
    if (editor_ && pendingText_) {
        editor_->setPlainText(*pendingText_);
        // Emptied once used; otherwise the next MakeWidget would overwrite what the user has typed
        // since.
        pendingText_.reset();
    }
}

std::string TMemo::Text() const {
    // A waiting text comes before the editor's content, so code reads back what it has just set
    // even while the memo is hidden.
    if (pendingText_) {
        return ToCrLf(*pendingText_);
    }
    return editor_ ? ToCrLf(editor_->toPlainText()) : std::string();
}
void TMemo::SetText(const std::string& text) {
    if (editor_ && isVisible()) {
        editor_->setPlainText(FromCrLf(text));
    } else {
        pendingText_ = FromCrLf(text);
    }
}

void TMemo::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    ApplyReadOnly();
}
void TMemo::ApplyReadOnly() {
    if (!editor_) {
        return;
    }
    editor_->setReadOnly(readOnly_);
    if (readOnly_) {
        // setReadOnly resets the interaction flags, so this must come after it. The keyboard flag
        // lets a read-only text be selected without a mouse; turning read-only off brings back
        // Qt's editing flags.
        editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

void TMemo::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    ApplyWordWrap();
}
void TMemo::ApplyWordWrap() {
    if (editor_) {
        editor_->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
}

void TMemo::SetScrollBars(TScrollStyle scrollBars) {
    scrollBars_ = scrollBars;
    ApplyScrollBars();
}
void TMemo::ApplyScrollBars() {
    if (!editor_) {
        return;
    }
    // Each bar is decided by itself, and a style that does not name it turns it off.
    // ssAutoVertical gives the vertical bar as needed and no horizontal one.
    const auto policy = [](bool always, bool asNeeded) {
        return always ? Qt::ScrollBarAlwaysOn : asNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    };
    editor_->setVerticalScrollBarPolicy(policy(scrollBars_ == ssVertical || scrollBars_ == ssBoth,
                                               scrollBars_ == ssAutoVertical || scrollBars_ == ssAutoBoth));
    editor_->setHorizontalScrollBarPolicy(
        policy(scrollBars_ == ssHorizontal || scrollBars_ == ssBoth,
               scrollBars_ == ssAutoHorizontal || scrollBars_ == ssAutoBoth));
}

// The editor takes its colours from the memo's palette, as a child widget does.
void TMemo::SetColor(TColor color) {
    color_ = color;
    SetBackground(this, QPalette::Base, color);
}

void TMemo::ApplyFontColor(const QColor& color) {
    SetPaletteColor(this, QPalette::Text, color);
}

TMenuItem::TMenuItem(TMainMenu* menu)
    : QAction(menu) {
    connect(this, &QAction::triggered, this, [this] { FireEvent(TEventContext::Input, OnClick, this); });
    // The menu's OnChange fires from here, while this item still has no caption. The menu is also
    // the item's QObject parent and deletes it.
    menu->add(this);
}

std::string TMenuItem::Caption() const {
    return text().toStdString();
}

void TMenuItem::SetCaption(const std::string& caption) {
    setText(ToQString(caption));
    AnnounceName();
}

void TMenuItem::SetAccessibleName(const std::string& name) {
    accessibleName_ = name;
    AnnounceName();
}

void TMenuItem::AnnounceName() {
    // With no accessibility client listening, the event is not even built.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool TMenuItem::Enabled() const {
    return isEnabled();
}

void TMenuItem::SetEnabled(bool enabled) {
    setEnabled(enabled);
}

TMainMenu::TMainMenu(QObject* owner)
    : QObject(owner) {}

void TMainMenu::add(TMenuItem* item) {
    // The item is listed before the event, so a handler going through the items finds it.
    items_.push_back(item);
    FireEvent(TEventContext::Input, OnChange);
}

} // namespace platform
