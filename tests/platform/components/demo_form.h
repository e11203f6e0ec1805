#pragma once

#include "platform/components/forms.h"
#include "platform/components/list_box.h"

#include <string>
#include <utility>
#include <vector>

// A form with one of each control of the component library, wired to record what its handlers hear.
class TDemoForm : public platform::TForm {
public:
    TDemoForm();

    platform::TLabel* Label1;
    platform::TImage* Image1;
    platform::TEdit* Edit1;
    platform::TGroupBox* GroupBox1;
    platform::TRadioButton* RadioButton1;
    platform::TRadioButton* RadioButton2;
    platform::TListBox* ListBox1;
    platform::TTrackBar* TrackBar1;
    platform::TUpDown* UpDown1;
    platform::TButton* Button1;
    platform::TMemo* Memo1;
    platform::TMainMenu* MainMenu1;
    platform::TMenuItem* MenuItem1;
    platform::TMenuItem* MenuItem2;

    // What the handlers heard, in order, e.g. "Image1Click", "UpDown1Click next".
    std::vector<std::string> heard;
    // The colours each owner-drawn item was handed, by index: brush and font colour.
    std::vector<std::pair<platform::TColor, platform::TColor>> drawnColors;

private:
    void ListBox1DrawItem(platform::TControl* control, int index, const platform::TRect& rect,
                          platform::TOwnerDrawState state);
};
