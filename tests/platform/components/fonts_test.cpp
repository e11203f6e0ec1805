/*
 * Measures whether captions fit their controls with the fonts and the style of the machine running
 * the tests. For each table entry a control is made, sized and given its font, and the width of
 * its text is compared with the room that CaptionRoom obtains from the style. A second test checks
 * that the font names used by the forms lead to installed families, because the widths mean little
 * if another family is silently substituted.
 */
#include "platform/components/forms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

using namespace platform;

namespace {

enum class Kind { Label, RadioButton, GroupBox, Button };

// A negative height is a size in pixels, so -12 stands for 12 pixels. When font is empty, height
// and bold are not applied, as in the "reset" entry with its 0 and false.
struct Caption {
    Kind kind;
    std::string text;
    std::string font; // empty: the library's default font
    int height;
    bool bold;
    int boxWidth;
    int boxHeight;
};

// The fixed captions of the program's forms at their designed fonts and control sizes.
const Caption Captions[] = {
    {Kind::Label, "close", "MS Sans Serif", -12, true, 52, 16},
    {Kind::Label, "ins dati", "MS Sans Serif", -12, true, 52, 16},
    {Kind::Label, "guida", "MS Sans Serif", -12, true, 52, 16},
    {Kind::GroupBox, "sesso", "MS Sans Serif", -11, false, 64, 56},
    {Kind::GroupBox, "stomaco", "MS Sans Serif", -11, false, 60, 56},
    {Kind::RadioButton, "uomo", "MS Sans Serif", -11, false, 44, 17},
    {Kind::RadioButton, "donna", "MS Sans Serif", -11, false, 48, 17},
    {Kind::RadioButton, "vuoto", "MS Sans Serif", -11, false, 45, 17},
    {Kind::RadioButton, "pieno", "MS Sans Serif", -11, false, 44, 17},
    {Kind::Label, "peso", "MS Sans Serif", -11, false, 24, 14},
    {Kind::Button, "reset", "", 0, false, 32, 48},
    {Kind::Label, "Il tuo tasso alcolico è:", "Verdana", -12, true, 146, 15},
    {Kind::Label, "Il tuo tasso alcolico è:", "Verdana", -12, true, 162, 15},
    {Kind::Label, "0.580 g/L", "Verdana", -29, true, 162, 36},
    {Kind::Label, "4.5%", "Verdana", -29, true, 144, 36},
};

class TFontForm : public TForm {};

// The room a control leaves for its caption, as the running style lays the control out.
QRect CaptionRoom(TControl* control, Kind kind) {
    // The style options copy size and state from the widget, so the bounds and font must be set
    // before this is called. The kind must match the control as well, since it decides the cast of
    // the widget in the group box case.
    QWidget* widget = control->Widget();
    QStyle* style = widget->style();
    switch (kind) {
    case Kind::RadioButton: {
        QStyleOptionButton option;
        option.initFrom(widget);
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, widget);
    }
    case Kind::Button: {
        QStyleOptionButton option;
        option.initFrom(widget);
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
    }
    case Kind::GroupBox: {
        QStyleOptionGroupBox option;
        option.initFrom(widget);
        // initFrom knows neither the title nor the parts of a group box; without them the style
        // could not place the label.
        option.text = static_cast<QGroupBox*>(widget)->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect frame =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, widget);
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, widget);
        // The title's distance from the left edge is kept free on the right too. With a frame 64
        // wide and a label starting 8 in, the room would be 64 - 2 * 8 = 48.
        const int indent = label.left() - frame.left();
        return frame.adjusted(indent, 0, -indent, 0);
    }
    case Kind::Label:
        // A label has no frame or indicator to subtract, so its whole rectangle counts as room.
        break;
    }
    return widget->rect();
}

// The control is constructed on the form and not deleted here, so callers must not delete the
// returned pointer while the form owns it. Null comes back only for a value outside the
// enumeration.
TControl* MakeControl(TForm* form, Kind kind, const std::string& text) {
    switch (kind) {
    case Kind::Label: {
        auto* label = new TLabel(form);
        label->SetCaption(text);
        return label;
    }
    case Kind::RadioButton: {
        auto* radio = new TRadioButton(form);
        radio->SetCaption(text);
        return radio;
    }
    case Kind::GroupBox: {
        auto* box = new TGroupBox(form);
        box->SetCaption(text);
        return box;
    }
    case Kind::Button: {
        auto* button = new TButton(form);
        button->SetCaption(text);
        return button;
    }
    }
    return nullptr;
}

TEST(FontsTest, EveryFixedCaptionFitsItsControlAtTheDesignedFont) {
    // The controls pile up at the same place on a form that is not shown, which does no harm
    // because each is measured by itself.
    TFontForm form;
    for (const Caption& caption : Captions) {
        TControl* control = MakeControl(&form, caption.kind, caption.text);
        control->SetBounds(0, 0, caption.boxWidth, caption.boxHeight);
        if (!caption.font.empty()) {
            control->Font()->SetName(caption.font);
            control->Font()->SetHeight(caption.height);
            // The style is set in both cases, so a plain entry does not depend on the weight of
            // the default font.
            control->Font()->SetStyle(caption.bold ? TFontStyles{fsBold} : TFontStyles{0});
        }
        // The metrics come from the widget's font, not from control->Font(), so they describe what
        // is really painted.
        const QFontMetrics metrics(control->Widget()->font());
        const QRect room = CaptionRoom(control, caption.kind);
        const QString text = QString::fromStdString(caption.text);
        EXPECT_LE(metrics.horizontalAdvance(text), room.width())
            << caption.text << " in " << caption.boxWidth << " with " << metrics.horizontalAdvance(text);
        // Width is held against the room inside the control, but height against the full height of
        // the box.
        EXPECT_LE(metrics.height(), caption.boxHeight) << caption.text;
        if (!caption.font.empty()) {
            // Checks that the size passed through unchanged: a height of -29 must give a font of
            // 29 pixels.
            EXPECT_EQ(control->Widget()->font().pixelSize(), -caption.height) << caption.text;
        }
    }
}

TEST(FontsTest, TheDesignsFontNamesMapToInstalledFamilies) {
    for (const char* name : {"MS Sans Serif", "Verdana", "Tahoma"}) {
        TFont font;
        font.SetName(name);
        // QFontInfo names the family actually matched, while the QFont names the one requested.
        // The two differ when the requested family is not installed and the system falls back to
        // another.
        const QFontInfo installed(font.ToQFont());
        EXPECT_EQ(installed.family(), font.ToQFont().family()) << name << " has no installed stand-in";
    }
    TFont font;
    font.SetHeight(-12);
    font.SetName("MS Sans Serif");
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -12) << "9 points at 96 dots per inch are 12 pixels";
}

} // namespace
