#pragma once

#include "platform/components/forms.h"

namespace bevometro {

// The guide: the fixed text on what the estimate rests on, the legal limit and the reference units.
class Tguida : public platform::TForm {
public:
    Tguida();

    platform::TMainMenu* MainMenu1;
    platform::TMemo* Memo1;
    platform::TMenuItem* MenuItem1;

    void FormCreate(platform::TObject* Sender);
    void MenuItem1Click(platform::TObject* Sender);
};

extern Tguida* guida;

} // namespace bevometro
