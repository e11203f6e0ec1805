/*
 * Drives the program by key events and checks where the focus goes, which form comes to the front
 * and what the window shows. A test begins with the program running and active; Tasto sends a key
 * to the focused widget and runs the events it causes, so a check can follow at once. Tables whose
 * rows restart the program hold functions, so that the controls are looked up after the restart
 * and not when the table is built. The last tests work on pixels: they look for the focus ring in
 * pictures of the window and record which parts of a scrolled view are painted again.
 */
#include "tests/forms/programma.h"

#include "platform/screen/device_screen.h"
#include "settings/posizione.h"

#include <QApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>
#include <functional>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;
using platform::TForm;

// The program driven from the keyboard alone: every key goes where the device sends it, to the focus.
class Tastiera : public Programma {
protected:
    // The program is already running when a test's body begins, so a test that wants a fresh start
    // calls Termina first.
    void SetUp() override {
        Programma::SetUp();
        AvviaAttivo();
    }
    // Keys go to the active window. A program started again in this process shows a window that is
    // still visible, so nothing asks for its activation; a window manager would give it, so the test does.
    void AvviaAttivo() {
        Avvia();
        DeviceScreen::Instance()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(DeviceScreen::Instance()));
    }

    // Started again as on a first evening: no list scrolled to the drinks that an earlier start counted.
    void RiavviaSenzaSerata() {
        // Ended first, so that no running program can write the evening's file again between its
        // removal and the next start. The settings file stays.
        Termina();
        std::filesystem::remove(SerataAccanto(FileSettaggi()));
        AvviaAttivo();
    }

    static QWidget* Fuoco() { return QApplication::focusWidget(); }
    // With no focus the key goes to the device window, so a lost focus shows in the checks instead
    // of ending in a null receiver. Events are run before returning because a key may only queue
    // its effect.
    static void Tasto(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
        QWidget* destinatario = Fuoco() ? Fuoco() : DeviceScreen::Instance();
        QTest::keyClick(destinatario, tasto, modificatori);
        QApplication::processEvents();
    }
    static void Scrivi(const QString& testo) {
        QTest::keyClicks(Fuoco(), testo);
        QApplication::processEvents();
    }
    // Tab until `controllo` has the focus; fails after a whole round.
    static void TabFino(QWidget* controllo) {
        // Sends no key at all when the control already has the focus, which matters to the ring
        // tests. Ten Tabs are more than the longest round, the seven stops of the entry form.
        for (int i = 0; i < 10 && Fuoco() != controllo; ++i) {
            Tasto(Qt::Key_Tab);
        }
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_EQ(Fuoco(), controllo);
    }
    static void ApriInserimento() { Clic(Form1->Image2); }
    static void ApriRisultato() {
        ApriInserimento();
        Clic(Inserimento->Image1);
    }
    static void ApriGuida() { Clic(Form1->Image3); }
    static platform::DeviceWindow* Attiva() { return DeviceScreen::Instance()->ActiveWindow(); }
};

// Tab enters each group of radio buttons at its checked one.
QWidget* SessoScelto() {
    return Inserimento->RadioButton1->Checked() ? Inserimento->RadioButton1 : Inserimento->RadioButton2;
}
QWidget* StomacoScelto() {
    return Inserimento->RadioButton3->Checked() ? Inserimento->RadioButton3 : Inserimento->RadioButton4;
}

struct OrdineDiTab {
    const char* forma;
    std::function<void()> apri;
    std::function<std::vector<QWidget*>()> ordine;
};

