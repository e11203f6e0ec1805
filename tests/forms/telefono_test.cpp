// The program started on a phone's screen of 360 x 720 logical pixels, where its window starts
// maximised: the device screen is 240 x 480, drawn at 1.5x, and the forms lay themselves out for it.
#include "tests/forms/disegno.h"
#include "tests/forms/programma.h"

#include "forms/formato.h"
#include "forms/grafico.h"
#include "forms/misura.h"
#include "forms/un_altro.h"
#include "platform/screen/device_screen.h"
#include "platform/screen/zoom.h"
#include "platform/system/device_metrics.h"
#include "platform/system/system.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <cmath>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;
using platform::TControl;

// Checks the program's forms on a host window of 360 x 720 logical pixels by comparing where
// widgets, texts and message boxes really stand with places worked out from device pixels. The
// fixture starts the program, then the tests go from form to form with clicks and menu actions, so
// the order of those steps matters: the entry form comes before the result, and the result before
// the chart. Layout is checked once, in device pixels; whatever depends on the length of a text
// runs again for each language. PostoIngrandito joins the two scales, turning a control's device
// rectangle into host window coordinates.
constexpr double Zoom = 1.5;
// 240 x 1.5 = 360 and 480 x 1.5 = 720, so the zoomed device fills the window exactly and no strip
// is left over on any side.
constexpr QSize Finestra(360, 720);
constexpr int Altezza = 480;
// What the taller screen adds to every form, in device pixels.
constexpr int InPiu = Altezza - platform::device::DesignedScreenHeight;
// Both colours are compared for equality with screenshot pixels, without tolerance, so they have
// to match the painted ones exactly.
const QColor Cornice(0x20, 0x20, 0x20);
const QColor BarraDelTitolo(0x1f, 0x3a, 0x68);

DeviceScreen* Schermo() {
    return DeviceScreen::Instance();
}

// Rounds to the nearest whole pixel, halves away from zero: 8 becomes 12, while 27 gives 40.5 and
// becomes 41.
int Ingrandito(int pixel) {
    return int(std::lround(pixel * Zoom));
}

// Where a control lies on the host window: its device pixels zoomed within its form, whose client area
// lies at its own zoomed place.
QRect PostoIngrandito(TControl* controllo, platform::TForm* forma) {
    // The client area's origin is read from the widget and also checked against the place the
    // device metrics give, so a displaced form is reported here and not only as a mismatch of one
    // control. The control is zoomed in form coordinates and moved afterwards. The order counts
    // because of rounding: with Ingrandito, an offset of 1 and a left of 1 give 2 + 2 = 4, but
    // zooming their sum gives 3.
    const QPoint cliente = forma->ClientWidget()->mapTo(Schermo(), QPoint(0, 0));
    EXPECT_EQ(cliente, Schermo()->Display()->pos() +
                           QPoint(Ingrandito(platform::device::WorkAreaLeft + platform::device::BorderWidth),
                                  Ingrandito(platform::device::WorkAreaTop + platform::device::BorderWidth)));
    return platform::ZoomedRect(
               QRect(controllo->Left(), controllo->Top(), controllo->Width(), controllo->Height()))
        .translated(cliente);
}

// The base set-up runs first and Avvia after it, so a test body finds the program already started
// and can use Form1 at once.
class Telefono : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
    }
};

