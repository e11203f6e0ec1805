/*
 * Drives the program's forms through clicks, menu commands and activation changes, and checks
 * which forms are visible, in what order, and which one is active. The navigation paths are data:
 * a path is a list of steps, and one parameterized test performs each step and compares the
 * visible forms before going on to the next, so a step starts from the state the previous one
 * left. The separate tests cover the result form hiding by itself, the end of the program, and the
 * look and names of the picture buttons. The fixture starts the program anew for each test, from
 * the main menu.
 */
#include "tests/forms/programma.h"

#include "platform/screen/device_screen.h"
#include "platform/system/handles.h"

#include <QApplication>
#include <QTest>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;
using platform::TForm;

class Navigazione : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
    }
    static platform::DeviceWindow* Attiva() { return DeviceScreen::Instance()->ActiveWindow(); }
};

enum class Forma { Menu, Guida, Dati, Risultato };

// The pointer is read at the moment of the check. The tables below are built before main runs,
// when no form exists yet, so they name forms by this enumeration instead of holding pointers.
TForm* Di(Forma forma) {
    switch (forma) {
    case Forma::Menu:
        return Form1;
    case Forma::Guida:
        return guida;
    case Forma::Dati:
        return Inserimento;
    case Forma::Risultato:
        return risultato;
    }
    return nullptr;
}

// Fires the menu command directly, without a click on the menu bar, then handles pending events so
// that the new order of forms can be checked on return.
void Indietro(platform::TMenuItem* voce) {
    voce->trigger();
    QApplication::processEvents();
}

// One thing the user does, and the forms seen after it: the visible ones top first, and the active one.
struct Passo {
    const char* azione;
    // A plain function pointer, so the lambdas capture nothing and reach the forms through the
    // global pointers when they run.
    void (*esegui)();
    std::vector<Forma> visibili;
    Forma attiva;
};

struct Percorso {
    // Becomes part of the test's name: it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* nome;
    std::vector<Passo> passi;
};

// Defined before the table that copies it: within one source file, such objects are initialized
// from top to bottom.
const Passo ApriDati{"ins dati", [] { Clic(Form1->Image2); }, {Forma::Dati, Forma::Menu}, Forma::Dati};

// A form opened from the menu stays open behind it on "back"; the result hides.
const Percorso Percorsi[] = {
    {"DataEntryPictureRaisesTheEntryFormAndBackLeavesItOpenBehindTheMenu",
     {
         ApriDati,
         {"back", [] { Indietro(Inserimento->MenuItem1); }, {Forma::Menu, Forma::Dati}, Forma::Menu},
     }},
    {"GuidePictureRaisesTheGuideAndBackLeavesItOpenBehind",
     {
         {"guida", [] { Clic(Form1->Image3); }, {Forma::Guida, Forma::Menu}, Forma::Guida},
         {"back", [] { Indietro(guida->MenuItem1); }, {Forma::Menu, Forma::Guida}, Forma::Menu},
         {"ins dati", [] { Clic(Form1->Image2); }, {Forma::Dati, Forma::Menu, Forma::Guida}, Forma::Dati},
     }},
    {"ResultHidesOnBack",
     {
         ApriDati,
         {"calcola",
          [] { Clic(Inserimento->Image1); },
          {Forma::Risultato, Forma::Dati, Forma::Menu},
          Forma::Risultato},
         {"back", [] { Indietro(risultato->MenuItem1); }, {Forma::Dati, Forma::Menu}, Forma::Dati},
     }},
};

class PercorsoNavigazione : public Navigazione, public ::testing::WithParamInterface<Percorso> {};

TEST_P(PercorsoNavigazione, EachStepShowsTheFormsInOrder) {
    for (const Passo& passo : GetParam().passi) {
        SCOPED_TRACE(passo.azione);
        passo.esegui();
        std::vector<TForm*> attese;
        for (const Forma forma : passo.visibili) {
            attese.push_back(Di(forma));
        }
        // Comparing the whole list also catches a form that should have hidden or one in the wrong
        // place. A mismatch is recorded and the path goes on.
        EXPECT_EQ(FormeVisibili(), attese);
        EXPECT_EQ(Attiva(), Di(passo.attiva));
    }
}

