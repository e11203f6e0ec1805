/*
 * Checks that the device's screen, drawn for 240 by 320 pixels, is enlarged properly when the host
 * window grows. The fixture starts the program at the device's own size; a test then resizes the
 * window with Ridimensiona and examines pixels, widget places, taps, text extents or message
 * boxes. Expected figures at phone size come from Ingrandito, which turns device pixels into host
 * pixels at 1.5, while the tests at other sizes work out their own zoom. The tests reach the
 * window through DeviceScreen::Instance, so the fixture puts its size back at the end.
 */
#include "tests/forms/disegno.h"
#include "tests/forms/programma.h"

#include "platform/screen/device_screen.h"
#include "platform/screen/zoom.h"
#include "platform/system/device_metrics.h"
#include "platform/system/handles.h"

#include "tests/comune/offscreen_screens.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <map>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;

// The zoom that Telefono must give: 360 / 240 is 1.5 and 720 / 320 is 2.25, and the smaller one is
// used so that the whole device fits. It is separate from platform::Zoom(), which reports the zoom
// in force.
constexpr double Zoom = 1.5;
constexpr QSize Telefono(360, 720);
constexpr QSize Dispositivo(platform::device::ScreenWidth, platform::device::DesignedScreenHeight);
// Height of a row of the drink list in device pixels: 60 host pixels at 1.5 and 320 at 8.
constexpr int RigaLista = 40;
const QColor Cornice(0x20, 0x20, 0x20);
const QColor BarraDelTitolo(0x1f, 0x3a, 0x68);

// Rounds to the nearest host pixel, halves away from zero: 25 becomes 37.5 and then 38.
int Ingrandito(int pixel) {
    return int(std::lround(pixel * Zoom));
}

DeviceScreen* Schermo() {
    return DeviceScreen::Instance();
}

// Events are processed before returning, so that the callers read the layout after the resize and
// not before it.
void Ridimensiona(QSize dimensione) {
    Schermo()->resize(dimensione);
    QApplication::processEvents();
}

// Mean absolute difference per channel, 0 to 255.
double Differenza(const QImage& a, const QImage& b) {
    // The two images must have the same size, because the loops run over the first and read the
    // same coordinates in the second. ASSERT_EQ cannot be used in a function that returns a value.
    EXPECT_EQ(a.size(), b.size());
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double somma = 0;
    for (int riga = 0; riga < x.height(); ++riga) {
        for (int colonna = 0; colonna < x.width(); ++colonna) {
            const QRgb p = x.pixel(colonna, riga);
            const QRgb q = y.pixel(colonna, riga);
            somma +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Three channels for each pixel: if red alone differs by 30 everywhere, the result is 10.
    return somma / (3.0 * x.width() * x.height());
}

// The program in a phone-sized window; every test ends with the window at its first size again.
class Ingrandimento : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
    }
    void TearDown() override {
        Ridimensiona(Dispositivo);
        Programma::TearDown();
    }
    static void ApriInserimento() { Clic(Form1->Image2); }
    // Where a tap at `punto` of the host window lands, and the tap itself.
    static QWidget* Tocca(QPoint punto) {
        // childAt gives the innermost widget under the point, or null where there is none, and
        // then nothing is clicked. The click needs the point in that widget's own coordinates,
        // hence mapFrom.
        QWidget* sotto = Schermo()->childAt(punto);
        if (sotto) {
            QTest::mouseClick(sotto, Qt::LeftButton, {}, sotto->mapFrom(Schermo(), punto));
            QApplication::processEvents();
        }
        return sotto;
    }
    // The host point at the centre of a control, reckoned from its device pixels.
    static QPoint CentroIngrandito(platform::TControl* controllo, platform::TForm* forma) {
        // Work area, border, control position and half the control's size are added in device
        // pixels and scaled once at the end, so that rounding errors do not pile up. With the
        // display at (0, 120) in the phone window, device point (100, 100) becomes host point
        // (150, 270).
        const QPoint dispositivo(platform::device::WorkAreaLeft + platform::device::BorderWidth +
                                     controllo->Left() + controllo->Width() / 2,
                                 platform::device::WorkAreaTop + platform::device::BorderWidth +
                                     controllo->Top() + controllo->Height() / 2);
        // The sum above takes the work area's left edge as the form's origin, so a form placed
        // elsewhere would make the point wrong.
        EXPECT_EQ(forma->Left(), platform::device::WorkAreaLeft);
        return Schermo()->Display()->pos() + QPoint(Ingrandito(dispositivo.x()), Ingrandito(dispositivo.y()));
    }
};