TEST_F(Telefono, LaFinestraParteIngranditaEIlDispositivoLaRiempieSenzaCornice) {
    EXPECT_TRUE(Schermo()->isMaximized());
    EXPECT_EQ(Schermo()->size(), Finestra);
    EXPECT_EQ(Schermo()->Display()->geometry(), QRect(QPoint(0, 0), Finestra));
    // The screenshot is measured in physical pixels, hence the device pixel ratio wherever a
    // logical position is looked up in it.
    const QImage schermata = Schermata(Schermo());
    const double rapporto = schermata.devicePixelRatio();
    int righeDiCornice = 0;
    for (int y = 0; y < schermata.height(); ++y) {
        int scuri = 0;
        for (int x = 0; x < schermata.width(); ++x) {
            scuri += schermata.pixelColor(x, y) == Cornice ? 1 : 0;
        }
        // A row counts as frame only when all its pixels have the frame colour, so scattered dark
        // pixels, as in a text, do not make the test fail.
        righeDiCornice += scuri == schermata.width() ? 1 : 0;
    }
    EXPECT_EQ(righeDiCornice, 0);
    // Logical x 3 in the topmost row already shows the title bar, so nothing is drawn above it.
    // The ratio turns the 3 into an image column.
    EXPECT_EQ(schermata.pixelColor(int(3 * rapporto), 0), BarraDelTitolo);
    // QRect's bottom() is top + height - 1, so a menu bar that touches the window's lower edge
    // ends at 719, not 720.
    EXPECT_EQ(Schermo()->MenuBar()->geometry().bottom(), Finestra.height() - 1);
}

TEST_F(Telefono, LeFormeSonoPiuAlteELaListaLaGuidaEIlRisultatoSiAllunganoDi160) {
    EXPECT_EQ(Form1->UsableWidth(), 238);
    EXPECT_EQ(Form1->UsableHeight(), 266 + InPiu);
    struct Posto {
        const char* nome;
        TControl* controllo;
        QRect atteso;
    };
    // Places are left, top, width and height in device pixels. InPiu is added to a height where
    // the control stretches and to a top where it moves; TrackBar1 has neither and stays as
    // designed. With InPiu at 160, CheckListBox1 grows from 210 to 370 and still ends where the
    // form does: 56 + 370 = 426.
    const Posto posti[] = {
        {"Form1", Form1, {0, 26, 238, 426}},
        {"Form1->Image1", Form1->Image1, {4, 8, 57, 57}},
        {"Form1->Image3", Form1->Image3, {177, 8, 57, 57}},
        {"Form1->Image4", Form1->Image4, {4, 96, 230, 102}},
        {"CheckListBox1", Inserimento->CheckListBox1, {0, 56, 188, 210 + InPiu}},
        // Spare height D = 426 - 56 - 134 = 236: the arrows move down by 78, the picture by 236.
        {"UpDown1", Inserimento->UpDown1, {190, 72 + 78, 48, 55}},
        {"Image1", Inserimento->Image1, {190, 129 + 236, 48, 53}},
        {"TrackBar1", Inserimento->TrackBar1, {206, 0, 32, 72}},
        {"risultato->Memo1", risultato->Memo1, {8, 96, 222, 170 + InPiu}},
        {"guida->Memo1", guida->Memo1, {0, 0, 238, 246 + InPiu}},
    };
    for (const Posto& posto : posti) {
        SCOPED_TRACE(posto.nome);
        const TControl* c = posto.controllo;
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), posto.atteso);
    }
}

TEST_F(Telefono, LaListaMostraNoveBevandeInveceDiCinque) {
    Clic(Form1->Image2);
    QListWidget* lista = Inserimento->CheckListBox1->List();
    int intere = 0;
    for (int i = 0; i < lista->count(); ++i) {
        // Item rectangles are in viewport coordinates, and contains() wants the whole rectangle
        // inside, so a row cut off at the lower edge is not counted.
        intere += lista->viewport()->rect().contains(lista->visualItemRect(lista->item(i))) ? 1 : 0;
    }
    EXPECT_EQ(intere, 9);
}

