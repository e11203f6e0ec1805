/*
 * Checks what a screen reader is told while the program is used: which focus and name events
 * arrive, on which element, and with what text. A recorder in the fixture holds the events; a test
 * clears it, acts on a control, and asks for the last event of one kind, where null means that
 * nothing was announced. Clearing must come right before the action, or an event left from the
 * preparation could pass for its effect. Other tests read the accessible tree directly, for its
 * order, its names and the single element that has the focus.
 */
#include "tests/forms/lettore.h"
#include "tests/forms/programma.h"

#include "core/catalogo.h"
#include "forms/formato.h"
#include "forms/grafico.h"
#include "platform/screen/device_screen.h"
#include "platform/system/system.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <functional>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;

QAccessibleInterface* Accessibile(QObject* oggetto) {
    return QAccessible::queryAccessibleInterface(oggetto);
}

// A number as the device writes it.
std::string Numero(const std::string& testo) {
    std::string numero;
    for (const char c : testo) {
        // Each dot gives way to the device's separator: where that is a comma, "0.140 g/L" becomes
        // "0,140 g/L". The other characters are copied unchanged.
        numero += c == '.' ? platform::DecimalSeparator() : std::string(1, c);
    }
    return numero;
}

// A null element gives "(none)", so a failed lookup shows up as a readable mismatch instead of a
// crash.
std::string Nome(QAccessibleInterface* elemento) {
    return elemento ? elemento->text(QAccessible::Name).toStdString() : "(none)";
}

void Premi(QAccessibleInterface* elemento) {
    ASSERT_NE(elemento->actionInterface(), nullptr) << Nome(elemento);
    elemento->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
}

// The weight is passed as text, not as a number, so that a case can also enter one the program
// refuses, such as "72,5".
void Soggetto(bool uomo, bool pieno, const std::string& peso) {
    (uomo ? Inserimento->RadioButton1 : Inserimento->RadioButton2)->SetChecked(true);
    (pieno ? Inserimento->RadioButton4 : Inserimento->RadioButton3)->SetChecked(true);
    Inserimento->peso->SetText(peso);
}

class Ascolto : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
        // Qt gives no focus widget while none of the program's windows is active, so the focus
        // checks need the window active before the test body starts.
        DeviceScreen::Instance()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(DeviceScreen::Instance()));
    }

    static QListWidget* Lista() { return Inserimento->CheckListBox1->List(); }
    static QAccessibleInterface* Voce(int indice) { return Accessibile(Lista())->child(indice); }
    // The elements of the whole program that report the focus.
    static std::vector<QAccessibleInterface*> Focalizzati() {
        // Collects all the matches instead of stopping at the first, so that comparing with a list
        // of one element fails both when nothing has the focus and when two elements claim it.
        std::vector<QAccessibleInterface*> trovati;
        for (QAccessibleInterface* elemento : Discendenti(DeviceScreen::Instance())) {
            if (elemento->state().focused) {
                trovati.push_back(elemento);
            }
        }
        return trovati;
    }

    Lettore lettore_;
};

struct Conteggio {
    const char* come;
    std::function<void()> fai;
    const char* inizio; // how the entry reads after it
};

TEST_F(Ascolto, ACountChangeIsAnnouncedOnTheEntryWhichKeepsTheFocus) {
    Clic(Form1->Image2);
    Inserimento->CheckListBox1->SetItemIndex(2);
    Lista()->setFocus();
    QApplication::processEvents();
    // The cases run in this order on the same entry, and each starts from the count the one before
    // it left: from 0 to 0.5, 1, 1.5, then back to 1 and 0.5. Moving or removing one changes what
    // the later ones must expect.
    const std::vector<Conteggio> casi = {
        {"+ on the list", [] { QTest::keyClick(Lista(), Qt::Key_Plus); }, "n. 0.5 "},
        {"the up arrow", [] { Clic(Inserimento->UpDown1->Button(platform::btNext)); }, "n. 1 "},
        {"the up arrow pressed by a screen reader",
         [] { Premi(Accessibile(Inserimento->UpDown1->Button(platform::btNext))); }, "n. 1.5 "},
        {"the down arrow", [] { Clic(Inserimento->UpDown1->Button(platform::btPrev)); }, "n. 1 "},
        {"- on the list", [] { QTest::keyClick(Lista(), Qt::Key_Minus); }, "n. 0.5 "},
    };
    for (const Conteggio& caso : casi) {
        SCOPED_TRACE(caso.come);
        lettore_.Dimentica();
        caso.fai();
        QApplication::processEvents();
        // Read again after the action, because both announcements must carry the entry's new text,
        // not the old one.
        const std::string voce = Inserimento->CheckListBox1->Items()->Strings(2);
        ASSERT_TRUE(voce.starts_with(Numero(caso.inizio))) << voce;
        const Lettore::Evento* nome = lettore_.Ultimo(QAccessible::NameChanged);
        ASSERT_NE(nome, nullptr) << "the change is silent";
        EXPECT_EQ(nome->ruolo, QAccessible::ListItem);
        EXPECT_EQ(nome->nome, voce);
        // A screen reader speaks the new text as it speaks an entry that takes the focus.
        const Lettore::Evento* fuoco = lettore_.Ultimo(QAccessible::Focus);
        ASSERT_NE(fuoco, nullptr) << "the change is not handed to a screen reader as a focused entry";
        EXPECT_EQ(fuoco->nome, voce);
        // Compares the interfaces themselves: an event raised on the list, even with the right
        // text, would not do.
        EXPECT_EQ(fuoco->elemento, Voce(2)) << "announced on the entry itself";
        // Clicking an arrow must not take the keyboard focus away from the list.
        EXPECT_EQ(QApplication::focusWidget(), Lista());
        EXPECT_TRUE(Voce(2)->state().focused);
        EXPECT_EQ(Focalizzati(), std::vector<QAccessibleInterface*>{Voce(2)});
    }
}

