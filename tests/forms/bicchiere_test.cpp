// One glass by its size, from the entry form: the fourth menu item, the form it opens, and the count it
// adds, through the real controls by pointer and by keyboard.
#include "tests/forms/lettore.h"
#include "tests/forms/programma.h"

#include "core/catalogo.h"
#include "forms/formato.h"
#include "forms/misura.h"
#include "orologio/orologio.h"
#include "platform/screen/device_screen.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;
using platform::TForm;

const Momento Sera =
    std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 15) + std::chrono::hours(23);
constexpr int Normale = 2;
constexpr int Vino = 5;

// The bar belongs to the screen and not to a form, so what it holds changes with the form in
// front: the entry form's four items, then the two of misura.
QMenuBar* Barra() {
    return DeviceScreen::Instance()->MenuBar();
}

// Computed counts follow the device's separator, so expected texts are built with it, while the
// strengths inside the drinks' names keep a full stop, as in "Birra analcolica 0.5%vol".
std::string Sep() {
    return platform::DecimalSeparator();
}

// Each test starts on the entry form with the screen active and a clock it can move. The helpers
// send real mouse and key events and then let the queue run, so an assertion right after a helper
// sees the finished state.
class BicchiereSuMisura : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        // The clock reads adesso_ at each call and not once at the start, so a test that moves
        // adesso_ moves the program's time with it.
        orologio_ = [this] { return adesso_; };
        Avvia();
        // Keys go to the active window, which a window manager would activate.
        DeviceScreen::Instance()->activateWindow();
        // Without an active window there is no focus widget, and the keyboard steps would have
        // nowhere to go; a failure here stops the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(DeviceScreen::Instance()));
        Clic(Form1->Image2);
    }
    void TearDown() override { Programma::TearDown(); }

    static QWidget* Fuoco() { return QApplication::focusWidget(); }
    static void Tasto(Qt::Key tasto) {
        QTest::keyClick(Fuoco() ? Fuoco() : DeviceScreen::Instance(), tasto);
        QApplication::processEvents();
    }
    static void Scrivi(const QString& testo) {
        QTest::keyClicks(Fuoco(), testo);
        QApplication::processEvents();
    }
    // A tap on the menu bar's item, where it is drawn.
    static void Tocca(QAction* voce) {
        // The item must belong to the form in front: an action that is not on the bar has no
        // geometry to aim at.
        QTest::mouseClick(Barra(), Qt::LeftButton, {}, Barra()->actionGeometry(voce).center());
        QApplication::processEvents();
    }
    // A tap on the drink's row of the list.
    static void ToccaBevanda(int indice) {
        QListWidget* lista = Inserimento->CheckListBox1->List();
        // Scrolled into view first, because the item's rectangle is in viewport coordinates and a
        // row out of sight would put the click outside the viewport.
        lista->scrollToItem(lista->item(indice));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(indice)).center());
        QApplication::processEvents();
    }
    static std::string Voce(int indice) { return Inserimento->CheckListBox1->Items()->Strings(indice); }
    static platform::DeviceWindow* Attiva() { return DeviceScreen::Instance()->ActiveWindow(); }
    static std::string Mostrato() { return misura->Label7->Caption(); }

    Momento adesso_ = Sera;
};

// For the tests that measure layout and names in each language, since a translation can be wider
// than the Italian text. Tests with literal Italian texts stay on the plain fixture.
class BicchiereInOgniLingua : public InOgniLingua<BicchiereSuMisura> {};

TEST_P(BicchiereInOgniLingua, TheFourthMenuItemFitsBesideTheThreeDesignedOnes) {
    ASSERT_EQ(Barra()->actions(), (QList<QAction*>{Inserimento->MenuItem1, Inserimento->MenuItem2,
                                                   Inserimento->MenuItem3, Inserimento->MenuItem4}));
    EXPECT_EQ(Inserimento->MenuItem4->Caption(), Tradotto("bicchiere"));
    int destra = 0;
    for (QAction* voce : Barra()->actions()) {
        const QRect posto = Barra()->actionGeometry(voce);
        EXPECT_TRUE(Barra()->rect().contains(posto)) << voce->text().toStdString() << " is on the bar itself";
        // destra holds the right edge of the item before, so this fails when an item starts to the
        // left of that edge, by overlap or by order.
        EXPECT_GE(posto.left(), destra);
        destra = posto.right();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Barra())->child(3)->text(QAccessible::Name).toStdString(),
              Inserimento->MenuItem4->Caption());
}