// Every control of the entry form, the bars and the menu: on screen, for a tap and for accessibility,
// where its device pixels put it.
TEST_F(Telefono, TocchiEPostiAccessibiliCadonoSuiControlli) {
    Clic(Form1->Image2);
    const std::pair<const char*, TControl*> controlli[] = {
        {"GroupBox1", Inserimento->GroupBox1}, {"GroupBox2", Inserimento->GroupBox2},
        {"Label1", Inserimento->Label1},       {"peso", Inserimento->peso},
        {"Button1", Inserimento->Button1},     {"TrackBar1", Inserimento->TrackBar1},
        {"UpDown1", Inserimento->UpDown1},     {"CheckListBox1", Inserimento->CheckListBox1},
        {"Image1", Inserimento->Image1},
    };
    for (const auto& [nome, controllo] : controlli) {
        SCOPED_TRACE(nome);
        // A TControl pointer does not give access to QWidget's geometry, so the cast goes across
        // to the widget side of the same object. It yields null for a control that is not itself a
        // widget, and the assertion then stops the test before the pointer is used.
        auto* widget = dynamic_cast<QWidget*>(controllo);
        ASSERT_NE(widget, nullptr);
        const QRect atteso = PostoIngrandito(controllo, Inserimento);
        EXPECT_EQ(QRect(widget->mapTo(Schermo(), QPoint(0, 0)), widget->size()), atteso);
        QAccessibleInterface* accessibile = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessibile, nullptr);
        // Accessibility rectangles are in global screen coordinates, while PostoIngrandito answers
        // in those of the host window; the window's global origin makes up the difference.
        EXPECT_EQ(accessibile->rect(), atteso.translated(Schermo()->mapToGlobal(QPoint(0, 0))));
        QWidget* sotto = Schermo()->childAt(atteso.center());
        // childAt() returns the innermost widget, which for a list or a group box may be a part of
        // the control, so a descendant is accepted as well.
        EXPECT_TRUE(sotto == widget || widget->isAncestorOf(sotto));
    }
    const QRect menu = Schermo()->MenuBar()->geometry();
    // Only the top edge is zoomed and rounded; the height is whatever remains down to 720. Zooming
    // the height separately could leave a gap of one pixel or run past the window.
    EXPECT_EQ(menu, QRect(0, Ingrandito(Altezza - platform::device::MenuBarHeight), Finestra.width(),
                          Finestra.height() - Ingrandito(Altezza - platform::device::MenuBarHeight)));
    QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(Schermo()->MenuBar());
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->rect(), menu.translated(Schermo()->mapToGlobal(QPoint(0, 0))));

    // A tap at the calculator's zoomed centre runs the calculation.
    const QPoint calcolatrice = PostoIngrandito(Inserimento->Image1, Inserimento).center();
    QWidget* sotto = Schermo()->childAt(calcolatrice);
    ASSERT_EQ(sotto, Inserimento->Image1);
    // The click goes to the widget found under the point, in that widget's own coordinates, so it
    // lands where a finger at this place of the screen would.
    QTest::mouseClick(sotto, Qt::LeftButton, {}, sotto->mapFrom(Schermo(), calcolatrice));
    QApplication::processEvents();
    ASSERT_FALSE(FormeVisibili().empty());
    EXPECT_EQ(FormeVisibili().front(), risultato);
}

// A copy of what is needed from a message box, taken while it is open, so that the checks can run
// after it has been answered. The place is in global coordinates; the text width stays 0 if the
// label is not found, which makes any later comparison of a non-empty line with it fail.
struct Riquadro {
    QRect posto;
    int larghezzaTesto = 0;
    QFont font;
    QStringList righe;
};

class TelefonoInOgniLingua : public InOgniLingua<Telefono> {};

// The box that `azione` opens: where it stands, and how wide its text may run.
Riquadro Apri(const std::function<void()>& azione) {
    Riquadro riquadro;
    const Messaggio messaggio = RispondiAlMessaggio(azione, [&] {
        QWidget* box = QApplication::activeModalWidget();
        riquadro.posto = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        auto* etichetta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        riquadro.larghezzaTesto = etichetta ? etichetta->contentsRect().width() : 0;
        riquadro.font = etichetta ? etichetta->font() : QFont();
    });
    EXPECT_NE(messaggio.testo, "(no message box)");
    riquadro.righe = QString::fromStdString(messaggio.testo).split(QLatin1Char('\n'));
    return riquadro;
}

