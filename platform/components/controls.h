#pragma once

#include "platform/components/events.h"
#include "platform/drawing/graphics.h"
#include "platform/screen/zoom.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The controls of the component library. Each control is its Qt widget (a subclass of it), or a frame
// whose inner Qt widget is made when first needed, placed in its parent's client area at designed pixel
// positions; Qt's parent-child ownership frees it with its form. Places, sizes and fonts are in device
// pixels; the widget has them times the device screen's zoom. Properties are getter/setter pairs named
// as in the designs (Caption/SetCaption, Left/SetLeft ...); texts are UTF-8 std::string; events are
// std::function members named as the designs name them (OnClick ...), unset by default.
namespace platform {

class TObject {
public:
    virtual ~TObject() = default;
};

class TControl;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32
};
using TShiftState = unsigned;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TUDBtnType { btNext, btPrev };
enum TOwnerDrawStateFlag : unsigned { odSelected = 1, odFocused = 2, odDisabled = 4 };
using TOwnerDrawState = unsigned;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMeasureItemEvent = std::function<void(TControl* Control, int Index, int& Height)>;
using TDrawItemEvent =
    std::function<void(TControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
// `Key` is a virtual-key code (VK_LEFT ...); a handler that uses the key sets it to 0.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

// What every control has: place and size in its parent's client area, visibility, an own font, focus
// and an accessible name.
class TControl : public TObject, public Zoomable {
public:
    int Left() const;
    void SetLeft(int left);
    int Top() const;
    void SetTop(int top);
    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    void SetFocus();
    bool Focused() const;
    // The control's own font; the first change detaches it from the parent's font. On a form that was
    // never shown, the widget takes it when the form is first shown (or its widget is asked for).
    TFont* Font();
    void SetAccessibleName(const std::string& name);
    void SetAccessibleDescription(const std::string& description);

    // The control's Qt widget, up to date with every property; a control that makes its widget on
    // demand makes it now.
    QWidget* Widget() const;
    // Makes the Qt widget of a control that makes it on demand, without applying what its form keeps
    // for its first show.
    void EnsureWidget();
    // Applies what was kept for the first show of the control's form.
    void ApplyDeferred();
    // False while the form that holds the control was never shown: asked of the parent control, up to
    // the form.
    virtual bool Prepared() const;
    // Gives the controls of the control's form what they keep until the form is first shown.
    virtual void Prepare();
    // Places the widget and sizes its font again for the device screen's current zoom.
    void ApplyZoom() override;
    // Lets `filter` see the events of the widget that takes the control's keys; a control that makes
    // its widget on demand hands the filter on when the widget is made, without making it now.
    virtual void InstallInputFilter(QObject* filter);
    virtual void RemoveInputFilter(QObject* filter);
    // Where child controls go: the widget itself, or an inner area (a form's client area, a group box
    // below its caption).
    virtual QWidget* ClientWidget() const { return widget_; }

protected:
    // Makes no call into the control, which is not built yet: the leaf class shows it, once whole,
    // through ShowInParent.
    explicit TControl(QWidget* self);
    // The last step of a control's construction: placed in a parent, a control is visible, as designed
    // controls are by default. A form stays hidden until shown.
    void ShowInParent();
    // Called after Left, Top, Width or Height changed from code.
    virtual void BoundsChanged() {}
    // Applies the font's colour to the palette roles that this kind of widget draws text with.
    virtual void ApplyFontColor(const QColor& color);
    // Called after the zoom changed, once the widget has its new place and font.
    virtual void ZoomChanged() {}
    // A control that makes its Qt widget on demand makes it here, as a child filling the widget given
    // to TControl, and returns it; one that is its own widget returns nullptr.
    virtual QWidget* MakeWidget() { return nullptr; }
    // The widget made by MakeWidget, or nullptr while there is none.
    virtual QWidget* MadeWidget() const { return nullptr; }

private:
    static bool ParentPrepared(QWidget* parent);
    // The widget whose accessible name and description clients read.
    QWidget* ReaderWidget() const;
    void ApplyFont();
    void ApplyBounds();

    QWidget* widget_;
    std::unique_ptr<TFont> font_;
    QRect bounds_;
    // A hidden form's fonts would load faces that nobody sees yet, slowing the start-up.
    bool deferring_;
    bool fontPending_ = false;
};

// A control that is a plain frame until its inner Qt widget is first needed: when the frame is shown,
// when Widget() is asked for, or when an accessibility client asks for it. The inner widget fills the
// frame and takes its place for focus, accessibility and input; until then the leaf class keeps its
// properties itself, and gives them all to the widget when it makes it. Its own class name comes first
// to accessibility factories, so that the platform's factory answers for the frame.
class TFrameControl : public QWidget, public TControl {
    Q_OBJECT
public:
    void InstallInputFilter(QObject* filter) override;
    void RemoveInputFilter(QObject* filter) override;

protected:
    // Takes the focus as the inner widgets do, so that TabStop reads the same before one is made.
    explicit TFrameControl(TControl* parent);
    // Makes the inner widget as a child of the frame, with every property kept so far; called once.
    virtual QWidget* CreateWidget() = 0;
    QWidget* MakeWidget() override;
    QWidget* MadeWidget() const override { return made_; }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* made_ = nullptr;
    // Filters waiting for the inner widget.
    std::vector<QPointer<QObject>> inputFilters_;
};

class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(TControl* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool WordWrap() const;
    void SetWordWrap(bool wordWrap);
    // Background colour; shown only when the label is not transparent.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // The control that the label names: accessibility clients read the caption as that control's name,
    // and not as a text of its own.
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);

private:
    void ApplyBackground();

    TAlignment alignment_ = taLeftJustify;
    TColor color_ = clDefault;
    bool transparent_ = true;
    TControl* focusControl_ = nullptr;
};

