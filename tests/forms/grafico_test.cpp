/*
 * Drives the program's forms as a user would, by clicks, menu entries and keys, and checks the
 * chart of the alcohol level over time. A fixture installs a clock that reads one shared variable,
 * so a test sets the time, enters the drinks, calculates, and opens the chart from the result
 * form, in that order. What comes out is checked in three ways: captions and accessible texts, the
 * pixels of screenshots, and the texts and boxes recorded by Registra. Expected positions and
 * times come from Righello, which works them out separately from the chart's code. The forms and
 * the clock outlive a single step, so loops go back through the forms, and reset the entries where
 * needed, before the next case.
 */
#include "tests/forms/disegno.h"
#include "tests/forms/programma.h"

#include "tests/comune/fusi.h"

#include "core/catalogo.h"
#include "core/scritte_grafico.h"

#include "forms/formato.h"
#include "forms/grafico.h"
#include "orologio/orologio.h"
#include "platform/screen/device_screen.h"
#include "platform/system/system.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QTest>

namespace bevometro::test {
namespace {

using namespace std::chrono;
using platform::DeviceScreen;
using platform::TForm;

// A UTC moment in December 2026. The day matters when an evening passes midnight: Alle(0, 5, 16)
// is 65 minutes after Alle(23, 0).
Momento Alle(int ore, int minuti, int giorno = 15) {
    return sys_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

// The line's colours over the driver's limit and within it, readable on white (4.5:1).
const QColor Rosso(0xB0, 0, 0);
const QColor Verde(0, 0x6B, 0);

// The device clock, set by each test.
Momento adesso = Alle(23, 0);

// The separator is the device's, so an expected caption holds whether it is a point or a comma.
std::string Numero(const std::string& interi, const std::string& decimali) {
    return interi + platform::DecimalSeparator() + decimali;
}

// Holds the steps shared by the tests. A drink's time is the clock's when the arrow is pressed,
// and the calculation has its own, so helpers that take a time move the clock before they click.
class Grafico : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        // The variable is global and keeps the time of the test before, so it is set again here,
        // ahead of the program's start.
        adesso = Alle(23, 0);
        // The lambda reads the variable at every call: assigning `adesso` later moves the
        // program's time without installing a clock again.
        orologio_ = [] { return adesso; };
        Avvia();
        DeviceScreen::Instance()->activateWindow();
        // Keys are sent to the widget with the focus, and there is one only while the window is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(DeviceScreen::Instance()));
        Clic(Form1->Image2);
    }
    void TearDown() override {
        // The screen is a single shared instance. Restoring its size here also covers a test that
        // an ASSERT stopped while the window was enlarged.
        DeviceScreen::Instance()->resize(240, 320);
        QApplication::processEvents();
        Programma::TearDown();
    }

    // Selects drink `bevanda` and presses the up arrow `volte` times at `quando`.
    static void Bevi(int bevanda, int volte, Momento quando) {
        // Set before the presses, because an increase marks the last drink with the time it is
        // made. One press adds half a unit, so two beers take four; with `volte` at 0 the call
        // just selects the drink and moves the clock.
        adesso = quando;
        Inserimento->CheckListBox1->SetItemIndex(bevanda);
        for (int i = 0; i < volte; ++i) {
            Clic(Inserimento->UpDown1->Button(platform::btNext));
        }
    }
    // A woman of 50 kg, full stomach: two beers give 0.580 g/L.
    static void DonnaDueBirre(Momento quando) {
        Inserimento->RadioButton2->SetChecked(true);
        Inserimento->RadioButton4->SetChecked(true);
        Inserimento->peso->SetText("50");
        Bevi(2, 4, quando);
    }
    static void CalcolaAlle(Momento quando) {
        // The clock stays at this time afterwards, so the chart opened next takes it as now.
        adesso = quando;
        Clic(Inserimento->Image1);
    }
    static void ApriGrafico() {
        risultato->MenuItem3->trigger();
        QApplication::processEvents();
    }
    static platform::DeviceWindow* Attiva() { return DeviceScreen::Instance()->ActiveWindow(); }
    static QWidget* Fuoco() { return QApplication::focusWidget(); }
    static void Tasto(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
        // Without a focused widget the key goes to the screen itself, so the helper never passes a
        // null widget to keyClick.
        QTest::keyClick(Fuoco() ? Fuoco() : DeviceScreen::Instance(), tasto, modificatori);
        QApplication::processEvents();
    }
    // The chart for `mezzeBirre` halves of beer drunk by a woman of 50 kg, full stomach, at `ultimo`,
    // under the driver's limit asked for, calculated and shown `minutiDopo` minutes later.
    void MostraGrafico(int mezzeBirre, bool limiteZero, Momento ultimo, int minutiDopo) {
        // The forms are left in the reverse of the order they were opened, the chart before the
        // result. On the first use the chart does not exist yet, hence the test for null.
        if (grafico) {
            grafico->MenuItem1->trigger();
        }
        if (!risultato->isHidden()) {
            risultato->MenuItem1->trigger();
        }
        QApplication::processEvents();
        Clic(Inserimento->Button1);
        // The menu entry switches between the two limits, so it is triggered only when the present
        // one is not the one wanted; triggering it blindly would undo a right choice. The
        // comparison comes after the reset, so it sees the limit in force from here on.
        if ((serata_.LimiteScelto() == Limite::Zero) != limiteZero) {
            Inserimento->MenuItem3->trigger();
        }
        Inserimento->RadioButton2->SetChecked(true);
        Inserimento->RadioButton4->SetChecked(true);
        Inserimento->peso->SetText("50");
        Bevi(2, mezzeBirre, ultimo);
        CalcolaAlle(ultimo + std::chrono::minutes(minutiDopo));
        ApriGrafico();
    }
    // In a text without a line break rfind gives npos, and npos + 1 wraps to 0: the whole text is
    // returned.
    static std::string UltimaRiga(const std::string& testo) { return testo.substr(testo.rfind('\n') + 1); }
    // The last line of the "quando" box, which names the last drink.
    static std::string UltimoNelRiquadro() {
        const std::string riga = UltimaRiga(RispondiAlMessaggio([] { risultato->MenuItem2->trigger(); }));

        // Only the part before the first comma is kept, which holds the time; without a comma the
        // line is returned whole.
        return riga.substr(0, riga.find(','));
    }
};

// Four ways to reach a last drink, told apart by giving a different time to each step: an
// increase, a decrease after it, a calculation after a reset, and the plus key. The time in the
// message shows which step was taken as the drink.
TEST_F(Grafico, TheLastDrinkFollowsIncreasesAndForgetsItOnReset) {
    DonnaDueBirre(Alle(21, 0));
    CalcolaAlle(Alle(23, 0));
    EXPECT_EQ(UltimoNelRiquadro(), "Ultimo bicchiere alle 21:00") << "the increase, not the calculation";

    risultato->MenuItem1->trigger();
    Bevi(5, 1, Alle(22, 10));
    // No press, just the clock moved to 22:40: if the decrease that follows marked a drink, the
    // message would say 22:40 in place of 22:10.
    Bevi(5, 0, Alle(22, 40));
    Clic(Inserimento->UpDown1->Button(platform::btPrev));
    CalcolaAlle(Alle(23, 0));
    EXPECT_EQ(UltimoNelRiquadro(), "Ultimo bicchiere alle 22:10") << "a decrease leaves it";

    risultato->MenuItem1->trigger();
    Clic(Inserimento->Button1);
    CalcolaAlle(Alle(23, 20));
    EXPECT_EQ(UltimoNelRiquadro(), "Ultimo bicchiere alle 23:20") << "after reset: the calculation";

    risultato->MenuItem1->trigger();
    adesso = Alle(23, 30);
    Inserimento->CheckListBox1->SetItemIndex(1);
    QTest::keyClick(Inserimento->CheckListBox1->List(), Qt::Key_Plus);
    CalcolaAlle(Alle(23, 50));
    EXPECT_EQ(UltimoNelRiquadro(), "Ultimo bicchiere alle 23:30") << "+ on the list is an increase";
}

// Follows the chart's form from a null pointer to its second opening. The pointer is checked after
// start-up and after a calculation too, so making the form early in either place fails the test.
TEST_F(Grafico, TheFormIsMadeWhenFirstAskedForFromTheResultsMenu) {
    EXPECT_EQ(grafico, nullptr) << "not at start-up";
    CalcolaAlle(Alle(23, 0));
    EXPECT_EQ(grafico, nullptr);
    const QList<QAction*> voci = DeviceScreen::Instance()->MenuBar()->actions();
    ASSERT_EQ(voci.size(), 4);
    EXPECT_EQ(voci[2]->text().toStdString(), "grafico");
    // Both entries depend on there being a level, so they are compared with each other here and
    // found disabled together at the end.
    EXPECT_EQ(voci[2]->isEnabled(), voci[1]->isEnabled());

    ApriGrafico();
    ASSERT_NE(grafico, nullptr);
    // Kept to compare with the pointer after the second opening: going back hides the form and
    // must not destroy or replace it.
    TForm* primo = grafico;
    EXPECT_EQ(Attiva(), grafico);
    EXPECT_EQ(grafico->Caption(), "grafico");
    std::vector<std::string> menu;
    for (QAction* voce : DeviceScreen::Instance()->MenuBar()->actions()) {
        menu.push_back(voce->text().toStdString());
    }
    EXPECT_EQ(menu, (std::vector<std::string>{"back", "prima", "dopo"}));

    grafico->MenuItem1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Attiva(), risultato) << "back returns to the result";
    EXPECT_TRUE(grafico->isHidden());
    ApriGrafico();
    EXPECT_EQ(grafico, primo) << "made once";

