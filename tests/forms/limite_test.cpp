/*
 * Tests the choice between the 0.5 and 0.0 limits: its menu item, the picture on the calculate
 * button, the verdict on the result form and the settings file. The fixture fixes the clock and
 * writes the settings before it starts the program, then opens the entry form, so the tests begin
 * there with the ordinary limit. ScegliLimite switches the limit and DueBirreECalcola produces a
 * known level under whichever limit is in force. The file tests go through Termina and Avvia
 * again, because what counts there is what one run leaves for the next.
 */
#include "tests/forms/programma.h"

#include "orologio/orologio.h"
#include "platform/screen/device_screen.h"
#include "platform/system/handles.h"
#include "platform/system/system.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>

#include <algorithm>
#include <cstdlib>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;

constexpr const char* LimiteOrdinario = "limite: 0.5";
constexpr const char* LimiteZero = "limite: 0.0";

// Turns a menu caption into the accessible name expected with it. A caption other than LimiteZero
// gets the ordinary reading.
std::string Lettura(const std::string& didascalia) {
    return didascalia == LimiteZero
               ? "limite 0.0 g/L: neopatentati, sotto i 21 anni, professionisti. Premi per cambiare"
               : "limite 0.5 g/L. Premi per cambiare";
}
// A settings file without the limitezero key. It is also what a first start is expected to write,
// so the file tests build their cases from it.
const std::string Senza = "[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=75\r\n";

QMenuBar* Barra() {
    return DeviceScreen::Instance()->MenuBar();
}

// voce counts from 0 along the menu bar, so 2 is the third item, the one for the limit.
std::string NomeAccessibile(int voce) {
    return QAccessible::queryAccessibleInterface(Barra())->child(voce)->text(QAccessible::Name).toStdString();
}

// Loads the named bitmap resource and compares its pixels with the picture on the result form. A
// form without a picture gives false, since the null check comes before the comparison. The loaded
// bitmap belongs to this function, which releases it only once the comparison is done.
bool FiguraMostrata(const char16_t* nome) {
    const platform::HBITMAP attesa = platform::LoadBitmapW(platform::HInstance(), nome);
    const QImage* mostrata = platform::ImageFromBitmap(risultato->Image2->Picture()->Bitmap()->Handle());
    const bool uguali = mostrata && *mostrata == *platform::ImageFromBitmap(attesa);
    platform::DeleteObject(attesa);
    return uguali;
}

class Limite : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        // The clock stands at 23:00 on 15 December 2026, and is set before Avvia() so that the
        // program runs on it from the start. The late hour makes a waiting time run into the next
        // day.
        orologio_ = [] {
            return std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 15) +
                   std::chrono::hours(23);
        };
        // A new driver: a 75 kg woman on a full stomach.
        ScriviFileSettaggi(Senza);
        Avvia();
        Clic(Form1->Image2);
    }
    void TearDown() override { Programma::TearDown(); }

    static void ScegliLimite() {
        // Goes through the menu action, as a user would, and then lets pending events run so that
        // captions and pictures are up to date when the caller looks at them.
        Inserimento->MenuItem3->trigger();
        QApplication::processEvents();
    }
    // Two normal beers: 0.380 g/L for the new driver.
    void DueBirreECalcola() {
        // A second calculation may begin with the result form still showing, so the way back to
        // the entry form comes first.
        if (!risultato->isHidden()) {
            risultato->MenuItem1->trigger();
            QApplication::processEvents();
        }
        // The reset clears the counts of an earlier call, so that repeated calls calculate from
        // the same two beers.
        Clic(Inserimento->Button1);
        ImpostaConteggio(serata_, 2, 2);
        Clic(Inserimento->Image1);
    }
    static std::string Livello380() { return "0" + platform::DecimalSeparator() + "380 g/L"; }
};

