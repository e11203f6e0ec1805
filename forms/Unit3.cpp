/*
 * Runs the entry form: it gathers sex, stomach state, weight and the count of each drink, hands
 * them to the calculation and passes the outcome to the result form. Counts, limit and last drink
 * live in the shared serata_; the list rows are only texts made from it, so a change goes to
 * serata_ first and is then written to its row. FormCreate loads the settings and makes the
 * drawing bitmap, and FormDestroy frees the bitmap and writes the settings back. A reset keeps a
 * copy of the evening in azzerata_, which lasts no longer than the notice that offers to undo it,
 * since hiding the notice drops the copy.
 */
#include "forms/Unit3.h"

#include "core/ancora.h"
#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/letture.h"
#include "forms/Unit4.h"
#include "forms/comuni.h"
#include "forms/formato.h"
#include "forms/misura.h"
#include "forms/riga_bevanda.h"
#include "settings/posizione.h"
#include "settings/settaggi.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

namespace bevometro {

using namespace platform;

TInserimento* Inserimento = nullptr;
std::string bevuto;
std::unique_ptr<TBitmap> immagine;

namespace {

constexpr TColor GialloChiaro = 15400959;
// How far the weight bar stands to the right of the arrows' left edge, as in the designed layout:
// 208 against 192.
constexpr int PassoFrecce = 16;
constexpr FacceBottone FacceCalcola{u"CALC", u"CALC_UP"};
constexpr FacceBottone FacceCalcolaZero{u"CALC_ZERO", u"CALC_ZERO_UP"};
constexpr std::string_view NessunaBevanda = DaTradurre("Scegli prima una bevanda nella lista");
// %1 the last drink's day and time ("ieri alle 21:30").
constexpr std::string_view SerataRipresa = DaTradurre("serata ripresa: ultimo %1");
constexpr std::string_view SerataRipresaLetta = DaTradurre("serata ripresa: ultimo bicchiere %1");
constexpr std::string_view SerataAzzerataAnnulla = DaTradurre("serata azzerata: annulla");
// %1 is the reason handed to SerataNonCancellata.
constexpr std::string_view SerataNonCancellataTesto = DaTradurre("La serata non è stata cancellata: %1");
// The notice covers the last strip of the list: in the designed layout the list ends at 56 + 134 =
// 190 and the notice starts at 170.
constexpr int AltezzaAvviso = 20;
// Also the time in which a reset can be undone, because the timer ends in NascondiAvviso, which
// drops the saved counts.
constexpr std::chrono::seconds DurataAvviso{10};

// The calculator shows the limit in force on its screen.
const FacceBottone& FacceCalcolaPer(Limite limite) {
    return limite == Limite::Zero ? FacceCalcolaZero : FacceCalcola;
}
constexpr std::string_view ComeSiConta =
    DaTradurre("+ e − contano: mezza unità in più o in meno a ogni tocco");

// Without its own path the program still starts, with the defaults; the write at the end reports it.
Settaggi SettaggiSalvati(const std::optional<std::filesystem::path>& dato) {
    // A note from the reader does not stop the settings from being used; it only goes to standard
    // error. An ErroreSettaggi, whether from finding the file or from reading it, gives the
    // defaults, while other exceptions pass on to the caller.
    try {
        const SettaggiLetti letti = LeggiSettaggi(FileSettaggiInUso(dato));
        if (!letti.nota.empty()) {
            std::fprintf(stderr, "Bevometro: %s\n", letti.nota.c_str());
        }
        return letti.settaggi;
    } catch (const ErroreSettaggi&) {
        return Settaggi{};
    }
}

// The designed box names each error by its kind; another language says in one plain
// sentence what every weight that cannot be used lacks.
std::string MessaggioPeso(const Exception& errore) {
    const Lingua& lingua = platform::Language();
    return lingua.Italiano() ? MessaggioErrore(errore, lingua) : MessaggioErrore(PesoNonValido(), lingua);
}

void FontPiccolo(TControl* control) {
    Carattere(control, "MS Sans Serif", -11);
}

} // namespace

// The form keeps a reference to the evening, not a copy, so `serata` has to outlive it.
TInserimento::TInserimento(Serata& serata, Orologio orologio,
                           std::optional<std::filesystem::path> fileSettaggiDato)
    : serata_(serata)
    , orologio_(std::move(orologio))
    , fileSettaggiDato_(std::move(fileSettaggiDato)) {
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetBounds(0, 0, 64, 56);
    GroupBox1->SetCaption(Tradotto("sesso"));
    FontPiccolo(GroupBox1);

    // The radio buttons belong to their group box, not to the form: each box holds its own pair,
    // and places are counted from the box, which is why RadioButton3 sits at 1 in a box that
    // starts at 64.
    RadioButton1 = new TRadioButton(GroupBox1);
    RadioButton1->SetBounds(2, -1, 44, 17);
    RadioButton1->SetCaption(Tradotto("uomo"));
    RadioButton1->SetChecked(true);
    FontPiccolo(RadioButton1);

    RadioButton2 = new TRadioButton(GroupBox1);
    RadioButton2->SetBounds(2, 16, 48, 17);
    RadioButton2->SetCaption(Tradotto("donna"));
    RadioButton2->SetTabStop(false);

    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetBounds(64, 0, 60, 56);
    GroupBox2->SetCaption(Tradotto("stomaco"));
    FontPiccolo(GroupBox2);

    RadioButton3 = new TRadioButton(GroupBox2);
    RadioButton3->SetBounds(1, -1, 45, 17);
    RadioButton3->SetCaption(Tradotto("vuoto"));
    RadioButton3->SetChecked(true);

    RadioButton4 = new TRadioButton(GroupBox2);
    RadioButton4->SetBounds(1, 16, 44, 17);
    RadioButton4->SetCaption(Tradotto("pieno"));
    RadioButton4->SetTabStop(false);

    Label1 = new TLabel(this);
    Label1->SetBounds(130, 5, 24, 14);
    Label1->SetCaption(Tradotto("peso"));
    FontPiccolo(Label1);

    peso = new TEdit(this);
    peso->SetBounds(130, 24, 32, 21);
    peso->SetText("75");
    peso->SetColor(GialloChiaro);
    peso->SetAccessibleName(Tradotto("peso"));

    Button1 = new TButton(this);
    Button1->SetBounds(168, 0, 32, 48);
    Button1->SetCaption(Tradotto("reset"));
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

    TrackBar1 = new TTrackBar(this);
    TrackBar1->SetBounds(208, 0, 32, 72);
    TrackBar1->SetMin(0);
    TrackBar1->SetMax(150);
    TrackBar1->SetPosition(75);
    TrackBar1->SetAccessibleName(Tradotto("peso"));
    // Hooked up after the position is set, so placing the bar at 75 here cannot run the handler.
    TrackBar1->OnChange = [this](TObject* sender) { TrackBar1Change(sender); };

    UpDown1 = new TUpDown(this);
    UpDown1->SetBounds(192, 72, 48, 55);
    UpDown1->SetMin(0);
    // The position is not the count: UpDown1Click goes by which arrow was pressed and takes the
    // count of the selected drink from serata_.
    UpDown1->SetPosition(0);
    UpDown1->SetAccessibleName(Tradotto("quantità"));
    UpDown1->OnClick = [this](auto&&... evento) { UpDown1Click(evento...); };

    CheckListBox1 = new TListBox(this);
    CheckListBox1->SetBounds(0, 56, 186, 134);
    CheckListBox1->SetStyle(lbOwnerDrawFixed);
    CheckListBox1->SetItemHeight(0);
    CheckListBox1->SetAccessibleName(Tradotto("bevande"));
    CheckListBox1->SetAccessibleDescription(Tradotto(ComeSiConta));
    // Row i is drink i: the same index is used for the list, the catalogue and the evening's
    // counts, so the rows must keep the catalogue's order.
    for (const std::string& voce : VociDi(Conteggi{}, Formato())) {
        CheckListBox1->Items()->Add(voce);
    }
    CheckListBox1->OnDrawItem = [this](auto&&... evento) { CheckListBox1DrawItem(evento...); };
    CheckListBox1->OnMeasureItem = [this](auto&&... evento) { CheckListBox1MeasureItem(evento...); };
    UpDown1->SetAssociate(CheckListBox1);

    Image1 = new TImage(this);
    Image1->SetBounds(192, 129, 48, 53);
    CaricaFigura(Image1, u"CALC_UP");
    Image1->SetAccessibleName(Tradotto("calcola"));
    Image1->OnClick = [this](TObject* sender) { Image1Click(sender); };
    Image1->OnMouseDown = [this](auto&&... evento) { Image1MouseDown(evento...); };
    Image1->OnMouseUp = [this](auto&&... evento) { Image1MouseUp(evento...); };

    MainMenu1 = new TMainMenu(this);
    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption(Tradotto("back"));
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };
    MenuItem2 = new TMenuItem(MainMenu1);
    MenuItem2->SetCaption(Tradotto("calcola"));
    MenuItem2->OnClick = [this](TObject* sender) { MenuItem2Click(sender); };
    MenuItem3 = new TMenuItem(MainMenu1);
    // A first caption only; FormCreate calls MostraLimite, which puts the limit in force here.
    MenuItem3->SetCaption(DidascaliaLimite(Limite::Ordinario, platform::Language()));
    MenuItem3->OnClick = [this](TObject* sender) { MenuItem3Click(sender); };
    MenuItem4 = new TMenuItem(MainMenu1);
    MenuItem4->SetCaption(Tradotto("bicchiere"));
    MenuItem4->OnClick = [this](TObject* sender) { MenuItem4Click(sender); };