    grafico->MenuItem1->trigger();
    risultato->MenuItem1->trigger();
    QApplication::processEvents();
    // At this weight the calculation gives no level, which is the case where both entries must be
    // disabled.
    Inserimento->peso->SetText("904");
    CalcolaAlle(Alle(23, 0));
    EXPECT_FALSE(risultato->MenuItem3->Enabled()) << "no level, no chart";
    EXPECT_FALSE(risultato->MenuItem2->Enabled());
}

TEST_F(Grafico, ThreeLinesUnderTheChartAndItsAccessibleDescription) {
    DonnaDueBirre(Alle(23, 0));
    CalcolaAlle(Alle(23, 10));
    ApriGrafico();
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 23:00");
    // For 0.580 g/L the excess over 0.5 is 80 thousandths: 100 minutes of flat level plus 50 of
    // descent make 150, and 23:00 becomes 01:30. Down to zero it takes 100 + 350 = 450 minutes, so
    // 06:30. See Righello::Smaltimento.
    EXPECT_EQ(grafico->Label2->Caption(), "Sotto " + Numero("0", "5") + " g/L: domani alle 01:30");
    EXPECT_EQ(grafico->Label3->Caption(), "A " + Numero("0", "0") + " g/L: domani alle 06:30");
    QAccessibleInterface* grafo = QAccessible::queryAccessibleInterface(grafico->PaintBox1);
    ASSERT_NE(grafo, nullptr);
    EXPECT_EQ(grafo->role(), QAccessible::Chart);
    EXPECT_EQ(grafo->text(QAccessible::Name).toStdString(), "grafico del tasso");
    // Ten minutes after the last drink the line is still at the level of the result.
    const std::string ora = "Tasso ora: " + risultato->Label3->Caption() + "\n";
    EXPECT_EQ(grafo->text(QAccessible::Description).toStdString(), ora + grafico->Label1->Caption() + "\n" +
                                                                       grafico->Label2->Caption() + "\n" +
                                                                       grafico->Label3->Caption());

    // One quarter back brings the drink to 22:45 and both crossings move with it. The level of now
    // is unchanged, as 23:10 is 25 minutes after the drink and the descent starts at 100.
    grafico->MenuItem2->trigger();
    grafo = QAccessible::queryAccessibleInterface(grafico->PaintBox1);
    EXPECT_EQ(grafo->text(QAccessible::Description).toStdString(),
              ora + "Ultimo bicchiere: 22:45\nSotto " + Numero("0", "5") + " g/L: domani alle 01:15\nA " +
                  Numero("0", "0") + " g/L: domani alle 06:15")
        << "the description follows the last drink";
}

struct Passo {
    const char* comando;
    std::function<void()> esegui;
};