INSTANTIATE_TEST_SUITE_P(Percorsi, PercorsoNavigazione, ::testing::ValuesIn(Percorsi),
                         [](const ::testing::TestParamInfo<Percorso>& info) { return info.param.nome; });

// No "back" here: the menu form is brought to the front while the result is open, and losing its
// place is enough to hide the result.
TEST_F(Navigazione, ResultHidesWhenAnotherFormIsActivated) {
    Clic(Form1->Image2);
    Clic(Inserimento->Image1);
    platform::SetForegroundWindow(Form1->Handle());
    QApplication::processEvents();
    EXPECT_TRUE(risultato->isHidden());
    EXPECT_EQ(Attiva(), Form1);
}

TEST_F(Navigazione, ResultHidesWhenTheDeviceWindowLosesActivation) {
    Clic(Form1->Image2);
    Clic(Inserimento->Image1);
    QWidget altraApplicazione;
    altraApplicazione.show();
    altraApplicazione.activateWindow();
    // Activation reaches the window through events, so the test waits for it; if it never comes,
    // the checks below would say nothing about the result form.
    ASSERT_TRUE(QTest::qWaitFor([] { return !DeviceScreen::Instance()->isActiveWindow(); }));
    QApplication::processEvents();
    EXPECT_TRUE(risultato->isHidden());
    EXPECT_FALSE(Inserimento->isHidden());
}

TEST_F(Navigazione, ClosePictureEndsTheProgram) {
    EXPECT_FALSE(platform::Application->Terminated());
    Clic(Form1->Image1);
    EXPECT_TRUE(platform::Application->Terminated());
}

TEST_F(Navigazione, PictureButtonsShowThePressedFaceWhileHeld) {
    // Two loads of one bitmap have different handles, so the comparison is made on the images'
    // contents.
    const auto stessaFigura = [](platform::TImage* image, const char16_t* nome) {
        const platform::HBITMAP attesa = platform::LoadBitmapW(platform::HInstance(), nome);
        const bool uguali = *platform::ImageFromBitmap(image->Picture()->Bitmap()->Handle()) ==
                            *platform::ImageFromBitmap(attesa);
        // The bitmap loaded for the comparison belongs to this lambda; the one shown stays with
        // its picture.
        platform::DeleteObject(attesa);
        return uguali;
    };
    const struct {
        platform::TImage* image;
        const char16_t* premuto;
        const char16_t* rilasciato;
    } bottoni[] = {
        {Form1->Image1, u"CLOSE", u"CLOSE_UP"},
        {Form1->Image2, u"BOOK", u"BOOK_UP"},
        {Form1->Image3, u"QUESTION", u"QUESTION_UP"},
        {Inserimento->Image1, u"CALC", u"CALC_UP"},
    };
    for (const auto& b : bottoni) {
        SCOPED_TRACE(QString::fromStdU16String(b.premuto).toStdString());
        EXPECT_TRUE(stessaFigura(b.image, b.rilasciato));
        QTest::mousePress(b.image, Qt::RightButton, {}, QPoint(3, 3));
        EXPECT_TRUE(stessaFigura(b.image, b.premuto));
        QTest::mouseRelease(b.image, Qt::RightButton, {}, QPoint(3, 3));
        EXPECT_TRUE(stessaFigura(b.image, b.rilasciato));
    }
}

TEST_F(Navigazione, PicturesThatActAsButtonsCarryTheirNames) {
    EXPECT_EQ(Form1->Image1->accessibleName().toStdString(), "close");
    EXPECT_EQ(Form1->Image2->accessibleName().toStdString(), "ins dati");
    EXPECT_EQ(Form1->Image3->accessibleName().toStdString(), "guida");
    EXPECT_EQ(Inserimento->Image1->accessibleName().toStdString(), "calcola");
}

} // namespace
} // namespace bevometro::test
