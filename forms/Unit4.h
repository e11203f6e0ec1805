#pragma once

#include "core/calcolo.h"
#include "core/serata.h"
#include "orologio/orologio.h"
#include "platform/components/forms.h"

namespace bevometro {

// The result: level, verdict picture and line, and the report of effects and sanctions, told for now: once
// the level falls along the line of "quando" and the chart, the estimate it came from is said under the
// verdict. It hides on
// "back" and whenever it loses activation; "quando" tells, for the level shown, when driving is allowed,
// "grafico" draws the level through the hours after the last drink, and "un altro?" lists what one more
// of each drink would do. All three take the level, the limit and the last drink from `serata`.
class Trisultato : public platform::TForm {
public:
    Trisultato(Serata& serata, Orologio orologio);

    platform::TImage* Image2;
    platform::TLabel* Label3;
    platform::TLabel* Label4;
    platform::TLabel* Label5;
    platform::TLabel* Label6;
    platform::TMainMenu* MainMenu1;
    platform::TMemo* Memo1;
    platform::TMenuItem* MenuItem1;
    platform::TMenuItem* MenuItem2;
    platform::TMenuItem* MenuItem3;
    platform::TMenuItem* MenuItem4;

    void MenuItem1Click(platform::TObject* Sender);
    void MenuItem2Click(platform::TObject* Sender);
    void MenuItem3Click(platform::TObject* Sender);
    void MenuItem4Click(platform::TObject* Sender);
    void FormCreate(platform::TObject* Sender);
    void FormDeactivate(platform::TObject* Sender);

    // Shows what a calculation gave, told for now: each part that `esito` holds replaces the one shown.
    void Mostra(const EsitoCalcolo& esito);

    // "quando", "grafico" and "un altro?" are offered exactly while the form shows a level.
    void setVisible(bool visible) override;

private:
    // The calculation `stimato` told for now.
    EsitoCalcolo Adesso(const EsitoCalcolo& stimato) const;
    void MostraAdesso(const EsitoCalcolo& esito);
    void MostraSeCambiato(const EsitoCalcolo& stimato);
    // The line of the estimate the level fell from, under the verdict, with the details below it.
    void MostraPicco(const std::optional<std::string>& picco);

    Serata& serata_;
    Orologio orologio_;
    // Why the level shown is "...", read in its place.
    std::optional<std::string> senzaLivello_;
};

extern Trisultato* risultato;

} // namespace bevometro
