/*
 * Fills the result window and keeps it true to the present moment. A calculation enters through
 * Mostra(), is retold for now by Adesso() and reaches the controls in MostraAdesso(). Each time
 * the window is shown, setVisible() repeats that for the outcome held in serata_, but only if the
 * visible texts would differ. The menu handlers read serata_ again at the click and open the chart
 * and "un altro?" forms, creating each when its global pointer is null.
 */
#include "forms/Unit4.h"

#include "core/letture.h"
#include "core/quando.h"
#include "forms/comuni.h"
#include "forms/formato.h"
#include "forms/grafico.h"
#include "forms/un_altro.h"

#include <QString>

namespace bevometro {

using namespace platform;

Trisultato* risultato = nullptr;

namespace {

constexpr TColor CianoChiaro = 16777196;
// FormCreate() takes this and the picture's width off the usable width, and puts the picture
// SpazioFigura after the label width. With 240 usable and a picture 52 wide, the labels get 240 -
// 24 - 52 = 164 and the picture stands at 180, ending 8 short of the edge.
constexpr int MargineEtichette = 24;
constexpr int SpazioFigura = 16;
constexpr int MargineMemo = 8;
// The height of the estimate line plus one pixel of gap before the details; Label6 itself is one
// less.
constexpr int AltezzaPicco = 16;

// White text on a grey band: the label must not be transparent, or its own background colour would
// not be painted behind the text.
void FontTitolo(TLabel* label, int altezza) {
    label->SetAlignment(taCenter);
    label->SetColor(clGray);
    label->SetTransparent(false);
    TFont* font = label->Font();
    font->SetName("Verdana");
    font->SetHeight(altezza);
    font->SetStyle(fsBold);
    font->SetColor(clWhite);
}

} // namespace

// Positions and sizes set here are the designed ones; FormCreate() then stretches them to the work
// area. The handlers capture `this`, so they are valid only as long as the form is.
Trisultato::Trisultato(Serata& serata, Orologio orologio)
    : serata_(serata)
    , orologio_(std::move(orologio)) {
    Image2 = new TImage(this);
    Image2->SetBounds(184, 0, 52, 82);

    Label3 = new TLabel(this);
    Label3->SetBounds(8, 24, 144, 36);
    Label3->SetCaption("4.5%");
    FontTitolo(Label3, -29);

    Label4 = new TLabel(this);
    Label4->SetBounds(8, 8, 146, 15);
    Label4->SetCaption(Tradotto("Il tuo tasso alcolico è:"));
    FontTitolo(Label4, -12);

    Label5 = new TLabel(this);
    Label5->SetBounds(8, 64, 62, 33);
    Label5->SetWordWrap(true);
    Label5->SetTransparent(true);
    Label5->Font()->SetName("Tahoma");
    Label5->Font()->SetHeight(-11);
    Label5->Font()->SetStyle(fsBold);
    Label5->Font()->SetColor(clNavy);

    Label6 = new TLabel(this);
    // Shares its place with the top of Memo1 and so starts hidden; MostraPicco() shows it and
    // moves the details down in the same call.
    Label6->SetBounds(8, 97, 181, AltezzaPicco - 1);
    Label6->SetVisible(false);
    Carattere(Label6, "Tahoma", -11);

    MainMenu1 = new TMainMenu(this);

    Memo1 = new TMemo(this);
    Memo1->SetBounds(8, 96, 181, 61);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssAutoBoth);
    Memo1->SetWordWrap(true);
    Memo1->SetColor(CianoChiaro);
    Memo1->SetAccessibleName(Tradotto("dettagli"));
    Memo1->Font()->SetName("MS Sans Serif");
    Memo1->Font()->SetHeight(-12);
    Memo1->Font()->SetColor(clBlack);

    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption(Tradotto("back"));
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };

    MenuItem2 = new TMenuItem(MainMenu1);
    MenuItem2->SetCaption(Tradotto("quando"));
    // This item and the two after it start disabled, as there is no level yet; setVisible()
    // decides again at each showing.
    MenuItem2->SetEnabled(false);
    MenuItem2->OnClick = [this](TObject* sender) { MenuItem2Click(sender); };

    MenuItem3 = new TMenuItem(MainMenu1);
    MenuItem3->SetCaption(Tradotto("grafico"));
    MenuItem3->SetEnabled(false);
    MenuItem3->OnClick = [this](TObject* sender) { MenuItem3Click(sender); };

    MenuItem4 = new TMenuItem(MainMenu1);
    MenuItem4->SetCaption(Tradotto("un altro?"));
    MenuItem4->SetEnabled(false);
    MenuItem4->OnClick = [this](TObject* sender) { MenuItem4Click(sender); };

    SetWidth(240);
    SetHeight(210);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption(Tradotto("risultato"));
    SetMenu(MainMenu1);
    SetReadingOrder({Label4, Label3, Label5, Label6, Image2, Memo1});
    SetCancelItem(MenuItem1);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnDeactivate = [this](TObject* sender) { FormDeactivate(sender); };
}

void Trisultato::MenuItem1Click(TObject*) {
    Close();
}

// Does nothing without a level. The clock is read at the click, so the answer counts from that
// moment and not from when the window was opened.
void Trisultato::MenuItem2Click(TObject*) {
    if (const std::optional<double> livello = serata_.Livello()) {
        ShowMessage(
            TestoQuando(*livello, Formato(), serata_.LimiteScelto(), serata_.Ore(orologio_(), FusoLocale())));
    }
}