TEST_F(Ingrandimento, A360Per720IlDispositivoEUnaVoltaEMezzoAlCentroInUnaCorniceScura) {
    // The reference has to be taken now, while the window still has the device's size.
    const QImage unoAUno = Schermata(Schermo());
    ASSERT_EQ(unoAUno.size(), Dispositivo);
    Ridimensiona(Telefono);
    const QImage schermata = Schermata(Schermo());
    ASSERT_EQ(schermata.size(), Telefono);
    // At 1.5 the device is 360 by 480. The 240 rows left over are shared equally, 120 above and
    // 120 below.
    const QRect display(0, 120, 360, 480);
    EXPECT_EQ(Schermo()->Display()->geometry(), display);
    // One pixel in seven each way is enough to find a wrong frame, and the assertion stops at the
    // first one instead of reporting them all.
    for (int y = 0; y < schermata.height(); y += 7) {
        for (int x = 0; x < schermata.width(); x += 7) {
            if (!display.contains(x, y)) {
                ASSERT_EQ(schermata.pixelColor(x, y), Cornice) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(schermata.pixelColor(3, 121), BarraDelTitolo);
    // Device row 25 falls on host row 38 of the display, which is 158 in the window.
    EXPECT_EQ(schermata.pixelColor(200, 120 + Ingrandito(25)), BarraDelTitolo);
    // What the device shows, brought back to its own size, is what it shows at 1x: the same places,
    // only sharper.
    const QImage riportata =
        schermata.copy(display).scaled(Dispositivo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The same cut taken 30 host pixels too high, which is 20 device rows. It shows how large the
    // difference becomes when things are out of place.
    const QImage spostata = schermata.copy(display.translated(0, -30))
                                .scaled(Dispositivo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(Differenza(riportata, unoAUno), 12.0);
    // The limit of 12 alone could be met by two mostly plain pictures. The right cut must also be
    // over three times closer than the displaced one.
    EXPECT_LT(Differenza(riportata, unoAUno), Differenza(spostata, unoAUno) / 3);
}

// The screen the window is on, made `dimensione` large.
QJsonArray SchermoDi(QSize dimensione) {
    // Starts from the present description of the screens and changes only the first one's width
    // and height, keeping its other values. An empty list is returned as it is.
    QJsonArray schermi = OffscreenScreens();
    if (schermi.isEmpty()) {
        return schermi;
    }
    QJsonObject schermo = schermi.at(0).toObject();
    schermo["width"] = dimensione.width();
    schermo["height"] = dimensione.height();
    schermi.replace(0, schermo);
    return schermi;
}

// However large the window, the device stays at the largest zoom, centred, and the rest is frame (on a
// screen as large, since the window never outgrows its screen).
TEST_F(Ingrandimento, UnaFinestraEnormeTieneIlDispositivoAllIngrandimentoMassimoAlCentro) {
    // Set up before the window is resized and kept in scope for the whole test, so the window has
    // room to reach 4000 by 3000.
    const ReshapedOffscreenScreens schermoGrande(SchermoDi(QSize(4000, 3000)));
    ASSERT_TRUE(schermoGrande.Reshaped());
    ApriInserimento();
    Ridimensiona(QSize(4000, 3000));
    // The window would allow 4000 / 240, about 16.7, and 3000 / 320, about 9.4. Both exceed 8, so
    // the maximum decides.
    EXPECT_EQ(platform::Zoom(), 8.0);
    // 240 and 320 times 8 give 1920 by 2560. Half of what remains is (4000 - 1920) / 2 = 1040 and
    // (3000 - 2560) / 2 = 220.
    const QRect display(1040, 220, 1920, 2560);
    EXPECT_EQ(Schermo()->Display()->geometry(), display);
    const QImage schermata = Schermata(Schermo());
    // Two far corners, then the frame pixels that touch the display on each side. It covers
    // columns 1040 to 2959 and rows 220 to 2779, so 1039, 2960, 219 and 2780 are the nearest ones
    // outside.
    for (const QPoint punto : {QPoint(0, 0), QPoint(3999, 2999), QPoint(1039, 1500), QPoint(2960, 1500),
                               QPoint(2000, 219), QPoint(2000, 2780)}) {
        EXPECT_EQ(schermata.pixelColor(punto), Cornice) << punto.x() << ", " << punto.y();
    }
    EXPECT_EQ(schermata.pixelColor(1045, 225), BarraDelTitolo);
    EXPECT_EQ(
        Inserimento->CheckListBox1->List()->visualItemRect(Inserimento->CheckListBox1->List()->item(1)).top(),
        8 * RigaLista);
}

TEST_F(Ingrandimento, UnToccoAlCentroIngranditoDellaCalcolatriceEsegueIlCalcolo) {
    ApriInserimento();
    Ridimensiona(Telefono);
    std::vector<std::pair<int, int>> punti;
    // The handler is wrapped to note where each press arrives. The original is copied into `giu`
    // before the assignment replaces it and is still called, so the calculation goes ahead.
    Inserimento->Image1->OnMouseDown = [&punti, giu = Inserimento->Image1->OnMouseDown](
                                           platform::TObject* mittente, platform::TMouseButton tasto,
                                           platform::TShiftState stato, int x, int y) {
        punti.emplace_back(x, y);
        giu(mittente, tasto, stato, x, y);
    };
    // The tap must land on the picture itself, not on a widget lying over it or around it.
    EXPECT_EQ(Tocca(CentroIngrandito(Inserimento->Image1, Inserimento)), Inserimento->Image1);
    ASSERT_FALSE(FormeVisibili().empty());
    EXPECT_EQ(FormeVisibili().front(), risultato);
    ASSERT_EQ(punti.size(), 1u);
    // The handler must receive device pixels, so the centre is half the unscaled width. One pixel
    // is allowed for rounding to the host and back.
    EXPECT_NEAR(punti[0].first, Inserimento->Image1->Width() / 2, 1);
    EXPECT_NEAR(punti[0].second, Inserimento->Image1->Height() / 2, 1);
}

TEST_F(Ingrandimento, LeRigheDellaListaCadonoSulleRigheIngrandite) {
    ApriInserimento();
    Ridimensiona(Telefono);
    platform::TListBox* lista = Inserimento->CheckListBox1;
    const int riga = Ingrandito(RigaLista);
    // Row 3 must start at exactly 3 * 60 = 180: each row is a whole number of host pixels, so no
    // error builds up down the list.
    EXPECT_EQ(lista->List()->visualItemRect(lista->List()->item(3)).top(), 3 * riga);
    EXPECT_EQ(lista->List()->visualItemRect(lista->List()->item(3)).height(), riga);
    const QImage righe = Schermata(lista->List()->viewport());
    const int x = righe.width() / 2;
    // Only rows that fit entirely in the viewport are examined, since the last one may be cut off.
    for (int i = 0; (i + 1) * riga <= righe.height(); ++i) {
        SCOPED_TRACE(i);
        // Two device pixels of black at the top of each row, two of silver at its bottom.
        EXPECT_EQ(righe.pixelColor(x, i * riga), QColor(Qt::black));
        EXPECT_EQ(righe.pixelColor(x, i * riga + Ingrandito(2) - 1), QColor(Qt::black));
        EXPECT_EQ(righe.pixelColor(x, i * riga + Ingrandito(38)), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(righe.pixelColor(x, (i + 1) * riga - 1), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_NE(righe.pixelColor(x, i * riga + Ingrandito(20)), QColor(0xC0, 0xC0, 0xC0));
    }
    // The middle of the third row, at 2 * 60 + 30 = 150, must select index 2.
    QTest::mouseClick(lista->List()->viewport(), Qt::LeftButton, {}, QPoint(x, 2 * riga + riga / 2));
    EXPECT_EQ(lista->ItemIndex(), 2);
}

TEST_F(Ingrandimento, UnaFiguraAUnaVoltaEMezzoVieneDalRenderPiuGrandeNonDallaBitmapIngrandita) {
    ApriInserimento();
    Ridimensiona(Telefono);
    platform::TImage* figura = Inserimento->Image1;
    // The bitmap keeps the designed size, so its measures times 1.5 give the area the picture
    // should fill. The screenshot is cut to that area from the top left corner.
    const QSize bitmap = platform::ImageFromBitmap(figura->Picture()->Bitmap()->Handle())->size();
    const QSize disegnata(Ingrandito(bitmap.width()), Ingrandito(bitmap.height()));
    const QImage schermata = Schermata(figura).copy(QRect(QPoint(0, 0), disegnata));
    // Both candidates are brought to the same size: the 3x render is reduced by half and the
    // designed bitmap is enlarged. The screen only has to be closer to the first, so small
    // differences in smoothing do not matter.
    const QImage riferimento =
        QImage(":/3x/bitmaps/CALC_UP.png").scaled(disegnata, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage ingrandita =
        QImage(":/bitmaps/CALC_UP.bmp").scaled(disegnata, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaling an image that could not be loaded gives a null image, so a missing resource stops
    // the test here.
    ASSERT_FALSE(riferimento.isNull());
    ASSERT_FALSE(ingrandita.isNull());
    EXPECT_LT(Differenza(schermata, riferimento), Differenza(schermata, ingrandita));
}

// The same fixture repeated for each language, because the length of the texts changes with it.
// Its tests run through the instantiation at the end.
class IngrandimentoInOgniLingua : public InOgniLingua<Ingrandimento> {};

// Every entry of the drink list, with no count and with a long one, keeps clear of the scroll bar on
// the phone-sized window and at 2x.
TEST_P(IngrandimentoInOgniLingua, LeVociDellaListaNonToccanoLaBarraDiScorrimento) {
    ApriInserimento();
    platform::TStrings* voci = Inserimento->CheckListBox1->Items();
    QListWidget* lista = Inserimento->CheckListBox1->List();
    for (const double quantita : {0.0, 10.5}) {
        for (int i = 0; i < voci->Count(); ++i) {
            ImpostaConteggio(serata_, i, quantita);
        }
        // Widths of 240, 360 and 480, that is zooms of 1, 1.5 and 2.
        for (const QSize finestra : {Dispositivo, Telefono, Dispositivo * 2}) {
            SCOPED_TRACE(std::to_string(quantita) + " " + std::to_string(finestra.width()) + "x" +
                         std::to_string(finestra.height()));
            Ridimensiona(finestra);
            // Without a visible bar there would be nothing for the texts to touch, and the check
            // would prove nothing.
            ASSERT_TRUE(lista->verticalScrollBar()->isVisible());
            // Zoomed, two device pixels stay clear before the bar; at 1x the design's drawing stands.
            const double zoom = double(finestra.width()) / Dispositivo.width();
            // The rightmost place a text may reach, in viewport pixels: 3 before the edge at 1.5,
            // 4 at 2, and the edge itself at 1x.
            const double fine = zoom > 1 ? lista->viewport()->width() - 2 * zoom : lista->viewport()->width();
            for (int i = 0; i < lista->count(); ++i) {
                // Each entry is scrolled into view before the painting is recorded, and its
                // rectangle is read after the scroll. A recorded text belongs to the row that
                // contains its centre, so the neighbours' texts are passed over.
                lista->scrollToItem(lista->item(i));
                const QRect riga = lista->visualItemRect(lista->item(i));
                for (const Disegno::Testo& testo : Registra(lista->viewport()).testi) {
                    if (riga.contains(testo.riquadro.center().toPoint())) {
                        EXPECT_LE(testo.riquadro.right(), fine) << testo.testo;
                    }
                }
            }
        }
    }
}

TEST_P(IngrandimentoInOgniLingua, BarreEMessaggioSonoIngranditi) {
    ApriInserimento();
    Ridimensiona(Telefono);
    const QFontMetricsF unoAUno(platform::TFont().ToQFont());
    EXPECT_EQ(Schermo()->MenuBar()->height(), Ingrandito(platform::device::MenuBarHeight));
    EXPECT_EQ(Schermo()->CaptionBar()->parentWidget()->height(), Ingrandito(platform::device::TopBarHeight));
    // The tolerance is 15 percent of the 1x height. If that were 16, the enlarged font could
    // measure from 21.6 to 26.4, and a font left at 16 would fail.
    EXPECT_NEAR(QFontMetricsF(Schermo()->CaptionBar()->font()).height(), Zoom * unoAUno.height(),
                0.15 * unoAUno.height());
    QRect riquadro;
    double altezzaTesto = 0;
    const Messaggio messaggio = RispondiAlMessaggio(
        [] {
            Inserimento->peso->SetText("abc");
            Clic(Inserimento->Image1);
        },
        [&] {
            // Measured while the box is open, because it can no longer be measured once
            // RispondiAlMessaggio has returned. The place is taken in global coordinates, like the
            // display's below.
            QWidget* box = QApplication::activeModalWidget();
            riquadro = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
            altezzaTesto = QFontMetricsF(box->font()).height();
        });
    // Makes sure a box did open; otherwise the rectangle and the text height would still hold
    // their initial values.
    EXPECT_NE(messaggio.testo, "(no message box)");
    const QRect display(Schermo()->Display()->mapToGlobal(QPoint(0, 0)), Schermo()->Display()->size());
    EXPECT_TRUE(display.contains(riquadro))
        << riquadro.x() << "," << riquadro.y() << " " << riquadro.width() << "x" << riquadro.height();
    EXPECT_NEAR(altezzaTesto, Zoom * unoAUno.height(), 0.15 * unoAUno.height());
}

// Places on the screen of every widget of the device, and of every accessible object.
std::map<QString, QRect> Posti() {
    std::map<QString, QRect> posti;
    int numero = 0;
    for (QWidget* widget : Schermo()->findChildren<QWidget*>()) {
        // The running number keeps apart widgets of the same class with no name. It follows the
        // order of findChildren, so two sets can be compared only while the same widgets exist in
        // the same order.
        const QString chiave = QString::number(numero++) + " " + widget->metaObject()->className() + " " +
                               widget->accessibleName();
        // Widget places are relative to the host window, while accessible rectangles are on the
        // screen. They have separate keys, so each is compared only with its own kind.
        posti[chiave] = QRect(widget->mapTo(Schermo(), QPoint(0, 0)), widget->size());
        if (QAccessibleInterface* accessibile = QAccessible::queryAccessibleInterface(widget)) {
            posti[chiave + " (accessibile)"] = accessibile->rect();
        }
    }
    return posti;
}

std::string Scrivi(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// What moved between two sets of places, one line each.
std::string Spostati(const std::map<QString, QRect>& prima, const std::map<QString, QRect>& dopo) {
    std::string spostati;
    // Goes through the earlier places: one that has disappeared is written with "?", and one found
    // only in `dopo` is not listed. An empty string means that every earlier place is unchanged.
    for (const auto& [chiave, posto] : prima) {
        const auto trovato = dopo.find(chiave);
        if (trovato == dopo.end() || trovato->second != posto) {
            spostati += chiave.toStdString() + ": " + Scrivi(posto) + " -> " +
                        (trovato == dopo.end() ? "?" : Scrivi(trovato->second)) + "\n";
        }
    }
    return spostati;
}

// Counts pixels that are not exactly equal, with no tolerance. The images must have the same size,
// which the caller asserts first.
int PuntiDiversi(const QImage& a, const QImage& b) {
    int diversi = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            diversi += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return diversi;
}

TEST_F(Ingrandimento, TornatoA240Per320TuttoEDoveEra) {
    ApriInserimento();
    const QImage prima = Schermata(Schermo());
    const std::map<QString, QRect> postiPrima = Posti();
    Ridimensiona(Telefono);
    // Proves that the places really change at phone size. Otherwise finding them unchanged at the
    // end would say nothing about the way back.
    ASSERT_FALSE(Spostati(postiPrima, Posti()).empty());
    Ridimensiona(Dispositivo);
    const QImage dopo = Schermata(Schermo());
    ASSERT_EQ(dopo.size(), prima.size());
    EXPECT_EQ(PuntiDiversi(dopo, prima), 0);
    EXPECT_EQ(Spostati(postiPrima, Posti()), "");
}

INSTANTIATE_TEST_SUITE_P(Lingue, IngrandimentoInOgniLingua, OgniLingua, NomeDellaLingua);

} // namespace
} // namespace bevometro::test