TEST_F(Tastiera, TabGoesRoundTheDesignedOrderOfTheFrontFormOnly) {
    const std::vector<OrdineDiTab> casi = {
        {"menu", [] {},
         [] {
             // From the first focus, "ins dati", round the designed order close, ins dati, guida.
             return std::vector<QWidget*>{Form1->Image2, Form1->Image3, Form1->Image1};
         }},
        {"inserimento", ApriInserimento,
         [] {
             // Each group of radio buttons is one stop, so the round has seven. Which button
             // stands for its group is asked here, with the form already open.
             return std::vector<QWidget*>{SessoScelto(),
                                          StomacoScelto(),
                                          Inserimento->peso->Widget(),
                                          Inserimento->TrackBar1,
                                          Inserimento->CheckListBox1->List(),
                                          Inserimento->Button1,
                                          Inserimento->Image1};
         }},
        {"risultato", ApriRisultato, [] { return std::vector<QWidget*>{risultato->Memo1->Widget()}; }},
        {"guida", ApriGuida, [] { return std::vector<QWidget*>{guida->Memo1->Widget()}; }},
    };
    for (const OrdineDiTab& caso : casi) {
        SCOPED_TRACE(caso.forma);
        Termina();
        AvviaAttivo();
        caso.apri();
        const std::vector<QWidget*> atteso = caso.ordine();
        // The focus before the first key is recorded too, so n Tabs give n + 1 entries and the
        // last must equal the first: in the menu Image2, Image3, Image1, Image2.
        std::vector<QWidget*> avanti{Fuoco()};
        for (std::size_t i = 0; i < atteso.size(); ++i) {
            Tasto(Qt::Key_Tab);
            avanti.push_back(Fuoco());
        }
        std::vector<QWidget*> giro = atteso;
        giro.push_back(atteso.front());
        EXPECT_EQ(avanti, giro) << "from the first control round to it again";

        // The way back begins where the way forward ended, so the same list reversed is expected:
        // Image2, Image1, Image3, Image2.
        std::vector<QWidget*> indietro{Fuoco()};
        for (std::size_t i = 0; i < atteso.size(); ++i) {
            Tasto(Qt::Key_Tab, Qt::ShiftModifier);
            indietro.push_back(Fuoco());
        }
        std::reverse(giro.begin(), giro.end());
        EXPECT_EQ(indietro, giro);
    }
}

TEST_F(Tastiera, TabEntersTheSexGroupAtItsCheckedButton) {
    ApriInserimento();
    for (platform::TRadioButton* scelto : {Inserimento->RadioButton1, Inserimento->RadioButton2}) {
        Clic(scelto);
        TabFino(Inserimento->peso->Widget());
        // From the weight, the first Shift+Tab enters the stomach group and the second the sex
        // group.
        Tasto(Qt::Key_Tab, Qt::ShiftModifier);
        Tasto(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Fuoco(), scelto);
    }
}

TEST_F(Tastiera, KeysTypedWhileTheGuideIsInFrontLeaveTheWeightAlone) {
    ApriInserimento();
    const std::string peso = Inserimento->peso->Text();
    TabFino(Inserimento->peso->Widget());
    // Leaves the weight as the control the entry form remembers, then the guide opens in front: a
    // key that strayed would find the weight ready to take it.
    Tasto(Qt::Key_Escape);
    ApriGuida();
    for (int i = 0; i < 12; ++i) {
        Scrivi(QStringLiteral("9"));
        Tasto(Qt::Key_Return);
        Tasto(Qt::Key_Tab);
        EXPECT_TRUE(guida->isAncestorOf(Fuoco()));
    }
    // Sent straight to the weight's editor, past the focus: even then a form that is not in front
    // must not take the digit.
    QTest::keyClicks(Inserimento->peso->Editor(), QStringLiteral("9"));
    EXPECT_EQ(Inserimento->peso->Text(), peso);
    EXPECT_EQ(FormeVisibili().front(), guida);
}

TEST_F(Tastiera, AtStartTheFirstEnterOpensTheEntryFormAndDoesNotEndTheProgram) {
    EXPECT_EQ(Fuoco(), Form1->Image2);
    Tasto(Qt::Key_Return);
    EXPECT_EQ(Attiva(), Inserimento);
    EXPECT_FALSE(platform::Application->Terminated());
}

TEST_F(Tastiera, AFormInFrontGetsBackTheFocusItHadOrItsFirstControl) {
    TabFino(Form1->Image2);
    Tasto(Qt::Key_Return);
    EXPECT_EQ(Fuoco(), SessoScelto());
    // The weight is the control left behind, so reopening must focus it, where the first opening
    // chose the sex group.
    TabFino(Inserimento->peso->Widget());
    Tasto(Qt::Key_Escape);
    EXPECT_EQ(Fuoco(), Form1->Image2) << "the picture that opened the entry form";
    Tasto(Qt::Key_Return);
    EXPECT_EQ(Fuoco(), Inserimento->peso->Widget());
}

TEST_F(Tastiera, EnterOnTheDataEntryPictureOpensTheEntryForm) {
    TabFino(Form1->Image2);
    Tasto(Qt::Key_Return);
    EXPECT_EQ(Attiva(), Inserimento);
}

struct Tasti {
    const char* nome;
    Qt::KeyboardModifiers modificatori;
};

