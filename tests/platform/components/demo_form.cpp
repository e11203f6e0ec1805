/*
 * Builds a form of Italian-captioned controls and wires most of their events to lambdas that
 * append a fixed text to heard, so a test can compare what fired and in which order. Image1 also
 * swaps its picture on press and release, and ListBox1 paints its own items while noting in
 * drawnColors the colours it was handed. The controls stay reachable as public pointers, and a
 * test may replace a handler by assigning to the event again.
 */
#include "tests/platform/components/demo_form.h"

#include "platform/system/handles.h"

#include <QImage>
#include <QString>

#include <algorithm>

using namespace platform;

namespace {

constexpr int ItemHeight = 40;
constexpr TColor MarkColor = clBlack;

HBITMAP SquareBitmap(QColor color) {
    QImage image(38, 38, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill has to come before the conversion.
    image.fill(color);
    return BitmapFromImage(image);
}

} // namespace

TDemoForm::TDemoForm() {
    SetCaption("Demo");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);

    Label1 = new TLabel(this);
    Label1->SetBounds(8, 8, 146, 15);
    Label1->SetCaption("Il tuo tasso alcolico è:");
    Label1->SetAlignment(taCenter);
    Label1->SetTransparent(false);
    Label1->SetColor(clGray);
    Label1->Font()->SetName("Verdana");
    Label1->Font()->SetHeight(-12);
    Label1->Font()->SetStyle(fsBold);
    Label1->Font()->SetColor(clWhite);

    Image1 = new TImage(this);
    Image1->SetBounds(184, 0, 52, 52);
    Image1->Picture()->Bitmap()->SetHandle(SquareBitmap(Qt::blue));
    Image1->SetAccessibleName("calcola");
    Image1->OnClick = [this](TObject*) { heard.push_back("Image1Click"); };
    Image1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        heard.push_back("Image1MouseDown");
        // Red lasts from press to release, when the blue square set at construction comes back.
        Image1->Picture()->Bitmap()->SetHandle(SquareBitmap(Qt::red));
    };
    Image1->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        heard.push_back("Image1MouseUp");
        Image1->Picture()->Bitmap()->SetHandle(SquareBitmap(Qt::blue));
    };

    Edit1 = new TEdit(this);
    Edit1->SetBounds(130, 24, 32, 21);
    Edit1->SetText("75");
    Edit1->SetColor(0xEAFFFF);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetBounds(0, 30, 64, 56);
    GroupBox1->SetCaption("sesso");
    // Both radio buttons are constructed on GroupBox1 rather than on the form, which groups them
    // under the caption "sesso".
    RadioButton1 = new TRadioButton(GroupBox1);
    RadioButton1->SetBounds(2, -1, 44, 17);
    RadioButton1->SetCaption("uomo");
    RadioButton1->SetChecked(true);
    RadioButton2 = new TRadioButton(GroupBox1);
    RadioButton2->SetBounds(2, 16, 48, 17);
    RadioButton2->SetCaption("donna");

    ListBox1 = new TListBox(this);
    ListBox1->SetBounds(0, 90, 186, 134);
    ListBox1->SetStyle(lbOwnerDrawFixed);
    for (const char* text : {"n. 0 Birra", "n. 0 Vino", "n. 0 Grappa"}) {
        ListBox1->Items()->Add(text);
    }
    // The height goes back through the reference parameter: 40 for an item of any index.
    ListBox1->OnMeasureItem = [](TControl*, int, int& height) { height = ItemHeight; };
    ListBox1->OnDrawItem = [this](TControl* control, int index, const TRect& rect, TOwnerDrawState state) {
        ListBox1DrawItem(control, index, rect, state);
    };

    TrackBar1 = new TTrackBar(this);
    TrackBar1->SetBounds(206, 56, 32, 72);
    // The maximum is set before the position, so that 75 lies within the range when it arrives.
    // OnChange is attached after both, which keeps this first position out of heard.
    TrackBar1->SetMax(150);
    TrackBar1->SetPosition(75);
    TrackBar1->OnChange = [this](TObject*) {
        heard.push_back("TrackBar1Change " + std::to_string(TrackBar1->Position()));
    };

    UpDown1 = new TUpDown(this);
    UpDown1->SetBounds(190, 130, 48, 55);
    UpDown1->OnClick = [this](TObject*, TUDBtnType button) {
        heard.push_back(button == btNext ? "UpDown1Click next" : "UpDown1Click prev");
    };

    Button1 = new TButton(this);
    Button1->SetBounds(168, 0, 32, 48);
    Button1->SetCaption("reset");
    Button1->OnClick = [this](TObject*) { heard.push_back("Button1Click"); };

    Memo1 = new TMemo(this);
    Memo1->SetBounds(8, 226, 181, 36);
    Memo1->SetReadOnly(true);
    Memo1->SetWordWrap(true);
    Memo1->SetScrollBars(ssAutoBoth);
    Memo1->SetColor(16777196);

    MainMenu1 = new TMainMenu(this);
    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption("back");
    MenuItem1->OnClick = [this](TObject*) { heard.push_back("MenuItem1Click"); };
    MenuItem2 = new TMenuItem(MainMenu1);
    MenuItem2->SetCaption("calcola");
    MenuItem2->OnClick = [this](TObject*) { heard.push_back("MenuItem2Click"); };
    SetMenu(MainMenu1);
}

// Draws as the program's drink list does: the prepared background, a black line along the top, the text.
void TDemoForm::ListBox1DrawItem(TControl* control, int index, const TRect& rect, TOwnerDrawState) {
    TCanvas* canvas = static_cast<TListBox*>(control)->Canvas();
    // Items may be drawn in any order, so the vector grows to the highest index seen and never
    // shrinks. Drawing item 2 first makes three entries, with 0 and 1 still zero; drawing item 0
    // next keeps the size at three.
    drawnColors.resize(std::max<std::size_t>(drawnColors.size(), index + 1));
    // The colours must be read before the brush is changed below, or the record would hold
    // MarkColor instead of what the list prepared.
    drawnColors[index] = {canvas->Brush()->Color(), canvas->Font()->Color()};
    canvas->FillRect(rect);
    canvas->Brush()->SetColor(MarkColor);
    canvas->FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 2));
    // Up to here the brush is still the solid black of the line, which must not lie behind the
    // text.
    canvas->Brush()->SetStyle(bsClear);
    // The item is read as UTF-8 and turned into UTF-16, whose code units are what DrawTextW counts
    // in its length argument.
    const std::u16string text = QString::fromStdString(ListBox1->Items()->Strings(index)).toStdU16String();
    // For an item from 0 to 40 the text gets rows 3 to 38, starting one pixel below the two-pixel
    // line.
    RECT textRect{rect.Left + 40, rect.Top + 3, rect.Right, rect.Bottom - 2};
    DrawTextW(canvas->Handle(), text.c_str(), int(text.size()), &textRect,
              DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);
}