TEST_F(Ascolto, TheResultIsHeardLevelFirstThenTheVerdictThenTheDetails) {
    Clic(Form1->Image2);
    // The cases share one run of the program, so their order counts. Those after "drunk" change
    // only the weight and keep its drinks, which is why the last one, back at 55, reads 2.080
    // again.
    const struct {
        const char* caso;
        std::function<void()> prepara;
        std::string attesa;
    } casi[] = {
        {"one beer",
         [this] {
             Soggetto(true, true, "80");
             ImpostaConteggio(serata_, 2, 1);
         },
         "Il tuo tasso alcolico è: " + Numero("0.140 g/L") + ". Sei idoneo alla guida. dettagli"},
        {"drunk",
         [this] {
             Clic(Inserimento->Button1);
             Soggetto(true, false, "55");
             ImpostaConteggio(serata_, 11, 3);
             ImpostaConteggio(serata_, 5, 2);
         },
         "Il tuo tasso alcolico è: " + Numero("2.080 g/L") +
             ". Sei in stato di ebbrezza. Non puoi guidare. dettagli"},
        {"a weight with a decimal comma", [] { Inserimento->peso->SetText("72,5"); },
         "Il tuo tasso alcolico è: nessuna stima, il peso deve essere un numero intero di chili maggiore di "
         "zero. dettagli"},
        {"no weight", [] { Inserimento->peso->SetText("0"); },
         "Il tuo tasso alcolico è: nessuna stima, il peso deve essere un numero intero di chili maggiore di "
         "zero. dettagli"},
        {"a special weight", [] { Inserimento->peso->SetText("901"); },
         "Il tuo tasso alcolico è: nessuna stima per un peso da 900 chili in su. l'autore.... dettagli"},
        {"a level again", [] { Inserimento->peso->SetText("55"); },
         "Il tuo tasso alcolico è: " + Numero("2.080 g/L") +
             ". Sei in stato di ebbrezza. Non puoi guidare. "
             "dettagli"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        lettore_.Dimentica();
        // Every case clicks through RispondiAlMessaggio, since a refused weight can open a modal
        // box that would otherwise hold the test.
        RispondiAlMessaggio([] { Clic(Inserimento->Image1); });
        const Lettore::Evento* fuoco = lettore_.Ultimo(QAccessible::Focus);
        ASSERT_NE(fuoco, nullptr);
        // The focus lands on the details field, whose name carries the level and the verdict. A
        // reader that speaks the name before the value therefore gives the details last.
        EXPECT_EQ(fuoco->elemento->object(), risultato->Memo1->Editor());
        EXPECT_EQ(fuoco->nome, c.attesa);
        // The memo's text may have "\r\n" line ends where the accessible value has "\n", so they
        // are made equal before comparing.
        EXPECT_EQ(fuoco->elemento->text(QAccessible::Value).toStdString(),
                  QString::fromStdString(risultato->Memo1->Text()).replace("\r\n", "\n").toStdString())
            << "then the details";
        // Goes back to the entry form, where the next case sets its weight and clicks the picture.
        risultato->MenuItem1->trigger();
        QApplication::processEvents();
    }
}

TEST_F(Ascolto, TheFocusedChartIsHeardAgainWhenTheLastDrinkMoves) {
    Clic(Form1->Image2);
    Soggetto(true, false, "75");
    ImpostaConteggio(serata_, 2, 2);
    Clic(Inserimento->Image1);
    risultato->MenuItem3->trigger();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grafico->PaintBox1);
    const std::string prima = Accessibile(grafico->PaintBox1)->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(prima.starts_with("Tasso ora: " + risultato->Label3->Caption() + "\nUltimo bicchiere: "))
        << prima;

    lettore_.Dimentica();
    grafico->MenuItem2->trigger();
    // No events are processed after the trigger, so the announcement has to be made while the
    // command itself runs.
    const Lettore::Evento* fuoco = lettore_.Ultimo(QAccessible::Focus);
    ASSERT_NE(fuoco, nullptr) << "moving the last drink is silent";
    EXPECT_EQ(fuoco->elemento->object(), grafico->PaintBox1);
    const std::string dopo = fuoco->elemento->text(QAccessible::Description).toStdString();
    EXPECT_NE(dopo, prima);
    EXPECT_EQ(dopo, Accessibile(grafico->PaintBox1)->text(QAccessible::Description).toStdString());

    lettore_.Dimentica();
    // Sets the text already in place: only a change may be announced, or the reader would repeat
    // itself.
    grafico->PaintBox1->SetAccessibleDescription(dopo);
    EXPECT_EQ(lettore_.Ultimo(QAccessible::Focus), nullptr) << "the same text is not heard twice";
}