// A picture that can act as a button: with an OnClick it takes the focus and Space or Enter press it,
// and it reports itself to accessibility clients as a push button (without one, as a graphic).
class TImage : public QAbstractButton, public TControl {
    Q_OBJECT
public:
    explicit TImage(TControl* parent);

    TPicture* Picture() { return &picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TPicture picture_;
    bool stretch_ = false;
};

// A one-line text: line breaks never enter it, whichever way the text arrives. Its line edit is made when
// first needed (shown, or asked for by Widget or an accessibility client): a line edit lays out its text
// when constructed.
class TEdit : public TFrameControl {
public:
    explicit TEdit(TControl* parent);

    std::string Text() const;
    void SetText(const std::string& text);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The edit's Qt widget, made now if it was not yet.
    QLineEdit* Editor();

    TNotifyEvent OnChange;

protected:
    void ApplyFontColor(const QColor& color) override;
    QWidget* CreateWidget() override;

private:
    QLineEdit* editor_ = nullptr;
    // The text until the line edit is made.
    QString text_;
    TColor color_ = clWindow;
};

class TRadioButton : public QRadioButton, public TControl {
public:
    explicit TRadioButton(TControl* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Checked() const;
    void SetChecked(bool checked);

    TNotifyEvent OnClick;
};

// A framed box with a caption; radio buttons placed in it exclude each other.
class TGroupBox : public QGroupBox, public TControl {
public:
    explicit TGroupBox(TControl* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    QWidget* ClientWidget() const override { return client_; }

protected:
    void BoundsChanged() override;
    QWidget* MakeWidget() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* client_;
    // A caption given while hidden: laying out a caption measures text, loading a font engine that a
    // form built hidden does not need yet.
    std::optional<QString> pendingCaption_;
};

class TButton : public QPushButton, public TControl {
public:
    explicit TButton(TControl* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TNotifyEvent OnClick;

protected:
    void ApplyFontColor(const QColor& color) override;
};

// A vertical track bar with its minimum at the top. OnChange fires only for a change made by the user
// (mouse, keyboard, wheel); a position set from code is clamped to the range and fires nothing.
class TTrackBar : public QSlider, public TControl {
public:
    explicit TTrackBar(TControl* parent);

