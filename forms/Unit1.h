#pragma once

#include "platform/components/forms.h"

namespace bevometro {

// The main menu: close, data entry and guide buttons over the illustration of the alcohol units.
class TForm1 : public platform::TForm {
public:
    TForm1();

    platform::TImage* Image1;
    platform::TImage* Image2;
    platform::TImage* Image3;
    platform::TImage* Image4;
    platform::TLabel* statictext1;
    platform::TMainMenu* MainMenu1;
    platform::TLabel* statictext2;
    platform::TLabel* statictext3;

    void FormCreate(platform::TObject* Sender);
    void Image1Click(platform::TObject* Sender);
    void Image1MouseDown(platform::TObject* Sender, platform::TMouseButton Button,
                         platform::TShiftState Shift, int X, int Y);
    void Image1MouseUp(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift,
                       int X, int Y);
    void Image2Click(platform::TObject* Sender);
    void Image2MouseDown(platform::TObject* Sender, platform::TMouseButton Button,
                         platform::TShiftState Shift, int X, int Y);
    void Image2MouseUp(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift,
                       int X, int Y);
    void Image3Click(platform::TObject* Sender);
    void Image3MouseDown(platform::TObject* Sender, platform::TMouseButton Button,
                         platform::TShiftState Shift, int X, int Y);
    void Image3MouseUp(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift,
                       int X, int Y);

    // The size every form takes: the work area less the borders (and, for the height, the menu bar).
    // Both ask the system afresh on each call.
    int UsableHeight();
    int UsableWidth();
};

extern TForm1* Form1;

} // namespace bevometro
