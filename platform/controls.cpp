/*
 * Wraps Qt widgets as controls with unzoomed bounds, a font made on demand and handlers called
 * through FireEvent. TControl sits beside its QWidget, keeps the designed bounds and applies them
 * through the zoom. On a form not yet prepared, font changes wait for ApplyDeferred. Edits, memos
 * and lists hold their content themselves until MakeWidget builds the inner Qt widget, on show or
 * on request; memos and group boxes also hold back text set while they are hidden. Qt signals
 * return to the handlers through lambdas connected when the widgets are built.
 */
#include "platform/controls.h"

#include "platform/forms.h"
#include "platform/handles.h"
#include "platform/utf8.h"
#include "platform/zoom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

// The palette is copied, changed in one role and set again, so the roles set earlier keep their
// colours.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

void setBackground(QWidget* widget, QPalette::ColorRole role, TColor color) {
    // clDefault changes nothing, so a control that never gets another colour keeps the palette it
    // inherits.
    if (color == clDefault) {
        return;
    }
    SetPaletteColor(widget, role, ToQColor(color));
}

TMouseButton mouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Any button other than right and middle, such as a side button, is reported as left.
    default:
        return mbLeft;
    }
}

unsigned FlagIf(bool condition, unsigned flag) {
    return condition ? flag : 0u;
}

TShiftState ShiftState(const QMouseEvent* event) {
    TShiftState state = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // On a release Qt's buttons() no longer contains the button that was let go, so button() is
    // added: letting go of the left button still reports ssLeft.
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
    // The pairs must go first. If single CRs were replaced before them, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar(u'\r'), QChar(u'\n'));
    return result;
}

std::string ToCrLf(QString text) {
    // Expects lines parted by a lone LF, as FromCrLf and Qt's toPlainText give them; a CR already
    // there would end up doubled.
    text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

// Looks at the widget itself first and then at each parent in turn; a null widget or one outside a
// form gives nullptr.
TForm* FormOf(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* form = dynamic_cast<TForm*>(widget)) {
            return form;
        }
    }
    return nullptr;
}

bool OnFormNeverShown(QWidget* parent) {
    const TForm* form = FormOf(parent);
    // A control with no form above it counts as ready, so its font changes apply at once instead
    // of waiting for a Prepare that would not come.
    return form && !form->Prepared();
}

// What a line edit keeps of a longer text.
constexpr int LineEditMaxLength = 32767;

// Group box client area below the caption, as the designs measure it.
constexpr int GroupBoxSide = 2;
constexpr int GroupBoxCaption = 16;

} // namespace

// Reads self's geometry and parent at once, so the QWidget base must be constructed before this
// one. Deferral is decided here from the form's state and ends in ApplyDeferred.
TControl::TControl(QWidget* self)
    : widget_(self)
    , bounds_(self->geometry())
    , deferring_(OnFormNeverShown(self->parentWidget())) {
    if (self->parentWidget()) {
        // Every control gets its designed bounds next; without this, showing it would first size it
        // to its empty content, measuring text in a font it may never use.
        self->setAttribute(Qt::WA_Resized);
    }
    if (Zoom() != 1.0) {
        // The starting geometry is taken as unzoomed bounds, so under a zoom the widget has to be
        // resized to match even if nobody sets its bounds.
        ApplyBounds();
    }
}

void TControl::ShowInParent() {
    // Qt keeps a child added to an already visible parent hidden until it is shown. A widget
    // without a parent is left alone, as showing it would open a window.
    if (widget_->parentWidget()) {
        widget_->show();
    }
}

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
    // Negative sizes become 0. The unzoomed values are what is kept, so reading Left or Width
    // gives back what was set, and changing the zoom again and again adds up no rounding.
    bounds_ = QRect(left, top, std::max(0, width), std::max(0, height));
    ApplyBounds();
    // Must follow ApplyBounds: TUpDown lays out its buttons from the widget's actual size, which
    // has only just been set.
    BoundsChanged();
}

void TControl::ApplyBounds() {
    widget_->setGeometry(ZoomedRect(bounds_));
}

