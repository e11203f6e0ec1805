/*
 * Tests the drink list of the entry form: how the arrows and the reset button change the counts,
 * and how rows are drawn, coloured, wrapped and scrolled. Behaviour is checked through the list's
 * strings, selection and focus. Drawing is checked on screenshots of the list's viewport, by
 * reading single pixels or counting those of a given colour. The Lista fixture opens the entry
 * form first, since the list view exists only from the first showing, while ListaAllAvvio starts
 * without opening it to check just that.
 */
#include "tests/forms/programma.h"

#include "tests/forms/disegno.h"

#include "core/catalogo.h"
#include "platform/drawing/graphics.h"
#include "platform/screen/device_screen.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace bevometro::test {
namespace {

using platform::btNext;
using platform::btPrev;

// Height of a row in pixels on the 240 by 320 screen. The pixel tests derive their coordinates
// from it: row 3, for example, starts at 120.
constexpr int Riga = 40;
// The list's colours as a user sees them: rows on white, the selected one light blue, and the text red
// for a counted drink, black otherwise.
const QColor Bianco(0xFF, 0xFF, 0xFF);
const QColor Selezione(0xD0, 0xEB, 0xFF);
const QColor TestoRosso(0xFF, 0x00, 0x00);
const QColor TestoNero(0x00, 0x00, 0x00);

class Lista : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
        Clic(Form1->Image2);
    }
    static std::string Voce(int indice) { return Inserimento->CheckListBox1->Items()->Strings(indice); }
    // Clicks the middle of the row, counted from the top of the viewport: entry 5 is hit at 5 * 40
    // + 20 = 220. That holds while the list is scrolled to its top and the rows are 40 pixels
    // high.
    static void Seleziona(int indice) {
        QWidget* viewport = Inserimento->CheckListBox1->List()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, indice * Riga + Riga / 2));
    }
    static void Freccia(platform::TUDBtnType freccia) { Clic(Inserimento->UpDown1->Button(freccia)); }
    static bool ListaHaIlFuoco() { return QApplication::focusWidget() == Inserimento->CheckListBox1->List(); }
};

// The entry form is built hidden at start-up: its list has every entry without a list view, which comes
// with the form's first showing.
class ListaAllAvvio : public Programma {};

TEST_F(ListaAllAvvio, TheHiddenEntryFormsListHasItsEntriesAndMakesItsListViewWhenFirstShown) {
    Avvia();
    platform::TListBox* lista = Inserimento->CheckListBox1;
    // Searched before the form is first shown; the strings and the index below come from the
    // control itself and do not need the view.
    EXPECT_EQ(lista->findChild<QListWidget*>(), nullptr);
    ASSERT_EQ(lista->Items()->Count(), NumeroBevande);
    EXPECT_EQ(lista->ItemIndex(), -1);
    Clic(Form1->Image2);
    const QListWidget* vista = lista->findChild<QListWidget*>();
    // The view is dereferenced from here on, so a missing one has to end the test.
    ASSERT_NE(vista, nullptr);
    ASSERT_EQ(vista->count(), NumeroBevande);
    for (int i = 0; i < NumeroBevande; ++i) {
        EXPECT_EQ(vista->item(i)->text().toStdString(), VociIniziali()[std::size_t(i)]);
    }
    // Filling the new view must not select a row, in keeping with the index of -1 before it.
    EXPECT_TRUE(vista->selectedItems().isEmpty());
}

// A count as the entry texts write it, with the device's decimal separator.
std::string Conteggio(std::string quantita) {
    // Only the first point is replaced, and a whole number such as "1" passes unchanged. With a
    // comma as separator "0.5" becomes "0,5".
    if (const auto punto = quantita.find('.'); punto != std::string::npos) {
        quantita.replace(punto, 1, platform::DecimalSeparator());
    }
    return quantita;
}

TEST_F(Lista, ArrowsStepTheSelectedCountByHalvesAndNeverBelowZero) {
    Seleziona(5);
    // The count goes up to 1.5 and back down to 0; the last step repeats btPrev at 0 and has to
    // leave it there.
    const std::vector<std::pair<platform::TUDBtnType, const char*>> passi = {
        {btNext, "0.5"}, {btNext, "1"}, {btNext, "1.5"}, {btPrev, "1"},
        {btPrev, "0.5"}, {btPrev, "0"}, {btPrev, "0"},
    };
    for (const auto& [freccia, quantita] : passi) {
        Freccia(freccia);
        EXPECT_EQ(Voce(5), "n. " + Conteggio(quantita) + " Vino 12%vol");
        EXPECT_EQ(Inserimento->CheckListBox1->ItemIndex(), 5);
        EXPECT_TRUE(ListaHaIlFuoco());
    }
}

