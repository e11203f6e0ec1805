#pragma once

#include "core/calcolo.h"
#include "core/orari.h"
#include "core/serata.h"
#include "orologio/orologio.h"
#include "platform/components/forms.h"
#include "platform/components/list_box.h"

#include <memory>
#include <vector>

namespace bevometro {

// "un altro?": what one more unit of each drink would do to the level of the evening's last calculation,
// made the first time it is asked for. Each row is red when that level is over the driver's limit, with the
// time it would be under it again, and green when it is not. "back" (Escape) goes back to `risultato`, the
// form that opened it.
class TunAltro : public platform::TForm {
public:
    TunAltro(Serata& serata, Orologio orologio, platform::TForm* risultato);
    ~TunAltro() override;

    platform::TLabel* Label1;
    platform::TListBox* ListBox1;
    platform::TLabel* Label2;
    platform::TMainMenu* MainMenu1;
    platform::TMenuItem* MenuItem1;

    void FormCreate(platform::TObject* Sender);
    void FormDestroy(platform::TObject* Sender);
    void MenuItem1Click(platform::TObject* Sender);
    void ListBox1DrawItem(platform::TControl* Control, int Index, const platform::TRect& ARect,
                          platform::TOwnerDrawState State);
    void ListBox1MeasureItem(platform::TControl* Control, int Index, int& AHeight);

    // The rows for the drinks of the evening's last calculation, one more of each taken now.
    void Mostra();

private:
    Serata& serata_;
    Orologio orologio_;
    platform::TForm* risultato_;
    std::vector<UnAltroBicchiere> righe_;
    Momento adesso_{};
    // The picture that the rows draw with, one drink at a time.
    std::unique_ptr<platform::TBitmap> immagine_;
};

extern TunAltro* unAltro;

} // namespace bevometro
