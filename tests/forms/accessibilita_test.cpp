/*
 * Works the program through Qt's accessibility interfaces, as a screen reader does, and checks
 * names, roles, press actions and which forms count as hidden. The fixture starts the program; a
 * test then finds a control by its object or by its name in the menu bar, presses it, and looks at
 * the form in front or at the text read out. A press may leave its command to the event loop, so
 * the loop has to run before the effect can be checked.
 */
#include "tests/forms/lettore.h"
#include "tests/forms/programma.h"

#include "platform/screen/device_screen.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenuBar>

#include <functional>
#include <set>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;
using platform::TForm;

QAccessibleInterface* Accessibile(QObject* oggetto) {
    return QAccessible::queryAccessibleInterface(oggetto);
}

// An element with no action interface at all counts as not pressable. The pointer itself is
// dereferenced, so it must not be null.
bool SiPreme(QAccessibleInterface* elemento) {
    const QAccessibleActionInterface* azioni = elemento->actionInterface();
    return azioni && azioni->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// A failed ASSERT leaves only this helper, and the calling test goes on. The events are processed
// at the end because the command may run only then, after the action has returned.
void Premi(QAccessibleInterface* elemento) {
    ASSERT_TRUE(SiPreme(elemento)) << elemento->text(QAccessible::Name).toStdString();
    elemento->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
}

// Compares the whole name and returns the first match, so an entry whose text has changed is no
// longer found under its old name. Null means no match, and some tests expect exactly that.
QAccessibleInterface* VoceDelMenu(const std::string& nome) {
    for (QAccessibleInterface* voce : Discendenti(DeviceScreen::Instance()->MenuBar())) {
        if (voce->text(QAccessible::Name).toStdString() == nome) {
            return voce;
        }
    }
    return nullptr;
}

// Role and name must both match, so a label that carries the same text does not count as a text
// field.
bool HaTestoChiamato(QObject* forma, const std::string& nome) {
    for (QAccessibleInterface* elemento : Discendenti(forma)) {
        if (elemento->role() == QAccessible::EditableText &&
            elemento->text(QAccessible::Name).toStdString() == nome) {
            return true;
        }
    }
    return false;
}

bool Nascosta(TForm* form) {
    return Accessibile(form)->state().invisible;
}

// A running program is ready when a test body starts; a test that needs a fresh one calls Termina
// and then Avvia.
class Accessibilita : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
    }
};

TEST_F(Accessibilita, EveryControlAScreenReaderCanReachHasANameAndWhatCanBePressedHasAPressAction) {
    const std::set<QAccessible::Role> daNominare{QAccessible::Button,       QAccessible::RadioButton,
                                                 QAccessible::EditableText, QAccessible::Slider,
                                                 QAccessible::List,         QAccessible::ListItem};
    int controlli = 0;
    for (QObject* radice : std::initializer_list<QObject*>{Form1, guida, Inserimento, risultato,
                                                           DeviceScreen::Instance()->CloseButton()}) {
        std::vector<QAccessibleInterface*> elementi = Discendenti(radice);
        // The root is added by hand so that it is checked too, which matters for the close button,
        // given here as a root itself.
        elementi.push_back(Accessibile(radice));
        for (QAccessibleInterface* elemento : elementi) {
            const QAccessible::Role ruolo = elemento->role();
            const std::string nome = elemento->text(QAccessible::Name).toStdString();
            SCOPED_TRACE(std::to_string(ruolo) + " \"" + nome + "\" in " + radice->metaObject()->className());
            if (daNominare.contains(ruolo)) {
                ++controlli;
                EXPECT_FALSE(nome.empty());
            }
            if (ruolo == QAccessible::Button) {
                EXPECT_TRUE(SiPreme(elemento));
            }
            // An element that reports itself as a picture must not offer a press; a picture that
            // can be pressed has to report another role, such as Button.
            if (ruolo == QAccessible::Graphic) {
                EXPECT_FALSE(SiPreme(elemento));
            }
        }
    }
    // Guards against an empty or nearly empty tree, where the loops above would pass without
    // having checked anything.
    EXPECT_GT(controlli, 20);
    EXPECT_EQ(Accessibile(Form1->Image4)->role(), QAccessible::Graphic);
    EXPECT_EQ(Accessibile(DeviceScreen::Instance())->role(), QAccessible::Window);
}