TEST_F(Lista, ArrowsHaveNoUpperLimit) {
    Seleziona(0);
    for (int i = 0; i < 240; ++i) {
        // Calls the handler directly for speed of the loop's 240 half steps, which add up to 120.
        Inserimento->UpDown1Click(Inserimento->UpDown1, btNext);
    }
    EXPECT_EQ(Voce(0), "n. 120 Birra analcolica 0.5%vol");
}

TEST_F(Lista, ArrowWithoutSelectionChangesNothingButFocusesTheList) {
    // The focus is moved to another control first, so that finding it on the list afterwards must
    // be the work of the arrow.
    Inserimento->peso->SetFocus();
    Freccia(btNext);
    EXPECT_EQ(Inserimento->CheckListBox1->ItemIndex(), -1);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Voce(i), VociIniziali()[std::size_t(i)]);
    }
    EXPECT_TRUE(ListaHaIlFuoco());
}

TEST_F(Lista, ResetBringsBackEveryInitialEntryAndKeepsTheSelectionAndFocus) {
    platform::TListBox* lista = Inserimento->CheckListBox1;
    for (int i = 0; i < NumeroBevande; ++i) {
        lista->SetItemIndex(i);
        // Two steps bring the count to a whole drink. The check after them makes sure that each
        // entry really differs before the reset is tried.
        Freccia(btNext);
        Freccia(btNext);
        ASSERT_NE(Voce(i), VociIniziali()[std::size_t(i)]);
    }
    lista->SetItemIndex(2);
    Clic(Inserimento->Button1);
    for (int i = 0; i < NumeroBevande; ++i) {
        EXPECT_EQ(Voce(i), VociIniziali()[std::size_t(i)]) << "entry " << i + 1;
    }
    // The selection survives the reset, but the focus that the arrows had given to the list does
    // not stay there.
    EXPECT_EQ(lista->ItemIndex(), 2);
    EXPECT_FALSE(ListaHaIlFuoco());
}

// Pixels of one drawn entry, in the list's own coordinates.
class Disegno {
public:
    // Keeps a reference to the screenshot, which therefore has to outlive this object. The row's
    // top is computed for an unscrolled list, so entry 2 begins at y = 80.
    Disegno(const QImage& immagine, int indice)
        : immagine_(immagine)
        , top_(indice * Riga) {}
    QColor Punto(int x, int y) const { return immagine_.pixelColor(x, top_ + y); }
    // Counts the pixels that satisfy come within the text area. Starting at x = 40 leaves out the
    // drink's picture, and rows 3 to 37 leave out the black band above and the silver one below.
    int PuntiTesto(const std::function<bool(const QColor&)>& come) const {
        int punti = 0;
        for (int y = 3; y < Riga - 2; ++y) {
            for (int x = 40; x < immagine_.width(); ++x) {
                punti += come(Punto(x, y)) ? 1 : 0;
            }
        }
        return punti;
    }

private:
    const QImage& immagine_;
    int top_;
};

