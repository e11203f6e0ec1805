#pragma once

#include "core/orari.h"
#include "core/verdetto.h"
#include "platform/components/forms.h"
#include "platform/components/list_box.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bevometro {

// The entry form: sex, stomach state, weight, the drink list with its arrows and reset, and the
// calculate command.
class TInserimento : public platform::TForm {
public:
    TInserimento();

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
    void Button1Click(platform::TObject* Sender);
    void UpDown1Click(platform::TObject* Sender, platform::TUDBtnType Button);
    void CheckListBox1DrawItem(platform::TControl* Control, int Index, const platform::TRect& ARect,
                               platform::TOwnerDrawState State);
    void CheckListBox1MeasureItem(platform::TControl* Control, int Index, int& AHeight);

    // The drink counts and the estimation, with the device's decimal separator.
    double LeggiQuantita(const std::string& voce) const;
    std::string ComponiVoce(const std::string& voce, double quantita) const;
    std::string NomeImmagine(int numero) const;
    double TassoPerUnita(bool uomo, bool pieno, std::int32_t pesoKg, int bevanda) const;
    // The steps of the calculate command, by themselves: the level of the subject and drinks on the form
    // (appending the counted drinks to `bevuto`), the drinks taken (from `bevuto`) with the effects to
    // expect, and the sanctions.
    double CalcolaTasso();
    std::string TestoEffetti(double livello) const;
    std::string TestoSanzioni(double livello) const;

    // The driver's limit that the verdict and "quando" follow, as chosen with "limite 0.5"/"limite 0.0".
    Limite LimiteScelto() const;

    // Keeps the evening (the counts, the last drink, the limit) for the next start; an evening without
    // a drink leaves no file.
    void SalvaSerata();

private:
    std::vector<std::string> Voci() const;
    // At start, the evening kept by an earlier run, while its level is still above zero.
    void RiprendiSerata();
    void MostraLimite();

    // Whether an evening's file may be there to replace or remove: one was found at start or written.
    bool serataInCorso_ = false;
    // Empty until the user chooses a limit or the settings hold one: only then is it written back.
    std::optional<Limite> limite_;
};

extern TInserimento* Inserimento;
// The drinks taken by the last calculation: one entry text and CR LF per counted drink, in list order.
extern std::string bevuto;
// The picture that the drink list draws with, one drink at a time: made by the form's Create handler and
// freed by its Destroy handler.
extern std::unique_ptr<platform::TBitmap> immagine;

// The last drink: the moment of the latest increase of a count in this run, or where the user moved it;
// a reset forgets it. Without one, the last drink is the moment of the last calculation.
extern std::optional<Momento> ultimoBicchiere;
Momento UltimoBicchiere();

// Where the entry form reads and writes the settings; beside the executable unless set otherwise. The
// evening is kept beside a settings file set here.
void ImpostaFileSettaggi(const std::filesystem::path& file);

} // namespace bevometro