void TControl::ApplyZoom() {
    ApplyBounds();
    // A control whose font was never asked for has nothing to scale, and a deferred change picks
    // up the current zoom when ApplyFont runs later.
    if (font_ && !deferring_) {
        ApplyFont();
    }
    BoundsChanged();
    ZoomChanged();
}
bool TControl::Visible() const {
    // isHidden tells whether this control itself was hidden, so one on a form that is not on
    // screen still counts as visible.
    return !widget_->isHidden();
}
void TControl::SetVisible(bool visible) {
    widget_->setVisible(visible);
}
bool TControl::Enabled() const {
    return widget_->isEnabled();
}
void TControl::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}
bool TControl::TabStop() const {
    return widget_->focusPolicy() & Qt::TabFocus;
}
void TControl::SetTabStop(bool tabStop) {
    // Without a tab stop the control can still take the focus by a click.
    const Qt::FocusPolicy policy = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    widget_->setFocusPolicy(policy);
    if (QWidget* made = MadeWidget()) {
        // The inner widget copies the frame's policy only when it is made, so a later change has
        // to be passed on to it. If it does not exist yet, the frame's policy is enough.
        made->setFocusPolicy(policy);
    }
}
void TControl::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}
bool TControl::Focused() const {
    // Qt follows the focus proxy here and in setFocus, so a frame answers for the inner widget
    // that really holds the focus.
    return widget_->hasFocus();
}

TFont* TControl::Font() {
    if (!font_) {
        // Made on first use; a control whose font is never touched keeps the one it inherits from
        // its parent widget.
        font_ = std::make_unique<TFont>();
        font_->OnChange = [this] {
            if (deferring_) {
                // Only a flag is set, so several font changes made before the form is prepared
                // cost a single ApplyFont.
                fontPending_ = true;
            } else {
                ApplyFont();
            }
        };
    }
    return font_.get();
}

void TControl::ApplyFont() {
    // font_ must exist here. The callers see to that: ApplyZoom checks it, the font's own handler
    // runs only with a font, and fontPending_ is set only by that handler.
    widget_->setFont(ZoomedFont(font_->ToQFont()));
    ApplyFontColor(ToQColor(font_->Color()));
}

void TControl::ApplyDeferred() {
    // Cleared before anything is applied, so font changes from now on take effect at once. Calling
    // this again does nothing unless a font is still pending.
    deferring_ = false;
    if (fontPending_) {
        fontPending_ = false;
        ApplyFont();
    }
}

// Whoever reads the widget itself sees every property applied, as on a shown form.
QWidget* TControl::Widget() const {
    // The search starts above the widget itself, so a top-level one has no form to prepare.
    if (TForm* form = FormOf(widget_->parentWidget())) {
        form->Prepare();
    }
    // Reading the widget may have to finish building it, which changes the object behind a const
    // call.
    auto* self = const_cast<TControl*>(this);
    self->ApplyDeferred();
    QWidget* made = self->MakeWidget();
    // MakeWidget gives null when the control is its own widget, as for TGroupBox.
    return made ? made : widget_;
}

void TControl::EnsureWidget() {
    // Builds the inner widget alone; unlike Widget, it neither prepares the form nor applies a
    // waiting font.
    MakeWidget();
}

// Accessibility clients read the name from the widget that shows the control's content.
void TControl::SetAccessibleName(const std::string& name) {
    // Without an inner widget the name goes on the control's own widget; for a frame,
    // AdoptMadeWidget moves it across later.
    QWidget* made = MadeWidget();
    (made ? made : widget_)->setAccessibleName(ToQString(name));
}

void TControl::InstallInputFilter(QObject* filter) {
    widget_->installEventFilter(filter);
}

void TControl::RemoveInputFilter(QObject* filter) {
    widget_->removeEventFilter(filter);
}

void TControl::ApplyFontColor(const QColor& color) {
    // Controls whose text Qt draws in another role override this: Text for edits, memos and lists,
    // ButtonText for push buttons.
    SetPaletteColor(widget_, QPalette::WindowText, color);
}