TEST_F(Accessibilita, TheWholeProgramWorksThroughAccessibleActionsAlone) {
    EXPECT_FALSE(Nascosta(Form1));

    Premi(Accessibile(Form1->Image2));
    ASSERT_EQ(FormeVisibili().front(), Inserimento);
    EXPECT_FALSE(Nascosta(Inserimento));
    EXPECT_TRUE(Nascosta(Form1)) << "a form under another one is not read out";

    QAccessibleInterface* prima = Accessibile(Inserimento->CheckListBox1->List())->child(0);
    ASSERT_EQ(prima->role(), QAccessible::ListItem);
    // Toggling the entry also selects it, and the arrow pressed below changes the selected entry.
    prima->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Inserimento->CheckListBox1->ItemIndex(), 0);
    QAccessibleInterface* su = Accessibile(Inserimento->UpDown1->Button(platform::btNext));
    EXPECT_EQ(su->text(QAccessible::Name).toStdString(), "su");
    Premi(su);
    Premi(su);
    // Each press adds half a unit, so two give 1. The space that ends the five characters keeps a
    // count of 1.5 from matching.
    EXPECT_EQ(Inserimento->CheckListBox1->Items()->Strings(0).substr(0, 5), "n. 1 ");
    EXPECT_EQ(
        Accessibile(Inserimento->CheckListBox1->List())->child(0)->text(QAccessible::Name).toStdString(),
        Inserimento->CheckListBox1->Items()->Strings(0));

    ASSERT_NE(VoceDelMenu("calcola"), nullptr);
    Premi(VoceDelMenu("calcola"));
    ASSERT_EQ(FormeVisibili().front(), risultato);
    QAccessibleInterface* figura = Accessibile(risultato->Image2);
    EXPECT_EQ(figura->role(), QAccessible::Graphic);
    EXPECT_EQ(figura->text(QAccessible::Name).toStdString(), "semaforo verde: puoi guidare");
    EXPECT_EQ(Accessibile(risultato->Label5)->text(QAccessible::Name).toStdString(),
              risultato->Label5->Caption());

    ASSERT_NE(VoceDelMenu("back"), nullptr);
    Premi(VoceDelMenu("back"));
    EXPECT_EQ(FormeVisibili().front(), Inserimento);
    Premi(VoceDelMenu("back"));
    Premi(Accessibile(Form1->Image3));
    EXPECT_EQ(FormeVisibili().front(), guida);
    EXPECT_EQ(Accessibile(guida->Memo1->Widget())->text(QAccessible::Value).toStdString().substr(0, 13),
              "Bevometro 2.0");
}

struct AzioneConMessaggio {
    const char* azione;
    std::function<void()> prepara;
    // A function rather than a pointer, because the program restarts for each case and the element
    // is looked up only after prepara has run.
    std::function<QAccessibleInterface*()> elemento;
    const char* inizioMessaggio; // how the box's text begins
};

void RisultatoMostrato() {
    Premi(Accessibile(Form1->Image2));
    Premi(VoceDelMenu("calcola"));
}

void PesoSbagliato() {
    Premi(Accessibile(Form1->Image2));
    Inserimento->peso->SetText("abc");
}