// "prima" and Left move the last drink back a quarter of an hour, "dopo" and Right forward; never after
// now, never more than 24 hours back.
TEST_F(Grafico, PrimaAndDopoMoveTheLastDrinkByAQuarterWithinADay) {
    // The two lists run in parallel: entry i of one is paired with entry i of the other, so they
    // must have the same length and order.
    const std::vector<Passo> indietro = {{"prima", [] { grafico->MenuItem2->trigger(); }},
                                         {"Left", [] { Tasto(Qt::Key_Left); }}};
    const std::vector<Passo> avanti = {{"dopo", [] { grafico->MenuItem3->trigger(); }},
                                       {"Right", [] { Tasto(Qt::Key_Right); }}};
    for (std::size_t i = 0; i < indietro.size(); ++i) {
        SCOPED_TRACE(std::string(indietro[i].comando) + "/" + avanti[i].comando);
        DonnaDueBirre(Alle(22, 0));
        CalcolaAlle(Alle(23, 0));
        ApriGrafico();
        ASSERT_EQ(Fuoco(), grafico->PaintBox1);
        const auto ultimo = [] { return grafico->Label1->Caption(); };
        ASSERT_EQ(ultimo(), "Ultimo bicchiere: 22:00");
        indietro[i].esegui();
        EXPECT_EQ(ultimo(), "Ultimo bicchiere: 21:45");
        // Five steps lead from 21:45 to 23:00, which is now; the sixth leaves the time where it
        // is, which is why 23:00 stands twice.
        for (const char* atteso : {"22:00", "22:15", "22:30", "22:45", "23:00", "23:00"}) {
            avanti[i].esegui();
            EXPECT_EQ(ultimo(), std::string("Ultimo bicchiere: ") + atteso) << "forward, up to now";
        }
        // 95 quarters are 23 hours and 45 minutes, so from 23:00 the drink comes to 23:15 of the
        // day before, one step short of the limit. The next press reaches it and the one after
        // must change nothing.
        for (int passo = 0; passo < 95; ++passo) {
            indietro[i].esegui();
        }
        EXPECT_EQ(ultimo(), "Ultimo bicchiere: ieri 23:15");
        indietro[i].esegui();
        EXPECT_EQ(ultimo(), "Ultimo bicchiere: ieri 23:00") << "24 hours back";
        indietro[i].esegui();
        EXPECT_EQ(ultimo(), "Ultimo bicchiere: ieri 23:00") << "not further";
        // The level needs 150 minutes to come under 0.5, long gone after 24 hours, so the line
        // gives no clock time.
        EXPECT_EQ(grafico->Label2->Caption(), "Sotto " + Numero("0", "5") + " g/L: subito");

        grafico->MenuItem1->trigger();
        EXPECT_EQ(UltimoNelRiquadro(), "Ultimo bicchiere ieri alle 23:00") << "the box keeps the moved time";
        // The second pair of commands must start from an empty entry form, or its presses would
        // add to the beers already counted.
        risultato->MenuItem1->trigger();
        Clic(Inserimento->Button1);
    }
}

// Follows the focus from chart to bar and back, both by choosing an entry and by Tab, then leaves
// the forms by Escape. The caption shows that the chosen entry really ran: 22:00 becomes 21:45.
TEST_F(Grafico, TabReachesTheMenuBarAndEscapeGoesBackOneFormAtATime) {
    DonnaDueBirre(Alle(22, 0));
    CalcolaAlle(Alle(23, 0));
    ApriGrafico();
    ASSERT_EQ(Fuoco(), grafico->PaintBox1);
    QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
    Tasto(Qt::Key_Tab);
    EXPECT_EQ(Fuoco(), barra);
    EXPECT_EQ(barra->activeAction(), grafico->MenuItem1);
    Tasto(Qt::Key_Right);
    EXPECT_EQ(barra->activeAction(), grafico->MenuItem2);
    Tasto(Qt::Key_Return);
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 21:45") << "\"prima\" chosen on the bar";
    EXPECT_EQ(Fuoco(), grafico->PaintBox1);
    Tasto(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Fuoco(), barra);
    Tasto(Qt::Key_Tab);
    EXPECT_EQ(Fuoco(), grafico->PaintBox1) << "Tab on the bar goes back to the chart";

    Tasto(Qt::Key_Escape);
    EXPECT_EQ(Attiva(), risultato);
    // The form in front is checked besides the active one, since Escape must close the chart alone
    // and leave the result on top.
    EXPECT_EQ(FormeVisibili().front(), risultato);
    EXPECT_TRUE(grafico->isHidden());
    Tasto(Qt::Key_Escape);
    EXPECT_EQ(Attiva(), Inserimento) << "then the result's own back";
    EXPECT_TRUE(risultato->isHidden());
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 21:45");
}

// Rows of `immagine` at column range [da, a) where pixels of `colore` lie.
std::vector<int> RigheDiColore(const QImage& immagine, int da, int a, const QColor& colore) {
    std::vector<int> righe;
    for (int y = 0; y < immagine.height(); ++y) {
        for (int x = da; x < a; ++x) {
            // The comparison is exact, so a pixel blended with its neighbours does not count as
            // the colour.
            if (immagine.pixelColor(x, y) == colore) {
                righe.push_back(y);
                // One match is enough for a row: the list holds it once, in rising order, and the
                // tests can compare it with the rows they expect.
                break;
            }
        }
    }
    return righe;
}