TEST_P(TelefonoInOgniLingua, IMessaggiStannoNelDispositivoAllaSuaScalaConLeRigheBreviIntere) {
    Clic(Form1->Image2);
    const QRect display(Schermo()->Display()->mapToGlobal(QPoint(0, 0)), Schermo()->Display()->size());
    // The default font at 1:1 is the yardstick for the boxes. The tolerance is 0.15 of its height,
    // so a box font passes between 1.35 and 1.65 times that height: for 20 pixels, from 27 to 33.
    const QFontMetricsF unoAUno(platform::TFont().ToQFont());

    // A weight that is not a number makes the calculation open the error box, the first of the two
    // boxes measured here.
    Inserimento->peso->SetText("abc");
    const Riquadro errore = Apri([] { Clic(Inserimento->Image1); });
    EXPECT_TRUE(display.contains(errore.posto));
    EXPECT_NEAR(QFontMetricsF(errore.font).height(), Zoom * unoAUno.height(), 0.15 * unoAUno.height());
    risultato->MenuItem1->trigger();

    Inserimento->peso->SetText("50");
    ImpostaConteggio(serata_, 2, 2);
    Clic(Inserimento->Image1);
    const Riquadro quando = Apri([] { risultato->MenuItem2->trigger(); });
    EXPECT_TRUE(display.contains(quando.posto));
    EXPECT_NEAR(QFontMetricsF(quando.font).height(), Zoom * unoAUno.height(), 0.15 * unoAUno.height());
    // The level and the two times each on one line, as the box shows them and in their longest form.
    ASSERT_GE(quando.righe.size(), 3);
    QStringList brevi = quando.righe.mid(0, 3);
    // Builds the inner part of a line, which then takes the place of %2 in the outer text. In
    // Italian the first one becomes "Sotto 0.5 g/L: domani alle 01:30". Adding these fixed lines
    // keeps the width check from depending on the hour at which the test runs.
    const auto domaniAlle = [](std::string_view ora) { return Componi(Tradotto("domani alle %1"), {ora}); };
    brevi << QString::fromStdString(Componi(Tradotto("Sotto %1 g/L: %2"), {"0.5", domaniAlle("01:30")}))
          << QString::fromStdString(Componi(Tradotto("A %1 g/L: %2"), {"0.0", domaniAlle("07:30")}));
    const QFontMetrics metriche(quando.font);
    for (const QString& riga : brevi) {
        SCOPED_TRACE(riga.toStdString());
        // horizontalAdvance() measures the line unwrapped, so a line no wider than the label's
        // contents fits without being broken.
        EXPECT_LE(metriche.horizontalAdvance(riga), quando.larghezzaTesto);
    }
}

TEST_P(TelefonoInOgniLingua, IlQuandoStaNelDispositivoAOgniAperturaPerTocco) {
    Clic(Form1->Image2);
    ImpostaConteggio(serata_, 2, 2);
    Clic(Inserimento->Image1);
    // Clicks the middle of the menu entry on the bar instead of triggering its action, so the
    // bar's own handling of the tap is part of what is tested.
    const auto tocca = [] {
        QMenuBar* barra = Schermo()->MenuBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(risultato->MenuItem2).center());
    };
    // The width passed is the display's less 8 zoomed device pixels on either side: 360 - 2 x 12 =
    // 336. An empty list means nothing was reported.
    EXPECT_EQ(AperturaDelMessaggio(tocca, 30, Schermo()->Display()->width() - 2 * Ingrandito(8)),
              std::vector<std::string>{});
}

// The chart, made on the taller screen, takes all the height the lines under it leave.
TEST_F(Telefono, IlGraficoSiAllungaDi160ELeRigheRestanoInFondo) {
    Clic(Form1->Image2);
    Inserimento->peso->SetText("50");
    ImpostaConteggio(serata_, 2, 2);
    Clic(Inserimento->Image1);
    risultato->MenuItem3->trigger();
    QApplication::processEvents();
    ASSERT_EQ(FormeVisibili().front(), grafico);
    // PaintBox1 takes the whole gain, 217 + 160 = 377, and the labels move down by the same
    // amount. Label3 ends at 407 + 15 = 422, within the form's 426.
    const struct {
        const char* nome;
        TControl* controllo;
        QRect atteso;
    } posti[] = {
        {"grafico", grafico, {0, 26, 238, 426}},
        {"PaintBox1", grafico->PaintBox1, {0, 0, 238, 217 + InPiu}},
        {"Label1", grafico->Label1, {4, 217 + InPiu, 230, 15}},
        {"Label3", grafico->Label3, {4, 247 + InPiu, 230, 15}},
    };
    for (const auto& posto : posti) {
        SCOPED_TRACE(posto.nome);
        const TControl* c = posto.controllo;
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), posto.atteso);
    }
    // Level 0 lies at 377 - 19 = 358, which leaves 19 device pixels of the paint box below the
    // axis.
    EXPECT_EQ(grafico->YLivello(0), 217 + InPiu - 19) << "the time axis above the hours";
}