// The bounds are loose because the smoothed edges of letters mix the text colour with the
// background.
bool Rosso(const QColor& c) {
    return c.red() > 200 && c.green() < 70 && c.blue() < 70;
}
bool Scuro(const QColor& c) {
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

TEST_F(Lista, EntriesAreDrawnWithTheirBandsPictureAndCountColour) {
    Seleziona(2);
    Freccia(btNext);
    // One screenshot serves both entries: 2 is counted and selected, 1 is neither.
    const QImage lista = Schermata(Inserimento->CheckListBox1->List()->viewport());

    const Disegno contata(lista, 2);
    const Disegno vuota(lista, 1);
    for (const Disegno* voce : {&contata, &vuota}) {
        EXPECT_EQ(voce->Punto(150, 0), QColor(Qt::black));
        EXPECT_EQ(voce->Punto(150, 1), QColor(Qt::black));
        EXPECT_EQ(voce->Punto(150, 38), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(voce->Punto(150, 39), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(voce->Punto(0, 38), QColor(0xC0, 0xC0, 0xC0));
    }
    // Column 39 lies between the picture, which ends at 38, and the text area from 40 on, so it
    // shows the plain background.
    EXPECT_EQ(contata.Punto(39, 20), Selezione);
    EXPECT_EQ(vuota.Punto(39, 20), Bianco);
    EXPECT_GT(contata.PuntiTesto(Rosso), 20);
    EXPECT_EQ(vuota.PuntiTesto(Rosso), 0);
    EXPECT_GT(vuota.PuntiTesto(Scuro), 20);

    // The drink's picture sits at (1, 2), over the window colour.
    int puntiFigura = 0;
    // The scan takes in rows 38 and 39. Should the silver band fill them, it gives 2 * 38 = 76
    // points, so passing 100 still takes pixels of the picture.
    for (int y = 2; y < 40; ++y) {
        for (int x = 1; x < 39; ++x) {
            puntiFigura += vuota.Punto(x, y) != Bianco ? 1 : 0;
        }
    }
    EXPECT_GT(puntiFigura, 100);

    Clic(Inserimento->Button1);
    // The earlier image is a copy of the old state, so the reset needs a new screenshot.
    const QImage azzerata = Schermata(Inserimento->CheckListBox1->List()->viewport());
    EXPECT_EQ(Disegno(azzerata, 2).PuntiTesto(Rosso), 0);
}

// What Leggi finds in one row of a screenshot: its two colours and the contrast between them.
struct TestoDellaRiga {
    QColor sfondo;
    QColor testo;     // the text pixel that stands out most from the row's background
    double contrasto; // of that pixel
};

// The row's background is its commonest colour beside the picture; the text is everything else there.
TestoDellaRiga Leggi(const QImage& righe, const QRect& riga, double zoom) {
    // Design pixels are scaled and rounded to the nearest whole one, halves upwards: at 1.5 the
    // offset 40 becomes 60 and 3 becomes 5.
    const auto zoomato = [zoom](int pixel) { return int(std::lround(pixel * zoom)); };
    // Cuts off the picture on the left, 3 pixels at the top and 2 at the bottom, 5 in height
    // together, so that the bands do not count as text.
    const QRect testo(riga.left() + zoomato(40), riga.top() + zoomato(3), riga.width() - zoomato(40),
                      riga.height() - zoomato(5));
    std::map<QRgb, int> conteggi;
    for (int y = testo.top(); y <= testo.bottom(); ++y) {
        for (int x = testo.left(); x <= testo.right(); ++x) {
            ++conteggi[righe.pixel(x, y)];
        }
    }
    // Picks the colour with the highest count, which works because letters cover less of the area
    // than the background does.
    const QColor sfondo(std::max_element(conteggi.begin(), conteggi.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first);
    // The search starts from the background itself at a ratio of 1, so a colour has to stand out
    // more than that to be taken as text.
    TestoDellaRiga letto{sfondo, sfondo, 1};
    for (const auto& [colore, punti] : conteggi) {
        if (const double contrasto = Contrasto(QColor(colore), sfondo); contrasto > letto.contrasto) {
            letto.testo = QColor(colore);
            letto.contrasto = contrasto;
        }
    }
    return letto;
}

// Smoothed glyphs of a small font reach their colour only nearly, and not in every pixel.
bool Vicino(const QColor& letto, const QColor& atteso) {
    // Allowed distance for each channel. A reading of (40, 40, 40) passes as black, while (255,
    // 60, 0) does not pass as red because of its green.
    constexpr int Scarto = 48;
    return std::abs(letto.red() - atteso.red()) <= Scarto &&
           std::abs(letto.green() - atteso.green()) <= Scarto &&
           std::abs(letto.blue() - atteso.blue()) <= Scarto;
}

// One state of a row, with the background and text colours it should show; come names it in
// failures.
struct RigaAttesa {
    const char* come;
    int indice;
    bool selezionata;
    QColor sfondo;
    QColor testo;
};

// Every text of the list reads at 3:1 or better on its own background, selected or not, at every
// scale; the rows that are not selected keep the designed white, a selected one is light blue, and a
// row keeps its text colour when selected: red when counted, black otherwise.
TEST_F(Lista, EveryTextReadsAtThreeToOneOnItsBackgroundSelectedOrNot) {
    platform::TListBox* lista = Inserimento->CheckListBox1;
    // One step on each of these entries is enough to turn its text red.
    for (const int contata : {2, 4}) {
        lista->SetItemIndex(contata);
        Freccia(btNext);
    }
    const RigaAttesa righe[] = {
        {"counted, selected", 2, true, Selezione, TestoRosso},
        {"counted", 4, false, Bianco, TestoRosso},
        {"not counted", 1, false, Bianco, TestoNero},
        {"not counted, selected", 1, true, Selezione, TestoNero},
    };
    for (const double zoom : {1.0, 1.5, 2.0, 3.0}) {
        platform::DeviceScreen::Instance()->resize(int(240 * zoom), int(320 * zoom));
        QApplication::processEvents();
        for (const RigaAttesa& r : righe) {
            SCOPED_TRACE(std::string(r.come) + " at " + std::to_string(zoom));
            // For a row that should be unselected the selection goes to row 0, which is not among
            // the rows tested.
            lista->SetItemIndex(r.selezionata ? r.indice : 0);
            // Selecting may move the list, so it is brought back to the top before the screenshot;
            // the rows tested are all among the first five.
            lista->List()->scrollToTop();
            const QImage immagine = Schermata(lista->List()->viewport());
            const TestoDellaRiga letto =
                Leggi(immagine, lista->List()->visualItemRect(lista->List()->item(r.indice)), zoom);
            EXPECT_EQ(letto.sfondo, r.sfondo);
            EXPECT_TRUE(Vicino(letto.testo, r.testo))
                << letto.testo.name().toStdString() << " for " << r.testo.name().toStdString();
            EXPECT_GE(letto.contrasto, 3.0);
        }
    }
    // The loop ends at three times the size, so the usual screen is restored.
    platform::DeviceScreen::Instance()->resize(240, 320);
    QApplication::processEvents();
}

TEST_F(Lista, ALabelTooLongForOneLineGoesOnOnASecondLineInsideTheRow) {
    platform::TListBox* lista = Inserimento->CheckListBox1;
    // Brings entries 5 and 6, one short label and one long, into the same screenshot.
    lista->List()->scrollToItem(lista->List()->item(5), QAbstractItemView::PositionAtTop);
    const QImage righe = Schermata(lista->List()->viewport());
    // Counts dark pixels from 19 below the row's top down to the silver band, where a second line
    // of text would be. Neither entry is counted here, so both are written in black.
    const auto secondaRiga = [&](int indice) {
        const int cima = lista->List()->visualItemRect(lista->List()->item(indice)).top();
        int punti = 0;
        for (int y = cima + 19; y < cima + Riga - 2; ++y) {
            for (int x = 40; x < righe.width(); ++x) {
                punti += Scuro(righe.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return punti;
    };
    // Entry 6 must lie within the screenshot before its pixels are read.
    ASSERT_LE(lista->List()->visualItemRect(lista->List()->item(6)).bottom(), righe.height());
    EXPECT_GT(secondaRiga(6), 20) << "\"Vini liquorosi  aperitivi 18%vol\" on two lines";
    EXPECT_EQ(secondaRiga(5), 0) << "\"Vino 12%vol\" on one";
}

// Every row is as wide as the list's visible client area beside the vertical scroll bar, wherever the
// list is scrolled: the list never scrolls sideways and no row reaches under the bar.
TEST_F(Lista, RowsFillTheVisibleWidthAndTheListNeverScrollsSideways) {
    platform::TListBox* lista = Inserimento->CheckListBox1;
    std::vector<int> destre;
    // Wraps the list's own draw handler: the capture takes the old handler before the assignment
    // replaces it, so rows are still drawn while their right edges are recorded.
    lista->OnDrawItem = [&destre, disegna = lista->OnDrawItem](platform::TControl* c, int i,
                                                               const platform::TRect& r,
                                                               platform::TOwnerDrawState s) {
        destre.push_back(r.Right);
        disegna(c, i, r, s);
    };
    QScrollBar* verticale = lista->List()->verticalScrollBar();
    ASSERT_TRUE(verticale->isVisible());
    const int visibile = lista->List()->viewport()->width();
    // What remains of the outer width once the frame on both sides and the scroll bar are taken
    // off.
    EXPECT_EQ(visibile, lista->List()->width() - 2 * lista->List()->frameWidth() - verticale->width());
    for (int posizione = verticale->minimum(); posizione <= verticale->maximum(); ++posizione) {
        SCOPED_TRACE(posizione);
        verticale->setValue(posizione);
        // Cleared after the scrolling, so that the edges recorded belong to the screenshot at this
        // position.
        destre.clear();
        const QImage righe = Schermata(lista->List()->viewport());
        EXPECT_FALSE(lista->List()->horizontalScrollBar()->isVisible());
        EXPECT_EQ(lista->List()->horizontalScrollBar()->maximum(), 0);
        // Without a recorded row the loop below would pass without having compared anything.
        ASSERT_FALSE(destre.empty());
        for (const int destra : destre) {
            EXPECT_EQ(destra, visibile);
        }
        for (int i = 0; i < NumeroBevande; ++i) {
            const QRect riga = lista->List()->visualItemRect(lista->List()->item(i));
            // Rows cut off at the top or bottom are skipped, because the check reads the pixel at
            // the row's lower edge.
            if (riga.top() >= 0 && riga.bottom() < righe.height()) {
                EXPECT_EQ(riga.width(), visibile);
                EXPECT_EQ(righe.pixelColor(visibile - 1, riga.bottom()), QColor(0xC0, 0xC0, 0xC0))
                    << "row " << i + 1 << ": the silver band reaches the visible right edge";
            }
        }
    }
}

// The fourth row is measured, so that its top, 3 * 40 = 120, also covers the three rows above it.
TEST_F(Lista, EntriesAreFortyPixelsHigh) {
    EXPECT_EQ(
        Inserimento->CheckListBox1->List()->visualItemRect(Inserimento->CheckListBox1->List()->item(3)).top(),
        3 * Riga);
    EXPECT_EQ(Inserimento->CheckListBox1->List()
                  ->visualItemRect(Inserimento->CheckListBox1->List()->item(3))
                  .height(),
              Riga);
}

} // namespace
} // namespace bevometro::test
