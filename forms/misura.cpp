/*
 * Turns a typed volume and strength into the count of one glass and hands it to a callback. Chiedi
 * stores the drink and the callback, fills the fields and shows the form; after that an edit of
 * either field runs Aggiorna, which puts the count, or the reason for having none, in Label7.
 * Adding runs Aggiorna again and passes on its result, so the count comes from the text in the
 * fields at that moment. Both the usual glasses and the count depend on bevanda_, so Chiedi has to
 * come before the handlers.
 */
#include "forms/misura.h"

#include "core/bicchiere.h"
#include "core/catalogo.h"
#include "forms/comuni.h"
#include "forms/formato.h"

#include <QLineEdit>

#include <array>
#include <span>

namespace bevometro {

using namespace platform;

Tmisura* misura = nullptr;

namespace {

constexpr int Margine = 4;
constexpr int LarghezzaBottone = 54;
// Four buttons start at 4, 62, 120 and 178, with gaps of 4; the last ends at 232, where a text of
// width 228 starting at 4 ends too.
constexpr int PassoBottoni = 58;
constexpr int LarghezzaTesto = 228;
// The strength that the reason for a bad one gives as an example.
constexpr int GradoEsempio = 145;

constexpr const char* Faccia = "Tahoma";

// Called only for a reading that is not valid: whatever is neither empty nor malformed falls to
// the default and is told the range.
std::string MotivoVolume(Digitazione esito) {
    switch (esito) {
    case Digitazione::Vuota:
        return Tradotto("Scrivi il volume del bicchiere in cc");
    case Digitazione::NonNumero:
        return Tradotto("Il volume si scrive in cc interi, solo con le cifre");
    default:
        return Componi(Tradotto("Il volume va da %1 a %2 cc"),
                       {std::to_string(VolumeMinimoCc), std::to_string(VolumeMassimoCc)});
    }
}

std::string MotivoGrado(Digitazione esito) {
    switch (esito) {
    case Digitazione::Vuota:
        return Tradotto("Scrivi la gradazione in %vol");
    case Digitazione::NonNumero:
        // Strengths are held in tenths, so the 145 passed here stands for 14.5; it goes through
        // the same formatting as the text that Chiedi puts in the field.
        return Componi(Tradotto("La gradazione è un numero con al più un decimale, come 5 o %1"),
                       {TestoGrado(GradoEsempio, Formato())});
    default:
        return Componi(Tradotto("La gradazione va da %1 a %2 %vol"),
                       {TestoGrado(GradoMinimo, Formato()), TestoGrado(GradoMassimo, Formato())});
    }
}

// With the whole text selected, the first key typed replaces the old value instead of adding to
// it.
void Seleziona(TEdit* edit) {
    edit->SetFocus();
    edit->Editor()->selectAll();
}

} // namespace

Tmisura::Tmisura() {
    Label1 = new TLabel(this);
    Label1->SetBounds(Margine, 4, LarghezzaTesto, 16);
    Carattere(Label1, Faccia, -12, fsBold);

    Label2 = new TLabel(this);
    Label2->SetBounds(Margine, 26, LarghezzaTesto, 14);
    Label2->SetCaption(Tradotto("bicchieri usuali"));
    Carattere(Label2, Faccia, -11);

    // All four buttons must exist before BottoniUsuali is called, since it copies these pointers.
    Button1 = new TButton(this);
    Button2 = new TButton(this);
    Button3 = new TButton(this);
    Button4 = new TButton(this);
    int left = Margine;
    for (TButton* bottone : BottoniUsuali()) {
        bottone->SetBounds(left, 42, LarghezzaBottone, 28);
        bottone->OnClick = [this](TObject* sender) { Button1Click(sender); };
        left += PassoBottoni;
    }

    Label3 = new TLabel(this);
    Label3->SetBounds(Margine, 84, 70, 14);
    Label3->SetCaption(Tradotto("volume"));
    Carattere(Label3, Faccia, -11);

    volume = new TEdit(this);
    volume->SetBounds(80, 80, 56, 22);
    volume->SetAccessibleName(Tradotto("volume in cc"));
    // A change in either field reaches Aggiorna, which uses both fields and Label7, so neither
    // field is given text in the constructor.
    volume->OnChange = [this](TObject* sender) { volumeChange(sender); };

    Label4 = new TLabel(this);
    Label4->SetBounds(140, 84, 40, 14);
    Label4->SetCaption("cc");
    Carattere(Label4, Faccia, -11);

    Label5 = new TLabel(this);
    Label5->SetBounds(Margine, 112, 70, 14);
    Label5->SetCaption(Tradotto("gradazione"));
    Carattere(Label5, Faccia, -11);

    gradazione = new TEdit(this);
    gradazione->SetBounds(80, 108, 56, 22);
    gradazione->SetAccessibleName(Tradotto("gradazione in %vol"));
    gradazione->OnChange = [this](TObject* sender) { gradazioneChange(sender); };

    Label6 = new TLabel(this);
    Label6->SetBounds(140, 112, 40, 14);
    Label6->SetCaption("%vol");
    Carattere(Label6, Faccia, -11);

    Label7 = new TLabel(this);
    Label7->SetBounds(Margine, 140, LarghezzaTesto, 44);
    Label7->SetWordWrap(true);
    Carattere(Label7, Faccia, -12, fsBold);

    MainMenu1 = new TMainMenu(this);
    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption(Tradotto("annulla"));
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };
    MenuItem2 = new TMenuItem(MainMenu1);
    MenuItem2->SetCaption(Tradotto("aggiungi"));
    MenuItem2->OnClick = [this](TObject* sender) { MenuItem2Click(sender); };