TEST_F(Ascolto, TheResultsTreeFollowsTheReadingOrderAndTabOrderStays) {
    Clic(Form1->Image2);
    Clic(Inserimento->Image1);
    QAccessibleInterface* area = Accessibile(risultato->ClientWidget());
    std::vector<QObject*> ordine;
    for (int i = 0; i < area->childCount(); ++i) {
        ordine.push_back(area->child(i)->object());
    }
    EXPECT_EQ(ordine, (std::vector<QObject*>{risultato->Label4, risultato->Label3, risultato->Label5,
                                             risultato->Label6, risultato->Image2, risultato->Memo1}));
    // The index lookup must agree with the order found by walking the children: the picture is the
    // fifth child, so its index is 4.
    EXPECT_EQ(area->indexOfChild(Accessibile(risultato->Image2)), 4);
    // The reading order takes in labels and the picture, but the Tab key must still stop only at
    // the details field.
    EXPECT_EQ(risultato->TabStops(), std::vector<QWidget*>{risultato->Memo1->Editor()});
    EXPECT_EQ(QApplication::focusWidget(), risultato->Memo1->Editor());
}

TEST_F(Ascolto, PicturesAreNamedAndACaptionIsReadOnceAsItsButtonsName) {
    QAccessibleInterface* unita = Accessibile(Form1->Image4);
    EXPECT_EQ(unita->role(), QAccessible::Graphic);
    EXPECT_EQ(Nome(unita), "unità alcoliche equivalenti");
    const std::string descrizione = unita->text(QAccessible::Description).toStdString();
    for (const char* bicchiere :
         {"birra da 330 cc", "vino da 125 cc", "aperitivo da 80 cc", "superalcolico da 40 cc"}) {
        EXPECT_NE(descrizione.find(bicchiere), std::string::npos) << bicchiere << " in " << descrizione;
    }

    const std::vector<QAccessibleInterface*> menu = Discendenti(Form1);
    for (auto [bottone, didascalia] :
         {std::pair{Form1->Image1, Form1->statictext1}, std::pair{Form1->Image2, Form1->statictext2},
          std::pair{Form1->Image3, Form1->statictext3}}) {
        const std::string nome = didascalia->Caption();
        SCOPED_TRACE(nome);
        EXPECT_EQ(Nome(Accessibile(bottone)), nome);
        // The button already bears the caption as its name, so a count of 1 means the label is not
        // exposed under the same name; if it were, the count would be 2.
        EXPECT_EQ(std::count_if(menu.begin(), menu.end(), [&](auto* e) { return Nome(e) == nome; }), 1)
            << "read once";
        // The label still has to be reachable from the button, as its one Label relation.
        const auto etichette = Accessibile(bottone)->relations(QAccessible::Label);
        ASSERT_EQ(etichette.size(), 1);
        EXPECT_EQ(etichette.front().first->object(), didascalia);
    }

    Clic(Form1->Image2);
    const struct {
        const char* caso;
        bool limiteZero;
        const char* nome;
    } semafori[] = {
        {"under 0.5", false, "semaforo verde: puoi guidare"},
        {"over 0.0", true, "semaforo rosso: non puoi guidare"},
    };
    // The drinks stay the same for both cases; the light changes only because the same level is
    // under 0.5 but over 0.0.
    ImpostaConteggio(serata_, 2, 1);
    for (const auto& s : semafori) {
        SCOPED_TRACE(s.caso);
        // The menu item switches between the two limits, so it is triggered only when the limit in
        // force is not the one the case needs.
        if ((serata_.LimiteScelto() == Limite::Zero) != s.limiteZero) {
            Inserimento->MenuItem3->trigger();
        }
        Clic(Inserimento->Image1);
        EXPECT_EQ(Nome(Accessibile(risultato->Image2)), s.nome);
        risultato->MenuItem1->trigger();
        QApplication::processEvents();
    }
}

