#include "forms/Unit3.h"

#include "core/ancora.h"
#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/letture.h"
#include "forms/Unit4.h"
#include "forms/Unit7.h"
#include "forms/comuni.h"
#include "forms/formato.h"
#include "forms/riga_bevanda.h"
#include "settings/posizione.h"
#include "settings/settaggi.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace bevometro {

using namespace platform;

TInserimento* Inserimento = nullptr;
std::string bevuto;
std::unique_ptr<TBitmap> immagine;

namespace {

constexpr TColor GialloChiaro = 15400959;
constexpr int PassoFrecce = 16;
constexpr double MezzaUnita = 0.5;
// Enough for the longest effect text of the string table.
constexpr int LunghezzaBufferTesto = 800;
constexpr FacceBottone FacceCalcola{u"CALC", u"CALC_UP"};
constexpr std::string_view NessunaBevanda = "Scegli prima una bevanda nella lista";

std::string TestoDaTabella(int numero) {
    std::array<char16_t, LunghezzaBufferTesto> buffer{};
    const int copiati =
        LoadStringW(HInstance(), static_cast<UINT>(numero), buffer.data(), int(buffer.size()));
    return QString::fromUtf16(buffer.data(), copiati).toStdString();
}

// Without its own path the program still starts, with the defaults; the write at the end reports it.
Settaggi SettaggiSalvati(const std::optional<std::filesystem::path>& dato) {
    try {
        return LeggiSettaggi(FileSettaggiInUso(dato));
    } catch (const ErroreSettaggi&) {
        return Settaggi{};
    }
}

void FontPiccolo(TControl* control) {
    Carattere(control, "MS Sans Serif", -11);
}

} // namespace

TInserimento::TInserimento(Serata& serata, Orologio orologio,
                           std::optional<std::filesystem::path> fileSettaggiDato)
    : serata_(serata)
    , orologio_(std::move(orologio))
    , fileSettaggiDato_(std::move(fileSettaggiDato)) {
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetBounds(0, 0, 64, 56);
    GroupBox1->SetCaption("sesso");
    FontPiccolo(GroupBox1);

    RadioButton1 = new TRadioButton(GroupBox1);
    RadioButton1->SetBounds(2, -1, 44, 17);
    RadioButton1->SetCaption("uomo");
    RadioButton1->SetChecked(true);
    FontPiccolo(RadioButton1);

    RadioButton2 = new TRadioButton(GroupBox1);
    RadioButton2->SetBounds(2, 16, 48, 17);
    RadioButton2->SetCaption("donna");
    RadioButton2->SetTabStop(false);

    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetBounds(64, 0, 60, 56);
    GroupBox2->SetCaption("stomaco");
    FontPiccolo(GroupBox2);

    RadioButton3 = new TRadioButton(GroupBox2);
    RadioButton3->SetBounds(1, -1, 45, 17);
    RadioButton3->SetCaption("vuoto");
    RadioButton3->SetChecked(true);

    RadioButton4 = new TRadioButton(GroupBox2);
    RadioButton4->SetBounds(1, 16, 44, 17);
    RadioButton4->SetCaption("pieno");
    RadioButton4->SetTabStop(false);

    Label1 = new TLabel(this);
    Label1->SetBounds(130, 5, 24, 14);
    Label1->SetCaption("peso");
    FontPiccolo(Label1);

    peso = new TEdit(this);
    peso->SetBounds(130, 24, 32, 21);
    peso->SetText("75");
    peso->SetColor(GialloChiaro);
    peso->SetAccessibleName("peso");

    Button1 = new TButton(this);
    Button1->SetBounds(168, 0, 32, 48);
    Button1->SetCaption("reset");
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

    TrackBar1 = new TTrackBar(this);
    TrackBar1->SetBounds(208, 0, 32, 72);
    TrackBar1->SetMin(0);
    TrackBar1->SetMax(150);
    TrackBar1->SetPosition(75);
    TrackBar1->SetAccessibleName("peso");
    TrackBar1->OnChange = [this](TObject* sender) { TrackBar1Change(sender); };

    UpDown1 = new TUpDown(this);
    UpDown1->SetBounds(192, 72, 48, 55);
    UpDown1->SetMin(0);
    UpDown1->SetPosition(0);
    UpDown1->SetAccessibleName("quantità");
    UpDown1->OnClick = [this](auto&&... evento) { UpDown1Click(evento...); };

    CheckListBox1 = new TListBox(this);
    CheckListBox1->SetBounds(0, 56, 186, 134);
    CheckListBox1->SetStyle(lbOwnerDrawFixed);
    CheckListBox1->SetItemHeight(0);
    CheckListBox1->SetAccessibleName("bevande");
    for (const std::string& voce : VociIniziali()) {
        CheckListBox1->Items()->Add(voce);
    }
    CheckListBox1->OnDrawItem = [this](auto&&... evento) { CheckListBox1DrawItem(evento...); };
    CheckListBox1->OnMeasureItem = [this](auto&&... evento) { CheckListBox1MeasureItem(evento...); };
    UpDown1->SetAssociate(CheckListBox1);

    Image1 = new TImage(this);
    Image1->SetBounds(192, 129, 48, 53);
    CaricaFigura(Image1, u"CALC_UP");
    Image1->SetAccessibleName("calcola");
    Image1->OnClick = [this](TObject* sender) { Image1Click(sender); };
    Image1->OnMouseDown = [this](auto&&... evento) { Image1MouseDown(evento...); };
    Image1->OnMouseUp = [this](auto&&... evento) { Image1MouseUp(evento...); };

    MainMenu1 = new TMainMenu(this);
    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption("back");
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };
    MenuItem2 = new TMenuItem(MainMenu1);
    MenuItem2->SetCaption("calcola");
    MenuItem2->OnClick = [this](TObject* sender) { MenuItem2Click(sender); };
    MenuItem3 = new TMenuItem(MainMenu1);
    MenuItem3->SetCaption(DidascaliaLimite(Limite::Ordinario));
    MenuItem3->OnClick = [this](TObject* sender) { MenuItem3Click(sender); };
    MenuItem4 = new TMenuItem(MainMenu1);
    MenuItem4->SetCaption("bicchiere");
    MenuItem4->OnClick = [this](TObject* sender) { MenuItem4Click(sender); };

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
    SetCaption("Inserimento");
    SetMenu(MainMenu1);
    SetCancelItem(MenuItem1);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
}