TEST_F(Limite, TheThirdMenuItemSwitchesBetweenTheTwoLimitsAndSaysWhichIsInForce) {
    // The places of the first two items are taken before the limit is switched, to show later that
    // a change of caption does not push them.
    const QRect back = Barra()->actionGeometry(Inserimento->MenuItem1);
    const QRect calcola = Barra()->actionGeometry(Inserimento->MenuItem2);
    // Fixes the order of the items, on which the indexes given to NomeAccessibile rest.
    ASSERT_EQ(Barra()->actions(), (QList<QAction*>{Inserimento->MenuItem1, Inserimento->MenuItem2,
                                                   Inserimento->MenuItem3, Inserimento->MenuItem4}));
    // Each pass checks the present caption first and switches afterwards, so the list starts with
    // the limit in force at the start and then alternates.
    for (const char* atteso : {LimiteOrdinario, LimiteZero, LimiteOrdinario, LimiteZero}) {
        SCOPED_TRACE(atteso);
        EXPECT_EQ(Inserimento->MenuItem3->Caption(), atteso);
        EXPECT_EQ(NomeAccessibile(2), Lettura(atteso));
        const QRect limite = Barra()->actionGeometry(Inserimento->MenuItem3);
        EXPECT_TRUE(Barra()->rect().contains(limite)) << "seen on the bar, not in an overflow menu";
        // right() of a QRect is its last pixel, so an item that begins directly after calcola
        // passes.
        EXPECT_GE(limite.left(), calcola.right());
        EXPECT_EQ(Barra()->actionGeometry(Inserimento->MenuItem1), back);
        EXPECT_EQ(Barra()->actionGeometry(Inserimento->MenuItem2), calcola);
        ScegliLimite();
        EXPECT_EQ(FormeVisibili().front(), Inserimento) << "choosing a limit calculates nothing";
    }
    EXPECT_EQ(NomeAccessibile(0), "back");
    EXPECT_EQ(NomeAccessibile(1), "calcola");
}

// The calculator's screen shows the limit in force, released and pressed, at 1x and at 2x.
TEST_F(Limite, TheCalculatePictureShowsTheLimitInForce) {
    for (const int scala : {1, 2}) {
        SCOPED_TRACE(std::to_string(scala) + "x");
        DeviceScreen::Instance()->resize(240 * scala, 320 * scala);
        QApplication::processEvents();
        const auto figura = [] { return Schermata(Inserimento->Image1); };
        // Calls the mouse handlers directly and takes the picture between them. The release comes
        // before the return, so the next call to figura() sees the button up again.
        const auto premuta = [&] {
            Inserimento->Image1MouseDown(Inserimento->Image1, platform::mbLeft, {}, 0, 0);
            const QImage immagine = figura();
            Inserimento->Image1MouseUp(Inserimento->Image1, platform::mbLeft, {}, 0, 0);
            return immagine;
        };
        // Both ordinary pictures are taken before the switch; they serve as reference for the zero
        // limit and again for the return to 0.5.
        const QImage ordinaria = figura();
        const QImage ordinariaPremuta = premuta();
        ScegliLimite();
        ASSERT_EQ(Inserimento->MenuItem3->Caption(), LimiteZero);
        const QImage zero = figura();
        // The loops below use one pair of coordinates for both pictures, which needs equal sizes.
        ASSERT_EQ(zero.size(), ordinaria.size());
        int diverse = 0;
        int piuInBasso = 0;
        for (int y = 0; y < zero.height(); ++y) {
            for (int x = 0; x < zero.width(); ++x) {
                // An 8-bit picture takes its own palette: only a change that shows counts.
                const QColor a(zero.pixel(x, y));
                const QColor b(ordinaria.pixel(x, y));
                // The largest difference among the three channels decides. A channel that moves by
                // 41 counts as a change, one that moves by 40 does not.
                const int scarto = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                             std::abs(a.blue() - b.blue())});
                if (scarto > 40) {
                    ++diverse;
                    // Rows are visited from top to bottom, so the last assignment leaves the
                    // lowest changed row.
                    piuInBasso = y;
                }
            }
        }
        EXPECT_GT(diverse, 0) << "0.0 on the screen";
        // For a picture 53 pixels high the bound is 53 / 3 = 17, so changes may reach down to row
        // 16.
        EXPECT_LT(piuInBasso, zero.height() / 3) << "the same calculator, only its screen differs";
        EXPECT_NE(premuta(), ordinariaPremuta);
        ScegliLimite();
        EXPECT_EQ(figura(), ordinaria) << "0.5 again";
        EXPECT_EQ(premuta(), ordinariaPremuta);
    }
    // The last pass leaves a 480 by 640 screen, so the usual size is put back.
    DeviceScreen::Instance()->resize(240, 320);
    QApplication::processEvents();
}