    // Made after the list because Qt stacks a later sibling above an earlier one, and the notice
    // has to lie over the list's foot.
    Button2 = new TButton(this);
    Button2->SetBounds(0, 170, 186, AltezzaAvviso);
    Button2->SetVisible(false);
    Button2->SetAccessibleName(Tradotto("avviso"));
    FontPiccolo(Button2);
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    // A child of the form, so it is destroyed with it and the callback below, which holds `this`,
    // cannot fire for a form that is gone.
    scadenzaAvviso_ = new QTimer(this);
    scadenzaAvviso_->setSingleShot(true);
    scadenzaAvviso_->setInterval(DurataAvviso);
    QObject::connect(scadenzaAvviso_, &QTimer::timeout, [this] { NascondiAvviso(); });

    // Each call puts the second control right after the first, so the pairs form a chain and have
    // to stay in this order: sex, stomach, weight, bar, arrows, list, reset.
    QWidget::setTabOrder(GroupBox1, GroupBox2);
    QWidget::setTabOrder(GroupBox2, peso);
    QWidget::setTabOrder(peso, TrackBar1);
    QWidget::setTabOrder(TrackBar1, UpDown1);
    QWidget::setTabOrder(UpDown1, CheckListBox1);
    QWidget::setTabOrder(CheckListBox1, Button1);