// On the phone's taller chart, at its zoom, no text of the chart covers another, a tick or the ring.
TEST_P(TelefonoInOgniLingua, ITestiDelGraficoNonSiToccanoAQualsiasiTasso) {
    Clic(Form1->Image2);
    // `livello` only names the case in the failure trace; the other fields are the input. They
    // spread the chart's scale from about 0.1 to 81 g/L, and each case is drawn with both limits,
    // ten charts per language.
    const struct {
        const char* livello;
        const char* peso;
        bool pieno;
        int bevanda;
        double quantita;
    } casi[] = {
        {"0.1", "100", true, 0, 10}, {"0.58", "50", true, 2, 2},   {"2.5", "50", true, 2, 8.5},
        {"10", "50", false, 2, 20},  {"81", "50", false, 11, 116},
    };
    for (const bool limiteZero : {false, true}) {
        for (const auto& caso : casi) {
            SCOPED_TRACE(std::string(caso.livello) + (limiteZero ? " g/L, limit 0.0" : " g/L, limit 0.5"));
            Clic(Inserimento->Button1);
            // MenuItem3 switches between the two limits, so it is triggered only when the current
            // one is not the one wanted; triggering it on each pass would undo the choice made on
            // the pass before.
            if ((serata_.LimiteScelto() == Limite::Zero) != limiteZero) {
                Inserimento->MenuItem3->trigger();
            }
            Inserimento->RadioButton2->SetChecked(true);
            (caso.pieno ? Inserimento->RadioButton4 : Inserimento->RadioButton3)->SetChecked(true);
            Inserimento->peso->SetText(caso.peso);
            ImpostaConteggio(serata_, caso.bevanda, caso.quantita);
            Clic(Inserimento->Image1);
            risultato->MenuItem3->trigger();
            QApplication::processEvents();
            const Disegno disegno = Registra(grafico->PaintBox1);
            // The ring's 2 device pixels are zoomed and taken off all four sides, so a text that
            // reaches into the ring falls outside the permitted area.
            const double anello = platform::ZoomedLength(2);
            const QRectF area = QRectF(grafico->PaintBox1->rect()).adjusted(anello, anello, -anello, -anello);
            EXPECT_EQ(TestiIlleggibili(disegno, area, std::ceil(4 * Zoom)), std::vector<std::string>{});
            // A chart without any text would pass the check above, so one known word has to be
            // among the recorded texts.
            EXPECT_TRUE(HaTesto(disegno, std::string(Tradotto("ora"))));
            // Goes back from the chart to the result and from there to the entry form, in that
            // order, because the next case begins with the entry form's controls.
            grafico->MenuItem1->trigger();
            risultato->MenuItem1->trigger();
            QApplication::processEvents();
        }
    }
}

