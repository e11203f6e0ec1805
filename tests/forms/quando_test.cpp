/*
 * Checks the message box that tells, from the result form's second menu item, when the level falls
 * under the limit and when it reaches zero. The fixture stops the clock at 23:00, so the expected
 * times are fixed. Calcola enters a person and one drink and runs the calculation; ChiediQuando
 * then opens the box, answers it and returns its lines. The later tests run in each language and
 * look at the box itself, its place on the device and its line breaks, at two zooms. They resize
 * the one shared device screen and set it back at the end.
 */
#include "tests/forms/programma.h"

#include "orologio/orologio.h"
#include "platform/screen/device_screen.h"
#include "platform/system/device_metrics.h"
#include "platform/system/system.h"

#include "tests/forms/disegno.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>

#include <QTest>
#include <map>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;

// The device at 1x; the zoom tests multiply it and return to it when they finish.
constexpr QSize Dispositivo(platform::device::ScreenWidth, platform::device::DesignedScreenHeight);

// The lines of a drawn text, each from the pieces drawn on it, left to right, as seen: without the word
// joiners, which are not.
std::vector<std::string> RigheDisegnate(const Disegno& disegno) {
    // Keyed by top edge, then left edge: the maps sort the pieces into lines from top to bottom
    // and each line from left to right, whatever order they were drawn in. Pieces join one line
    // only when their top edges are exactly equal.
    std::map<double, std::map<double, QString>> pezzi;
    for (const Disegno::Testo& testo : disegno.testi) {
        pezzi[testo.riquadro.top()][testo.riquadro.left()] += QString::fromStdString(testo.testo);
    }
    std::vector<std::string> righe;
    for (const auto& [alto, riga] : pezzi) {
        QString testo;
        for (const auto& [sinistra, pezzo] : riga) {
            testo += pezzo;
        }
        righe.push_back(testo.remove(QChar(0x2060)).toStdString());
    }
    return righe;
}

class Quando : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        // The clock must be set before Avvia, which hands it to the program. The entry form is
        // opened last, because Calcola clicks on its controls.
        orologio_ = [] { return Sera; };
        Avvia();
        Clic(Form1->Image2);
    }
    void TearDown() override { Programma::TearDown(); }

    // The subject and one drink's count set on the entry form, then the calculate command.
    void Calcola(bool uomo, bool pieno, const std::string& peso, int bevanda = 0, double quantita = 0) {
        // A result still open from an earlier calculation is closed with "back" first, so the
        // entry form is in front again and a test can calculate several times.
        if (!risultato->isHidden()) {
            risultato->MenuItem1->trigger();
            QApplication::processEvents();
        }
        (uomo ? Inserimento->RadioButton1 : Inserimento->RadioButton2)->SetChecked(true);
        (pieno ? Inserimento->RadioButton4 : Inserimento->RadioButton3)->SetChecked(true);
        Inserimento->peso->SetText(peso);
        // The reset clears the counts of earlier calls, so the level comes from this one drink
        // alone. It has to come before the new count, which it would otherwise wipe out; a
        // quantity of zero leaves an empty evening.
        Clic(Inserimento->Button1);
        ImpostaConteggio(serata_, bevanda, quantita);
        Clic(Inserimento->Image1);
    }

    // Null unless the menu bar holds exactly four entries, so the second entry of a menu with
    // another number of items is not mistaken for this one.
    static QAction* VoceQuando() {
        const QList<QAction*> voci = DeviceScreen::Instance()->MenuBar()->actions();
        return voci.size() == 4 ? voci[1] : nullptr;
    }

    // The box's lines, checking on the way that the result stays in front of the device, with the box.
    static std::vector<std::string> ChiediQuando() {
        // Recorded while the box is open and checked after it closes.
        bool risultatoDavanti = false;
        const Messaggio messaggio = RispondiAlMessaggio([] { risultato->MenuItem2->trigger(); },
                                                        [&] { risultatoDavanti = risultato->Active(); });
        EXPECT_EQ(messaggio.titolo, "Bevometro");
        EXPECT_TRUE(risultatoDavanti) << "the result form stays the active form while the box is open";
        EXPECT_EQ(FormeVisibili().front(), risultato);
        EXPECT_TRUE(risultato->Active()) << "after OK the result form is in front";
        return Righe(messaggio.testo);
    }
};