    SetWidth(240);
    SetHeight(210);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption(Tradotto("Inserimento"));
    SetMenu(MainMenu1);
    SetCancelItem(MenuItem1);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
}

// Works in three steps: the stored settings, then what serata_ already holds, then the layout. The
// notice of a resumed evening comes last, when the list and the notice have their final places.
void TInserimento::FormCreate(TObject*) {
    const Settaggi settaggi = SettaggiSalvati(fileSettaggiDato_);
    (settaggi.uomo ? RadioButton1 : RadioButton2)->SetChecked(true);
    (settaggi.pieno ? RadioButton4 : RadioButton3)->SetChecked(true);
    peso->SetText(settaggi.pesoTesto);
    // The second value is read back from the edit rather than copied from the settings, because
    // FormDestroy compares it with what the edit shows.
    pesoLetto_ = {settaggi.pesoTesto, peso->Text()};
    // A limit chosen during an evening that goes on is the one in force.
    if (!serata_.LimiteImpostato()) {
        serata_.ImpostaLimite(settaggi.limite);
    }
    // The designed texts stay until a count is shown: the entries come up as the catalogue writes them.
    if (serata_.Bevuto()) {
        MostraConteggi();
    }
    MostraLimite();
    try {
        TrackBar1->SetPosition(StrToInt(peso->Text()));
    } catch (const EConvertError&) {
        // A stored weight that is not a whole number stays in the edit as typed; the bar keeps its
        // designed place, and the calculate command reports the weight when it is used.
    }

    // The draw handler passes the bare pointer on, so the bitmap has to last from here until
    // FormDestroy.
    immagine = std::make_unique<TBitmap>();

    const int larghezza = LarghezzaUtile();
    const int altezza = AltezzaUtile();
    SetWidth(larghezza);
    SetHeight(altezza);
    CheckListBox1->SetLeft(0);
    CheckListBox1->SetWidth(larghezza - UpDown1->Width() - 2);
    // The height left under the list, which the list then takes up. With a usable height of 300 it
    // is 300 - 56 - 134 = 110: the list grows to 244, the arrows move down by 36 to 108 and the
    // picture by 110 to 239.
    const int spazio = altezza - CheckListBox1->Top() - CheckListBox1->Height();
    CheckListBox1->SetHeight(CheckListBox1->Height() + spazio);
    UpDown1->SetLeft(CheckListBox1->Width() + 2);
    Image1->SetLeft(CheckListBox1->Width() + 2);
    // On a screen lower than the designed layout the value is negative: the list shrinks by it,
    // while the arrows and the picture keep their designed height on the form.
    if (spazio > 0) {
        UpDown1->SetTop(UpDown1->Top() + spazio / 3);
        Image1->SetTop(Image1->Top() + spazio);
    }
    TrackBar1->SetLeft(UpDown1->Left() + PassoFrecce);
    Button2->SetBounds(CheckListBox1->Left(), CheckListBox1->Top() + CheckListBox1->Height() - AltezzaAvviso,
                       CheckListBox1->Width(), AltezzaAvviso);
    if (serata_.Bevuto()) {
        MostraSerataRipresa();
    }
}

