/*
 * Builds a window whose three pictures act as buttons, with captions under them and an
 * illustration below. The constructor creates the controls and connects their events; FormCreate
 * then lays them out again for the usable size. Mouse presses and releases only swap a picture's
 * face, while the clicks end the program or bring the entry form or the guide to the front.
 */
#include "forms/Unit1.h"

#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/comuni.h"
#include "forms/formato.h"
#include "platform/system/handles.h"

#include <QString>

namespace bevometro {

using namespace platform;

TForm1* Form1 = nullptr;

namespace {

constexpr const char* IllustrazioneUnita = ":/pictures/unita.bmp";
constexpr std::string_view NomeIllustrazione = DaTradurre("unità alcoliche equivalenti");
constexpr std::string_view DescrizioneIllustrazione =
    DaTradurre("una birra da 330 cc, oppure un bicchiere di vino da 125 cc, oppure un aperitivo da 80 cc, "
               "oppure un superalcolico da 40 cc");
// Pixels left free at the left and right edges when FormCreate lays out the window.
constexpr int MargineBottoni = 4;

// Each pair of faces is shared by the press and release handlers of one picture, so both must name
// the same constant.
constexpr FacceBottone FacceChiudi{u"Close", u"Close_up"};
constexpr FacceBottone FacceInserimento{u"Book", u"Book_up"};
constexpr FacceBottone FacceGuida{u"Question", u"Question_up"};

// Gives the three captions one look; only the colour differs. A negative font height follows the
// VCL convention: the height of the characters in pixels, without the internal leading.
void FontDidascalia(TLabel* label, TColor colore) {
    label->SetAlignment(taCenter);
    label->SetTransparent(true);
    TFont* font = label->Font();
    font->SetName("MS Sans Serif");
    font->SetHeight(-12);
    font->SetStyle(fsBold);
    font->SetColor(colore);
}

} // namespace

TForm1::TForm1() {
    Image1 = new TImage(this);
    Image1->SetBounds(8, 8, 57, 57);
    CaricaFigura(Image1, u"CLOSE_UP");
    // The handlers capture this, so they may run only while the form exists.
    Image1->OnClick = [this](TObject* sender) { Image1Click(sender); };
    // The generic lambda passes on whatever arguments the event carries, so the parameter list is
    // written only in the handler itself.
    Image1->OnMouseDown = [this](auto&&... evento) { Image1MouseDown(evento...); };
    Image1->OnMouseUp = [this](auto&&... evento) { Image1MouseUp(evento...); };

    Image2 = new TImage(this);
    Image2->SetBounds(96, 8, 57, 57);
    CaricaFigura(Image2, u"BOOK_UP");
    Image2->OnClick = [this](TObject* sender) { Image2Click(sender); };
    Image2->OnMouseDown = [this](auto&&... evento) { Image2MouseDown(evento...); };
    Image2->OnMouseUp = [this](auto&&... evento) { Image2MouseUp(evento...); };

    Image3 = new TImage(this);
    Image3->SetBounds(175, 8, 57, 57);
    CaricaFigura(Image3, u"QUESTION_UP");
    Image3->OnClick = [this](TObject* sender) { Image3Click(sender); };
    Image3->OnMouseDown = [this](auto&&... evento) { Image3MouseDown(evento...); };
    Image3->OnMouseUp = [this](auto&&... evento) { Image3MouseUp(evento...); };

    Image4 = new TImage(this);
    Image4->SetBounds(16, 96, 208, 102);
    Image4->Picture()->Bitmap()->SetHandle(LoadBitmapResource(QString::fromLatin1(IllustrazioneUnita)));
    // Lets the bitmap follow the control's size, which FormCreate changes to suit the window's
    // width.
    Image4->SetStretch(true);
    // The picture carries its meaning only as an image, so its name and description put the same
    // information into words for assistive tools.
    Image4->SetAccessibleName(Tradotto(NomeIllustrazione));
    Image4->SetAccessibleDescription(Tradotto(DescrizioneIllustrazione));

    statictext1 = new TLabel(this);
    statictext1->SetBounds(12, 69, 52, 16);
    statictext1->SetCaption(Tradotto("close"));
    // The caption is tied to its picture, so the picture has to be created first.
    statictext1->SetFocusControl(Image1);
    FontDidascalia(statictext1, clRed);

    MainMenu1 = new TMainMenu(this);

    statictext2 = new TLabel(this);
    statictext2->SetBounds(101, 69, 52, 16);
    statictext2->SetCaption(Tradotto("ins dati"));
    statictext2->SetFocusControl(Image2);
    FontDidascalia(statictext2, clNavy);

    statictext3 = new TLabel(this);
    statictext3->SetBounds(180, 69, 52, 16);
    statictext3->SetCaption(Tradotto("guida"));
    statictext3->SetFocusControl(Image3);
    FontDidascalia(statictext3, clGreen);

    // A starting size only: FormCreate replaces both measures with the usable ones.
    SetWidth(240);
    SetHeight(210);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption("Form1");
    SetMenu(MainMenu1);
    // The main action, so that a first Enter opens the entry form rather than ending the program.
    SetActiveControl(Image2);
    // FormCreate moves the pictures and captions through their pointers, so all of them must exist
    // before this event fires.
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

void TForm1::FormCreate(TObject*) {
    SetWidth(UsableWidth());
    SetHeight(UsableHeight());
    Image1->SetLeft(MargineBottoni);
    statictext1->SetLeft(MargineBottoni);
    // Aligned to the right edge: with 240 usable pixels and a picture 57 wide, the left side is
    // 240 - 57 - 4 = 179.
    Image3->SetLeft(UsableWidth() - Image3->Width() - MargineBottoni);
    // Read after the picture has moved; in the opposite order the caption would keep to the old
    // position.
    statictext3->SetLeft(Image3->Left());
    // Centred with whole-number halves: for 240 and 57 this gives 120 - 28 = 92.
    Image2->SetLeft(UsableWidth() / 2 - Image2->Width() / 2);
    statictext2->SetLeft(Image2->Left());
    Image4->SetLeft(MargineBottoni);
    // Leaves the margin on both sides, 232 of 240 pixels. The height is not changed, so the
    // illustration's proportions vary with the width.
    Image4->SetWidth(UsableWidth() - 2 * MargineBottoni);
}

void TForm1::Image1Click(TObject*) {
    // Terminate asks the message loop to end instead of stopping at once, so this handler still
    // returns normally.
    Application->Terminate();
}

void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // A press changes only the picture; the action itself belongs to the click handler.
    MostraFaccia(Image1, FacceChiudi, true);
}

void TForm1::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image1, FacceChiudi, false);
}

void TForm1::Image2Click(TObject*) {
    MostraInPrimoPiano(Inserimento);
}

void TForm1::Image2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image2, FacceInserimento, true);
}

void TForm1::Image2MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image2, FacceInserimento, false);
}

void TForm1::Image3Click(TObject*) {
    MostraInPrimoPiano(guida);
}

void TForm1::Image3MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image3, FacceGuida, true);
}

void TForm1::Image3MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image3, FacceGuida, false);
}

int TForm1::UsableHeight() {
    // FormCreate takes its measures through this method and UsableWidth, so the layout follows the
    // shared functions behind them.
    return AltezzaUtile();
}

int TForm1::UsableWidth() {
    return LarghezzaUtile();
}

} // namespace bevometro