TEST_F(Tastiera, PlusAndMinusOnTheListDoWhatTheArrowsDo) {
    for (const Tasti& tasti : {Tasti{"main keyboard", Qt::NoModifier}, Tasti{"keypad", Qt::KeypadModifier}}) {
        SCOPED_TRACE(tasti.nome);
        // Each round ends with the drink back at 0, so the next one starts from 0 even if the
        // count outlives the restart.
        Termina();
        AvviaAttivo();
        ApriInserimento();
        TabFino(Inserimento->CheckListBox1->List());
        Inserimento->CheckListBox1->SetItemIndex(5);
        // Each key moves the count by half a unit: 0.5, 1, then back to 0.5. Of the two minuses
        // that follow, the first gives 0 and the second must change nothing.
        for (const Qt::Key tasto : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus}) {
            Tasto(tasto, tasti.modificatori);
        }
        EXPECT_EQ(Inserimento->CheckListBox1->Items()->Strings(5),
                  "n. 0" + platform::DecimalSeparator() + "5 Vino 12%vol");
        Tasto(Qt::Key_Minus, tasti.modificatori);
        Tasto(Qt::Key_Minus, tasti.modificatori);
        EXPECT_EQ(Inserimento->CheckListBox1->Items()->Strings(5), "n. 0 Vino 12%vol") << "never below 0";
        EXPECT_EQ(Inserimento->CheckListBox1->ItemIndex(), 5);
    }
}

struct TastoConteggio {
    const char* nome;
    Qt::Key tasto;
    Qt::KeyboardModifiers modificatori;
    const char* conteggio; // after the key
};

// Each key counts on from where the one before left the drink.
TEST_F(Tastiera, EachPlusAndMinusAsKeyboardsTypeThemCountsHalfAUnit) {
    // The plus sent before the loop makes 0.5, so the rows must keep their order: 1, 1.5, 1, 0.5,
    // and then no change. The commas are replaced below by the platform's decimal separator, so
    // the test holds with either.
    const TastoConteggio casi[] = {
        {"+ typed with Shift", Qt::Key_Plus, Qt::ShiftModifier, "1"},
        {"+ on the keypad", Qt::Key_Plus, Qt::KeypadModifier, "1,5"},
        {"- on the keypad", Qt::Key_Minus, Qt::KeypadModifier, "1"},
        {"- on the main keyboard", Qt::Key_Minus, Qt::NoModifier, "0,5"},
        {"+ with Ctrl is not counting", Qt::Key_Plus, Qt::ControlModifier, "0,5"},
        {"- with Alt is not counting", Qt::Key_Minus, Qt::AltModifier, "0,5"},
    };
    ApriInserimento();
    TabFino(Inserimento->CheckListBox1->List());
    Inserimento->CheckListBox1->SetItemIndex(5);
    Tasto(Qt::Key_Plus);
    for (const TastoConteggio& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Tasto(caso.tasto, caso.modificatori);
        const std::string conteggio =
            QString::fromUtf8(caso.conteggio)
                .replace(QLatin1Char(','), QString::fromStdString(platform::DecimalSeparator()))
                .toStdString();
        EXPECT_EQ(Inserimento->CheckListBox1->Items()->Strings(5), "n. " + conteggio + " Vino 12%vol");
        EXPECT_EQ(Fuoco(), Inserimento->CheckListBox1->List());
    }
}

TEST_F(Tastiera, HoldingPlusRepeatsWithTheKey) {
    ApriInserimento();
    TabFino(Inserimento->CheckListBox1->List());
    Inserimento->CheckListBox1->SetItemIndex(0);
    // One real press and three repeats make four halves, 2 in all. The events are built by hand
    // because QTest::keyClick has no way to mark a press as a repeat.
    for (const bool ripetuto : {false, true, true, true}) {
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"), ripetuto);
        QApplication::sendEvent(Fuoco(), &premuto);
    }
    // The 0.5 here is part of the drink's name and keeps its point whatever the decimal separator
    // is.
    EXPECT_EQ(Inserimento->CheckListBox1->Items()->Strings(0), "n. 2 Birra analcolica 0.5%vol");
}

struct Indietro {
    const char* forma;
    std::function<void()> apri;
    std::function<TForm*()> davanti;
};

TEST_F(Tastiera, EscapeDoesWhatTheFrontFormsBackDoes) {
    // The menu has no form to go back to: there Escape must neither change the front form nor end
    // the program.
    const std::vector<Indietro> casi = {
        {"inserimento", ApriInserimento, [] { return static_cast<TForm*>(Form1); }},
        {"risultato", ApriRisultato, [] { return static_cast<TForm*>(Inserimento); }},
        {"guida", ApriGuida, [] { return static_cast<TForm*>(Form1); }},
        {"menu", [] {}, [] { return static_cast<TForm*>(Form1); }},
    };
    for (const Indietro& caso : casi) {
        SCOPED_TRACE(caso.forma);
        Termina();
        AvviaAttivo();
        caso.apri();
        Tasto(Qt::Key_Escape);
        EXPECT_EQ(Attiva(), caso.davanti());
        EXPECT_FALSE(platform::Application->Terminated());
    }
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{Form1}));
}