// The bitmap is freed before the file work, so a write that fails does not leave it behind.
void TInserimento::FormDestroy(TObject*) {
    immagine.reset();
    // Texts are compared, not edits: a weight that was changed and then typed back as it was shown
    // also returns to the file in its original bytes.
    const std::string pesoTesto = peso->Text() == pesoLetto_.mostrato ? pesoLetto_.nelFile : peso->Text();
    const Settaggi settaggi{RadioButton1->Checked(), RadioButton4->Checked(), pesoTesto,
                            serata_.LimiteImpostato()};
    const std::filesystem::path file = FileSettaggiInUso(fileSettaggiDato_);
    PreparaCartellaSettaggi(file);
    ScriviSettaggi(file, settaggi);
}

// The link goes one way. Moving the bar replaces whatever is in the edit, but typing in the edit
// does not move the bar; the calculation and the saved settings take the edit's text.
void TInserimento::TrackBar1Change(TObject*) {
    peso->SetText(std::to_string(TrackBar1->Position()));
}

// Needs the result form to exist already, as it is used without a check. The time is taken once,
// before the calculation, so a success and a failure are recorded in the same way, and both end
// with the result form in front.
void TInserimento::Image1Click(TObject*) {
    const std::string pesoTesto = peso->Text();
    const auto voci = VociDi(serata_.Quantita(), Formato());
    const Momento adesso = orologio_();
    try {
        serata_.Registra(adesso, Calcola({pesoTesto, RadioButton1->Checked(), RadioButton4->Checked(), voci,
                                          serata_.LimiteScelto()},
                                         Formato(), TestoDaTabella, bevuto));
        risultato->Mostra(*serata_.Esito());
    } catch (const Exception& errore) {
        // A failed calculation is recorded too, as an unusable weight. The result form gets this
        // outcome before the message box opens, so the previous estimate is not left standing in
        // it.
        serata_.Registra(adesso, EsitoPesoInutilizzabile(platform::Language()));
        risultato->Mostra(*serata_.Esito());
        ShowMessage(MessaggioPeso(errore));
    }
    MostraInPrimoPiano(risultato);
}

void TInserimento::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image1, FacceCalcolaPer(serata_.LimiteScelto()), true);
}

void TInserimento::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image1, FacceCalcolaPer(serata_.LimiteScelto()), false);
}

void TInserimento::MenuItem1Click(TObject*) {
    MostraInPrimoPiano(Application->MainForm());
}

void TInserimento::MenuItem2Click(TObject* Sender) {
    Image1Click(Sender);
}

void TInserimento::MenuItem3Click(TObject*) {
    // Switches between the two limits. The caption, the spoken name and the picture do not follow
    // serata_ by themselves, hence the call that comes next.
    serata_.ImpostaLimite(serata_.LimiteScelto() == Limite::Zero ? Limite::Ordinario : Limite::Zero);
    MostraLimite();
}

