#pragma once

#include "platform/components/forms.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace bevometro {

// One glass of a drink by its size: one of the glasses that drink is usually served in, or any volume,
// at the drink's own strength or another, with the count it adds shown before it is added. Made the
// first time it is asked for. "aggiungi" (Enter) adds the glass and closes the form; "annulla"
// (Escape) closes it and adds nothing; a volume or strength it cannot take is explained in place of the
// count, and nothing is added. A screen reader hears the form named by its drink, and the count or the
// reason as the description of the field it is in.
class Tmisura : public platform::TForm {
public:
    Tmisura();
    ~Tmisura() override;

    platform::TLabel* Label1;
    platform::TLabel* Label2;
    platform::TButton* Button1;
    platform::TButton* Button2;
    platform::TButton* Button3;
    platform::TButton* Button4;
    platform::TLabel* Label3;
    platform::TEdit* volume;
    platform::TLabel* Label4;
    platform::TLabel* Label5;
    platform::TEdit* gradazione;
    platform::TLabel* Label6;
    platform::TLabel* Label7;
    platform::TMainMenu* MainMenu1;
    platform::TMenuItem* MenuItem1;
    platform::TMenuItem* MenuItem2;

    void FormCreate(platform::TObject* Sender);
    void FormKeyDown(platform::TObject* Sender, platform::WORD& Key, platform::TShiftState Shift);
    void Button1Click(platform::TObject* Sender);
    void volumeChange(platform::TObject* Sender);
    void gradazioneChange(platform::TObject* Sender);
    void MenuItem1Click(platform::TObject* Sender);
    void MenuItem2Click(platform::TObject* Sender);

    // Shows the form in front for one glass of drink `bevanda` (0 to 14), with the drink's reference
    // glass in the fields; `aggiungi` receives the count once the user adds the glass.
    void Chiedi(int bevanda, std::function<void(double unita)> aggiungi);

private:
    // The usual glasses' buttons, in their order on the form.
    std::array<platform::TButton*, 4> BottoniUsuali() const;
    // The count of the glass in the fields, or none; Label7 and the fields' descriptions tell either.
    std::optional<double> Aggiorna();
    void Spiega(const std::string& testo);

    int bevanda_ = 0;
    std::function<void(double)> aggiungi_;
};

extern Tmisura* misura;

} // namespace bevometro