TEST_F(Limite, UnderTheZeroLimitTheNewDriverGetsTheRedLightAndItsLine) {
    DueBirreECalcola();
    ASSERT_EQ(risultato->Label3->Caption(), Livello380());
    EXPECT_EQ(risultato->Label5->Caption(), "Sei idoneo alla guida");
    EXPECT_TRUE(FiguraMostrata(u"VERDE"));
    // Kept from the run under the ordinary limit, to be compared with the memo of the second run.
    const std::string memo = risultato->Memo1->Text();

    risultato->MenuItem1->trigger();
    ScegliLimite();
    DueBirreECalcola();
    EXPECT_EQ(risultato->Label3->Caption(), Livello380());
    EXPECT_EQ(risultato->Label5->Caption(), "Limite 0.0 g/L: non puoi guidare");
    EXPECT_EQ(risultato->Image2->accessibleName().toStdString(), "semaforo rosso: non puoi guidare");
    EXPECT_TRUE(FiguraMostrata(u"ROSSO"));
    EXPECT_EQ(risultato->Memo1->Text(), memo) << "the memo is the same under either limit";

    const std::vector<std::string> righe =
        Righe(RispondiAlMessaggio([] { risultato->MenuItem2->trigger(); }));
    // The indexes below need these lines to exist.
    ASSERT_EQ(righe.size(), 5u);
    // From 23:00 to 04:30 is five and a half hours and passes midnight, hence "domani". The level
    // of 0.380 is already below 0.5, hence "subito" for the other limit.
    EXPECT_EQ(righe[1], "A 0" + platform::DecimalSeparator() + "0 g/L: domani alle 04:30");
    EXPECT_EQ(righe[2], "(limite per neopatentati, conducenti sotto i 21 anni e professionali)");
    EXPECT_EQ(righe[3], "Sotto 0" + platform::DecimalSeparator() + "5 g/L: subito");

    // The zero limit is still in force here. After the reset the level is 0, which does not exceed
    // it, so the light is green.
    risultato->MenuItem1->trigger();
    Clic(Inserimento->Button1);
    Clic(Inserimento->Image1);
    EXPECT_EQ(risultato->Label5->Caption(), "Sei idoneo alla guida") << "no drink, level 0";
    EXPECT_TRUE(FiguraMostrata(u"VERDE"));
}

// One case of the settings test: the file a run starts from, what is done during the run, and the
// caption and file expected from it.
struct Corsa {
    const char* caso;
    std::string prima; // the file at start
    int scelte;        // times the limit item is chosen
    const char* didascalia;
    std::string dopo; // the file at the end
};

TEST_F(Limite, TheChoiceIsKeptOnlyOnceMadeOrAlreadyInTheFile) {
    const std::string altre = "[altro]\r\nx=1\r\n\r\n";
    // A choice that is made and undone still leaves its key, as limitezero=0, whereas an untouched
    // one leaves none. Values such as "si" or "01" act as the zero limit and keep their spelling
    // until the item is chosen. Senza.substr(12) drops "[settaggi]" and its line end, 10 + 2
    // characters, so that another key can come first in the section.
    const Corsa casi[] = {
        {"never chosen", Senza, 0, LimiteOrdinario, Senza},
        {"chosen", Senza, 1, LimiteZero, Senza + "limitezero=1\r\n"},
        {"chosen and changed back", Senza, 2, LimiteOrdinario, Senza + "limitezero=0\r\n"},
        {"kept from the file", altre + Senza + "limitezero=1\r\n\r\n[dopo]\r\ny=2\r\n", 0, LimiteZero,
         altre + Senza + "limitezero=1\r\n\r\n[dopo]\r\ny=2\r\n"},
        {"changed from the file", "[settaggi]\r\nlimitezero=1\r\n" + Senza.substr(12), 1, LimiteOrdinario,
         "[settaggi]\r\nlimitezero=0\r\n" + Senza.substr(12)},
        {"any other value is the stricter limit, and stays", Senza + "limitezero=si\r\n", 0, LimiteZero,
         Senza + "limitezero=si\r\n"},
        {"a value with an extra CR", Senza + "limitezero=1\r\r\n", 0, LimiteZero,
         Senza + "limitezero=1\r\r\n"},
        {"any other value changed", Senza + "limitezero=01\r\n", 1, LimiteOrdinario,
         Senza + "limitezero=0\r\n"},
    };
    for (const Corsa& c : casi) {
        SCOPED_TRACE(c.caso);
        // The running program is ended before the file is written, so it cannot save over the
        // case's content, and the following Avvia() reads it.
        Termina();
        ScriviFileSettaggi(c.prima);
        Avvia();
        for (int i = 0; i < c.scelte; ++i) {
            ScegliLimite();
        }
        EXPECT_EQ(Inserimento->MenuItem3->Caption(), c.didascalia);
        Termina();
        EXPECT_EQ(LeggiFileSettaggi(), c.dopo);
        // Starts once more from the file just compared, to show that what was written reads back
        // as the same limit. This run is ended by the next pass.
        Avvia();
        EXPECT_EQ(Inserimento->MenuItem3->Caption(), c.didascalia) << "the next start";
    }
}

TEST_F(Limite, AFirstStartThatNeverTouchesTheChoiceWritesNoKey) {
    Termina();
    // Removed after Termina(), so that the next start finds no file and has to write its own
    // defaults.
    std::filesystem::remove(FileSettaggi());
    Avvia();
    EXPECT_EQ(Inserimento->MenuItem3->Caption(), LimiteOrdinario);
    Termina();
    EXPECT_EQ(LeggiFileSettaggi(), Senza);
}

} // namespace
} // namespace bevometro::test