void TInserimento::MenuItem4Click(TObject*) {
    // Read once and captured by value below, so the glass goes to the drink that was selected when
    // its size was asked for, even if another row is selected by the time the answer comes. A
    // negative index means that no row is selected.
    const int indice = CheckListBox1->ItemIndex();
    if (indice < 0) {
        ShowMessage(Tradotto(NessunaBevanda));
        return;
    }
    // The size form is made at the first request and used again for later ones.
    if (!misura) {
        Application->CreateForm(misura);
    }
    // The focus is on the drink's row before its count changes, so that the new count is heard there.
    misura->Chiedi(indice, [this, indice](double unita) {
        CheckListBox1->SetFocus();
        ContaBicchiere(indice, unita);
    });
}

// The order matters. Hiding the old notice also clears azzerata_, so it comes before the new copy
// is taken; the copy comes before Azzera, which empties the counts. With nothing drunk there is no
// copy and so no undo. The notice itself is left to SerataCancellata.
void TInserimento::Button1Click(TObject*) {
    NascondiAvviso();
    if (serata_.Bevuto()) {
        azzerata_ = SerataAzzerata{serata_.Quantita(), serata_.BicchiereSegnato()};
    }
    serata_.Azzera();
    MostraConteggi();
}

// Serves both kinds of notice: with a saved evening it undoes the reset, otherwise a tap just
// dismisses the text. The counts are put back before NascondiAvviso, which throws the copy away.
void TInserimento::Button2Click(TObject*) {
    if (azzerata_) {
        serata_.Riprendi(azzerata_->quantita, azzerata_->ultimo);
        MostraConteggi();
    }
    NascondiAvviso();
    CheckListBox1->SetFocus();
}

// Does nothing when the copy is already gone, for example because a drink was counted after the
// reset: an undo would then wipe out the new count.
void TInserimento::SerataCancellata() {
    if (azzerata_) {
        const std::string avviso = Tradotto(SerataAzzerataAnnulla);
        MostraAvviso(avviso, avviso);
    }
}

// The undo is given up here: the copy is dropped, the counts stay at zero and the reason is shown
// in a message box instead of the notice.
void TInserimento::SerataNonCancellata(const std::string& motivo) {
    if (azzerata_) {
        azzerata_.reset();
        ShowMessage(Componi(Tradotto(SerataNonCancellataTesto), {motivo}));
    }
}

void TInserimento::UpDown1Click(TObject*, TUDBtnType Button) {
    if (const int indice = CheckListBox1->ItemIndex(); indice >= 0) {
        // A count after a reset leaves nothing to undo, and a notice that goes on would cover the list.
        NascondiAvviso();
        const double quantita = serata_.Quantita()[std::size_t(indice)];
        // The upper arrow counts as a drink taken now, so it goes through ContaBicchiere, which
        // passes the time on. The lower arrow corrects a count and passes no time: 1 becomes 0.5,
        // and at zero it does nothing.
        if (Button == btNext) {
            ContaBicchiere(indice, MezzaUnita);
        } else if (quantita > 0) {
            serata_.ImpostaQuantita(indice, quantita - MezzaUnita);
            MostraConteggio(indice);
        }
    }
    CheckListBox1->SetFocus();
}

void TInserimento::CheckListBox1DrawItem(TControl*, int Index, const TRect& ARect, TOwnerDrawState) {
    // The colour follows the count in serata_, not the row's text: red once something of that
    // drink is counted, black at zero. The number handed to the drawing starts from 1, so row 0 is
    // drawn as drink 1.
    const bool contata = serata_.Quantita().at(std::size_t(Index)) > 0;
    DisegnaRigaBevanda(CheckListBox1->Canvas(), ARect, Index + 1, CheckListBox1->Items()->Strings(Index),
                       contata ? clRed : clBlack, immagine.get());
}

void TInserimento::CheckListBox1MeasureItem(TControl*, int, int& AHeight) {
    AHeight = AltezzaRigaBevanda;
}

// Three things show the limit: the menu caption, its spoken name and the calculator picture, here
// with the button not pressed. Call this after each change of the limit, or they would disagree
// with serata_.
void TInserimento::MostraLimite() {
    MenuItem3->SetCaption(DidascaliaLimite(serata_.LimiteScelto(), platform::Language()));
    MenuItem3->SetAccessibleName(LetturaLimite(serata_.LimiteScelto(), platform::Language()));
    MostraFaccia(Image1, FacceCalcolaPer(serata_.LimiteScelto()), false);
}