void Trisultato::MenuItem3Click(TObject*) {
    if (!serata_.Livello()) {
        return;
    }
    // The chart's destructor sets this pointer back to null, so a click after the chart is
    // destroyed builds a new one. The chart receives `this` to be able to return here on "back".
    if (!grafico) {
        Application->CreateForm(grafico, serata_, orologio_, this);
    }
    MostraInPrimoPiano(grafico);
}

void Trisultato::MenuItem4Click(TObject*) {
    // The level is tested first because Esito() is dereferenced right after: the test relies on a
    // level existing only together with an outcome.
    if (!serata_.Livello() || !serata_.Esito()->unAltro) {
        return;
    }
    if (!unAltro) {
        Application->CreateForm(unAltro, serata_, orologio_, this);
    }
    unAltro->Mostra();
    MostraInPrimoPiano(unAltro);
}

// Fits the designed layout to the work area. The picture is placed from the new label width, so
// the labels must be resized first.
void Trisultato::FormCreate(TObject*) {
    SetWidth(LarghezzaUtile());
    SetHeight(AltezzaUtile());
    for (TLabel* label : {Label3, Label4, Label5}) {
        label->SetWidth(LarghezzaUtile() - MargineEtichette - Image2->Width());
    }
    Image2->SetLeft(Label3->Width() + SpazioFigura);
    Label6->SetWidth(LarghezzaUtile() - 2 * MargineMemo);
    Memo1->SetWidth(LarghezzaUtile() - 2 * MargineMemo);
    Memo1->SetLeft(MargineMemo);
    // The details run from their current top to the bottom of the window; MostraPicco() later
    // moves the top and keeps this bottom edge.
    Memo1->SetHeight(AltezzaUtile() - Memo1->Top());
}

void Trisultato::FormDeactivate(TObject*) {
    Close();
}

// Everything is brought up to date before the base class shows the window, so it appears with
// current texts. Hiding goes straight to the base class.
void Trisultato::setVisible(bool visible) {
    if (visible) {
        if (const std::optional<EsitoCalcolo>& esito = serata_.Esito(); esito && esito->livello) {
            MostraSeCambiato(*esito);
        }
        const bool livello = serata_.Livello().has_value();
        MenuItem2->SetEnabled(livello);
        MenuItem3->SetEnabled(livello);
        MenuItem4->SetEnabled(livello);
        // The details hold the focus: a screen reader hears the level and the verdict first.
        Memo1->SetAccessibleName(
            LetturaRisultato(Label4->Caption(), senzaLivello_.value_or(Label3->Caption()), Label5->Caption(),
                             Label6->Visible() ? Label6->Caption() : "", platform::Language()));
    }
    TForm::setVisible(visible);
}

void Trisultato::Mostra(const EsitoCalcolo& stimato) {
    MostraAdesso(Adesso(stimato));
}

// Changes nothing on the form. TestoDaTabella is handed over as the function that reads the
// report's texts from the string table.
EsitoCalcolo Trisultato::Adesso(const EsitoCalcolo& stimato) const {
    return EsitoAdesso(stimato, serata_.LimiteScelto(), serata_.Ore(orologio_(), FusoLocale()), Formato(),
                       TestoDaTabella);
}

// Shown again only when the moment has changed what it says, so that the details keep their place.
void Trisultato::MostraSeCambiato(const EsitoCalcolo& stimato) {
    const EsitoCalcolo esito = Adesso(stimato);
    // A missing estimate line compares as the empty text, which is what MostraPicco() puts in the
    // caption in that case.
    const bool uguale = esito.livelloTesto == Label3->Caption() && esito.verdetto == Label5->Caption() &&
                        esito.picco.value_or("") == Label6->Caption();
    if (!uguale) {
        MostraAdesso(esito);
    }
}

void Trisultato::MostraAdesso(const EsitoCalcolo& esito) {
    MostraPicco(esito.picco);
    Label3->SetCaption(esito.livelloTesto);
    // Kept for setVisible(), which reads this reason aloud in place of the level's caption.
    senzaLivello_ = esito.senzaLivello;
    // The UTF-16 string is a temporary that lives until the end of this statement, so the pointer
    // to it must not be kept beyond the call.
    CaricaFigura(Image2, QString::fromStdString(esito.immagine).toStdU16String().c_str());
    Image2->SetAccessibleName(NomeFigura(esito.immagine, platform::Language()));
    Label5->SetCaption(esito.verdetto);
    Memo1->SetText(esito.testo);
}

void Trisultato::MostraPicco(const std::optional<std::string>& picco) {
    // With Label6 at 97, the details start at 97 + 16 = 113 when there is an estimate line and at
    // 97 - 1 = 96, their designed top, when there is none.
    const int cima = Label6->Top() + (picco ? AltezzaPicco : -1);
    Label6->SetCaption(picco.value_or(""));
    Label6->SetVisible(picco.has_value());
    // The height comes from the old bottom edge, so it must be set before the top. For details at
    // 96 and 61 high, the bottom is 157 and a top of 113 leaves 44; moving the top first would
    // push the bottom down by 17.
    Memo1->SetHeight(Memo1->Top() + Memo1->Height() - cima);
    Memo1->SetTop(cima);
}

} // namespace bevometro