TEST_F(Tastiera, F10RightEnterRunsTheCalculation) {
    ApriInserimento();
    // F10 makes the first item active, Right moves to the second and Enter runs it. The result
    // form then takes the focus, so the bar must have given up both the focus and its active item.
    Tasto(Qt::Key_F10);
    QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
    EXPECT_EQ(Fuoco(), barra);
    EXPECT_EQ(barra->activeAction(), Inserimento->MenuItem1);
    Tasto(Qt::Key_Right);
    EXPECT_EQ(barra->activeAction(), Inserimento->MenuItem2);
    Tasto(Qt::Key_Return);
    EXPECT_EQ(Attiva(), risultato);
    EXPECT_EQ(Fuoco(), risultato->Memo1->Widget());
    EXPECT_EQ(barra->activeAction(), nullptr);
}

TEST_F(Tastiera, F10RightRightEnterTogglesTheLimitAndLeavesTheBar) {
    ApriInserimento();
    QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
    // The limit begins at 0.5, so the first round turns it to 0.0 and the second turns it back.
    // The second round also shows that the first really left the bar, since F10 has to open it
    // from the weight once more.
    for (const char* atteso : {"limite: 0.0", "limite: 0.5"}) {
        SCOPED_TRACE(atteso);
        TabFino(Inserimento->peso->Widget());
        Tasto(Qt::Key_F10);
        Tasto(Qt::Key_Right);
        Tasto(Qt::Key_Right);
        EXPECT_EQ(barra->activeAction(), Inserimento->MenuItem3);
        Tasto(Qt::Key_Return);
        EXPECT_EQ(Inserimento->MenuItem3->Caption(), atteso);
        EXPECT_EQ(Attiva(), Inserimento) << "nothing is calculated";
        EXPECT_EQ(barra->activeAction(), nullptr);
        EXPECT_EQ(Fuoco(), Inserimento->peso->Widget()) << "the focus goes back where it was";
    }
}

TEST_F(Tastiera, LeftAndRightGoRoundTheFourItemsOfTheEntryForm) {
    ApriInserimento();
    QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
    // Each row starts afresh from F10, which makes MenuItem1 active. Left from there wraps to the
    // fourth item, and four Rights come round to the first again.
    const struct {
        std::vector<Qt::Key> tasti;
        QAction* voce;
    } casi[] = {
        {{Qt::Key_Left}, Inserimento->MenuItem4},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, Inserimento->MenuItem4},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, Inserimento->MenuItem1},
        {{Qt::Key_Left, Qt::Key_Left}, Inserimento->MenuItem3},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, Inserimento->MenuItem2},
    };
    for (const auto& c : casi) {
        Tasto(Qt::Key_F10);
        for (const Qt::Key tasto : c.tasti) {
            Tasto(tasto);
        }
        EXPECT_EQ(barra->activeAction(), c.voce) << barra->activeAction()->text().toStdString();
        Tasto(Qt::Key_Escape);
        EXPECT_EQ(barra->activeAction(), nullptr);
    }
    EXPECT_EQ(Inserimento->MenuItem3->Caption(), "limite: 0.5") << "moving on the bar chooses nothing";
    EXPECT_EQ(Attiva(), Inserimento);
}

struct TastoF10 {
    const char* nome;
    Qt::KeyboardModifiers modificatori;
    bool apreLaBarra;
};

TEST_F(Tastiera, OnlyF10WithNoModifierPutsTheFocusOnTheMenuBar) {
    // F10 alone comes last because it leaves the focus on the bar, while the rows before it expect
    // the focus still on the weight.
    const TastoF10 casi[] = {
        {"Shift+F10", Qt::ShiftModifier, false},
        {"Ctrl+F10", Qt::ControlModifier, false},
        {"F10", Qt::NoModifier, true},
    };
    ApriInserimento();
    QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
    TabFino(Inserimento->peso->Widget());
    for (const TastoF10& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Tasto(Qt::Key_F10, caso.modificatori);
        EXPECT_EQ(Fuoco(), caso.apreLaBarra ? static_cast<QWidget*>(barra) : Inserimento->peso->Widget());
        EXPECT_EQ(barra->activeAction(), caso.apreLaBarra ? Inserimento->MenuItem1 : nullptr);
    }
}