TEST_F(BicchiereSuMisura, WithNoDrinkSelectedItSaysSoAndOpensNothing) {
    EXPECT_EQ(RispondiAlMessaggio([] { Tocca(Inserimento->MenuItem4); }),
              "Scegli prima una bevanda nella lista");
    EXPECT_EQ(FormeVisibili().front(), Inserimento);
    EXPECT_EQ(misura, nullptr) << "made only when first asked for";
}

TEST_F(BicchiereSuMisura, ByPointerAMediaOfBeerAddsOneAndAHalfAndMovesTheLastDrink) {
    ToccaBevanda(Normale);
    Clic(Inserimento->UpDown1->Button(platform::btNext));
    ASSERT_EQ(Voce(Normale), "n. 0" + Sep() + "5 Birra normale 5%vol");
    adesso_ += std::chrono::minutes(20);

    Tocca(Inserimento->MenuItem4);
    ASSERT_NE(misura, nullptr);
    EXPECT_EQ(Attiva(), misura);
    EXPECT_EQ(misura->Caption(), "bicchiere");
    EXPECT_EQ(misura->Label1->Caption(), "Birra normale 5%vol");
    // The form opens on the drink's own glass and strength, which count as exactly 1 unit.
    EXPECT_EQ(misura->volume->Text(), "330");
    EXPECT_EQ(misura->gradazione->Text(), "5");
    EXPECT_EQ(Mostrato(), "330 cc al 5% = 1 unità");
    const std::vector<std::string> usuali{"200 cc", "330 cc", "400 cc", "500 cc"};
    const std::array<platform::TButton*, 4> bottoni{misura->Button1, misura->Button2, misura->Button3,
                                                    misura->Button4};
    for (std::size_t i = 0; i < bottoni.size(); ++i) {
        EXPECT_TRUE(bottoni[i]->isVisible());
        EXPECT_EQ(bottoni[i]->Caption(), usuali[i]);
    }
    EXPECT_EQ(Voce(Normale), "n. 0" + Sep() + "5 Birra normale 5%vol")
        << "nothing is added before confirming";

    Clic(misura->Button3);
    EXPECT_EQ(misura->volume->Text(), "400");
    // The expected count agrees with 400 / 330 = 1.21 glasses of the same strength, taken up to
    // the next half, 1.5.
    EXPECT_EQ(Mostrato(), "400 cc al 5% = 1" + Sep() + "5 unità");
    Tocca(misura->MenuItem2);

    EXPECT_EQ(Attiva(), Inserimento);
    EXPECT_TRUE(misura->isHidden());
    // 0.5 from the arrow plus 1.5 from the glass make 2, and a whole count is written without
    // decimals.
    EXPECT_EQ(Voce(Normale), "n. 2 Birra normale 5%vol");
    EXPECT_EQ(serata_.BicchiereSegnato(), Sera + std::chrono::minutes(20)) << "as the upper arrow moves it";
    EXPECT_EQ(Inserimento->CheckListBox1->ItemIndex(), Normale);
    EXPECT_EQ(Fuoco(), Inserimento->CheckListBox1->Widget())
        << "the focus goes back to the list, as after an arrow";

    Clic(Inserimento->Image1);
    EXPECT_NE(risultato->Memo1->Text().find("n. 2 Birra normale 5%vol\r\n"), std::string::npos)
        << "the drinks taken show the count";
}

