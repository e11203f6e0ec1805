#pragma once

#include "core/serata.h"
#include "orologio/orologio.h"
#include "platform/components/forms.h"
#include "platform/components/list_box.h"

#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bevometro {

// The entry form: sex, stomach state, weight, the drink list with its arrows and reset, and the
// calculate command. It reads and writes its settings in `fileSettaggiDato`, or where the program's copy
// keeps them when none is given; the counts, the limit and the last drink it keeps in `serata`.
class TInserimento : public platform::TForm {
public:
    TInserimento(Serata& serata, Orologio orologio, std::optional<std::filesystem::path> fileSettaggiDato);

    platform::TGroupBox* GroupBox1;
    platform::TRadioButton* RadioButton1;
    platform::TRadioButton* RadioButton2;
    platform::TGroupBox* GroupBox2;
    platform::TRadioButton* RadioButton3;
    platform::TRadioButton* RadioButton4;
    platform::TLabel* Label1;
    platform::TEdit* peso;
    platform::TButton* Button1;
    platform::TTrackBar* TrackBar1;
    platform::TUpDown* UpDown1;
    platform::TListBox* CheckListBox1;
    platform::TImage* Image1;
    platform::TMainMenu* MainMenu1;
    platform::TMenuItem* MenuItem1;
    platform::TMenuItem* MenuItem2;
    platform::TMenuItem* MenuItem3;
    platform::TMenuItem* MenuItem4;
    // One line over the foot of the list, shown only when there is something to say: a kept evening taken
    // up at start, or a reset that a tap undoes for a while.
    platform::TButton* Button2;

    void FormCreate(platform::TObject* Sender);
    void FormDestroy(platform::TObject* Sender);
    void TrackBar1Change(platform::TObject* Sender);
    void Image1Click(platform::TObject* Sender);
    void Image1MouseDown(platform::TObject* Sender, platform::TMouseButton Button,
                         platform::TShiftState Shift, int X, int Y);
    void Image1MouseUp(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift,
                       int X, int Y);
    void MenuItem1Click(platform::TObject* Sender);
    void MenuItem2Click(platform::TObject* Sender);
    void MenuItem3Click(platform::TObject* Sender);
    // One glass of the selected drink by its size, added to its count as the upper arrow adds.
    void MenuItem4Click(platform::TObject* Sender);
    void Button1Click(platform::TObject* Sender);
    void UpDown1Click(platform::TObject* Sender, platform::TUDBtnType Button);
    void CheckListBox1DrawItem(platform::TControl* Control, int Index, const platform::TRect& ARect,
                               platform::TOwnerDrawState State);
    void CheckListBox1MeasureItem(platform::TControl* Control, int Index, int& AHeight);
    void Button2Click(platform::TObject* Sender);

    // What became of the evening's file once the counts went back to zero: gone, or still there and why.
    void SerataCancellata();
    void SerataNonCancellata(const std::string& motivo);

    // The list shows the evening's counts as they are now.
    void MostraConteggi();

    // Measures the words when the form is first shown, when the fonts are in place.
    void Prepare() override;

private:
    // The designed words fit; a longer translation takes the room beside them.
    void AllargaAlleParole();
    // `unita` more of a drink, taken now; a count that would pass the largest one is refused, and said.
    void ContaBicchiere(int indice, double unita);
    void MostraConteggio(int indice);
    void MostraLimite();
    // `testo` on the screen, and `letto` as a screen reader says it, in full.
    void MostraAvviso(const std::string& testo, const std::string& letto);
    void NascondiAvviso();
    void MostraSerataRipresa();

    // The weight as the settings file holds it, and as the edit shows it. The edit cannot hold every
    // byte (text that is not UTF-8, control characters, more than 32767 characters): a weight the user
    // never touched goes back to the file exactly as it was read.
    struct PesoLetto {
        std::string nelFile;
        std::string mostrato;
    };

    // The evening as it was before a reset, while the reset can still be undone.
    struct SerataAzzerata {
        Conteggi quantita;
        std::optional<Momento> ultimo;
    };
    std::optional<SerataAzzerata> azzerata_;
    QTimer* scadenzaAvviso_;

    Serata& serata_;
    Orologio orologio_;
    std::optional<std::filesystem::path> fileSettaggiDato_;
    PesoLetto pesoLetto_;
};

extern TInserimento* Inserimento;
// The drinks taken by the last calculation: one entry text and CR LF per counted drink, in list order.
extern std::string bevuto;
// The picture that the drink list draws with, one drink at a time: made by the form's Create handler and
// freed by its Destroy handler.
extern std::unique_ptr<platform::TBitmap> immagine;

} // namespace bevometro