// The notice goes first, even if the count is then refused, so an undo still on offer ends here. A
// total equal to QuantitaMassima is accepted; one above it leaves the count as it was.
void TInserimento::ContaBicchiere(int indice, double unita) {
    NascondiAvviso();
    const double quantita = serata_.Quantita()[std::size_t(indice)] + unita;
    if (quantita > QuantitaMassima) {
        ShowMessage(Tradotto(TestoQuantitaMassima));
        return;
    }
    // Conta receives the new total, not the amount added: half a unit on top of 1.5 is passed as
    // 2.
    serata_.Conta(indice, quantita, orologio_());
    MostraConteggio(indice);
}

// The row is composed afresh from the catalogue's initial text, not from what the row shows now,
// so repeated changes do not pile up in it.
void TInserimento::MostraConteggio(int indice) {
    const auto bevanda = std::size_t(indice);
    CheckListBox1->Items()->SetStrings(
        indice,
        bevometro::ComponiVoce(Catalogo.at(bevanda).voceIniziale, serata_.Quantita()[bevanda], Formato()));
}

// The notice takes the focus, so that a screen reader says it and Enter undoes a reset.
void TInserimento::MostraAvviso(const std::string& testo, const std::string& letto) {
    Button2->SetCaption(testo);
    Button2->SetAccessibleName(letto);
    Button2->SetVisible(true);
    // A form that is not on screen yet cannot take the focus, as when FormCreate announces a
    // resumed evening. The notice is then made the active control, to have the focus when the form
    // appears.
    if (Visible()) {
        Button2->SetFocus();
    } else {
        SetActiveControl(Button2);
    }
    // Starting a running timer begins its interval again, so a notice that replaces another gets
    // its full ten seconds.
    scadenzaAvviso_->start();
}

// Called by the timer as well as by the commands. It clears azzerata_ in every case, so a caller
// that needs the saved evening has to use it first.
void TInserimento::NascondiAvviso() {
    scadenzaAvviso_->stop();
    // The focus moves to the list before the button is hidden, since a hidden control cannot keep
    // it; if the focus is elsewhere, it is left alone.
    if (Button2->Visible() && Button2->Focused()) {
        CheckListBox1->SetFocus();
    }
    Button2->SetVisible(false);
    azzerata_.reset();
}

void TInserimento::Prepare() {
    // Read before the base class prepares the form, so that it tells the first call from later
    // ones; the widening is done only once.
    const bool primaVolta = !Prepared();
    TForm::Prepare();
    if (primaVolta) {
        AllargaAlleParole();
    }
}

// Each control may grow only into the free room on its right. The weight label can go from 24 up
// to the reset button, 168 - 130 = 38; a radio button keeps the same margin on both sides of its
// box, so RadioButton1 can reach 64 - 2 * 2 = 60.
void TInserimento::AllargaAlleParole() {
    AllargaAlTesto(Label1, Button1->Left() - Label1->Left());
    const std::pair<TRadioButton*, TGroupBox*> scelte[] = {{RadioButton1, GroupBox1},
                                                           {RadioButton2, GroupBox1},
                                                           {RadioButton3, GroupBox2},
                                                           {RadioButton4, GroupBox2}};
    for (const auto& [scelta, gruppo] : scelte) {
        AllargaAlTesto(scelta, gruppo->Width() - 2 * scelta->Left());
    }
}

// An evening taken up at start says so, with the first drink counted in sight.
void TInserimento::MostraSerataRipresa() {
    // An evening may have counts but no recorded time for the last drink: then no notice appears,
    // but the list is still scrolled.
    if (const std::optional<Momento> ultimo = serata_.BicchiereSegnato()) {
        const std::string quando = QuandoPassato(*ultimo, orologio_(), FusoLocale(), platform::Language());
        MostraAvviso(Componi(Tradotto(SerataRipresa), {quando}),
                     Componi(Tradotto(SerataRipresaLetta), {quando}));
    }
    const auto& quantita = serata_.Quantita();
    // Relies on some count being above zero, which is why FormCreate asks serata_.Bevuto() first;
    // with none, the index would be one past the last drink. Counts of 0, 0, 1 put row 2 at the
    // top.
    const auto prima = std::ranges::find_if(quantita, [](double q) { return q > 0; });
    CheckListBox1->SetTopIndex(int(prima - quantita.begin()));
}

// Goes by the number of rows in the list, so rows and counts must keep the same length and order.
void TInserimento::MostraConteggi() {
    for (int i = 0; i < CheckListBox1->Items()->Count(); ++i) {
        MostraConteggio(i);
    }
}

} // namespace bevometro