TEST_F(Grafico, TheLevelAndTheDashedLineLieOnTheScalesRowsAtOneAndTwoTimes) {
    DonnaDueBirre(Alle(22, 0));
    CalcolaAlle(Alle(23, 0));
    ApriGrafico();
    const int asse = grafico->YLivello(0);
    const int livello = grafico->YLivello(0.58);
    const int mezzo = grafico->YLivello(0.5);
    ASSERT_LT(livello, mezzo);
    // On a linear scale the heights above the axis are in the ratio of the levels, 0.5 / 0.58 =
    // 0.862; the tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(double(asse - mezzo) / (asse - livello), 0.5 / 0.58, 0.02) << "one linear scale";
    // For the first 100 minutes the level is flat. Keeping two pixels inside each end leaves out
    // the level axis on the left and the start of the descent on the right, which would add rows
    // of their own.
    const int inizio = grafico->XMinuti(0) + 2;
    const int assorbito = grafico->XMinuti(100) - 2;

    for (const int scala : {1, 2}) {
        SCOPED_TRACE(scala);
        DeviceScreen::Instance()->resize(240 * scala, 320 * scala);
        QApplication::processEvents();
        const QImage immagine = Schermata(grafico->PaintBox1);
        ASSERT_EQ(immagine.height(), grafico->PaintBox1->Height() * scala);
        std::vector<int> rosse;
        std::vector<int> tratteggio;
        // Positions are in the chart's own pixels and the picture has `scala` times as many, so
        // the line's two rows become four at 2x, from livello * 2 on.
        for (int riga = 0; riga < 2 * scala; ++riga) {
            rosse.push_back(livello * scala + riga);
        }
        // The rows of 0.5 are added before those of the time axis because the list found in the
        // picture goes from top to bottom.
        for (int riga = 0; riga < scala; ++riga) {
            tratteggio.push_back(mezzo * scala + riga);
        }
        for (int riga = 0; riga < scala; ++riga) {
            tratteggio.push_back(asse * scala + riga);
        }
        EXPECT_EQ(RigheDiColore(immagine, inizio * scala, assorbito * scala, Rosso), rosse)
            << "the flat level, two device pixels thick";
        EXPECT_EQ(RigheDiColore(immagine, inizio * scala, assorbito * scala, QColor(Qt::black)), tratteggio)
            << "the dashed line at 0.5 and the time axis, one device pixel each";
    }
}

// The last drink taken at 23:29: the first "prima" reaches 23:15, the next 23:00; "dopo" stops at now.
TEST_F(Grafico, TheFirstMoveReachesTheQuarterHour) {
    DonnaDueBirre(Alle(23, 29));
    CalcolaAlle(Alle(23, 29));
    ApriGrafico();
    grafico->MenuItem2->trigger();
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 23:15");
    grafico->MenuItem2->trigger();
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 23:00");
    // From 23:00 the first step gives 23:15; the second would give 23:30, past the present, and is
    // held at 23:29.
    grafico->MenuItem3->trigger();
    grafico->MenuItem3->trigger();
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 23:29") << "never after now";
}