TLabel::TLabel(TControl* parent)
    : QLabel(parent->ClientWidget())
    , TControl(this) {
    // Qt would otherwise guess the format and render a caption that looks like rich text instead
    // of showing it letter by letter.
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

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    const Qt::Alignment horizontal = alignment == taCenter         ? Qt::AlignHCenter
                                     : alignment == taRightJustify ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
    // Qt's setAlignment replaces both directions, so the top alignment has to be given again each
    // time.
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

void TLabel::ApplyBackground() {
    setBackground(this, QPalette::Window, color_);
    // Qt paints the background only when this is on. The colour stays in the palette meanwhile, so
    // a label made opaque later shows it without another SetColor.
    setAutoFillBackground(!transparent_);
}

TImage::TImage(TControl* parent)
    : QAbstractButton(parent->ClientWidget())
    , TControl(this) {
    setFocusPolicy(Qt::NoFocus);
    // A change inside the bitmap is not seen by Qt, so the widget is told to repaint.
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
        // Width and Height are unzoomed and the painter scales them: 100 across is drawn over 150
        // host pixels at zoom 1.5.
        DrawBitmap(&painter, QRect(0, 0, Width(), Height()), bitmap->Handle(), true);
    } else {
        DrawBitmap(&painter, QRect(0, 0, bitmap->Width(), bitmap->Height()), bitmap->Handle());
    }
}

void TImage::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    const QPoint at = DevicePoint(event->position());
    // Fired for whichever button was pressed, while QAbstractButton reacts to the left one alone:
    // a right press gets here but leads to no OnClick.
    FireEvent(TEventContext::Input, OnMouseDown, this, mouseButton(event->button()), ShiftState(event),
              at.x(), at.y());
}

// Click comes before MouseUp, as in the original library.
void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractButton::mouseReleaseEvent(event);
    const QPoint at = DevicePoint(event->position());
    FireEvent(TEventContext::Input, OnMouseUp, this, mouseButton(event->button()), ShiftState(event), at.x(),
              at.y());
}