// The steps build on each other: the item is enabled by a valid level before 904 and before the
// first conversion error, so a state left over from the previous calculation would show.
TEST_F(Quando, TheSecondMenuItemFollowsBackAndIsOfferedOnlyWhileALevelIsShown) {
    EXPECT_FALSE(risultato->MenuItem2->Enabled()) << "before the first calculation";
    EXPECT_EQ(risultato->Label3->Caption(), "4.5%");

    Calcola(false, true, "50", 2, 2);
    ASSERT_EQ(FormeVisibili().front(), risultato);
    ASSERT_NE(VoceQuando(), nullptr);
    EXPECT_EQ(DeviceScreen::Instance()->MenuBar()->actions()[0]->text().toStdString(), "back");
    EXPECT_EQ(VoceQuando(), risultato->MenuItem2);
    // The accessible child at index 1 is the same second entry, read by the name given to
    // assistive tools.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(DeviceScreen::Instance()->MenuBar())
                  ->child(1)
                  ->text(QAccessible::Name)
                  .toStdString(),
              "quando");
    EXPECT_TRUE(VoceQuando()->isEnabled());

    Calcola(false, true, "904");
    EXPECT_EQ(risultato->Label3->Caption(), "...");
    EXPECT_FALSE(VoceQuando()->isEnabled()) << "904";

    Calcola(true, true, "80", 2, 2);
    ASSERT_TRUE(VoceQuando()->isEnabled());
    // The calculation itself raises the error box, so the whole of Calcola runs as the action that
    // is answered.
    EXPECT_EQ(RispondiAlMessaggio([this] { Calcola(true, true, "abc"); }),
              "EConvertError error raised, with message : \"abc\" is an invalid integer");
    EXPECT_EQ(risultato->Label3->Caption(), "...");
    EXPECT_FALSE(VoceQuando()->isEnabled()) << "no level after a conversion error";

    Calcola(false, true, "900");
    EXPECT_FALSE(VoceQuando()->isEnabled()) << "900";
    // The first 13 characters are the error's name; the full text was compared above.
    EXPECT_EQ(RispondiAlMessaggio([this] { Calcola(true, true, "abc"); }).substr(0, 13), "EConvertError");
    EXPECT_FALSE(VoceQuando()->isEnabled()) << "\"...\" shown again after a conversion error";
}

// At 0.10 g/L an hour, the 0.080 above the limit takes 48 minutes and the whole 0.580 takes 348.
// The expected times are 150 and 450 minutes after 23:00, both 102 minutes later than that, which
// fits a fixed 100 minutes more and rounding up to the next ten.
TEST_F(Quando, TheBoxTellsWhenTheLevelIsUnderTheLimitAndAtZero) {
    Calcola(false, true, "50", 2, 2);
    ASSERT_EQ(risultato->Label3->Caption(), Numero("0", "580") + " g/L");
    // Kept to show that opening and closing the box changes nothing on the result form.
    const std::string memo = risultato->Memo1->Text();

    EXPECT_EQ(ChiediQuando(),
              (std::vector<std::string>{
                  "Tasso stimato: " + Numero("0", "580") + " g/L",
                  "Sotto " + Numero("0", "5") + " g/L: domani alle 01:30",
                  "A " + Numero("0", "0") + " g/L: domani alle 06:30",
                  "(limite per neopatentati, conducenti sotto i 21 anni e professionali)",
                  "Ultimo bicchiere alle 23:00, con uno smaltimento prudente di " + Numero("0", "10") +
                      " g/L all'ora. Ognuno smaltisce l'alcol in modo diverso: se hai bevuto, non guidare.",
              }));
    EXPECT_EQ(risultato->Label3->Caption(), Numero("0", "580") + " g/L");
    EXPECT_EQ(risultato->Memo1->Text(), memo);
    EXPECT_FALSE(Inserimento->isHidden());

    risultato->MenuItem1->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(risultato->isHidden()) << "back still closes the result after the box";
    EXPECT_TRUE(Inserimento->Active());
}

// The boundary counts as allowed: at exactly 0.500 the answer is "subito". Zero comes at 05:40,
// 400 minutes after 23:00: 300 to clear 0.500 at 0.10 an hour, and 100 more.
TEST_F(Quando, ALevelOfExactlyTheLimitMayDriveAtOnce) {
    Calcola(false, false, "80", 3, 1);
    ASSERT_EQ(risultato->Label3->Caption(), Numero("0", "500") + " g/L");
    const std::vector<std::string> righe = ChiediQuando();
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[1], "Sotto " + Numero("0", "5") + " g/L: subito");
    EXPECT_EQ(righe[2], "A " + Numero("0", "0") + " g/L: domani alle 05:40");

    // Nothing drunk: the level is already zero, so the zero line says "subito" as well.
    Calcola(false, false, "80");
    EXPECT_EQ(ChiediQuando()[2], "A " + Numero("0", "0") + " g/L: subito");
}

