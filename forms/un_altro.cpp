/*
 * Lists what one more glass would do to the level, from the rows of the evening's last
 * calculation. Mostra copies those rows and the current time into righe_ and adesso_, and the
 * drawing handler works from the copies. Mostra only fills the list and does not bring the form
 * up. FormCreate makes the bitmap that drawing needs, and FormDestroy releases it.
 */
#include "forms/un_altro.h"

#include "core/ancora.h"
#include "forms/comuni.h"
#include "forms/formato.h"
#include "forms/riga_bevanda.h"

namespace bevometro {

using namespace platform;

TunAltro* unAltro = nullptr;

namespace {

constexpr int AltezzaTesto = 15;
// Three lines beside the picture: the label, the level and when it is under the limit.
constexpr int AltezzaRiga = 50;
constexpr int Margine = 4;

void FontRiga(TLabel* label) {
    Carattere(label, "Tahoma", -11);
}

} // namespace

TunAltro::TunAltro(Serata& serata, Orologio orologio, TForm* risultato)
    : serata_(serata)
    , orologio_(std::move(orologio))
    , risultato_(risultato) {
    Label1 = new TLabel(this);
    Label1->SetBounds(Margine, 2, 230, AltezzaTesto);
    Label1->SetCaption(Tradotto(TitoloUnAltro));
    FontRiga(Label1);
    Label1->Font()->SetStyle(fsBold);

    ListBox1 = new TListBox(this);
    ListBox1->SetBounds(0, 19, 238, 240);
    ListBox1->SetStyle(lbOwnerDrawFixed);
    ListBox1->SetItemHeight(0);
    ListBox1->SetAccessibleName(Tradotto("con un altro bicchiere"));
    ListBox1->OnDrawItem = [this](auto&&... evento) { ListBox1DrawItem(evento...); };
    ListBox1->OnMeasureItem = [this](auto&&... evento) { ListBox1MeasureItem(evento...); };

    Label2 = new TLabel(this);
    Label2->SetBounds(Margine, 261, 230, AltezzaTesto);
    Label2->SetCaption(Tradotto(AvvisoUnAltro));
    FontRiga(Label2);

    MainMenu1 = new TMainMenu(this);
    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption(Tradotto("back"));
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };

    SetWidth(240);
    SetHeight(294);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption(Tradotto("un altro?"));
    SetMenu(MainMenu1);
    SetCancelItem(MenuItem1);
    SetActiveControl(ListBox1);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
}

TunAltro::~TunAltro() {
    if (unAltro == this) {
        unAltro = nullptr;
    }
}

void TunAltro::FormCreate(TObject*) {
    // One bitmap serves all the rows: each drawing loads its own picture into it.
    immagine_ = std::make_unique<TBitmap>();
    const int larghezza = LarghezzaUtile();
    const int altezza = AltezzaUtile();
    SetWidth(larghezza);
    SetHeight(altezza);
    Label1->SetWidth(larghezza - 2 * Margine);
    // Placed from the bottom edge first, because the list then fills the space down to it. With a
    // usable height of 294 the label's top is 278 and the list, starting at 19, is 257 high.
    Label2->SetBounds(Margine, altezza - AltezzaTesto - 1, larghezza - 2 * Margine, AltezzaTesto);
    ListBox1->SetBounds(0, ListBox1->Top(), larghezza, Label2->Top() - 2 - ListBox1->Top());
}

void TunAltro::FormDestroy(TObject*) {
    immagine_.reset();
}

void TunAltro::MenuItem1Click(TObject*) {
    // The form to return to comes up before this one closes, so no other window takes the front in
    // between.
    MostraInPrimoPiano(risultato_);
    Close();
}

void TunAltro::Mostra() {
    const std::optional<EsitoCalcolo>& esito = serata_.Esito();
    // With no calculation, or one without these rows, the list is left empty. The rows are
    // replaced before the items because an item's index is also its index in righe_.
    righe_ = esito && esito->unAltro ? *esito->unAltro : std::vector<UnAltroBicchiere>();
    // Read once, so all the rows and their later repaints refer to the same moment.
    adesso_ = orologio_();
    // Read before Clear, which loses the selection.
    const int selezionata = ListBox1->ItemIndex();
    ListBox1->Items()->Clear();
    for (const UnAltroBicchiere& riga : righe_) {
        ListBox1->Items()->Add(ScriviUnAltro(riga, Formato(), adesso_, FusoLocale()).Riga());
    }
    // The selection is kept by position, not by drink: with row 5 selected and only 3 rows now,
    // nothing is selected.
    ListBox1->SetItemIndex(selezionata < int(righe_.size()) ? selezionata : -1);
}

void TunAltro::ListBox1DrawItem(TControl*, int Index, const TRect& ARect, TOwnerDrawState) {
    const UnAltroBicchiere& riga = righe_.at(std::size_t(Index));
    const RigaUnAltro scritta = ScriviUnAltro(riga, Formato(), adesso_, FusoLocale());
    // "oltre il limite" goes on the level's line and the time on the last, so the row keeps three lines.
    std::string testo = scritta.etichetta + "\r\n" + scritta.livello;
    if (!scritta.oltreLimite.empty()) {
        testo += ", " + scritta.oltreLimite;
    }
    // Without a time to show, the row has just two lines.
    if (!scritta.sotto.empty()) {
        testo += "\r\n" + scritta.sotto;
    }
    // Drinks count from 0 here and pictures from 1, so drink 0 gets picture 1.
    DisegnaRigaBevanda(ListBox1->Canvas(), ARect, riga.bevanda + 1, testo,
                       riga.oltreIlLimite ? ColoreOltre : ColoreEntro, immagine_.get());
}

// The index is ignored, as a fixed owner-drawn list has one height for all its rows.
void TunAltro::ListBox1MeasureItem(TControl*, int, int& AHeight) {
    AHeight = AltezzaRiga;
}

} // namespace bevometro