struct Uscita {
    const char* nome;
    Qt::Key tasto;
};

TEST_F(Tastiera, F10OrEscapeOnTheMenuBarGiveTheFocusBackWithNoItemActive) {
    ApriInserimento();
    QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
    TabFino(Inserimento->peso->Widget());
    for (const Uscita& caso : {Uscita{"F10", Qt::Key_F10}, Uscita{"Escape", Qt::Key_Escape}}) {
        SCOPED_TRACE(caso.nome);
        Tasto(Qt::Key_F10);
        // Moves on to the item that calculates, so that choosing it by mistake on the way out
        // would bring another form to the front.
        Tasto(Qt::Key_Right);
        ASSERT_EQ(Fuoco(), barra);
        ASSERT_EQ(barra->activeAction(), Inserimento->MenuItem2);
        Tasto(caso.tasto);
        EXPECT_EQ(Fuoco(), Inserimento->peso->Widget());
        EXPECT_EQ(barra->activeAction(), nullptr);
        EXPECT_EQ(FormeVisibili().front(), Inserimento) << "no item chosen";
    }
}

struct EscapeAltrove {
    const char* destinatario;
    std::function<QWidget*()> trova;
};

// Two quick Escapes on the result form: the first closes it, the second was aimed at it and must not
// close the entry form that comes to the front. Nor does an Escape that no control receives.
TEST_F(Tastiera, EscapeNotAimedAtTheFrontFormLeavesItOpen) {
    const std::vector<EscapeAltrove> casi = {
        {"the result form just closed", [] { return risultato->Memo1->Widget(); }},
        {"nothing",
         [] {
             // With no control focused, the key is sent to the window itself.
             Fuoco()->clearFocus();
             EXPECT_EQ(Fuoco(), nullptr);
             return static_cast<QWidget*>(DeviceScreen::Instance());
         }},
    };
    for (const EscapeAltrove& caso : casi) {
        SCOPED_TRACE(caso.destinatario);
        Termina();
        AvviaAttivo();
        ApriRisultato();
        QWidget* memo = risultato->Memo1->Widget();
        ASSERT_EQ(Fuoco(), memo);
        Tasto(Qt::Key_Escape);
        ASSERT_EQ(Attiva(), Inserimento);
        QWidget* destinatario = caso.trova();
        // Not through Tasto, which would pick the focused control of the entry form: this key has
        // to arrive elsewhere. In the first row its receiver is the memo of a form already closed.
        QTest::keyClick(destinatario, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(FormeVisibili().front(), Inserimento);
        EXPECT_EQ(Attiva(), Inserimento);
    }
}

TEST_F(Tastiera, AltFocusesTheMenuBarAndEscapeLeavesIt) {
    ApriGuida();
    Tasto(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(Fuoco(), DeviceScreen::Instance()->MenuBar());
    EXPECT_EQ(DeviceScreen::Instance()->MenuBar()->activeAction(), guida->MenuItem1);
    Tasto(Qt::Key_Escape);
    EXPECT_EQ(Fuoco(), guida->Memo1->Widget());
    EXPECT_EQ(Attiva(), guida) << "Escape on the bar only leaves the bar";
    Tasto(Qt::Key_Alt, Qt::AltModifier);
    Tasto(Qt::Key_Left);
    Tasto(Qt::Key_Return);
    EXPECT_EQ(Attiva(), Form1) << "one item: Left stays on \"back\"";
}

// Alt held for a shortcut or a window switch is not Alt alone: its release leaves the bar alone.
TEST_F(Tastiera, AltReleasedAfterAnotherKeyLeavesTheMenuBarAlone) {
    ApriInserimento();
    TabFino(Inserimento->peso->Widget());
    // Pressed and released in separate steps, so that Alt+Down arrives while Alt is still held.
    QTest::keyPress(Fuoco(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(Fuoco(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyRelease(Fuoco(), Qt::Key_Alt);
    QApplication::processEvents();
    EXPECT_EQ(Fuoco(), Inserimento->peso->Widget());
    EXPECT_EQ(DeviceScreen::Instance()->MenuBar()->activeAction(), nullptr);
}

// Where a control and a margin around it can be seen: its form's edge cuts what lies beyond it.
QRect Visibile(QWidget* controllo, int margine) {
    QWidget* schermo = DeviceScreen::Instance();
    // Worked out in the device window's coordinates. With a margin of 1, a control at the left
    // edge of a form at 0 would begin at -1; the cut to the form brings that back to 0.
    const QRect intorno = QRect(controllo->mapTo(schermo, QPoint(0, 0)), controllo->size())
                              .adjusted(-margine, -margine, margine, margine);
    QWidget* forma = controllo->parentWidget();
    // The climb ends only at a TForm, so the control must lie inside one.
    while (!qobject_cast<TForm*>(forma)) {
        forma = forma->parentWidget();
    }
    // A form's geometry is in its parent's coordinates, so this cut is right as long as that
    // parent's origin is also the device window's.
    return intorno & forma->geometry();
}

// The colour must match exactly, so a blended or smoothed point does not count. QRect's bottom and
// right are the last row and column inside it, hence the <=. The zone is in image pixels, which
// equal widget units only at a scale of 1.
int PuntiDiColore(const QImage& immagine, const QRect& zona, const QColor& colore) {
    int punti = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y) {
        for (int x = zona.left(); x <= zona.right(); ++x) {
            punti += immagine.pixelColor(x, y) == colore ? 1 : 0;
        }
    }
    return punti;
}

const QColor ColoreFuoco(0x1f, 0x3a, 0x68);

// Each side is a band two pixels thick that must be wholly in the ring's colour: in a zone of 100
// x 40 the left band needs 2 x 40 = 80 points and the top one 100 x 2 = 200. Corner points belong
// to two bands and are checked in both.
void AttendiAnello(const QImage& schermo, const QRect& zona) {
    const QImage anello = schermo.copy(zona);
    const int w = anello.width();
    const int h = anello.height();
    for (const QRect& lato :
         {QRect(0, 0, 2, h), QRect(w - 2, 0, 2, h), QRect(0, 0, w, 2), QRect(0, h - 2, w, 2)}) {
        EXPECT_EQ(PuntiDiColore(anello, lato, ColoreFuoco), lato.width() * lato.height())
            << "side at " << lato.x() << "," << lato.y() << " of " << w << " x " << h;
    }
}

struct Anello {
    const char* controllo;
    std::function<QWidget*()> trova;
    int margine;       // how far the ring may lie outside the control: a list's frame is one pixel
    bool disegnoFisso; // the style adds no focus marks of its own (a caret, a lit frame) inside the ring
};

TEST_F(Tastiera, TheFocusedControlShowsATwoPixelRingWhereItCanBeSeen) {
    const std::vector<Anello> casi = {
        {"calculator picture at the screen's edge", [] { return Inserimento->Image1; }, 0, true},
        {"weight", [] { return Inserimento->peso->Widget(); }, 0, false},
        {"reset", [] { return Inserimento->Button1; }, 0, false},
        {"track bar", [] { return Inserimento->TrackBar1; }, 0, false},
        {"drink list", [] { return Inserimento->CheckListBox1->List(); }, 1, true},
    };
    ApriInserimento();
    Inserimento->CheckListBox1->SetItemIndex(1);
    for (const Anello& caso : casi) {
        SCOPED_TRACE(caso.controllo);
        QWidget* controllo = caso.trova();
        // A control outside the table takes the focus, so the first picture shows the tested one
        // without its ring.
        Inserimento->RadioButton1->SetFocus();
        const QImage senzaFuoco = Schermata(DeviceScreen::Instance());
        TabFino(controllo);
        const QImage conFuoco = Schermata(DeviceScreen::Instance());
        const QRect zona = Visibile(controllo, caso.margine);
        AttendiAnello(conFuoco, zona);
        if (caso.disegnoFisso) {
            // Two pixels in from each side is what the ring leaves free; there the two pictures
            // may not differ.
            const QRect dentro = zona.adjusted(2, 2, -2, -2);
            EXPECT_EQ(conFuoco.copy(dentro), senzaFuoco.copy(dentro))
                << "the control itself is drawn as designed";
        }
    }
}

TEST_F(Tastiera, TheRingShowsOnceTheKeyboardIsUsedAndGoesWithATap) {
    ApriInserimento();
    QWidget* lista = Inserimento->CheckListBox1->List();
    const QRect zona = Visibile(lista, 1);
    const QRect latoAlto(zona.left(), zona.top(), zona.width(), 2);
    // The focus is set by code, with no key pressed since the form was opened, which stands in for
    // a tap.
    Inserimento->CheckListBox1->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(PuntiDiColore(Schermata(DeviceScreen::Instance()), latoAlto, ColoreFuoco), 0)
        << "focused by a tap, before any key";
    // The list has the focus already, so TabFino alone would send nothing; this key moves on and
    // makes TabFino go round to the list again.
    Tasto(Qt::Key_Tab);
    TabFino(lista);
    AttendiAnello(Schermata(DeviceScreen::Instance()), zona);
    Clic(lista);
    EXPECT_EQ(Fuoco(), lista);
    EXPECT_EQ(PuntiDiColore(Schermata(DeviceScreen::Instance()), latoAlto, ColoreFuoco), 0)
        << "a tap hides the ring";
}

// What the device window shows: its backing store, as the last paints and scrolls left it.
QImage Mostrato() {
    // Pending paints are done first, or the picture would show an older state. One fixed pixel
    // format lets two pictures be compared with ==.
    QApplication::processEvents();
    DeviceScreen* schermo = DeviceScreen::Instance();
    return schermo->screen()->grabWindow(schermo->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The same window drawn afresh from top to bottom.
QImage RidisegnatoDaCapo() {
    // repaint draws the whole window at once instead of queuing, so pixels carried along by a
    // scroll do not survive it.
    DeviceScreen::Instance()->repaint();
    return Mostrato();
}

// What of a widget is drawn again, from the moment it is made.
class Ridisegni : public QObject {
public:
    explicit Ridisegni(QWidget* widget)
        : widget_(widget) {
        widget_->installEventFilter(this);
    }
    ~Ridisegni() override { widget_->removeEventFilter(this); }
    const QRegion& Regione() const { return regione_; }

protected:
    // Notes the region of each paint event and lets it pass: returning true would swallow the
    // event, and the widget would not be drawn. Regions add up, so a view drawn in several pieces
    // counts as fully drawn.
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            regione_ += static_cast<QPaintEvent*>(evento)->region();
        }
        return false;
    }

private:
    // Not owned; the widget must outlive this object, whose destructor still uses it.
    QWidget* widget_;
    QRegion regione_;
};

struct Scorrimento {
    const char* come;
    std::function<void(QAbstractScrollArea*)> passo;
};

// apri starts from the menu and must run before trova, which returns the scrolling view of the
// form just opened.
struct AreaCheScorre {
    const char* controllo;
    std::function<void()> apri;
    std::function<QAbstractScrollArea*()> trova;
};

// The two memos and the drink list, each with enough content to scroll.
std::vector<AreaCheScorre> AreeCheScorrono() {
    return {
        {"result memo",
         [] {
             Clic(Form1->Image2);
             Inserimento->CheckListBox1->SetItemIndex(11);
             for (int i = 0; i < 6; ++i) {
                 Clic(Inserimento->UpDown1->Button(platform::btNext));
             }
             Clic(Inserimento->Image1);
         },
         [] { return static_cast<QAbstractScrollArea*>(risultato->Memo1->Editor()); }},
        {"guide memo", [] { Clic(Form1->Image3); },
         [] { return static_cast<QAbstractScrollArea*>(guida->Memo1->Editor()); }},
        {"drink list", [] { Clic(Form1->Image2); },
         [] { return static_cast<QAbstractScrollArea*>(Inserimento->CheckListBox1->List()); }},
    };
}

// Where the form's edge cuts a list or a memo, its ring lies over the content. A display that scrolls
// by moving the pixels already drawn would carry the ring into the text and draw only the strip that
// comes into view; so every step of scrolling draws the whole content again while the ring shows, and
// the window shows the ring only where it belongs.
TEST_F(Tastiera, TheRingStaysPutWhileTheContentOfAMemoOrTheListScrolls) {
    const std::vector<Scorrimento> modi = {
        {"wheel",
         [](QAbstractScrollArea* area) {
             // An angle of -120 is one notch of the wheel towards the user, which scrolls down.
             const QPointF dove = area->viewport()->rect().center();
             QWheelEvent rotella(dove, area->viewport()->mapToGlobal(dove), QPoint(), QPoint(0, -120),
                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(area->viewport(), &rotella);
         }},
        // A list's first PageDown may only move its current entry to the foot of the page.
        {"PageDown",
         [](QAbstractScrollArea* area) {
             // Stops at the first PageDown that moves the bar, so a step does not scroll further
             // than it must; the bound of three ends the loop if nothing moves.
             const int prima = area->verticalScrollBar()->value();
             for (int i = 0; i < 3 && area->verticalScrollBar()->value() == prima; ++i) {
                 Tasto(Qt::Key_PageDown);
             }
         }},
        {"scroll bar",
         [](QAbstractScrollArea* area) {
             QScrollBar* barra = area->verticalScrollBar();
             // Less than a page, so part of the old content stays in view, and that is the part a
             // display could shift instead of drawing. The floor of 1 is for a page step under 3:
             // 2 / 3 is 0 and would not scroll.
             barra->setValue(barra->value() + std::max(1, barra->pageStep() / 3));
         }},
    };
    for (const AreaCheScorre& area : AreeCheScorrono()) {
        for (const Scorrimento& modo : modi) {
            SCOPED_TRACE(std::string(area.controllo) + ", " + modo.come);
            RiavviaSenzaSerata();
            area.apri();
            QAbstractScrollArea* controllo = area.trova();
            // Opening the form may have left the focus here already, and then this sends no key
            // and the ring need not show. The Shift+Tab after it is a key in any case; on a form
            // with one stop it comes straight back to the same control.
            TabFino(controllo);
            Tasto(Qt::Key_Tab, Qt::ShiftModifier);
            TabFino(controllo);
            QWidget* contenuto = controllo->viewport();
            // What the form's edge cuts off is never painted, so only the visible part can be
            // asked for.
            const QRect visibile = contenuto->visibleRegion().boundingRect();
            for (int passo = 0; passo < 2; ++passo) {
                SCOPED_TRACE(passo);
                const int prima = controllo->verticalScrollBar()->value();
                // Made anew for each step, after the ring has been drawn, so it records only the
                // paints that this step causes.
                const Ridisegni ridisegni(contenuto);
                modo.passo(controllo);
                QApplication::processEvents();
                ASSERT_GT(controllo->verticalScrollBar()->value(), prima) << "the content scrolled";
                // Nothing visible may be missing from the painted region: if a view 200 high moved
                // by 30 and only the new strip were drawn, 170 rows would be left over.
                EXPECT_TRUE(QRegion(visibile).subtracted(ridisegni.Regione()).isEmpty())
                    << "only a strip was drawn";
            }
            EXPECT_TRUE(Mostrato() == RidisegnatoDaCapo()) << "the ring moved with the content";
        }
    }
}

// Code that scrolls twice while handling one event (a jump, then a nudge to keep a row in view) gets
// the ring drawn again after both: marked after the first, the second would carry the mark away with
// the content and leave the ring's old pixels inside it.
TEST_F(Tastiera, OneEventThatScrollsTwiceLeavesNoRingInsideTheContent) {
    for (const AreaCheScorre& area : AreeCheScorrono()) {
        SCOPED_TRACE(area.controllo);
        RiavviaSenzaSerata();
        area.apri();
        QAbstractScrollArea* controllo = area.trova();
        TabFino(controllo);
        Tasto(Qt::Key_Tab, Qt::ShiftModifier);
        TabFino(controllo);
        QWidget* contenuto = controllo->viewport();
        // The ring is two pixels wide and lies outside the control's frame, over what the frame lacks.
        const QRect zona = Visibile(controllo, std::max(0, 2 - controllo->frameWidth()));
        // The ring must be there and whole before the scrolls, or finding none inside the content
        // afterwards would prove nothing.
        AttendiAnello(Mostrato(), zona);
        QScrollBar* barra = controllo->verticalScrollBar();
        const int prima = barra->value();
        const int passo = std::max(1, barra->pageStep() / 3);
        const QRect visibile = contenuto->visibleRegion().boundingRect();
        const Ridisegni ridisegni(contenuto);
        // Both scrolls before the event loop runs again, as inside one event's handler.
        barra->setValue(prima + 2 * passo);
        // The first scroll went two steps down and this one comes back by one, so the content
        // moves both ways before any paint is delivered and ends one step from where it began.
        barra->setValue(prima + passo);
        QApplication::processEvents();
        ASSERT_EQ(barra->value(), prima + passo) << "the content scrolled";
        EXPECT_TRUE(QRegion(visibile).subtracted(ridisegni.Regione()).isEmpty()) << "only a strip was drawn";
        // Taken before the fresh drawing below, whose repaint would wipe out the stale pixels
        // looked for here.
        const QImage mostrato = Mostrato();
        EXPECT_EQ(PuntiDiColore(mostrato, zona.adjusted(2, 2, -2, -2), ColoreFuoco), 0)
            << "ring inside the content";
        AttendiAnello(mostrato, zona);
        EXPECT_TRUE(mostrato == RidisegnatoDaCapo()) << "the window shows what a fresh drawing shows";
    }
}

} // namespace
} // namespace bevometro::test