// Rome's clock, set for the test: the nights of 2027 when it goes forward and back.
class GraficoRoma : public Grafico {
protected:
    void SetUp() override {
        // One hour ahead of UTC, two from the last Sunday of March to the last of October. It has
        // to be in force before the program is started by the base class.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        Grafico::SetUp();
    }
    void TearDown() override {
        // The program is taken down while its zone still holds; then the process, which the other
        // tests share, is put on UTC.
        Grafico::TearDown();
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

// At 02:00 the clock jumps to 03:00. From 01:00 the 150 minutes to 0.5 would read 03:30 on an
// unchanged clock and read 04:30 here; the 450 to zero read 09:30, not 08:30.
TEST_F(GraficoRoma, TheSpringNightCountsRealMinutes) {
    DonnaDueBirre(test::ARoma(2027, 3, 28, 1, 0));
    CalcolaAlle(test::ARoma(2027, 3, 28, 1, 50));
    ApriGrafico();
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 01:00");
    EXPECT_EQ(grafico->Label2->Caption(), "Sotto " + Numero("0", "5") + " g/L: alle 04:30");
    EXPECT_EQ(grafico->Label3->Caption(), "A " + Numero("0", "0") + " g/L: alle 09:30");
    grafico->MenuItem3->trigger();
    EXPECT_EQ(grafico->Label1->Caption(), "Ultimo bicchiere: 01:15");
}

// The hour from 02:00 to 03:00 comes twice. Steps of fifteen real minutes from 01:45 therefore
// show 02:00 again after 02:45, which is a step forward although the reading falls.
TEST_F(GraficoRoma, TheAutumnNightDopoNeverGoesBack) {
    DonnaDueBirre(test::ARoma(2027, 10, 31, 1, 45));
    // Late enough that six steps forward, 90 minutes in all, stay before now and none is held
    // back.
    CalcolaAlle(test::ARoma(2027, 10, 31, 4, 0));
    ApriGrafico();
    std::vector<std::string> letti;
    for (int i = 0; i < 6; ++i) {
        grafico->MenuItem3->trigger();
        letti.push_back(grafico->Label1->Caption());
    }
    EXPECT_EQ(letti, (std::vector<std::string>{"Ultimo bicchiere: 02:00", "Ultimo bicchiere: 02:15",
                                               "Ultimo bicchiere: 02:30", "Ultimo bicchiere: 02:45",
                                               "Ultimo bicchiere: 02:00", "Ultimo bicchiere: 02:15"}));
    EXPECT_EQ(grafico->Label2->Caption(), "Sotto " + Numero("0", "5") + " g/L: alle 04:45")
        << "02:15 the second time + 150 min";
}

// The flat part of the line is red above the limit chosen on the entry form, green at or under it; the
// lines under the chart give the time of that limit first. A level shown as 0.500 g/L can be above the
// limit: red, with a time under the limit that is not "subito".
TEST_F(Grafico, TheLineFollowsTheDriversLimit) {
    const std::vector<std::pair<int, int>> dueBirre{{2, 4}};
    const std::vector<std::pair<int, int>> unaBirra{{2, 2}};
    // Pairs of drink and presses whose level shows as 0.500 and lies just over it. The excess
    // costs one step of ten minutes after the 100 flat ones, so from 22:00 the limit is reached at
    // 23:50.
    const std::vector<std::pair<int, int>> appenaSopra{{0, 5}, {13, 11}};
    const struct {
        const char* caso;
        const char* peso;
        bool pieno;
        // A reference to one of the lists above, which therefore have to outlive the array.
        const std::vector<std::pair<int, int>>& mezzeUnita;
        double livello;
        bool limiteZero;
        QColor colore;
        std::string primaRiga;
    } casi[] = {
        {"0.580 over 0.5", "50", true, dueBirre, 0.58, false, Rosso, "Sotto 0.5 g/L: domani alle 00:30"},
        {"0.290 under 0.5", "50", true, unaBirra, 0.29, false, Verde, "Sotto 0.5 g/L: subito"},
        {"0.290 over 0.0", "50", true, unaBirra, 0.29, true, Rosso, "A 0.0 g/L: domani alle 02:40"},
        {"0.500 shown, over 0.5", "70", false, appenaSopra, 0.5, false, Rosso, "Sotto 0.5 g/L: alle 23:50"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Clic(Inserimento->Button1);
        // The limit is left over from the case before, so it is compared with the wanted one and
        // switched only if it differs.
        if ((serata_.LimiteScelto() == Limite::Zero) != c.limiteZero) {
            Inserimento->MenuItem3->trigger();
        }
        Inserimento->RadioButton2->SetChecked(true);
        (c.pieno ? Inserimento->RadioButton4 : Inserimento->RadioButton3)->SetChecked(true);
        Inserimento->peso->SetText(c.peso);
        for (const auto& [bevanda, volte] : c.mezzeUnita) {
            Bevi(bevanda, volte, Alle(22, 0));
        }
        CalcolaAlle(Alle(23, 0));
        ApriGrafico();
        const int inizio = grafico->XMinuti(0) + 2;
        const int assorbito = grafico->XMinuti(100) - 2;
        const int livello = grafico->YLivello(c.livello);
        const QImage immagine = Schermata(grafico->PaintBox1);
        // The other colour must have no row at all, so a line drawn in both colours fails even if
        // the right one is in its place.
        const QColor altro = c.colore == Verde ? Rosso : Verde;
        EXPECT_EQ(RigheDiColore(immagine, inizio, assorbito, c.colore),
                  (std::vector<int>{livello, livello + 1}));
        EXPECT_EQ(RigheDiColore(immagine, inizio, assorbito, altro), std::vector<int>{});
        std::string primaRiga = c.primaRiga;
        // The expected text is written with a point, its only one, which gives way to the device's
        // separator before the comparison.
        primaRiga.replace(primaRiga.find('.'), 1, platform::DecimalSeparator());
        EXPECT_EQ(grafico->Label2->Caption(), primaRiga);
        grafico->MenuItem1->trigger();
        risultato->MenuItem1->trigger();
        QApplication::processEvents();
    }
}

// Where the chart must put things, worked out here from the level and the times, as a person checking
// the picture with a ruler would: the area inside the room left for the labels, minutes across it up to
// an hour after zero, levels up it to the level rounded up to a tenth (at least 0.6).
struct Righello {
    int larghezza;
    int altezza;
    // The level in thousandths of g/L, so 580 is 0.580; whole numbers keep the times free of
    // rounding errors.
    std::int64_t mg;

    static constexpr int Sinistra = 26;
    static constexpr int Destra = 10;
    static constexpr int Sopra = 14;
    static constexpr int Sotto = 19;

    static std::int64_t Smaltimento(std::int64_t mg) {
        // 100 flat minutes, then a descent of 100 thousandths an hour, rounded up to the next ten
        // minutes. With 580: 580 * 60 + 999 = 35799, divided by 1000 gives 35, times 10 is 350, so
        // 450 minutes. Nothing to dispose of takes no time, not even the flat part.
        return mg <= 0 ? 0 : 100 + (mg * 60 + 999) / 1000 * 10;
    }
    // The time to lose the part above 0.500. A level of 290 gives a negative excess and so 0,
    // which the test reads as no crossing to look for.
    std::int64_t MinutiSottoLimite() const { return Smaltimento(mg - 500); }
    std::int64_t MinutiAZero() const { return Smaltimento(mg); }
    double Fine() const { return double(std::max<std::int64_t>(MinutiAZero(), 100) + 60); }
    // 580 gives 679 / 100 = 6 and so 0.6; 1450 gives 1.5; 290 would give 0.3 and is raised to 0.6,
    // which keeps the 0.5 line inside the scale.
    double Cima() const { return std::max(double((mg + 99) / 100) / 10, 0.6); }
    int Alto() const { return Sopra; }
    int Fondo() const { return altezza - Sotto; }
    int X(double minuti) const {
        // With a width of 240 there are 204 pixels for the minutes. At 580 they cover 510 minutes,
        // so minute 450 falls at 26 + 180 = 206.
        return Sinistra + int(std::lround(minuti * (larghezza - Destra - Sinistra) / Fine()));
    }
    // Rows are counted downwards, so the height is taken from the bottom: level 0 is on Fondo()
    // and the top of the scale on Sopra.
    int Y(double livello) const { return Fondo() - int(std::lround(livello * (Fondo() - Sopra) / Cima())); }
};

// A device pixel as the host shows it at `zoom`: the host pixel at its middle.
QColor Punto(const QImage& immagine, double zoom, int x, int y) {
    // Sampling the middle keeps clear of the borders, which at a zoom of 1.5 fall inside host
    // pixels: device pixel 2 is read at floor(3.75) = 3.
    return immagine.pixelColor(int(std::floor((x + 0.5) * zoom)), int(std::floor((y + 0.5) * zoom)));
}

bool Blu(const QColor& c) {
    // A range and not an exact colour, so that the blended edges of the "ora" label and of its
    // line still count as blue.
    return c.blue() > 150 && c.red() < 110 && c.green() < 110;
}
// The dark of a text's strokes: the dashed grey drops are lighter.
bool Nero(const QColor& c) {
    return c.red() < 64 && c.green() < 64 && c.blue() < 64;
}
// 0x50 is 80, above the 64 that Nero accepts, so a drop beside a label is not taken for its first
// stroke.
const QColor GrigioSegni(0x50, 0x50, 0x50);

// Device columns [da, a) by rows [alto, basso) where the host shows pixels of `come`, every host pixel
// looked at.
std::vector<int> Colonne(const QImage& immagine, double zoom, int da, int a, int alto, int basso,
                         const std::function<bool(const QColor&)>& come) {
    std::vector<int> colonne;
    // The range is widened to whole host pixels at both ends. Columns stop at the picture's edge
    // but rows do not, so the caller has to give rows that lie in the picture.
    for (int x = int(std::floor(da * zoom)); x < int(std::ceil(a * zoom)) && x < immagine.width(); ++x) {
        for (int y = int(std::floor(alto * zoom)); y < int(std::ceil(basso * zoom)); ++y) {
            if (come(immagine.pixelColor(x, y))) {
                colonne.push_back(int(std::floor(x / zoom)));
                break;
            }
        }
    }
    // Columns are found from left to right, so equal ones are neighbours and unique is enough: at
    // 2x host columns 52 and 53 both give 26.
    colonne.erase(std::unique(colonne.begin(), colonne.end()), colonne.end());
    return colonne;
}

struct CasoGrafico {
    const char* caso;
    int mezzeBirre; // halves of "Birra normale" for a woman of 50 kg, full stomach
    // The level those drinks give, in thousandths: 145 for each half, so 4 halves make 580 and 16
    // make 2320.
    std::int64_t mg;
    bool limiteZero;
    int oreUltimo;  // the last drink, on the hour
    int minutiDopo; // now, minutes after it
};

TEST_F(Grafico, TheChartPutsItsScaleLinesAndLabelsWhereTheLevelAndTheTimesSay) {
    const CasoGrafico casi[] = {
        {"0.290, now at the last drink", 2, 290, false, 22, 0},
        {"0.580 over 0.5", 4, 580, false, 22, 60},
        {"0.580 over 0.0", 4, 580, true, 21, 30},
        {"1.450 over 0.0, now at the last drink", 10, 1450, true, 20, 0},
        {"2.320, the time at zero near the right edge", 16, 2320, false, 22, 200},
    };
    for (const CasoGrafico& c : casi) {
        MostraGrafico(c.mezzeBirre, c.limiteZero, Alle(c.oreUltimo, 0), c.minutiDopo);
        for (const double zoom : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(std::string(c.caso) + " at " + std::to_string(zoom));
            DeviceScreen::Instance()->resize(int(240 * zoom), int(320 * zoom));
            QApplication::processEvents();
            // Measured in the chart's own pixels, which the picture multiplies by the zoom; the
            // window keeps its proportions at all three.
            const Righello r{grafico->PaintBox1->Width(), grafico->PaintBox1->Height(), c.mg};
            const QImage immagine = Schermata(grafico->PaintBox1);
            ASSERT_EQ(immagine.width(), int(std::lround(r.larghezza * zoom)));
            const auto punto = [&](int x, int y) { return Punto(immagine, zoom, x, y); };

            // The level's axis, from the top of the scale down to the time axis.
            const QColor asse = c.minutiDopo == 0 ? QColor(Qt::blue) : QColor(Qt::black);
            // When the last drink is now, the line of now falls at minute 0, on top of the level
            // axis: blue is expected in place of black.
            EXPECT_EQ(punto(Righello::Sinistra, r.Alto()), asse) << "the axis's top";
            EXPECT_EQ(punto(Righello::Sinistra, r.Fondo()), asse);
            EXPECT_NE(punto(Righello::Sinistra, r.Alto() - 1), asse) << "nothing above the top";

            // The flat level, two pixels thick, in the colour of the driver's limit; the dashed 0.5.
            const QColor linea = c.mg > (c.limiteZero ? 0 : 500) ? Rosso : Verde;
            const int piatta = r.Y(double(c.mg) / 1000);
            const std::vector<int> righe =
                RigheDiColore(immagine, int((r.X(0) + 3) * zoom), int((r.X(100) - 3) * zoom), linea);
            ASSERT_FALSE(righe.empty());
            // Dividing by the zoom brings host rows back to the chart's rows, so one expectation
            // serves all three zooms: first row at the level, last row one below.
            EXPECT_EQ(int(std::floor(righe.front() / zoom)), piatta) << "the level's row";
            EXPECT_EQ(int(std::floor(righe.back() / zoom)), piatta + 1);
            const int mezzo = r.Y(0.5);
            // Starting one column after the axis keeps its black from passing for a dash. With
            // gaps in the line it is enough that some column is black.
            EXPECT_FALSE(Colonne(immagine, zoom, r.X(0) + 1, r.larghezza - Righello::Destra, mezzo, mezzo + 1,
                                 [](const QColor& p) { return p == Qt::black; })
                             .empty())
                << "the dashed 0.5 at row " << mezzo;

            // Now: a blue line from the top of the scale to the time axis, "ora" above it.
            const int adesso = r.X(c.minutiDopo);
            EXPECT_EQ(
                Colonne(immagine, zoom, Righello::Sinistra, r.larghezza, r.Alto() + 3, r.Fondo() - 3, Blu),
                std::vector<int>{adesso})
                << "the line of now";
            EXPECT_FALSE(Colonne(immagine, zoom, adesso - 12, adesso + 12, 0, r.Alto(), Blu).empty())
                << "the label of now";

            // Each crossing: a dashed drop at its minute and, right of it, its clock time, which keeps
            // clear of the right edge.
            const QFontMetrics metriche([] {
                platform::TFont font;
                font.SetName("Tahoma");
                font.SetHeight(-10);
                return font.ToQFont();
            }());
            const int larghezzaOra = metriche.horizontalAdvance(QStringLiteral("00:00"));
            struct Segno {
                std::int64_t minuti;
                double livello;
            };
            for (const Segno segno : {Segno{r.MinutiSottoLimite(), 0.5}, Segno{r.MinutiAZero(), 0}}) {
                // Zero minutes mean the level is already within the limit, so there is no crossing
                // and no label: this is the 0.290 case.
                if (segno.minuti == 0) {
                    continue;
                }
                SCOPED_TRACE(segno.livello);
                const int x = r.X(double(segno.minuti));
                const int y = r.Y(segno.livello);
                // The zero crossing lies on the time axis itself, so there is no height for a drop
                // to cover.
                if (segno.livello > 0) {
                    EXPECT_EQ(Colonne(immagine, zoom, x - 3, x + 4, y + 2, r.Fondo() - 1,
                                      [](const QColor& p) { return p == GrigioSegni; }),
                              std::vector<int>{x})
                        << "the drop";
                }
                // Two pixels right of the drop, unless the label would then pass the edge. With a
                // width of 240, a 28-pixel label and 2320 thousandths, zero falls at column 222;
                // 224 is too far right, so the label starts at 209.
                const int inizio = std::min(x + 2, r.larghezza - 3 - larghezzaOra);
                const int alto = y - metriche.height() - 1;
                const std::vector<int> testo =
                    Colonne(immagine, zoom, inizio - 6, r.larghezza, alto, y - 1, Nero);
                ASSERT_FALSE(testo.empty()) << "the clock time";
                EXPECT_GE(testo.front(), inizio) << "right of the drop";
                EXPECT_LE(testo.front(), inizio + 2);
                EXPECT_LE(testo.back(), r.larghezza - 3) << "clear of the right edge";
            }
        }
        // Back to the basic size before the next case clicks its way through the forms.
        DeviceScreen::Instance()->resize(240, 320);
        QApplication::processEvents();
    }
}

// Levels from a sip to far beyond any evening, each from a subject and one drink.
struct LivelloDiProva {
    // Used to name the case in a failure; the level checked is the one the program calculates.
    const char* livello;
    bool uomo;
    bool pieno;
    const char* peso;
    int bevanda;
    // Whole units and not presses: 2 of drink 2 are the two beers that elsewhere take four
    // presses.
    double quantita;
};
constexpr LivelloDiProva LivelliDiProva[] = {
    {"0.1", true, true, "100", 0, 10},   {"0.58", false, true, "50", 2, 2},
    {"2.5", false, true, "50", 2, 8.5},  {"10", false, false, "50", 2, 20},
    {"81", false, false, "50", 11, 116},
};

// The clock time at the end of a line under the chart ("... alle HH:MM").
std::string OraInFondo(const std::string& riga) {
    // The test on the length keeps size() - 5 from wrapping below zero. Any line gives its last
    // five characters, so a caller must first know that it ends with a time.
    return riga.size() >= 5 ? riga.substr(riga.size() - 5) : riga;
}

// Repeats the steps of Grafico in each of the languages given at the end. Fixed Italian sentences
// are therefore compared only when InItaliano() holds, and other words go through Tradotto.
class GraficoInOgniLingua : public InOgniLingua<Grafico> {};

// Every text drawn on the chart can be read: none touches another, a tick or the focus ring; the
// level's value stands on the level axis, the time of the driver's limit over the time axis.
// 3.5 beers and 1.5 wines for a man of 80 kg, full stomach (0.685 g/L), the last drink moved back to
// 20:30 of the evening before: the result answers for now as "quando" and the chart do, and says the
// estimate under the verdict, in words that fit at 1x and 2x.
TEST_P(GraficoInOgniLingua, AfterTheLastDrinkMovesBackTheResultAnswersForNowAsQuandoDoes) {
    Inserimento->RadioButton1->SetChecked(true);
    Inserimento->RadioButton4->SetChecked(true);
    Inserimento->peso->SetText("80");
    Bevi(2, 7, Alle(23, 0));
    Bevi(5, 3, Alle(23, 0));
    // 65 minutes after the last drink, still in the flat part, so the level now and the estimated
    // peak are both 0.685.
    CalcolaAlle(Alle(0, 5, 16));
    ASSERT_EQ(risultato->Label3->Caption(), Numero("0", "685") + " g/L");
    EXPECT_EQ(risultato->Label5->Caption(), Tradotto("Sei in stato di ebbrezza. Non puoi guidare"));
    EXPECT_FALSE(risultato->Label6->isVisible()) << "within the first minutes the result is as designed";
    EXPECT_EQ(risultato->Memo1->Top(), 96);
    // Kept to show later that the text of the sanctions follows the level of now and not the peak.
    const std::string stimato = risultato->Memo1->Text();

    ApriGrafico();
    // Ten quarters are 150 minutes, from 23:00 back to 20:30.
    for (int passo = 0; passo < 10; ++passo) {
        grafico->MenuItem2->trigger();
    }
    ASSERT_EQ(serata_.BicchiereSegnato(), Alle(20, 30));
    const struct {
        Momento adesso;
        // At 00:09, 219 minutes after the drink, 119 of descent leave 0.487, yet the verdict is
        // still red: the time for 0.5 is rounded up to ten minutes. An excess of 185 needs 111,
        // counted as 120, so 220 in all and green from 00:10, at 0.485.
        const char* livello;
        const char* verdetto;
        const char* figura;
        std::string sotto;
    } casi[] = {
        {Alle(0, 9, 16), "487", "Sei in stato di ebbrezza. Non puoi guidare",
         "semaforo rosso: non puoi guidare", "Sotto " + Numero("0", "5") + " g/L: alle 00:10"},
        {Alle(0, 10, 16), "485", "Sei idoneo alla guida", "semaforo verde: puoi guidare",
         "Sotto " + Numero("0", "5") + " g/L: subito"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.livello);
        // The clock moves while the chart is open; going back to the result must be enough to make
        // it answer for the new time.
        adesso = c.adesso;
        grafico->MenuItem1->trigger();
        QApplication::processEvents();
        ASSERT_EQ(Attiva(), risultato);
        EXPECT_EQ(risultato->Label3->Caption(), Numero("0", c.livello) + " g/L");
        EXPECT_EQ(risultato->Label5->Caption(), Tradotto(c.verdetto));
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(risultato->Image2)->text(QAccessible::Name).toStdString(),
            Tradotto(c.figura));
        EXPECT_TRUE(risultato->Label6->isVisible());
        if (InItaliano()) {
            EXPECT_EQ(risultato->Label6->Caption(),
                      "picco stimato " + Numero("0", "685") + " g/L ieri alle 20:30");
        }
        EXPECT_NE(risultato->Memo1->Text(), stimato);
        EXPECT_NE(risultato->Memo1->Text().find(Tradotto("N E S S U N A")), std::string::npos)
            << "the sanctions of the level now";
        // The extra line takes room under the verdict, so the sanctions must start below it and no
        // longer at their first position.
        EXPECT_GE(risultato->Memo1->Top(), risultato->Label6->Top() + risultato->Label6->Height());
        EXPECT_NE(QAccessible::queryAccessibleInterface(risultato->Memo1->Editor())
                      ->text(QAccessible::Name)
                      .toStdString()
                      .find(risultato->Label6->Caption()),
                  std::string::npos)
            << "heard with the level and the verdict";
        const std::vector<std::string> righe =
            Righe(RispondiAlMessaggio([] { risultato->MenuItem2->trigger(); }));
        // An ASSERT, because the second line is read just after.
        ASSERT_GE(righe.size(), 2u);
        if (InItaliano()) {
            EXPECT_EQ(righe[1], c.sotto) << "green exactly when quando says so";
        }
        for (const int scala : {1, 2}) {
            SCOPED_TRACE(std::to_string(scala) + "x");
            DeviceScreen::Instance()->resize(240 * scala, 320 * scala);
            QApplication::processEvents();
            const Disegno disegno = Registra(risultato->Label6);
            EXPECT_TRUE(HaTesto(disegno, risultato->Label6->Caption()));
            // The area is the label's own rectangle, so a sentence wider than the label is
            // reported as outside.
            EXPECT_EQ(TestiIlleggibili(disegno, QRectF(risultato->Label6->rect()), 0),
                      std::vector<std::string>{});
        }
        DeviceScreen::Instance()->resize(240, 320);
        QApplication::processEvents();
        // The chart is opened again because the next case begins by going back from it.
        risultato->MenuItem3->trigger();
        QApplication::processEvents();
    }
}

// With the last drink now, the "ora" label stands apart from the unit "g/L" beside it, by a character's
// width at least, at 1x, on the phone-sized window and at 2x.
TEST_P(GraficoInOgniLingua, OraStandsApartFromTheUnitWhenTheLastDrinkIsNow) {
    MostraGrafico(4, false, Alle(23, 0), 0);
    for (const QSize finestra : {QSize(240, 320), QSize(360, 720), QSize(480, 640)}) {
        SCOPED_TRACE(std::to_string(finestra.width()) + "x" + std::to_string(finestra.height()));
        DeviceScreen::Instance()->resize(finestra);
        QApplication::processEvents();
        const Disegno disegno = Registra(grafico->PaintBox1);
        const auto riquadro = [&](const std::string& testo) {
            // Finds a text by its exact words. A missing one gives a null box, which the
            // assertions below report before any distance is measured.
            for (const Disegno::Testo& t : disegno.testi) {
                if (t.testo == testo) {
                    return t.riquadro;
                }
            }
            return QRectF();
        };
        const QRectF unita = riquadro("g/L");
        const QRectF ora = riquadro(std::string(Tradotto("ora")));
        ASSERT_FALSE(unita.isNull());
        ASSERT_FALSE(ora.isNull()) << "ora is drawn";
        // The unit has three characters, so a third of its width stands for one, and grows with
        // the window as the text does.
        EXPECT_GE(ora.left() - unita.right(), unita.width() / 3) << "a character's width between g/L and ora";
    }
}

// Tries the five levels under both limits, with two positions of the last drink and two sizes:
// forty drawings for each language. Levels decide the scale and how near the crossings lie, so
// labels crowd in different places from one case to the next.
TEST_P(GraficoInOgniLingua, NoTextOfTheChartCoversAnotherAtAnyLevelLimitZoomOrMoment) {
    for (const bool limiteZero : {false, true}) {
        for (const LivelloDiProva& caso : LivelliDiProva) {
            // With 0 steps now falls on the level axis; 9 steps are 135 minutes, past the flat
            // part, so now falls on the descent.
            for (const int passiIndietro : {0, 9}) {
                SCOPED_TRACE(std::string(caso.livello) + " g/L, limit " + (limiteZero ? "0.0" : "0.5") +
                             ", last drink " + std::to_string(passiIndietro * 15) + " min before now");
                Clic(Inserimento->Button1);
                if ((serata_.LimiteScelto() == Limite::Zero) != limiteZero) {
                    Inserimento->MenuItem3->trigger();
                }
                (caso.uomo ? Inserimento->RadioButton1 : Inserimento->RadioButton2)->SetChecked(true);
                (caso.pieno ? Inserimento->RadioButton4 : Inserimento->RadioButton3)->SetChecked(true);
                Inserimento->peso->SetText(caso.peso);
                // The count is set directly, since the largest case has 116 units and would take
                // hundreds of presses.
                ImpostaConteggio(serata_, caso.bevanda, caso.quantita);
                CalcolaAlle(Alle(23, 0));
                ApriGrafico();
                for (int passo = 0; passo < passiIndietro; ++passo) {
                    grafico->MenuItem2->trigger();
                }
                const std::optional<double> livello = serata_.Livello();
                // Without a level the value used for the axis label below would not exist, so the
                // test stops here.
                ASSERT_TRUE(livello);
                for (const int scala : {1, 2}) {
                    SCOPED_TRACE(std::to_string(scala) + "x");
                    DeviceScreen::Instance()->resize(240 * scala, 320 * scala);
                    QApplication::processEvents();
                    const Disegno disegno = Registra(grafico->PaintBox1);
                    // A strip of two pixels along the border is kept for the focus ring; like the
                    // length of a tick below, it grows with the scale.
                    const QRectF area = QRectF(grafico->PaintBox1->rect())
                                            .adjusted(2 * scala, 2 * scala, -2 * scala, -2 * scala);
                    EXPECT_EQ(TestiIlleggibili(disegno, area, 4 * scala), std::vector<std::string>{});
                    EXPECT_TRUE(HaTesto(disegno, "g/L"));
                    EXPECT_TRUE(HaTesto(disegno, std::string(Tradotto("ora"))));
                    EXPECT_TRUE(HaTesto(disegno, TestoLivelloAsse(*livello, Formato())));
                    const std::string primaRiga = grafico->Label2->Caption();
                    // A line that gives no time, as with "subito", has nothing to look for, so the
                    // label is required only when " alle " is there.
                    EXPECT_TRUE(primaRiga.find(" alle ") == std::string::npos ||
                                HaTesto(disegno, OraInFondo(primaRiga)))
                        << "the time of the driver's limit: " << primaRiga;
                    int ore = 0;
                    for (const Disegno::Testo& testo : disegno.testi) {
                        // YLivello answers in the chart's own pixels while the recorded boxes are
                        // at the enlarged size, hence the factor. A text counts when its top is
                        // below the axis.
                        ore += testo.riquadro.top() > grafico->YLivello(0) * scala ? 1 : 0;
                    }
                    EXPECT_GE(ore, 3) << "labels under the time axis";
                }
                DeviceScreen::Instance()->resize(240, 320);
                // Chart first, then result, so that the next case finds the entry form in front.
                grafico->MenuItem1->trigger();
                risultato->MenuItem1->trigger();
                QApplication::processEvents();
            }
        }
    }
}

// Without this the TEST_P cases above would not run: it gives them their languages and the names
// they are listed under.
INSTANTIATE_TEST_SUITE_P(Lingue, GraficoInOgniLingua, OgniLingua, NomeDellaLingua);

} // namespace
} // namespace bevometro::test