// The level is a little above 0.5 but is shown rounded as 0.500. The verdict and the time must
// follow the real value: the box says 00:50, 110 minutes after 23:00, not "subito".
TEST_F(Quando, ALevelShownAsTheLimitButAboveItIsNeverAtOnce) {
    Calcola(false, false, "70", 0, 2.5);
    risultato->MenuItem1->trigger();
    QApplication::processEvents();
    // The second drink is added directly, because another Calcola would reset the first. The
    // result is closed beforehand so that the entry form's calculate picture can be clicked again.
    ImpostaConteggio(serata_, 13, 5.5);
    Clic(Inserimento->Image1);
    ASSERT_EQ(risultato->Label3->Caption(), Numero("0", "500") + " g/L");
    ASSERT_EQ(risultato->Label5->Caption(), "Sei in stato di ebbrezza. Non puoi guidare");
    const std::vector<std::string> righe = ChiediQuando();
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[1], "Sotto " + Numero("0", "5") + " g/L: domani alle 00:50");
}

// The language is chosen before the SetUp of Quando runs, since that already starts the program.
class QuandoInOgniLingua : public InOgniLingua<Quando> {};

// Opened by a tap on "quando" 30 times at 1x and at 2x, the box stays within the device, however late the
// window system answers with the sizes the box took on its way there.
TEST_P(QuandoInOgniLingua, TheBoxFitsTheDeviceAtEveryOpeningByTapAtEveryZoom) {
    Calcola(false, true, "50", 2, 2);
    // A real click at the entry's present position, looked up at each opening because the menu bar
    // changes with the zoom.
    const auto tocca = [] {
        QMenuBar* barra = DeviceScreen::Instance()->MenuBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(risultato->MenuItem2).center());
    };
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        DeviceScreen::Instance()->resize(Dispositivo * zoom);
        QApplication::processEvents();
        // The box keeps a margin of 8 device pixels on each side.
        const int larghezza = DeviceScreen::Instance()->Display()->width() - 2 * 8 * zoom;
        // Of the 30 openings, ten get no late answer, ten half the host screen's width and ten all
        // of it.
        EXPECT_EQ(AperturaDelMessaggio(tocca, 30, larghezza), std::vector<std::string>{});
    }
    DeviceScreen::Instance()->resize(Dispositivo);
    QApplication::processEvents();
}

// However the box wraps its lines, at 1x and at 2x and at any width its text may take, no line ends
// inside a unit or a number.
TEST_P(QuandoInOgniLingua, TheBoxNeverBreaksAUnitOrANumber) {
    Calcola(false, true, "50", 2, 2);
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        DeviceScreen::Instance()->resize(Dispositivo * zoom);
        QApplication::processEvents();
        // The layouts are collected while the box is open and checked once it is closed; a fatal
        // assertion inside the lambda would leave only the lambda, not the test.
        std::vector<std::vector<std::string>> aCapo;
        RispondiAlMessaggio(
            [] { risultato->MenuItem2->trigger(); },
            [&] {
                // The object name that QMessageBox gives the label holding its text.
                auto* etichetta =
                    QApplication::activeModalWidget()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                // Tries every width from half the label's to the whole, one pixel at a time: a
                // label 300 wide gives 151 layouts. The height follows each width, so that the
                // wrapped lines have room to be drawn.
                for (int larghezza = etichetta->width() / 2; larghezza <= etichetta->width(); ++larghezza) {
                    etichetta->resize(larghezza, etichetta->heightForWidth(larghezza));
                    aCapo.push_back(RigheDisegnate(Registra(etichetta)));
                }
            });
        ASSERT_FALSE(aCapo.empty());
        for (const std::vector<std::string>& righe : aCapo) {
            // The box has five lines of its own, so more than five means that at least one was
            // wrapped and there is a break to examine.
            ASSERT_GT(righe.size(), 5u) << "the long last line wraps";
            for (std::size_t i = 0; i + 1 < righe.size(); ++i) {
                // Spaces at the end are dropped, so the test looks at the last character that can
                // be seen before the break.
                const std::string riga = righe[i].substr(0, righe[i].find_last_not_of(' ') + 1);
                const std::string dopo = righe[i + 1];
                // Catches "g/" followed by "L" as well as "g" followed by "/L".
                const bool unitaSpezzata = riga.ends_with("/") || dopo.starts_with("/");
                // A number is split when the next line starts with a digit and this one ends with
                // the decimal separator or a digit, as in "0," and "580" or "0,5" and "80". A line
                // that starts with a whole number after a word is fine. The casts are needed
                // because std::isdigit is undefined for negative values, which bytes of accented
                // letters can be.
                const bool numeroSpezzato = std::isdigit(static_cast<unsigned char>(dopo.front())) &&
                                            (riga.ends_with(platform::DecimalSeparator()) ||
                                             std::isdigit(static_cast<unsigned char>(riga.back())));
                EXPECT_FALSE(unitaSpezzata || numeroSpezzato) << riga << " | " << dopo;
            }
        }
    }
    DeviceScreen::Instance()->resize(Dispositivo);
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Lingue, QuandoInOgniLingua, OgniLingua, NomeDellaLingua);

} // namespace
} // namespace bevometro::test