TEST_F(BicchiereSuMisura, ByKeyboardAStrongWineAndTheKeysThatChooseAddOrCancel) {
    Inserimento->CheckListBox1->SetFocus();
    // Bounded by the number of drinks, so a list that ignores the Down key ends in the assertion
    // below and not in an endless loop.
    for (int i = 0; i < NumeroBevande && Inserimento->CheckListBox1->ItemIndex() != Vino; ++i) {
        Tasto(Qt::Key_Down);
    }
    ASSERT_EQ(Inserimento->CheckListBox1->ItemIndex(), Vino);
    Tasto(Qt::Key_F10);
    // F10 has put the keyboard on the menu bar; Left from the first item wraps round to the last,
    // which is the fourth.
    Tasto(Qt::Key_Left);
    ASSERT_EQ(Barra()->activeAction(), Inserimento->MenuItem4);
    Tasto(Qt::Key_Return);
    ASSERT_EQ(Attiva(), misura);
    EXPECT_EQ(misura->Label1->Caption(), "Vino 12%vol");
    EXPECT_TRUE(misura->Button1->isVisible());
    EXPECT_TRUE(misura->Button2->isVisible());
    EXPECT_FALSE(misura->Button3->isVisible()) << "wine has two usual glasses";
    EXPECT_FALSE(misura->Button4->isVisible());
    EXPECT_EQ(misura->Button2->Caption(), "150 cc");
    EXPECT_EQ(Fuoco(), misura->volume->Widget());

    // Typed without selecting first: the volume must become 150 and not be joined to the 125
    // already there, so the form has to open with this text selected. The strength is selected by
    // hand before typing.
    Scrivi("150");
    Tasto(Qt::Key_Tab);
    EXPECT_EQ(Fuoco(), misura->gradazione->Widget());
    misura->gradazione->Editor()->selectAll();
    Scrivi("14,5");
    // A comma is accepted as typed and shown back with the device's separator. 150 x 14.5 = 2175
    // against 125 x 12 = 1500 for the drink's own glass is 1.45, expected as 1.5 units.
    EXPECT_EQ(Mostrato(), "150 cc al 14" + Sep() + "5% = 1" + Sep() + "5 unità");
    Tasto(Qt::Key_Return);
    EXPECT_EQ(Attiva(), Inserimento);
    EXPECT_EQ(Voce(Vino), "n. 1" + Sep() + "5 Vino 12%vol");

    // Escape cancels, with whatever the fields hold.
    Tasto(Qt::Key_F10);
    Tasto(Qt::Key_Left);
    Tasto(Qt::Key_Return);
    ASSERT_EQ(Attiva(), misura);
    EXPECT_EQ(misura->volume->Text(), "125") << "each time the drink's own glass first";
    EXPECT_EQ(misura->gradazione->Text(), "12");
    // A valid volume, well within 10 to 2000, so if the count stays at 1.5 it is Escape that
    // dropped it and not a refusal.
    Scrivi("1000");
    Tasto(Qt::Key_Escape);
    EXPECT_EQ(Attiva(), Inserimento);
    EXPECT_TRUE(misura->isHidden());
    EXPECT_EQ(Voce(Vino), "n. 1" + Sep() + "5 Vino 12%vol");

    // Enter on a usual glass chooses it as Space does, and the next Enter adds it.
    Tasto(Qt::Key_F10);
    Tasto(Qt::Key_Left);
    Tasto(Qt::Key_Return);
    misura->Button2->SetFocus();
    Tasto(Qt::Key_Return);
    EXPECT_EQ(misura->volume->Text(), "150");
    // The focus moves from the glass to the volume field, so a second Enter confirms the form,
    // where on the button it would choose the glass again.
    EXPECT_EQ(Fuoco(), misura->volume->Widget());
    EXPECT_EQ(Voce(Vino), "n. 1" + Sep() + "5 Vino 12%vol");
    misura->Button1->SetFocus();
    Tasto(Qt::Key_Space);
    EXPECT_EQ(misura->volume->Text(), "125");
    Tasto(Qt::Key_Return);
    // 125 cc at 12% is the drink's own glass, 1 unit, so the 1.5 from before becomes 2.5.
    EXPECT_EQ(Voce(Vino), "n. 2" + Sep() + "5 Vino 12%vol");
}

