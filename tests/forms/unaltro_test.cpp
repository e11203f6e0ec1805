/*
 * Drives the application's forms with clicks, menu triggers and key presses, then checks the list
 * that the "un altro?" item opens: its texts, accessible names, drawn colours and keyboard
 * handling. Control passes from the input form, reached in SetUp, through a calculation to the
 * result form, and from there to the list. The forms are reached through the pointers Inserimento,
 * risultato and unAltro, and the last stays null until the list is first opened. A test therefore
 * has to calculate a result and call Apri before it touches unAltro.
 */
#include "tests/forms/programma.h"

#include "tests/forms/disegno.h"

#include "core/catalogo.h"
#include "forms/un_altro.h"
#include "orologio/orologio.h"
#include "platform/screen/device_screen.h"
#include "platform/system/device_metrics.h"
#include "platform/system/system.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace bevometro::test {
namespace {

using namespace std::chrono;
using platform::DeviceScreen;

class UnAltro : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        // Replaced before Avvia, so the application starts with the clock already at Sera;
        // expected texts such as "domani alle 01:30" depend on that fixed moment.
        orologio_ = [] { return Sera; };
        Avvia();
        // Leaves the first form for the input form, where DonnaConUnaBirra starts.
        Clic(Form1->Image2);
    }
    void TearDown() override { Programma::TearDown(); }

    // A woman of 50 kg, full stomach, with one "Birra normale": a second gives 0.580 g/L.
    static void DonnaConUnaBirra(const std::string& peso = "50") {
        Inserimento->RadioButton2->SetChecked(true);
        Inserimento->RadioButton4->SetChecked(true);
        Inserimento->peso->SetText(peso);
        Inserimento->CheckListBox1->SetItemIndex(2);
        // The counter moves by halves, so two clicks make one whole drink.
        Clic(Inserimento->UpDown1->Button(platform::btNext));
        Clic(Inserimento->UpDown1->Button(platform::btNext));
        Clic(Inserimento->Image1);
    }
    // Looks the item up anew at each call, so it reflects what the bar holds at that moment.
    // value() gives a null pointer for an index past the end instead of stopping.
    static QAction* Voce(int indice) { return DeviceScreen::Instance()->MenuBar()->actions().value(indice); }
    // A disabled item ignores trigger(), which the first test uses to show that nothing opens. The
    // events are processed so that the form is shown and active when this returns.
    static void Apri() {
        risultato->MenuItem4->trigger();
        QApplication::processEvents();
    }
    // Reads the row as a screen reader would, through the accessibility interface. The list has
    // one column, so the child's index is the row's number.
    static std::string NomeAccessibile(int riga) {
        QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(unAltro->ListBox1->List());
        return lista->child(riga)->text(QAccessible::Name).toStdString();
    }
    // The pixels of a row's text that are mostly red and mostly green, and the contrast of its most
    // contrasting pixel (the text's own colour) with the row's background.
    struct Colori {
        int rossi = 0;
        int verdi = 0;
        double contrasto = 1;
    };
    // The lines the row draws, one after the other.
    static std::string TestiDellaRiga(int riga) {
        QListWidget* lista = unAltro->ListBox1->List();
        // Scrolling comes first: visualItemRect answers in viewport coordinates, which change with
        // scrolling, and a row out of view would not be painted at all.
        lista->scrollToItem(lista->item(riga));
        const QRect rettangolo = lista->visualItemRect(lista->item(riga));
        std::string testi;
        for (const Disegno::Testo& testo : Registra(lista->viewport()).testi) {
            // The centre of a text decides its row, so a box that spills a little over the edge is
            // still counted once.
            if (rettangolo.contains(testo.riquadro.center().toPoint())) {
                testi += testo.testo + "\n";
            }
        }
        return testi;
    }
    static Colori ColoriDellaRiga(int riga) {
        QListWidget* lista = unAltro->ListBox1->List();
        lista->scrollToItem(lista->item(riga));
        const QImage immagine = Schermata(lista->viewport());
        // The text beside the picture, at the device's zoom.
        const int zoom = DeviceScreen::Instance()->width() / platform::device::ScreenWidth;
        // Leaves out 40 designed pixels on the left for the picture and 3 at the top and bottom
        // for the row's edges; at zoom 2 that is 80 and 6.
        const QRect rettangolo =
            lista->visualItemRect(lista->item(riga)).adjusted(40 * zoom, 3 * zoom, 0, -3 * zoom);
        Colori colori;
        // Samples the background in the top right corner, so a selected row is measured against
        // its selection colour.
        const QColor sfondo(immagine.pixel(rettangolo.right() - 1, rettangolo.top()));
        for (int y = rettangolo.top(); y <= rettangolo.bottom(); ++y) {
            for (int x = rettangolo.left(); x <= rettangolo.right(); ++x) {
                const QColor c(immagine.pixel(x, y));
                // Smoothed edges blend text and background and so contrast less; keeping the
                // maximum finds the text's full colour.
                colori.contrasto = std::max(colori.contrasto, Contrasto(c, sfondo));
                // No pixel can count as both: red needs green below 90, while green would have to
                // exceed a red above 150 by 40. White, black and greys count as neither.
                colori.rossi += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
                colori.verdi +=
                    c.green() > 60 && c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
            }
        }
        return colori;
    }
};