    int Min() const;
    void SetMin(int min);
    int Max() const;
    void SetMax(int max);
    int Position() const;
    void SetPosition(int position);

    TNotifyEvent OnChange;
};

// Two stacked arrow buttons, each half the control's height: the upper one is btNext, the lower one
// btPrev. Every click reaches OnClick, also at the ends of the control's own position range, and holding
// an arrow repeats the click. The position moves by Increment within Min..Max. The arrows never take
// the focus: `+` and `-` (main keyboard or keypad) on the focused associate click them, repeating with
// the key.
class TUpDown : public QWidget, public TControl {
public:
    explicit TUpDown(TControl* parent);

    int Min() const { return min_; }
    void SetMin(int min);
    int Max() const { return max_; }
    void SetMax(int max);
    int Position() const { return position_; }
    void SetPosition(int position);
    int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment; }

    QToolButton* Button(TUDBtnType button) const { return button == btNext ? next_ : prev_; }
    TControl* Associate() const { return associate_; }
    void SetAssociate(TControl* control);

    TUDClickEvent OnClick;

protected:
    void BoundsChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked(TUDBtnType button);

    TControl* associate_ = nullptr;
    QToolButton* next_;
    QToolButton* prev_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth, ssAutoHorizontal, ssAutoVertical, ssAutoBoth };

// A multi-line text; its Text is its lines joined by CR LF. Its editor is made when first needed (shown,
// or asked for by Widget or an accessibility client): even an empty document costs a layout and the
// first shaping of text, which a form built hidden would pay at start-up.
class TMemo : public TFrameControl {
public:
    explicit TMemo(TControl* parent);

    std::string Text() const;
    void SetText(const std::string& text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle scrollBars);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The memo's Qt widget, made now if it was not yet.
    QPlainTextEdit* Editor();

protected:
    void ApplyFontColor(const QColor& color) override;
    QWidget* CreateWidget() override;
    QWidget* MakeWidget() override;

private:
    void ApplyReadOnly();
    void ApplyWordWrap();
    void ApplyScrollBars();
    void ApplyPendingText();

    QPlainTextEdit* editor_ = nullptr;
    bool readOnly_ = false;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    TColor color_ = clWindow;
    // Text given while the editor is hidden or not made: laying out a long text nobody sees yet would
    // slow the start-up.
    std::optional<QString> pendingText_;
};

// A control that its owner draws: OnPaint draws on Canvas, in device pixels, each time the control is
// painted; the canvas's lines and text are vectors, drawn at the host's resolution whatever the zoom.
// With a tab stop it takes the focus, and the keys it does not use go on to its form.
class TPaintBox : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TPaintBox(TControl* parent);

    // The canvas of the paint under way, valid inside OnPaint; nullptr otherwise.
    TCanvas* Canvas() const { return canvas_; }
    // Background filled before OnPaint; a clear one (clDefault) lets the parent show through.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Paints the control again with what OnPaint draws now.
    void Invalidate();

    TNotifyEvent OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCanvas* canvas_ = nullptr;
    TColor color_ = clDefault;
};

class TMainMenu;

// An item of a main menu; constructing it appends it to the menu, which owns it.
class TMenuItem : public QAction, public TObject {
public:
    explicit TMenuItem(TMainMenu* menu);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // What accessibility clients read for the item; its caption when empty. A change of either is
    // announced to them.
    std::string AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::string& name);

    TNotifyEvent OnClick;

private:
    void AnnounceName();

    std::string accessibleName_;
};

// A form's main menu: its items appear in the device's menu bar while the form is the foreground form.
class TMainMenu : public QObject, public TObject {
public:
    explicit TMainMenu(QObject* owner);

    const std::vector<TMenuItem*>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }

    // Called after the items changed.
    std::function<void()> OnChange;

private:
    friend class TMenuItem;
    void add(TMenuItem* item);

    std::vector<TMenuItem*> items_;
};

} // namespace platform