TEST_F(BicchiereSuMisura, BadInputShowsTheReasonAndAddsNothing) {
    const std::string decimo = "0" + Sep() + "1";
    // sulVolume says which field is at fault and must get the focus. The cases include values just
    // outside the limits (9 and 2001 cc, 80,1 %vol), empty fields, words and too many decimals:
    // the volume takes none, the strength one.
    const struct {
        const char* volume;
        const char* gradazione;
        std::string motivo;
        bool sulVolume;
    } casi[] = {
        {"", "5", "Scrivi il volume del bicchiere in cc", true},
        {"0", "5", "Il volume va da 10 a 2000 cc", true},
        {"9", "5", "Il volume va da 10 a 2000 cc", true},
        {"2001", "5", "Il volume va da 10 a 2000 cc", true},
        {"mezzo", "5", "Il volume si scrive in cc interi, solo con le cifre", true},
        {"40,5", "5", "Il volume si scrive in cc interi, solo con le cifre", true},
        {"400", "", "Scrivi la gradazione in %vol", false},
        {"400", "0", "La gradazione va da " + decimo + " a 80 %vol", false},
        {"400", "80,1", "La gradazione va da " + decimo + " a 80 %vol", false},
        {"400", "cinque", "La gradazione è un numero con al più un decimale, come 5 o 14" + Sep() + "5",
         false},
        {"400", "4,75", "La gradazione è un numero con al più un decimale, come 5 o 14" + Sep() + "5", false},
    };
    ToccaBevanda(Normale);
    Tocca(Inserimento->MenuItem4);
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.volume) + " cc, " + c.gradazione + " %vol");
        misura->volume->Editor()->selectAll();
        // Needed for the empty cases: typing an empty string sends no key, so without Backspace
        // the old text would stay.
        QTest::keyClick(misura->volume->Editor(), Qt::Key_Backspace);
        QTest::keyClicks(misura->volume->Editor(), c.volume);
        misura->gradazione->Editor()->selectAll();
        QTest::keyClick(misura->gradazione->Editor(), Qt::Key_Backspace);
        QTest::keyClicks(misura->gradazione->Editor(), c.gradazione);
        EXPECT_EQ(Mostrato(), c.motivo) << "told as it is typed";
        Tocca(misura->MenuItem2);
        EXPECT_EQ(Mostrato(), c.motivo);
        EXPECT_EQ(Attiva(), misura) << "the form stays for the user to mend";
        EXPECT_EQ(Fuoco(), (c.sulVolume ? misura->volume : misura->gradazione)->Widget());
        Tasto(Qt::Key_Return);
        EXPECT_EQ(Attiva(), misura);
        EXPECT_EQ(Voce(Normale), "n. 0 Birra normale 5%vol");
    }
    EXPECT_FALSE(serata_.BicchiereSegnato().has_value()) << "no glass was added, so no last drink";
    Tocca(misura->MenuItem1);
    EXPECT_EQ(Attiva(), Inserimento);
    EXPECT_EQ(Voce(Normale), "n. 0 Birra normale 5%vol");
}