void TImage::keyPressEvent(QKeyEvent* event) {
    // The Qt base already answers the space bar; Enter is added only when there is a click
    // handler, and otherwise goes on to the base. click() emits clicked, so OnClick is reached the
    // same way as from the mouse.
    if (OnClick && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// A picture with a click handler is a button for the keyboard too.
void TImage::showEvent(QShowEvent* event) {
    // Decided on each show because OnClick is assigned after construction. This overrides an
    // earlier SetTabStop, and a handler set while the image is showing counts from the next show.
    // TabFocus alone means that a mouse click does not take the focus.
    setFocusPolicy(OnClick ? Qt::TabFocus : Qt::NoFocus);
    QAbstractButton::showEvent(event);
}

TEdit::TEdit(TControl* parent)
    : TFrameControl(parent) {
    ShowInParent();
}

QWidget* TEdit::CreateWidget() {
    // The kept text goes in through the constructor, before the signal is connected, so moving it
    // does not fire OnChange; SetText already reported it when it was set.
    editor_ = new QLineEdit(text_, this);
    text_.clear();
    connect(editor_, &QLineEdit::textChanged, this,
            [this] { FireEvent(TEventContext::Input, OnChange, this); });
    return editor_;
}

QLineEdit* TEdit::Editor() {
    // The cast holds because Widget returns what CreateWidget made, which is the QLineEdit.
    return static_cast<QLineEdit*>(Widget());
}

std::string TEdit::Text() const {
    return (editor_ ? editor_->text() : text_).toStdString();
}

// Kept as the line edit would keep it: cut to its longest text, a change reported.
void TEdit::SetText(const std::string& text) {
    if (editor_) {
        // Qt emits textChanged only when the text differs, so here too setting the same text again
        // reports nothing.
        editor_->setText(ToQString(text));
        return;
    }
    // Cut before comparing: a text of 40000 characters is kept as its first 32767, and setting it
    // a second time reports no change.
    const QString kept = ToQString(text).left(LineEditMaxLength);
    if (kept != text_) {
        text_ = kept;
        FireEvent(TEventContext::Input, OnChange, this);
    }
}

// The line edit takes its colours from the edit's palette, as a child widget does.
void TEdit::SetColor(TColor color) {
    color_ = color;
    setBackground(this, QPalette::Base, color);
}

void TEdit::ApplyFontColor(const QColor& color) {
    SetPaletteColor(this, QPalette::Text, color);
}

TRadioButton::TRadioButton(TControl* parent)
    : QRadioButton(parent->ClientWidget())
    , TControl(this) {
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
        // While the button is exclusive Qt refuses to uncheck the checked one, so exclusivity is
        // lifted for this one call and put back after it.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    // Only clicked is connected to OnClick, and setChecked does not emit it, so checking from code
    // fires no handler.
    setChecked(checked);
}

TGroupBox::TGroupBox(TControl* parent)
    : QGroupBox(parent->ClientWidget())
    , TControl(this)
    , client_(new QWidget(this)) {
    // Only the position counts here; the size stays zero until SetBounds or ApplyZoom calls
    // BoundsChanged.
    client_->setGeometry(ZoomedRect(QRect(GroupBoxSide, GroupBoxCaption, 0, 0)));
    client_->show();
    ShowInParent();
}

std::string TGroupBox::Caption() const {
    // A waiting caption is newer than the title Qt holds, so it is the one reported.
    return (pendingCaption_ ? *pendingCaption_ : title()).toStdString();
}
void TGroupBox::SetCaption(const std::string& caption) {
    // isVisible is also false while a parent is hidden. Captions set in that state overwrite each
    // other, and only the last one reaches Qt, in MakeWidget.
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
    return nullptr;
}

void TGroupBox::showEvent(QShowEvent* event) {
    MakeWidget();
    QGroupBox::showEvent(event);
}

void TGroupBox::BoundsChanged() {
    // A box of 200 by 100 leaves a client of 196 by 82 at (2, 16). The limits at 0 matter for tiny
    // boxes, where a width of 3 would give -1.
    client_->setGeometry(
        ZoomedRect(QRect(GroupBoxSide, GroupBoxCaption, std::max(0, Width() - 2 * GroupBoxSide),
                         std::max(0, Height() - GroupBoxCaption - GroupBoxSide))));
}

TButton::TButton(TControl* parent)
    : QPushButton(parent->ClientWidget())
    , TControl(this) {
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter would then press
    // one.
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

int TStrings::CheckedIndex(int index) const {
    // Must run before Entry or SetEntry, which do no check of their own. In an empty list even
    // index 0 throws.
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return index;
}

int TStrings::Count() const {
    return list_->EntryCount();
}
std::string TStrings::Strings(int index) const {
    return list_->Entry(CheckedIndex(index)).toStdString();
}
void TStrings::SetStrings(int index, const std::string& text) {
    list_->SetEntry(CheckedIndex(index), ToQString(text));
}

int TStrings::Add(const std::string& text) {
    list_->AddEntry(ToQString(text));
    // The entry was appended, so its index is one less than the new count.
    return Count() - 1;
}

void TStrings::Clear() {
    list_->ClearEntries();
}

namespace {

// Saves the painter on entry and restores it on every way out, so a row's clip, shift and scale
// end with that row.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter* painter)
        : painter_(painter) {
        painter_->save();
    }
    ~PainterStateGuard() { painter_->restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter* painter_;
};

// Lends the canvas to the list for the length of one draw handler.
class CanvasLoan {
public:
    CanvasLoan(TCanvas*& slot, TCanvas* canvas)
        : slot_(slot) {
        slot_ = canvas;
    }
    ~CanvasLoan() { slot_ = nullptr; }
    CanvasLoan(const CanvasLoan&) = delete;
    CanvasLoan& operator=(const CanvasLoan&) = delete;

private:
    TCanvas*& slot_;
};

} // namespace

// Sits between the list view and the handlers. Qt asks sizeHint for a row's size and paint to draw
// it; both do the standard thing unless the list is owner-drawn, and paint also when OnDrawItem is
// not set.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(TListBox* list)
        : QStyledItemDelegate(list)
        , list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (list_->Style() != lbOwnerDrawFixed || !list_->OnDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        TOwnerDrawState state = FlagIf(selected, odSelected);
        state |= FlagIf(option.state & QStyle::State_HasFocus, odFocused);
        state |= FlagIf(!(option.state & QStyle::State_Enabled), odDisabled);

        // Comes before the canvas and the loan so that it is undone after them: the painter is
        // restored only when the canvas drawing on it is gone.
        const PainterStateGuard saved(painter);
        TCanvas canvas(painter);
        canvas.Font()->Assign(*list_->Font());
        canvas.Brush()->SetColor(selected ? clHighlight : list_->Color());
        canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
        const CanvasLoan loan(list_->canvas_, &canvas);
        const TRect rect = DeviceRect(option.rect);
        if (Zoom() != 1.0) {
            // The handler draws the row in device pixels; the painter takes them to the row's host
            // pixels, and nothing spills over a neighbour where the two roundings differ.
            painter->setClipRect(option.rect, Qt::IntersectClip);
            // The last step applies first to a point. At zoom 2, a row starting at host y 40 has
            // rect.Top 20, so device y 25 becomes 5, then 10, then host y 50.
            painter->translate(option.rect.topLeft());
            painter->scale(Zoom(), Zoom());
            painter->translate(-rect.Left, -rect.Top);
        }
        FireEvent(TEventContext::Painting, list_->OnDrawItem, list_, index.row(), rect, state);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (list_->Style() != lbOwnerDrawFixed) {
            return QStyledItemDelegate::sizeHint(option, index);
        }
        // No width of its own: a list in one column stretches every row to its visible client width,
        // so no row reaches under the scroll bar and the list never scrolls sideways.
        return QSize(0, ZoomedLength(list_->MeasuredHeight(index.row())));
    }

private:
    static TRect DeviceRect(const QRect& host) {
        // Each edge is rounded on its own, so the bottom of one row and the top of the next come
        // out equal. Host rows 40 to 59 at zoom 2 give 20 to 30, the 1 being added because QRect's
        // bottom is the last row inside.
        const auto device = [](int pixels) { return int(std::lround(pixels / Zoom())); };
        return Rect(device(host.left()), device(host.top()), device(host.right() + 1),
                    device(host.bottom() + 1));
    }

    TListBox* list_;
};

TListBox::TListBox(TControl* parent)
    : TFrameControl(parent)
    , items_(this) {
    ShowInParent();
}

QWidget* TListBox::CreateWidget() {
    view_ = new QListWidget(this);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list box, not the view, owns the delegate as its QObject parent, since a view does not
    // take ownership of one.
    view_->setItemDelegate(new OwnerDrawDelegate(this));
    ApplyStyle();
    // Has to come before the selection is set, which needs its row to exist. From here on the view
    // holds the entries and entries_ is no longer read.
    view_->addItems(entries_);
    entries_.clear();
    if (itemIndex_ >= 0) {
        view_->setCurrentRow(itemIndex_, QItemSelectionModel::ClearAndSelect);
    }
    connect(view_, &QAbstractItemView::clicked, this,
            [this] { FireEvent(TEventContext::Input, OnClick, this); });
    return view_;
}

QListWidget* TListBox::List() {
    // Asking for the list makes it, along with preparing the form, so this works before anything
    // is shown.
    return static_cast<QListWidget*>(Widget());
}

int TListBox::EntryCount() const {
    return view_ ? view_->count() : int(entries_.size());
}

QString TListBox::Entry(int index) const {
    return view_ ? view_->item(index)->text() : entries_[index];
}

void TListBox::SetEntry(int index, const QString& text) {
    if (view_) {
        view_->item(index)->setText(text);
    } else {
        entries_[index] = text;
    }
}

void TListBox::AddEntry(const QString& text) {
    if (view_) {
        view_->addItem(text);
    } else {
        entries_.append(text);
    }
}

void TListBox::ClearEntries() {
    if (view_) {
        view_->clear();
    } else {
        entries_.clear();
        // Otherwise the kept index would point past the emptied entries and be used when the view
        // is made.
        itemIndex_ = -1;
    }
}

int TListBox::ItemIndex() const {
    if (!view_) {
        return itemIndex_;
    }
    const QList<QListWidgetItem*> selected = view_->selectedItems();
    // Asks for the selection, because in Qt a row can be current without being selected.
    return selected.isEmpty() ? -1 : view_->row(selected.front());
}

void TListBox::SetItemIndex(int index) {
    // An index out of range clears the selection instead of throwing, unlike the checked access in
    // TStrings.
    const bool valid = index >= 0 && index < EntryCount();
    if (!view_) {
        itemIndex_ = valid ? index : -1;
    } else if (valid) {
        view_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        view_->clearSelection();
        view_->setCurrentRow(-1);
    }
}

void TListBox::SetStyle(TListBoxStyle style) {
    style_ = style;
    if (view_) {
        ApplyStyle();
        // The new style changes what sizeHint answers, so the view has to lay out its rows again.
        view_->doItemsLayout();
    }
}

void TListBox::ApplyStyle() {
    // Qt then measures a single row for the whole list, so OnMeasureItem is not asked about each
    // one.
    view_->setUniformItemSizes(style_ == lbOwnerDrawFixed);
    view_->setHorizontalScrollBarPolicy(style_ == lbOwnerDrawFixed ? Qt::ScrollBarAlwaysOff
                                                                   : Qt::ScrollBarAsNeeded);
}

void TListBox::SetItemHeight(int height) {
    itemHeight_ = height;
    if (view_) {
        view_->doItemsLayout();
    }
}

// The list view takes its colours from the list box's palette, as a child widget does.
void TListBox::SetColor(TColor color) {
    color_ = color;
    setBackground(this, QPalette::Base, color);
}

void TListBox::ApplyFontColor(const QColor& color) {
    SetPaletteColor(this, QPalette::Text, color);
}

int TListBox::MeasuredHeight(int index) {
    // ItemHeight goes in as the starting value and stands if OnMeasureItem leaves it alone. If the
    // result is not positive, the font's height is used, taken back from host pixels: 30 at zoom 2
    // gives 15.
    int height = itemHeight_;
    FireEvent(TEventContext::Painting, OnMeasureItem, this, index, height);
    return height > 0 ? height : int(std::lround(view_->fontMetrics().height() / Zoom()));
}

void TListBox::ZoomChanged() {
    if (view_) {
        // sizeHint depends on the zoom, so the row heights the view has worked out no longer fit.
        view_->doItemsLayout();
    }
}

TTrackBar::TTrackBar(TControl* parent)
    : QSlider(Qt::Vertical, parent->ClientWidget())
    , TControl(this) {
    // Minimum at the top; Down and Page Down move towards the maximum, as on the handheld.
    setInvertedAppearance(true);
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
    // Raising the minimum above the current value moves the value too: at position 0, a minimum of
    // 5 makes it 5. Blocking signals keeps such changes from code out of OnChange, and the slider
    // still redraws, as that does not go through a signal.
    const QSignalBlocker fromCode(this);
    setMinimum(min);
}

void TTrackBar::SetMax(int max) {
    const QSignalBlocker fromCode(this);
    setMaximum(max);
}

void TTrackBar::SetPosition(int position) {
    // With signals blocked, OnChange is left to tell of moves made by the user.
    const QSignalBlocker fromCode(this);
    setValue(position);
}

TUpDown::TUpDown(TControl* parent)
    : QWidget(parent->ClientWidget())
    , TControl(this)
    , next_(new QToolButton(this))
    , prev_(new QToolButton(this)) {
    const auto setUp = [this](QToolButton* button, Qt::ArrowType arrow, const char* name, TUDBtnType type) {
        button->setArrowType(arrow);
        // Holding an arrow down emits clicked again and again, so each repeat steps the position
        // and fires OnClick.
        button->setAutoRepeat(true);
        // Keeps the focus in the field the user is editing while the arrows are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        // The buttons show only an arrow, so this is what a screen reader has to read out. The
        // names are decoded as UTF-8 because one has an accented letter.
        button->setAccessibleName(QString::fromUtf8(name));
        button->show();
        connect(button, &QAbstractButton::clicked, this, [this, type] { clicked(type); });
    };
    setUp(next_, Qt::UpArrow, "su", btNext);
    setUp(prev_, Qt::DownArrow, "giù", btPrev);
    ShowInParent();
}

void TUpDown::SetMin(int min) {
    min_ = min;
    // Setting the position to itself brings it into the new range, without firing OnClick.
    SetPosition(position_);
}

void TUpDown::SetMax(int max) {
    max_ = max;
    SetPosition(position_);
}

void TUpDown::SetPosition(int position) {
    // std::clamp needs its lower bound not to exceed the upper one, which can fail while Min and
    // Max are set one after the other. With min_ 10 and max_ 5 the position becomes 10.
    position_ = std::clamp(position, min_, std::max(min_, max_));
}

// The filter sits on the associate's widget alone, and reaches a widget made later when it is made.
void TUpDown::SetAssociate(TControl* control) {
    if (associate_) {
        // Taken off the old control first, so that its keys no longer step this one; a null
        // control just detaches.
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
    // Shift is let through because plus needs it on many keyboards, and the keypad flag for the
    // keypad's own keys. With Ctrl or Alt the key stays with the associate.
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        return false;
    }
    if (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus) {
        clicked(key->key() == Qt::Key_Plus ? btNext : btPrev);
        // Swallows the key, so the sign is not typed into the associate as well.
        return true;
    }
    return false;
}

void TUpDown::BoundsChanged() {
    const int upper = height() / 2;
    next_->setGeometry(0, 0, width(), upper);
    // The lower button takes the odd pixel: a height of 21 is split into 10 and 11.
    prev_->setGeometry(0, upper, width(), height() - upper);
}

void TUpDown::clicked(TUDBtnType button) {
    // SetPosition limits the step: from 9 with an increment of 5 and a maximum of 10 it ends at
    // 10. OnClick fires even when the position was already at its limit and did not move.
    SetPosition(position_ + (button == btNext ? increment_ : -increment_));
    FireEvent(TEventContext::Input, OnClick, this, button);
}

TMemo::TMemo(TControl* parent)
    : TFrameControl(parent) {
    ShowInParent();
}

QWidget* TMemo::CreateWidget() {
    editor_ = new QPlainTextEdit(this);
    // The three calls from here on need editor_ to be set; they bring over whatever was chosen
    // before the editor existed. The text is left to MakeWidget.
    ApplyReadOnly();
    ApplyWordWrap();
    ApplyScrollBars();
    return editor_;
}

QWidget* TMemo::MakeWidget() {
    QWidget* made = TFrameControl::MakeWidget();
    // Runs on every call, not just the first, because text set while the memo is hidden waits even
    // when the editor already exists.
    ApplyPendingText();
    return made;
}

QPlainTextEdit* TMemo::Editor() {
    return static_cast<QPlainTextEdit*>(Widget());
}

void TMemo::ApplyPendingText() {
    if (editor_ && pendingText_) {
        editor_->setPlainText(*pendingText_);
        pendingText_.reset();
    }
}

std::string TMemo::Text() const {
    // Waiting text is newer than what the editor holds, so it is looked at first.
    if (pendingText_) {
        return ToCrLf(*pendingText_);
    }
    return editor_ ? ToCrLf(editor_->toPlainText()) : std::string();
}
void TMemo::SetText(const std::string& text) {
    if (editor_ && isVisible()) {
        editor_->setPlainText(FromCrLf(text));
    } else {
        // Held until the memo is shown or its widget is asked for; a later text replaces it, so
        // only the last one is laid out.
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
        // Qt's setReadOnly(true) leaves selection by mouse only, so the keyboard is added back.
        // Going back to editable needs no such step, as setReadOnly(false) restores the full
        // editing flags.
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
    // "Always" wins over "as needed", and a style that names neither for a direction turns that
    // bar off: ssVertical gives a fixed vertical bar and no horizontal one.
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
    setBackground(this, QPalette::Base, color);
}

void TMemo::ApplyFontColor(const QColor& color) {
    SetPaletteColor(this, QPalette::Text, color);
}

TMenuItem::TMenuItem(TMainMenu* menu)
    : QAction(menu) {
    connect(this, &QAction::triggered, this, [this] { FireEvent(TEventContext::Input, OnClick, this); });
    // The item joins the menu before it has a caption, so the menu's OnChange handler already runs
    // while the text is still empty.
    menu->add(this);
}

std::string TMenuItem::Caption() const {
    return text().toStdString();
}

void TMenuItem::SetCaption(const std::string& caption) {
    setText(ToQString(caption));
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
    items_.push_back(item);
    // Comes after the item is stored, so a handler that walks the menu finds it there; adding five
    // items fires it five times.
    FireEvent(TEventContext::Input, OnChange);
}

} // namespace platform