void TInserimento::FormCreate(TObject*) {
    const Settaggi settaggi = SettaggiSalvati(fileSettaggiDato_);
    (settaggi.uomo ? RadioButton1 : RadioButton2)->SetChecked(true);
    (settaggi.pieno ? RadioButton4 : RadioButton3)->SetChecked(true);
    peso->SetText(settaggi.pesoTesto);
    pesoLetto_ = {settaggi.pesoTesto, peso->Text()};
    // A limit chosen during an evening that goes on is the one in force.
    if (!serata_.LimiteImpostato()) {
        serata_.ImpostaLimite(settaggi.limite);
    }
    MostraConteggi();
    MostraLimite();
    try {
        TrackBar1->SetPosition(StrToInt(peso->Text()));
    } catch (const EConvertError&) {
        // A stored weight that is not a whole number stays in the edit as typed; the bar keeps its
        // designed place, and the calculate command reports the weight when it is used.
    }

    immagine = std::make_unique<TBitmap>();

    const int larghezza = LarghezzaUtile();
    const int altezza = AltezzaUtile();
    SetWidth(larghezza);
    SetHeight(altezza);
    CheckListBox1->SetLeft(0);
    CheckListBox1->SetWidth(larghezza - UpDown1->Width() - 2);
    const int spazio = altezza - CheckListBox1->Top() - CheckListBox1->Height();
    CheckListBox1->SetHeight(CheckListBox1->Height() + spazio);
    UpDown1->SetLeft(CheckListBox1->Width() + 2);
    Image1->SetLeft(CheckListBox1->Width() + 2);
    if (spazio > 0) {
        UpDown1->SetTop(UpDown1->Top() + spazio / 3);
        Image1->SetTop(Image1->Top() + spazio);
    }
    TrackBar1->SetLeft(UpDown1->Left() + PassoFrecce);
}

void TInserimento::FormDestroy(TObject*) {
    immagine.reset();
    const std::string pesoTesto = peso->Text() == pesoLetto_.mostrato ? pesoLetto_.nelFile : peso->Text();
    const Settaggi settaggi{RadioButton1->Checked(), RadioButton4->Checked(), pesoTesto,
                            serata_.LimiteImpostato()};
    const std::filesystem::path file = FileSettaggiInUso(fileSettaggiDato_);
    PreparaCartellaSettaggi(file);
    ScriviSettaggi(file, settaggi);
}

void TInserimento::TrackBar1Change(TObject*) {
    peso->SetText(std::to_string(TrackBar1->Position()));
}