// A screen reader hears the form by its drink, the count or the reason where the focus is, as it changes,
// and after "aggiungi" the drink's row with its new count.
TEST_F(BicchiereSuMisura, AScreenReaderHearsTheDrinkTheCountOrTheReasonAndTheNewCount) {
    Lettore lettore;
    ToccaBevanda(Normale);
    Tocca(Inserimento->MenuItem4);
    const auto testo = [](QObject* oggetto, QAccessible::Text quale) {
        return QAccessible::queryAccessibleInterface(oggetto)->text(quale).toStdString();
    };
    EXPECT_EQ(testo(misura, QAccessible::Name), "bicchiere di Birra normale 5%vol");
    for (platform::TEdit* campo : {misura->volume, misura->gradazione}) {
        EXPECT_EQ(testo(campo->Editor(), QAccessible::Description), "330 cc al 5% = 1 unità");
    }
    // The cases build on one another, as the form is not reset: 5 cc is refused, 500 cc mends it,
    // and the strength is then changed with 500 cc still in place. The last, 500 x 8 = 4000
    // against 330 x 5 = 1650, is 2.42, expected as 2.5.
    const struct {
        platform::TEdit* campo;
        const char* scritto;
        std::string detto;
    } casi[] = {
        {misura->volume, "400", "400 cc al 5% = 1" + Sep() + "5 unità"},
        {misura->volume, "5", "Il volume va da 10 a 2000 cc"},
        {misura->volume, "500", "500 cc al 5% = 2 unità"},
        {misura->gradazione, "", "Scrivi la gradazione in %vol"},
        {misura->gradazione, "8", "500 cc al 8% = 2" + Sep() + "5 unità"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scritto);
        c.campo->Editor()->setFocus();
        c.campo->Editor()->selectAll();
        // Cleared after the focus and the selection, so the events that follow come from the
        // typing alone.
        lettore.Dimentica();
        QTest::keyClick(c.campo->Editor(), Qt::Key_Backspace);
        QTest::keyClicks(c.campo->Editor(), c.scritto);
        QApplication::processEvents();
        const Lettore::Evento* descrizione = lettore.Ultimo(QAccessible::DescriptionChanged);
        ASSERT_NE(descrizione, nullptr) << "the change is silent";
        EXPECT_EQ(descrizione->oggetto, c.campo->Editor()) << "heard where the focus is";
        EXPECT_EQ(testo(c.campo->Editor(), QAccessible::Description), c.detto);
    }

    lettore.Dimentica();
    Tocca(misura->MenuItem2);
    ASSERT_EQ(Voce(Normale), "n. 2" + Sep() + "5 Birra normale 5%vol");
    QAccessibleInterface* riga =
        QAccessible::queryAccessibleInterface(Inserimento->CheckListBox1->List())->child(Normale);
    // A reference to the recorded events, searched from the end so that the latest of each kind is
    // found; lettore must not forget them while the iterators are in use.
    const std::vector<Lettore::Evento>& eventi = lettore.Eventi();
    const auto fuoco = std::find_if(eventi.rbegin(), eventi.rend(),
                                    [](const Lettore::Evento& e) { return e.tipo == QAccessible::Focus; });
    const auto nome = std::find_if(eventi.rbegin(), eventi.rend(), [](const Lettore::Evento& e) {
        return e.tipo == QAccessible::NameChanged;
    });
    ASSERT_NE(fuoco, eventi.rend());
    ASSERT_NE(nome, eventi.rend());
    EXPECT_EQ(fuoco->oggetto, Inserimento->CheckListBox1->List());
    // The events name the list as their object, so which row is meant is checked on the row's own
    // state.
    EXPECT_TRUE(riga->state().focused) << "the focus lands on the drink's row";
    EXPECT_EQ(nome->oggetto, Inserimento->CheckListBox1->List());
    EXPECT_EQ(nome->nome, Voce(Normale));
    EXPECT_EQ(fuoco->nome, Voce(Normale)) << "the row is heard again, with its new count";
}

