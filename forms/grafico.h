#pragma once

#include "core/quando.h"
#include "core/serata.h"
#include "orologio/orologio.h"
#include "platform/components/forms.h"

#include <optional>

namespace bevometro {

// The level through the hours after the last drink, for the level of the evening's last calculation: made
// the first time it is asked for. The line is red above the driver's limit and green at or under it.
// "prima" and "dopo" (Left and Right) move the last drink by a quarter of an hour; "back" (Escape) goes
// back to `risultato`, the form that opened it.
class Tgrafico : public platform::TForm {
public:
    Tgrafico(Serata& serata, Orologio orologio, platform::TForm* risultato);
    ~Tgrafico() override;

    platform::TPaintBox* PaintBox1;
    platform::TLabel* Label1;
    platform::TLabel* Label2;
    platform::TLabel* Label3;
    platform::TMainMenu* MainMenu1;
    platform::TMenuItem* MenuItem1;
    platform::TMenuItem* MenuItem2;
    platform::TMenuItem* MenuItem3;

    void FormCreate(platform::TObject* Sender);
    void FormKeyDown(platform::TObject* Sender, platform::WORD& Key, platform::TShiftState Shift);
    void MenuItem1Click(platform::TObject* Sender);
    void MenuItem2Click(platform::TObject* Sender);
    void MenuItem3Click(platform::TObject* Sender);
    void PaintBox1Paint(platform::TObject* Sender);

    // Where the chart puts a moment (minutes after the last drink) and a level, in the paint box's
    // device pixels, for the level shown now.
    int XMinuti(double minuti) const;
    int YLivello(double livello) const;

    void setVisible(bool visible) override;

private:
    // The chart's area, the minutes it spans and the level at its top, worked out once per painting.
    struct Scala {
        platform::TRect area;
        double fine;
        double massimo;
        int X(double minuti) const;
        int Y(double livello) const;
    };
    Scala ScalaGrafico() const;
    class Testi;
    Momenti Ore() const;
    // The unrounded level of the last calculation; none when it showed no level.
    std::optional<double> LivelloDisegnato() const;
    // The three lines under the chart, also the chart's accessible description.
    void Aggiorna();
    void SpostaUltimoBicchiere(int passi);
    void DisegnaOre(platform::TCanvas* canvas, const Scala& scala, const Momenti& ore, Testi& testi);
    void DisegnaAdesso(platform::TCanvas* canvas, const Scala& scala, const Momenti& ore, Testi& testi);
    void DisegnaAssi(platform::TCanvas* canvas, const Scala& scala, double livello, Testi& testi);
    void DisegnaLinea(platform::TCanvas* canvas, const Scala& scala, double livello);
    void DisegnaSegni(platform::TCanvas* canvas, const Scala& scala, const TempiGuida& tempi,
                      const Momenti& ore, Testi& testi);

    Serata& serata_;
    Orologio orologio_;
    platform::TForm* risultato_;
};

extern Tgrafico* grafico;

} // namespace bevometro