void TInserimento::Image1Click(TObject*) {
    const std::string pesoTesto = peso->Text();
    const std::vector<std::string> voci = Voci();
    const Momento adesso = orologio_();
    try {
        serata_.Registra(adesso, Calcola({pesoTesto, RadioButton1->Checked(), RadioButton4->Checked(), voci,
                                          serata_.LimiteScelto()},
                                         Formato(), TestoDaTabella, bevuto));
        risultato->Mostra(*serata_.Esito());
    } catch (const Exception& errore) {
        serata_.Registra(adesso, EsitoPesoInutilizzabile());
        risultato->Mostra(*serata_.Esito());
        ShowMessage(MessaggioErrore(errore));
    }
    MostraInPrimoPiano(risultato);
}

void TInserimento::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image1, FacceCalcola, true);
}

void TInserimento::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    MostraFaccia(Image1, FacceCalcola, false);
}

void TInserimento::MenuItem1Click(TObject*) {
    MostraInPrimoPiano(Application->MainForm());
}

void TInserimento::MenuItem2Click(TObject* Sender) {
    Image1Click(Sender);
}

void TInserimento::MenuItem3Click(TObject*) {
    serata_.ImpostaLimite(serata_.LimiteScelto() == Limite::Zero ? Limite::Ordinario : Limite::Zero);
    MostraLimite();
    serata_.Salva();
}

void TInserimento::MenuItem4Click(TObject*) {
    const int indice = CheckListBox1->ItemIndex();
    if (indice < 0) {
        ShowMessage(std::string(NessunaBevanda));
        return;
    }
    if (!misura) {
        Application->CreateForm(misura);
    }
    misura->Chiedi(indice, [this, indice](double unita) {
        ContaBicchiere(indice, LeggiQuantita(CheckListBox1->Items()->Strings(indice)) + unita);
        CheckListBox1->SetFocus();
    });
}

void TInserimento::Button1Click(TObject*) {
    std::vector<std::string> voci = Voci();
    Azzera(voci, Formato());
    for (int i = 0; i < int(voci.size()); ++i) {
        CheckListBox1->Items()->SetStrings(i, voci[std::size_t(i)]);
    }
    serata_.Azzera();
    serata_.Salva();
}

void TInserimento::UpDown1Click(TObject*, TUDBtnType Button) {
    if (const int indice = CheckListBox1->ItemIndex(); indice >= 0) {
        const std::string voce = CheckListBox1->Items()->Strings(indice);
        const double quantita = LeggiQuantita(voce);
        if (Button == btNext) {
            ContaBicchiere(indice, quantita + MezzaUnita);
        } else if (quantita > 0) {
            ImpostaConteggio(indice, quantita - MezzaUnita);
            serata_.Salva();
        }
    }
    CheckListBox1->SetFocus();
}

void TInserimento::CheckListBox1DrawItem(TControl*, int Index, const TRect& ARect, TOwnerDrawState) {
    const std::string voce = CheckListBox1->Items()->Strings(Index);
    DisegnaRigaBevanda(CheckListBox1->Canvas(), ARect, Index + 1, voce,
                       LeggiQuantita(voce) > 0 ? clRed : clBlack, immagine.get());
}

void TInserimento::CheckListBox1MeasureItem(TControl*, int, int& AHeight) {
    AHeight = AltezzaRigaBevanda;
}

double TInserimento::LeggiQuantita(const std::string& voce) const {
    return bevometro::LeggiQuantita(voce, Formato());
}

std::string TInserimento::ComponiVoce(const std::string& voce, double quantita) const {
    return bevometro::ComponiVoce(voce, quantita, Formato());
}

void TInserimento::MostraLimite() {
    MenuItem3->SetCaption(DidascaliaLimite(serata_.LimiteScelto()));
    MenuItem3->SetAccessibleName(LetturaLimite(serata_.LimiteScelto()));
}

void TInserimento::ImpostaConteggio(int indice, double quantita) {
    CheckListBox1->Items()->SetStrings(indice,
                                       ComponiVoce(CheckListBox1->Items()->Strings(indice), quantita));
    serata_.ImpostaQuantita(indice, quantita);
}

void TInserimento::ContaBicchiere(int indice, double quantita) {
    ImpostaConteggio(indice, quantita);
    serata_.SegnaBicchiere(orologio_());
    serata_.Salva();
}

// An evening that goes on from an earlier run comes up with its counts.
void TInserimento::MostraConteggi() {
    if (!serata_.Bevuto()) {
        return;
    }
    for (int i = 0; i < CheckListBox1->Items()->Count(); ++i) {
        ImpostaConteggio(i, serata_.Quantita()[std::size_t(i)]);
    }
}

std::vector<std::string> TInserimento::Voci() const {
    std::vector<std::string> voci;
    for (int i = 0; i < CheckListBox1->Items()->Count(); ++i) {
        voci.push_back(CheckListBox1->Items()->Strings(i));
    }
    return voci;
}

} // namespace bevometro