TEST_F(BicchiereSuMisura, EachKindOffersItsUsualGlassesAndTheAlcoholFreeBeerCountsToo) {
    // Each drink opens on its own glass as 1 unit, and that glass need not be the first button:
    // 330 cc is the second of four at row 0, 80 cc the second of three at row 6, 40 cc the first
    // at row 8.
    const struct {
        int bevanda;
        std::vector<std::string> usuali;
        const char* etichetta;
        std::string mostrato;
    } casi[] = {
        {0,
         {"200 cc", "330 cc", "400 cc", "500 cc"},
         "Birra analcolica 0.5%vol",
         "330 cc al 0" + Sep() + "5% = 1 unità"},
        {6, {"50 cc", "80 cc", "100 cc"}, "Vini liquorosi  aperitivi 18%vol", "80 cc al 18% = 1 unità"},
        {8, {"40 cc", "60 cc"}, "Super digestivi 30%vol", "40 cc al 30% = 1 unità"},
        {10, {"40 cc", "60 cc"}, "Superalcolici medi 45%vol", "40 cc al 45% = 1 unità"},
        {12, {"100 cc", "150 cc"}, "Champagne Spumante 11%vol", "100 cc al 11% = 1 unità"},
        {13,
         {"150 cc", "275 cc", "330 cc"},
         "Ready to drink leggeri 2.8%vol",
         "150 cc al 2" + Sep() + "8% = 1 unità"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.etichetta);
        ToccaBevanda(c.bevanda);
        Tocca(Inserimento->MenuItem4);
        ASSERT_EQ(Attiva(), misura);
        EXPECT_EQ(misura->Label1->Caption(), c.etichetta);
        EXPECT_EQ(Mostrato(), c.mostrato);
        const std::array<platform::TButton*, 4> bottoni{misura->Button1, misura->Button2, misura->Button3,
                                                        misura->Button4};
        for (std::size_t i = 0; i < bottoni.size(); ++i) {
            // Buttons past the drink's usual glasses must be hidden, even when the drink before
            // had shown them.
            EXPECT_EQ(bottoni[i]->isVisible(), i < c.usuali.size()) << i;
            if (i < c.usuali.size()) {
                EXPECT_EQ(bottoni[i]->Caption(), c.usuali[i]);
            }
        }
        Tocca(misura->MenuItem1);
    }
    ToccaBevanda(0);
    Tocca(Inserimento->MenuItem4);
    Clic(misura->Button4);
    // 500 / 330 = 1.52 glasses goes up to 2. The count is measured against the drink's own glass,
    // so beer at 0.5% counts as much as the 5% one does for the same volume.
    EXPECT_EQ(Mostrato(), "500 cc al 0" + Sep() + "5% = 2 unità");
    Tocca(misura->MenuItem2);
    EXPECT_EQ(Voce(0), "n. 2 Birra analcolica 0.5%vol");
}

TEST_P(BicchiereInOgniLingua, EveryControlIsNamedAndFitsTheDevicesScreen) {
    ToccaBevanda(Normale);
    Tocca(Inserimento->MenuItem4);
    const QRect cliente = misura->ClientWidget()->rect();
    EXPECT_EQ(misura->Width(), Form1->UsableWidth());
    EXPECT_EQ(misura->Height(), Form1->UsableHeight());
    std::vector<QRect> posti;
    // Direct children have their geometry in the client area's coordinates, so it can be compared
    // with cliente without mapping.
    for (QWidget* figlio : misura->ClientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (figlio->isVisible()) {
            EXPECT_TRUE(cliente.contains(figlio->geometry())) << figlio->metaObject()->className();
            for (const QRect& altro : posti) {
                EXPECT_FALSE(altro.intersects(figlio->geometry())) << figlio->metaObject()->className();
            }
            posti.push_back(figlio->geometry());
        }
    }
    // Fixed for a beer, whose four glass buttons are all shown; a control that vanished would
    // otherwise pass the checks above unnoticed.
    EXPECT_EQ(posti.size(), 13u);
    std::vector<std::string> nomi;
    // A std::function and not a plain lambda, because it calls itself for the children. It goes
    // parent first and in child order, so nomi also pins the order of the controls in the
    // accessible tree.
    std::function<void(QAccessibleInterface*)> visita = [&](QAccessibleInterface* elemento) {
        const QAccessible::Role ruolo = elemento->role();
        if (ruolo == QAccessible::Button || ruolo == QAccessible::EditableText) {
            nomi.push_back(elemento->text(QAccessible::Name).toStdString());
        }
        for (int i = 0; i < elemento->childCount(); ++i) {
            visita(elemento->child(i));
        }
    };
    visita(QAccessible::queryAccessibleInterface(misura));
    EXPECT_EQ(nomi, (std::vector<std::string>{"200 cc", "330 cc", "400 cc", "500 cc",
                                              std::string(Tradotto("volume in cc")),
                                              std::string(Tradotto("gradazione in %vol"))}));
    std::vector<std::string> voci;
    for (int i = 0; i < QAccessible::queryAccessibleInterface(Barra())->childCount(); ++i) {
        voci.push_back(
            QAccessible::queryAccessibleInterface(Barra())->child(i)->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(voci, (std::vector<std::string>{std::string(Tradotto("annulla")),
                                              std::string(Tradotto("aggiungi"))}));
}

INSTANTIATE_TEST_SUITE_P(Lingue, BicchiereInOgniLingua, OgniLingua, NomeDellaLingua);

} // namespace
} // namespace bevometro::test