TEST_F(Ascolto, OnlyTheFrontFormIsShowingAndOneControlInTheProgramIsFocused) {
    Clic(Form1->Image2);
    Inserimento->CheckListBox1->SetItemIndex(1);
    Lista()->setFocus();
    Clic(Inserimento->Image1);
    ASSERT_EQ(FormeVisibili().front(), risultato);

    // Returns the role and name of each element of the form that is not marked invisible. An empty
    // list means the form is wholly hidden, and a failure prints what still shows.
    const auto nascosti = [](platform::TForm* form) {
        std::vector<std::string> mostrati;
        for (QAccessibleInterface* elemento : Discendenti(form)) {
            if (!elemento->state().invisible) {
                mostrati.push_back(std::to_string(elemento->role()) + " " + Nome(elemento));
            }
        }
        return mostrati;
    };
    for (platform::TForm* coperta : std::initializer_list<platform::TForm*>{Form1, Inserimento, guida}) {
        SCOPED_TRACE(coperta->Caption());
        EXPECT_EQ(nascosti(coperta), std::vector<std::string>{}) << "showing under the result";
    }
    EXPECT_FALSE(Accessibile(risultato->Memo1->Editor())->state().invisible);
    EXPECT_EQ(Focalizzati(), std::vector<QAccessibleInterface*>{Accessibile(risultato->Memo1->Editor())});

    risultato->MenuItem1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(nascosti(risultato), std::vector<std::string>{}) << "the hidden result";
    EXPECT_FALSE(Accessibile(Lista())->state().invisible) << "the entry form is in front again";
    EXPECT_FALSE(Voce(1)->state().invisible);
    // The entry selected before the calculation has the focus again, and it is the only element
    // that does.
    EXPECT_EQ(Focalizzati(), std::vector<QAccessibleInterface*>{Voce(1)}) << "back where it was";
}

TEST_F(Ascolto, TheDrinkListSaysHowItCounts) {
    Clic(Form1->Image2);
    // The minus in this text is the typographic sign, not the hyphen of the keyboard, and the
    // comparison is exact.
    EXPECT_EQ(Accessibile(Lista())->text(QAccessible::Description).toStdString(),
              "+ e − contano: mezza unità in più o in meno a ogni tocco");
}

TEST_F(Ascolto, TheLimitItemShowsTheLimitInForceAndSaysSo) {
    Clic(Form1->Image2);
    QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
    QAccessibleInterface* voce = Accessibile(Inserimento->MenuItem3);
    const struct {
        const char* didascalia;
        const char* nome;
    } passi[] = {
        {"limite: 0.5", "limite 0.5 g/L. Premi per cambiare"},
        {"limite: 0.0", "limite 0.0 g/L: neopatentati, sotto i 21 anni, professionisti. Premi per cambiare"},
        {"limite: 0.5", "limite 0.5 g/L. Premi per cambiare"},
    };
    // Each turn checks a row and then presses the item, so a row describes the state left by the
    // press before it. The third row shows that two presses return to the first limit.
    for (const auto& passo : passi) {
        SCOPED_TRACE(passo.didascalia);
        EXPECT_EQ(Inserimento->MenuItem3->Caption(), passo.didascalia);
        EXPECT_EQ(Nome(voce), passo.nome);
        // The caption changes with the limit, so its place in the bar is checked at each step.
        EXPECT_TRUE(barra->rect().contains(barra->actionGeometry(Inserimento->MenuItem3)))
            << "within the menu bar";
        // Nothing has been pressed before the first row, so no announcement is expected there. The
        // address comparison works because passo is a reference into the array.
        if (&passo != &passi[0]) {
            const Lettore::Evento* annuncio = lettore_.Ultimo(QAccessible::NameChanged);
            ASSERT_NE(annuncio, nullptr);
            EXPECT_EQ(annuncio->nome, passo.nome);
        }
        lettore_.Dimentica();
        Premi(voce);
    }
}

} // namespace
} // namespace bevometro::test
