// The program as a user whose language is English finds it: the forms' words, the notices, the message
// boxes, the glass form's reasons, what a screen reader says and the guide's picture.
#include "tests/forms/programma.h"

#include "forms/comuni.h"
#include "forms/misura.h"
#include "lingue/scelta.h"
#include "platform/screen/device_screen.h"
#include "platform/system/handles.h"
#include "platform/system/language.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenuBar>

namespace bevometro::test {
namespace {

using namespace std::chrono;
using platform::DeviceScreen;

// A fixed instant in December 2026, with no time zone applied: Alle(21, 30) is the 15th at 21:30.
// The notice test expects that same hour back in the words "last drink at 21:30".
Momento Alle(int ore, int minuti, int giorno = 15) {
    return sys_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

// Runs the shared fixture in English and puts the program's clock in the test's hands. The
// language is set before the base set-up, so whatever that does with lingua_ already finds
// English.
class Inglese : public Programma {
protected:
    void SetUp() override {
        lingua_ = CodiceLingua::Inglese;
        Programma::SetUp();
        // The lambda reads adesso_ at each call, so a test moves the program's time by assigning
        // the member, with nothing to install again.
        orologio_ = [this] { return adesso_; };
    }
    // The program started at `quando`, on the entry form.
    void AvviaAlle(Momento quando) {
        // The time comes first, so that whatever the start reads from the clock is already
        // `quando`. Calling this again in the same test starts the program again at a later hour.
        adesso_ = quando;
        Avvia();
        Clic(Form1->Image2);
    }
    // What a screen reader would say for the object. The object must have an accessible interface,
    // because the pointer is used directly.
    static std::string Nome(QObject* oggetto) {
        return QAccessible::queryAccessibleInterface(oggetto)->text(QAccessible::Name).toStdString();
    }

    Momento adesso_ = Alle(22, 0);
};

TEST_F(Inglese, TheFormsWordsAreEnglish) {
    // Only the entry form is opened. The result form's words are read without a calculation, so
    // its captions must already be English after the start.
    AvviaAlle(Alle(22, 0));
    const struct {
        const char* dove;
        std::string mostrato;
        std::string atteso;
    } casi[] = {
        {"main menu, left", Form1->statictext1->Caption(), "close"},
        {"main menu, middle", Form1->statictext2->Caption(), "drinks"},
        {"main menu, right", Form1->statictext3->Caption(), "guide"},
        {"entry, sex", Inserimento->GroupBox1->Caption(), "sex"},
        {"entry, man", Inserimento->RadioButton1->Caption(), "man"},
        {"entry, woman", Inserimento->RadioButton2->Caption(), "woman"},
        {"entry, stomach", Inserimento->GroupBox2->Caption(), "stomach"},
        {"entry, empty", Inserimento->RadioButton3->Caption(), "empty"},
        {"entry, full", Inserimento->RadioButton4->Caption(), "full"},
        {"entry, weight", Inserimento->Label1->Caption(), "weight"},
        {"entry, calculate", Inserimento->MenuItem2->Caption(), "calculate"},
        {"entry, glass", Inserimento->MenuItem4->Caption(), "glass"},
        {"entry, title", Inserimento->Caption(), "Drinks"},
        {"result, level", risultato->Label4->Caption(), "Your alcohol level is:"},
        {"result, when", risultato->MenuItem2->Caption(), "when"},
        {"result, chart", risultato->MenuItem3->Caption(), "chart"},
        {"result, one more", risultato->MenuItem4->Caption(), "one more?"},
        {"result, title", risultato->Caption(), "result"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(caso.mostrato, caso.atteso) << caso.dove;
    }
    // The searched sentences carry their \r\n, so the places where the lines break are checked
    // along with the words.
    const std::string testoGuida = guida->Memo1->Text();
    EXPECT_NE(testoGuida.find("\r\nThis application estimates the\r\ntheoretical blood alcohol level\r\n"),
              std::string::npos)
        << testoGuida;
    EXPECT_NE(testoGuida.find("\r\nAuthor: the Bevometro development team\r\n"), std::string::npos)
        << testoGuida;
}

// An evening taken up at start, and one reset, say so in English on the entry form's notice.
TEST_F(Inglese, TheEntryFormsNoticeIsEnglish) {
    AvviaAlle(Alle(21, 0));
    // The clock moves before the drinks are counted, so the last drink belongs to 21:30. The
    // second start at 23:00 then has an evening to take up.
    adesso_ = Alle(21, 30);
    Conta(12, 2);
    AvviaAlle(Alle(23, 0));
    ASSERT_TRUE(Inserimento->Button2->isVisible());
    EXPECT_EQ(Inserimento->Button2->Caption(), "resumed: last drink at 21:30");
    // The button shows a shorter sentence than the one it gives a screen reader, which adds the
    // word "evening".
    EXPECT_EQ(Nome(Inserimento->Button2), "evening resumed: last drink at 21:30");
    Clic(Inserimento->Button1);
    // The reset is waited for, and pending events are then delivered, before the notice is looked
    // at.
    AttendiSerata();
    QApplication::processEvents();
    ASSERT_TRUE(Inserimento->Button2->isVisible());
    EXPECT_EQ(Inserimento->Button2->Caption(), "evening reset: undo");
}

TEST_F(Inglese, TheMessageBoxesAreEnglish) {
    AvviaAlle(Alle(22, 0));
    // No drink has been chosen since the start, so asking for the glass form ends in a message
    // instead.
    EXPECT_EQ(RispondiAlMessaggio([] { Inserimento->MenuItem4->trigger(); }),
              "Choose a drink in the list first");
    // The count is put just under the 1000 that the message names, so very few steps are enough to
    // be refused.
    ImpostaConteggio(serata_, 2, 999.5);
    Conta(2, 1);
    EXPECT_EQ(RispondiAlMessaggio([] { Clic(Inserimento->UpDown1->Button(platform::btNext)); }),
              "At most 1000 units are counted per drink");
    // Every weight that cannot be used gets the same plain sentence.
    for (const char* peso : {"abc", "0", "-5"}) {
        Inserimento->peso->SetText(peso);
        EXPECT_EQ(RispondiAlMessaggio([] { Clic(Inserimento->Image1); }),
                  "The weight must be a whole number of kilograms above zero.")
            << peso;
        // The entry form is brought back to the front because the next weight is typed and clicked
        // there too.
        MostraInPrimoPiano(Inserimento);
    }
}

// The glass form says in English why it cannot add what is typed.
TEST_F(Inglese, TheGlassFormsReasonsAreEnglish) {
    AvviaAlle(Alle(22, 0));
    // With a drink chosen the menu item opens the glass form. Without one it gives the message
    // seen in the previous test.
    Inserimento->CheckListBox1->SetItemIndex(5);
    Inserimento->MenuItem4->trigger();
    QApplication::processEvents();
    // An assertion rather than an expectation, since the lines below use the form's members.
    ASSERT_NE(misura, nullptr);
    EXPECT_EQ(misura->Label2->Caption(), "usual glasses");
    EXPECT_EQ(misura->Label5->Caption(), "strength");
    EXPECT_EQ(misura->MenuItem1->Caption(), "cancel");
    EXPECT_EQ(misura->MenuItem2->Caption(), "add");
    // The drink's name is taken from the form's own label, so only the words "glass of" are fixed
    // here.
    EXPECT_EQ(Nome(misura), "glass of " + misura->Label1->Caption());
    const struct {
        const char* volume;
        std::string grado;
        std::string motivo;
    } casi[] = {
        {"", "12", "Type the glass's volume in cc"},
        {"1,5", "12", "Write the volume in whole cc, with digits only"},
        {"150", "", "Type the strength in %vol"},
        {"150", "forte", "The strength is a number with at most one decimal, like 5 or " + Numero("14", "5")},
        {"0", "12", "The volume goes from 10 to 2000 cc"},
    };
    // Both fields are written for each row, so nothing is left over from the row before. The
    // reason is read straight afterwards, so it has to change as the text does. The row "0" has
    // only digits and gets past the first two reasons about the volume, then meets the one about
    // the range.
    for (const auto& caso : casi) {
        misura->volume->SetText(caso.volume);
        misura->gradazione->SetText(caso.grado);
        EXPECT_EQ(misura->Label7->Caption(), caso.motivo) << caso.volume << " cc, " << caso.grado;
    }
}

TEST_F(Inglese, AScreenReaderHearsEnglish) {
    AvviaAlle(Alle(22, 0));
    EXPECT_EQ(Nome(DeviceScreen::Instance()->CloseButton()), "close");
    EXPECT_EQ(Nome(DeviceScreen::Instance()->MenuBar()), "menu");
    EXPECT_EQ(Nome(Inserimento->UpDown1->Button(platform::btNext)), "up");
    EXPECT_EQ(Nome(Inserimento->UpDown1->Button(platform::btPrev)), "down");
    EXPECT_EQ(Nome(Inserimento->peso->Editor()), "weight");
    EXPECT_EQ(Nome(Form1->Image4), "equivalent alcohol units");
    // A picture has no caption to read out, so the quantities it shows are expected in its
    // description, apart from its name.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Form1->Image4)->text(QAccessible::Description).toStdString(),
        "a 330 cc beer, or a 125 cc glass of wine, or an 80 cc aperitif, or a 40 cc spirit");
}

// Loads a picture as the program does and returns its own QImage. The copy is taken before the
// bitmap is deleted, because the pointer belongs to the bitmap. If there is no image the result is
// a null QImage, which the caller checks.
QImage Figura(const char* percorso) {
    const platform::HBITMAP bitmap = platform::LoadBitmapResource(percorso);
    const QImage* immagine = platform::ImageFromBitmap(bitmap);
    const QImage copia = immagine ? *immagine : QImage();
    platform::DeleteObject(bitmap);
    return copia;
}

// The guide's picture says "or" in English; a picture without words is the designed one in any language.
TEST_F(Inglese, TheGuidesPictureHasItsOwnEnglishWords) {
    // The language must be set before loading, since the picture is chosen at that moment. The
    // empty language that follows brings the designed pictures.
    platform::SetLanguage(LinguaDi(CodiceLingua::Inglese));
    const QImage inglese = Figura(":/pictures/unita.bmp");
    const QImage chiusura = Figura(":/bitmaps/CLOSE.bmp");
    platform::SetLanguage({});
    const QImage italiana = Figura(":/pictures/unita.bmp");
    ASSERT_FALSE(inglese.isNull());
    // Equal size with an image that is not null also proves that the designed picture was loaded.
    EXPECT_EQ(inglese.size(), italiana.size());
    EXPECT_NE(inglese, italiana);
    EXPECT_EQ(chiusura, Figura(":/bitmaps/CLOSE.bmp"));
}

} // namespace
} // namespace bevometro::test