// One beer for a woman of 50 kg on a full stomach, the last drink then moved back 150 minutes: on the phone
// the result says the estimate it fell from within its line, and "un altro?" says in words which rows are
// over the limit.
TEST_P(TelefonoInOgniLingua, IlRisultatoDiceLaStimaEUnAltroDiceOltreIlLimite) {
    Clic(Form1->Image2);
    Inserimento->RadioButton2->SetChecked(true);
    Inserimento->RadioButton4->SetChecked(true);
    Inserimento->peso->SetText("50");
    ImpostaConteggio(serata_, 2, 1);
    Clic(Inserimento->Image1);
    EXPECT_FALSE(risultato->Label6->isVisible());

    risultato->MenuItem4->trigger();
    QApplication::processEvents();
    ASSERT_NE(unAltro, nullptr);
    // The expected wording is Italian, so it is compared only in that language; the steps and the
    // layout checks around it run in all of them.
    if (InItaliano()) {
        QAccessibleInterface* righe = QAccessible::queryAccessibleInterface(unAltro->ListBox1->List());
        // Row 2 is the normal beer, the same index ImpostaConteggio was given. Another one would
        // go over the limit, while row 0 would not, so its name must not mention it.
        EXPECT_TRUE(righe->child(2)->text(QAccessible::Name).startsWith("Birra normale 5%vol: "));
        EXPECT_TRUE(righe->child(2)->text(QAccessible::Name).contains(" g/L, oltre il limite: sotto "));
        EXPECT_FALSE(righe->child(0)->text(QAccessible::Name).contains("limite"));
    }
    unAltro->MenuItem1->trigger();
    QApplication::processEvents();

    risultato->MenuItem3->trigger();
    QApplication::processEvents();
    // Ten steps make up the 150 minutes, 15 for each. They are taken on the chart, and the result
    // is looked at only after returning to it.
    for (int passo = 0; passo < 10; ++passo) {
        grafico->MenuItem2->trigger();
    }
    grafico->MenuItem1->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(risultato->Label6->isVisible());
    if (InItaliano()) {
        // The decimal separator comes from the platform, so the expected text follows the system's
        // setting instead of assuming a comma.
        EXPECT_TRUE(risultato->Label6->Caption().starts_with("picco stimato 0" +
                                                             platform::DecimalSeparator() + "290 g/L "))
            << risultato->Label6->Caption();
    }
    const Disegno disegno = Registra(risultato->Label6);
    EXPECT_TRUE(HaTesto(disegno, risultato->Label6->Caption()));
    // The line box may start a fraction of a pixel above the label, as the toolkit rounds it.
    EXPECT_EQ(TestiIlleggibili(disegno, QRectF(risultato->Label6->rect()).adjusted(0, -1, 0, 1), 0),
              std::vector<std::string>{});
}

TEST_F(Telefono, TheGlassFormTakesTheTallerScreenWithItsControlsAtTheTop) {
    Clic(Form1->Image2);
    QListWidget* lista = Inserimento->CheckListBox1->List();
    // Selects row 2 by a click on the list's viewport, whose coordinates visualItemRect() uses.
    // The glass form then opens for that drink, as the 330 cc at 5% in Label7 confirm at the end.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(2)).center());
    Inserimento->MenuItem4->trigger();
    QApplication::processEvents();
    ASSERT_NE(misura, nullptr);
    EXPECT_EQ(Schermo()->ActiveWindow(), misura);
    // The height is checked against Form1's usable height and against the number itself, 266 + 160
    // = 426, so an error shared by both forms would still show.
    EXPECT_EQ(misura->Height(), Form1->UsableHeight());
    EXPECT_EQ(misura->Height(), 266 + InPiu);
    // Starts at the origin and is moved to the display's position before the comparison, since
    // PostoIngrandito gives places within the host window.
    const QRect schermo(QPoint(0, 0), Schermo()->Display()->size());
    for (TControl* controllo : std::initializer_list<TControl*>{
             misura->Button1, misura->Button4, misura->volume, misura->gradazione, misura->Label7}) {
        EXPECT_TRUE(controllo->Widget()->isVisible());
        EXPECT_TRUE(
            schermo.translated(Schermo()->Display()->pos()).contains(PostoIngrandito(controllo, misura)));
    }
    EXPECT_EQ(misura->Label7->Caption(), "330 cc al 5% = 1 unità");
}

// Runs the TEST_P tests once for each language in OgniLingua, with NomeDellaLingua supplying the
// suffix of the test name. The TEST_F tests belong to the plain fixture and run once.
INSTANTIATE_TEST_SUITE_P(Lingue, TelefonoInOgniLingua, OgniLingua, NomeDellaLingua);

} // namespace
} // namespace bevometro::test