TEST_F(UnAltro, TheItemFollowsQuandoAndTheFormIsMadeWhenFirstAskedFor) {
    DonnaConUnaBirra();
    // Stops the test when an item is absent, since Voce(3) would then be null.
    ASSERT_EQ(DeviceScreen::Instance()->MenuBar()->actions().size(), 4);
    EXPECT_EQ(Voce(2)->text().toStdString(), "grafico");
    EXPECT_EQ(Voce(3)->text().toStdString(), "un altro?");
    EXPECT_TRUE(Voce(3)->isEnabled());
    EXPECT_EQ(unAltro, nullptr) << "not before it is asked for";

    // Two weights that leave no estimate to add a drink to. "901" is taken quietly, while "abc"
    // raises a message, so its click has to run inside RispondiAlMessaggio.
    for (const char* peso : {"901", "abc"}) {
        risultato->MenuItem1->trigger();
        Inserimento->peso->SetText(peso);
        if (std::string(peso) == "abc") {
            RispondiAlMessaggio([] { Clic(Inserimento->Image1); });
        } else {
            Clic(Inserimento->Image1);
        }
        EXPECT_FALSE(Voce(1)->isEnabled()) << peso;
        EXPECT_EQ(Voce(3)->isEnabled(), Voce(1)->isEnabled()) << peso;
        Apri();
        EXPECT_EQ(unAltro, nullptr) << "a disabled item opens nothing: " << peso;
    }

    // A valid weight after the two others shows that the item is enabled again and not lost for
    // good.
    risultato->MenuItem1->trigger();
    Inserimento->peso->SetText("50");
    Clic(Inserimento->Image1);
    Apri();
    ASSERT_NE(unAltro, nullptr);
    EXPECT_EQ(DeviceScreen::Instance()->ActiveWindow(), unAltro);
    EXPECT_EQ(unAltro->Caption(), "un altro?");
    EXPECT_EQ(unAltro->Label1->Caption(), "Con un altro bicchiere:");
    EXPECT_EQ(unAltro->Label2->Caption(), "Stima prudente. Se devi guidare, non bere.");
    ASSERT_EQ(Voce(0)->text().toStdString(), "back");

    // Keeps the first form's address, to show below that a second opening reuses it.
    platform::TForm* primo = unAltro;
    Voce(0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(DeviceScreen::Instance()->ActiveWindow(), risultato) << "back returns to the result";
    Apri();
    EXPECT_EQ(unAltro, primo) << "made once";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(DeviceScreen::Instance()->ActiveWindow(), risultato) << "Escape does what back does";
}

TEST_F(UnAltro, TheFifteenDrinksInListOrderEachRowReadWhole) {
    DonnaConUnaBirra();
    Apri();
    // Stops here on a wrong count, because the names below are read from rows that must exist.
    ASSERT_EQ(unAltro->ListBox1->Items()->Count(), NumeroBevande);
    EXPECT_EQ(NomeAccessibile(0), "Birra analcolica 0.5%vol: " + Numero("0", "320") + " g/L");
    EXPECT_EQ(NomeAccessibile(2), "Birra normale 5%vol: " + Numero("0", "580") +
                                      " g/L, oltre il limite: sotto domani alle 01:30");
    EXPECT_EQ(NomeAccessibile(14), "Ready to drink forti 5%vol: " + Numero("0", "425") + " g/L");
    // Ties each row to the catalogue entry of the same index, so a reordered list fails even if
    // its size is right.
    for (int i = 0; i < NumeroBevande; ++i) {
        EXPECT_TRUE(
            NomeAccessibile(i).starts_with(std::string(Etichetta(Catalogo[std::size_t(i)].voceIniziale))))
            << i;
    }
}

TEST_F(UnAltro, OverTheLimitSaidInWordsAndInColoursThatReadSelectedOrNot) {
    DonnaConUnaBirra();
    Apri();
    EXPECT_EQ(NomeAccessibile(0), "Birra analcolica 0.5%vol: " + Numero("0", "320") + " g/L");
    EXPECT_EQ(NomeAccessibile(2), "Birra normale 5%vol: " + Numero("0", "580") +
                                      " g/L, oltre il limite: sotto domani alle 01:30");
    EXPECT_NE(TestiDellaRiga(2).find(Numero("0", "580") + " g/L, oltre il limite"), std::string::npos)
        << "drawn too: " << TestiDellaRiga(2);
    EXPECT_EQ(TestiDellaRiga(0).find("limite"), std::string::npos) << TestiDellaRiga(0);
    const struct {
        // Row 0 stays under the limit and must be green, row 2 is over it and must be red; each is
        // tried on the plain and on the selected background.
        int riga;
        bool selezionata;
    } casi[] = {{0, false}, {2, false}, {0, true}, {2, true}};
    for (const int zoom : {1, 2}) {
        DeviceScreen::Instance()->resize(platform::device::ScreenWidth * zoom,
                                         platform::device::DesignedScreenHeight * zoom);
        QApplication::processEvents();
        for (const auto& caso : casi) {
            SCOPED_TRACE(std::to_string(zoom) + "x, row " + std::to_string(caso.riga) +
                         (caso.selezionata ? " selected" : ""));
            // An index of -1 clears the selection left by the previous case.
            unAltro->ListBox1->SetItemIndex(caso.selezionata ? caso.riga : -1);
            const Colori colori = ColoriDellaRiga(caso.riga);
            EXPECT_GT(caso.riga == 2 ? colori.rossi : colori.verdi, 20);
            // Not one pixel of the other colour is allowed, so a row drawn partly in each would
            // fail.
            EXPECT_EQ(caso.riga == 2 ? colori.verdi : colori.rossi, 0);
            EXPECT_GE(colori.contrasto, 4.5);
        }
    }
    // Back to the designed size, so the remaining colour checks run at zoom 1.
    DeviceScreen::Instance()->resize(platform::device::ScreenWidth, platform::device::DesignedScreenHeight);
    QApplication::processEvents();

    // Under the 0.0 limit every row is over it.
    unAltro->MenuItem1->trigger();
    // Goes back to the input form, where the limit is chosen, and calculates again. Row 0 keeps
    // its 0.320 but turns from green to red, so only the limit made the difference.
    risultato->MenuItem1->trigger();
    Inserimento->MenuItem3->trigger();
    Clic(Inserimento->Image1);
    Apri();
    EXPECT_GT(ColoriDellaRiga(0).rossi, 20);
    EXPECT_EQ(ColoriDellaRiga(0).verdi, 0);
    EXPECT_EQ(NomeAccessibile(0), "Birra analcolica 0.5%vol: " + Numero("0", "320") +
                                      " g/L, oltre il limite: sotto domani alle 04:00");
}

TEST_F(UnAltro, KeysMoveAlongTheListAsOnTheDrinkList) {
    DonnaConUnaBirra();
    Apri();
    QListWidget* lista = unAltro->ListBox1->List();
    EXPECT_EQ(QApplication::focusWidget(), lista) << "the list takes the keys at once";
    QTest::keyClick(lista, Qt::Key_Down);
    // Stored rather than assumed, so the test does not fix which row the first Down lands on.
    const int dopoGiu = unAltro->ListBox1->ItemIndex();
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(unAltro->ListBox1->ItemIndex(), dopoGiu + 1);
    QTest::keyClick(lista, Qt::Key_PageDown);
    QTest::keyClick(lista, Qt::Key_PageDown);
    // The size of a page is left open: from dopoGiu + 1, two presses must move at least two rows.
    EXPECT_GT(unAltro->ListBox1->ItemIndex(), dopoGiu + 2);
    QTest::keyClick(lista, Qt::Key_End);
    EXPECT_EQ(unAltro->ListBox1->ItemIndex(), NumeroBevande - 1);
    EXPECT_GT(lista->verticalScrollBar()->value(), 0) << "the list scrolls to the last drink";
    QTest::keyClick(lista, Qt::Key_Up);
    EXPECT_EQ(unAltro->ListBox1->ItemIndex(), NumeroBevande - 2);
    QTest::keyClick(lista, Qt::Key_PageUp);
    // From index 13 of fifteen drinks the result must be 11 or less, which a single-row step would
    // not reach.
    EXPECT_LT(unAltro->ListBox1->ItemIndex(), NumeroBevande - 3);
    QTest::keyClick(lista, Qt::Key_Home);
    EXPECT_EQ(unAltro->ListBox1->ItemIndex(), 0);
    EXPECT_EQ(lista->verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace bevometro::test