    SetWidth(238);
    SetHeight(266);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption(Tradotto("bicchiere"));
    SetMenu(MainMenu1);
    SetCancelItem(MenuItem1);
    SetActiveControl(volume);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    // The generic lambda hands Key on by reference, which FormKeyDown needs to zero it for the
    // caller.
    OnKeyDown = [this](auto&&... evento) { FormKeyDown(evento...); };
}

// The global is cleared only if it names this object, so destroying another instance leaves it
// alone.
Tmisura::~Tmisura() {
    if (misura == this) {
        misura = nullptr;
    }
}

// Replaces the size set in the constructor with the usable area; the controls keep their places.
void Tmisura::FormCreate(TObject*) {
    SetWidth(LarghezzaUtile());
    SetHeight(AltezzaUtile());
}

// Enter on a usual glass chooses it, as Space does; anywhere else it adds the glass.
void Tmisura::FormKeyDown(TObject* Sender, WORD& Key, TShiftState) {
    if (Key != VK_RETURN) {
        return;
    }
    // By the VCL convention a zeroed Key counts as handled, so the focused control does not act on
    // Enter as well.
    Key = 0;
    for (TButton* bottone : BottoniUsuali()) {
        if (bottone->Focused()) {
            Button1Click(bottone);
            return;
        }
    }
    MenuItem2Click(Sender);
}

// Any of the usual glasses: its volume goes into the field, which takes the focus so that Enter adds it.
void Tmisura::Button1Click(TObject* Sender) {
    const auto* bottone = dynamic_cast<TButton*>(Sender);
    const std::span<const int> usuali = Catalogo[std::size_t(bevanda_)].servizio.usualiCc;
    const std::array<TButton*, 4> bottoni = BottoniUsuali();
    // Button and volume are paired by position, as in Chiedi: the third button takes usuali[2].
    // The number comes from the catalogue because the caption also carries " cc". A sender that is
    // no button matches none, and the text stays as it was.
    for (std::size_t i = 0; i < usuali.size() && i < bottoni.size(); ++i) {
        if (bottoni[i] == bottone) {
            volume->SetText(std::to_string(usuali[i]));
        }
    }
    Seleziona(volume);
}

void Tmisura::volumeChange(TObject*) {
    Aggiorna();
}

void Tmisura::gradazioneChange(TObject*) {
    Aggiorna();
}