// A screen reader waits for the answer to an action: the action answers at once, and its command, which
// opens a modal box, runs right after from the event loop.
TEST_F(Accessibilita, AnActionThatOpensABoxAnswersBeforeTheBoxIsShown) {
    // An empty inizioMessaggio accepts any text, so the first case checks only that a box opens,
    // and when.
    const std::vector<AzioneConMessaggio> casi = {
        {"quando", RisultatoMostrato, [] { return VoceDelMenu("quando"); }, ""},
        {"calcola with a bad weight", PesoSbagliato, [] { return VoceDelMenu("calcola"); }, "EConvertError"},
        {"calculator picture with a bad weight", PesoSbagliato,
         [] { return Accessibile(Inserimento->Image1); }, "EConvertError"},
    };
    for (const AzioneConMessaggio& caso : casi) {
        SCOPED_TRACE(caso.azione);
        Termina();
        Avvia();
        caso.prepara();
        QAccessibleInterface* elemento = caso.elemento();
        ASSERT_TRUE(elemento && SiPreme(elemento));
        bool scatolaAperta = false;
        bool rispostoPrima = false;
        const Messaggio messaggio = RispondiAlMessaggio(
            [&] {
                elemento->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                // Evaluated as soon as the action returns. If the action ran the box itself, it
                // would return only after the box was closed, with scatolaAperta already true.
                rispostoPrima = !scatolaAperta && QApplication::activeModalWidget() == nullptr;
            },
            [&] { scatolaAperta = true; });
        EXPECT_TRUE(rispostoPrima) << "the action answered only after the box";
        EXPECT_TRUE(scatolaAperta && messaggio.testo.starts_with(caso.inizioMessaggio)) << messaggio.testo;
    }
}

TEST_F(Accessibilita, TheClosePictureAnswersBeforeTheProgramEnds) {
    Premi(Accessibile(Form1->Image1));
    EXPECT_TRUE(platform::Application->Terminated());

    Termina();
    Avvia();
    // Called directly, not through Premi, so that the state between the end of the action and the
    // next turn of the event loop can be seen.
    Accessibile(Form1->Image1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(platform::Application->Terminated()) << "ended inside the action call";
    QApplication::processEvents();
    EXPECT_TRUE(platform::Application->Terminated());
}

TEST_F(Accessibilita, TheLimitItemIsReadAndPressedByWhatItSays) {
    const std::string ordinario = "limite 0.5 g/L. Premi per cambiare";
    const std::string zero =
        "limite 0.0 g/L: neopatentati, sotto i 21 anni, professionisti. Premi per cambiare";
    Premi(Accessibile(Form1->Image2));
    ASSERT_NE(VoceDelMenu(ordinario), nullptr);
    EXPECT_EQ(VoceDelMenu(ordinario)->role(), QAccessible::MenuItem);
    Premi(VoceDelMenu(ordinario));
    // The name follows the limit, so the press makes the old name disappear and the other one
    // appear, while the entry form stays in front.
    EXPECT_EQ(VoceDelMenu(ordinario), nullptr);
    ASSERT_NE(VoceDelMenu(zero), nullptr);
    EXPECT_EQ(FormeVisibili().front(), Inserimento);
    Premi(VoceDelMenu(zero));
    EXPECT_NE(VoceDelMenu(ordinario), nullptr);
}

TEST_F(Accessibilita, AShownFormGivesAScreenReaderItsTextFieldsByName) {
    Premi(Accessibile(Form1->Image2));
    EXPECT_TRUE(HaTestoChiamato(Inserimento, "peso"));
    Premi(VoceDelMenu("calcola"));
    EXPECT_TRUE(HaTestoChiamato(risultato, "Il tuo tasso alcolico è: " + risultato->Label3->Caption() + ". " +
                                               risultato->Label5->Caption() + ". dettagli"));
    Premi(VoceDelMenu("back"));
    Premi(VoceDelMenu("back"));
    Premi(Accessibile(Form1->Image3));
    EXPECT_TRUE(HaTestoChiamato(guida, "guida"));
}

} // namespace
} // namespace bevometro::test