void Tmisura::MenuItem1Click(TObject*) {
    Close();
}

void Tmisura::MenuItem2Click(TObject*) {
    const std::optional<double> unita = Aggiorna();
    if (!unita) {
        // Focus goes to the field that the reason in Label7 speaks of: the strength only when the
        // volume is valid, so the volume when both are wrong.
        const bool volumeValido = LeggiVolume(volume->Text()).esito == Digitazione::Valida;
        Seleziona(volumeValido ? gradazione : volume);
        return;
    }
    // The callback runs after Close and is a member, so closing must not destroy the object at
    // once. An empty callback is skipped, as calling it would throw.
    Close();
    if (aggiungi_) {
        aggiungi_(*unita);
    }
}

void Tmisura::Chiedi(int bevanda, std::function<void(double)> aggiungi) {
    // Stored before the fields are filled, because a change event from SetText runs Aggiorna,
    // which counts for bevanda_.
    bevanda_ = bevanda;
    aggiungi_ = std::move(aggiungi);
    const Bevanda& scelta = Catalogo.at(std::size_t(bevanda));
    Label1->SetCaption(std::string(EtichettaBevanda(std::size_t(bevanda), platform::Language())));
    SetAccessibleName(Componi(Tradotto("bicchiere di %1"), {Label1->Caption()}));
    const std::span<const int> usuali = scelta.servizio.usualiCc;
    const std::array<TButton*, 4> bottoni = BottoniUsuali();
    for (std::size_t i = 0; i < bottoni.size(); ++i) {
        // With three usual glasses the fourth button is hidden; its old caption stays but is not
        // seen.
        bottoni[i]->SetVisible(i < usuali.size());
        if (i < usuali.size()) {
            bottoni[i]->SetCaption(std::to_string(usuali[i]) + " cc");
        }
    }
    const Bicchiere riferimento = BicchiereDiRiferimento(std::size_t(bevanda));
    volume->SetText(std::to_string(riferimento.cc));
    gradazione->SetText(TestoGrado(riferimento.decimiGrado, Formato()));
    // Needed even when both texts are the same as last time, since the drink may differ and the
    // count with it. It also settles a reading made between the two SetText calls, with the new
    // volume beside the old strength.
    Aggiorna();
    MostraInPrimoPiano(this);
    // Comes after the form is shown, because a control on a hidden form cannot take the focus.
    Seleziona(volume);
}

std::array<TButton*, 4> Tmisura::BottoniUsuali() const {
    return {Button1, Button2, Button3, Button4};
}

std::optional<double> Tmisura::Aggiorna() {
    const Letto cc = LeggiVolume(volume->Text());
    const Letto grado = LeggiGrado(gradazione->Text());
    // One bad field is enough for no count, and the volume's reason goes first: with an empty
    // volume and letters for the strength, only the missing volume is explained.
    if (cc.esito != Digitazione::Valida || grado.esito != Digitazione::Valida) {
        Label7->Font()->SetColor(ColoreOltre);
        Spiega(cc.esito != Digitazione::Valida ? MotivoVolume(cc.esito) : MotivoGrado(grado.esito));
        return std::nullopt;
    }
    const Bicchiere scelto{cc.valore, grado.valore};
    const double unita = UnitaBicchiere(std::size_t(bevanda_), scelto);
    Label7->Font()->SetColor(clBlack);
    Spiega(TestoBicchiere(scelto, unita, Formato()));
    return unita;
}

// What Label7 shows is what the fields say to a screen reader, which hears it change where the focus is.
void Tmisura::Spiega(const std::string& testo) {
    Label7->SetCaption(testo);
    // The field with the focus last, so that its change is the one heard.
    const bool sulVolume = volume->Focused();
    // With the focus in volume the order is gradazione, volume; otherwise it is volume,
    // gradazione. Both fields get the text either way.
    for (TEdit* campo : {sulVolume ? gradazione : volume, sulVolume ? volume : gradazione}) {
        campo->SetAccessibleDescription(testo);
    }
}

} // namespace bevometro
