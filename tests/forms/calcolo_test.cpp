/*
 * Drives the calculation from the entry form to the result form as a user does and compares what
 * the result shows. A test sets the subject, counts half units on rows of the drink list, presses
 * the calculating picture or its menu item, and reads level, verdict, text and picture name back
 * as one value. Counts on the entry form survive a calculation, so tests that count again in each
 * round clear them or restart the program. Refused and special weights are checked for leftovers
 * of an earlier result.
 */
#include "tests/forms/programma.h"

#include "platform/system/handles.h"
#include "settings/posizione.h"
#include "tests/comune/testi_attesi.h"

#include <QApplication>
#include <QTest>

#include <optional>

namespace bevometro::test {
namespace {

// Height in pixels of a row of the drink list, from which Conta works out where to click.
constexpr int Riga = 40;

struct Risultato {
    std::string livello, verdetto, testo, figura;
    bool operator==(const Risultato&) const = default;
};

// GoogleTest prints with this when a comparison fails; without it the values would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Risultato& r) {
    return os << "{" << r.livello << " | " << r.verdetto << " | " << r.figura << " | " << r.testo << "}";
}

Risultato Mostrato() {
    return {risultato->Label3->Caption(), risultato->Label5->Caption(), risultato->Memo1->Text(),
            risultato->Image2->accessibleName().toStdString()};
}

// The level with the device's decimal separator: Livello("0", "580") is "0.580 g/L" under a full stop.
std::string Livello(const std::string& interi, const std::string& decimali) {
    return interi + platform::DecimalSeparator() + decimali + " g/L";
}

class Calcolo : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
        Clic(Form1->Image2);
    }

    // Back from the result, as the user goes, and the subject set on the entry form.
    static void Soggetto(bool uomo, bool pieno, const std::string& peso) {
        // The step back applies only after a calculation; before the first one, or after
        // AzzeraRisultato, the result is hidden and the entry form is already in front.
        if (!risultato->isHidden()) {
            risultato->MenuItem1->trigger();
        }
        Clic(uomo ? Inserimento->RadioButton1 : Inserimento->RadioButton2);
        Clic(pieno ? Inserimento->RadioButton4 : Inserimento->RadioButton3);
        Inserimento->peso->Editor()->selectAll();
        QTest::keyClick(Inserimento->peso->Editor(), Qt::Key_Backspace);
        QTest::keyClicks(Inserimento->peso->Editor(), QString::fromStdString(peso));
    }
    // Aims at the middle of the row, index 2 giving y = 2 * 40 + 20 = 100, which holds only with
    // the list scrolled to its top. Each arrow click adds half a unit to what the row already had,
    // so 4 clicks on an empty row read "n. 2".
    static void Conta(int indice, int mezzeUnita) {
        QTest::mouseClick(Inserimento->CheckListBox1->List()->viewport(), Qt::LeftButton, {},
                          QPoint(100, indice * Riga + Riga / 2));
        for (int i = 0; i < mezzeUnita; ++i) {
            Clic(Inserimento->UpDown1->Button(platform::btNext));
        }
    }
    static void Calcola() { Clic(Inserimento->Image1); }
    // Puts a mark in each text and hides the form, so that a calculation which left something
    // unwritten or did not show the form would be caught.
    static void AzzeraRisultato() {
        risultato->Label3->SetCaption("-");
        risultato->Label5->SetCaption("-");
        risultato->Memo1->SetText("-");
        risultato->Image2->SetAccessibleName("-");
        risultato->Hide();
    }
    static bool FiguraMostrata(const char16_t* nome) {
        // A fresh copy of the named resource is compared pixel by pixel, and its handle is
        // released only after the comparison, since the image is reached through it. A control
        // with no picture gives false.
        const platform::HBITMAP attesa = platform::LoadBitmapW(platform::HInstance(), nome);
        const QImage* mostrata = platform::ImageFromBitmap(risultato->Image2->Picture()->Bitmap()->Handle());
        const bool uguali = mostrata && *mostrata == *platform::ImageFromBitmap(attesa);
        platform::DeleteObject(attesa);
        return uguali;
    }
};

TEST_F(Calcolo, TwoNormalBeersMakeAFiftyKiloWomanUnfitToDrive) {
    Soggetto(false, true, "50");
    Conta(2, 4);
    Calcola();

    const Risultato r = Mostrato();
    EXPECT_EQ(r.livello, Livello("0", "580"));
    EXPECT_EQ(r.verdetto, "Sei in stato di ebbrezza. Non puoi guidare");
    EXPECT_EQ(r.figura, "semaforo rosso: non puoi guidare");
    EXPECT_TRUE(FiguraMostrata(u"ROSSO"));
    EXPECT_EQ(bevuto, "n. 2 Birra normale 5%vol\r\n");
    // The effect texts come through LoadStringW; they must read as the program's string table holds them.
    EXPECT_EQ(r.testo, Rapporto("n. 2 Birra normale 5%vol\r\n", EffettiPerFascia[2]) + CrLf + Amministrativa);
    EXPECT_EQ(FormeVisibili().front(), risultato);
}

TEST_F(Calcolo, ExactlyTheLimitIsFitToDrive) {
    Soggetto(false, false, "80");
    Conta(3, 2);
    Calcola();
    // The limit itself still counts as fit: exactly 0.500 gives the green light, and a higher
    // level such as 0.580 the red.
    EXPECT_EQ(Mostrato().livello, Livello("0", "500"));
    EXPECT_EQ(Mostrato().verdetto, "Sei idoneo alla guida");
    EXPECT_EQ(Mostrato().figura, "semaforo verde: puoi guidare");
    EXPECT_TRUE(FiguraMostrata(u"VERDE"));
}

TEST_F(Calcolo, MenuCommandAndPictureGiveTheSameResult) {
    Soggetto(true, false, "68");
    Conta(5, 3);
    Conta(10, 1);
    Calcola();
    const Risultato dallaFigura = Mostrato();
    EXPECT_EQ(dallaFigura.figura, "semaforo rosso: non puoi guidare");

    // Without this wipe the second comparison could pass on what the first calculation left.
    AzzeraRisultato();
    Inserimento->MenuItem2->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Mostrato(), dallaFigura);
    EXPECT_EQ(FormeVisibili().front(), risultato);
}

TEST_F(Calcolo, SpecialWeightsShowTheirPortraitAndCaption) {
    const struct {
        const char* peso;
        const char16_t* immagine;
        const char* didascalia;
        const char* testo;
    } casi[] = {
        {"901", u"io", "l'autore...", ""},
        {"902", u"zarlo", "Zarlo", ""},
        {"903", u"zorvik", "Zorvik", ""},
        {"904", u"Gradobanda", "Gradobanda", "i mitici Gradobanda da Ancona"},
    };
    // Counted once for all the rounds, and yet a special weight must leave bevuto empty and show
    // no level.
    Conta(2, 2);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.peso);
        AzzeraRisultato();
        Soggetto(true, true, c.peso);
        Calcola();
        const Risultato atteso{"...", c.didascalia, c.testo,
                               QString::fromStdU16String(c.immagine).toStdString()};
        EXPECT_EQ(Mostrato(), atteso);
        EXPECT_TRUE(FiguraMostrata(c.immagine));
        EXPECT_EQ(bevuto, "");
        EXPECT_EQ(FormeVisibili().front(), risultato);
    }
}

TEST_F(Calcolo, WeightsFrom900WithoutPortraitLeaveNothingOfTheEarlierResult) {
    for (const char* peso : {"900", "905", "99999"}) {
        SCOPED_TRACE(peso);
        Soggetto(false, true, "50");
        // Clears the counts of the round before; otherwise Conta would add its 2 units to the 2
        // already there.
        Clic(Inserimento->Button1);
        Conta(2, 4);
        Calcola();
        ASSERT_EQ(Mostrato().verdetto, "Sei in stato di ebbrezza. Non puoi guidare");
        Soggetto(false, true, peso);
        Calcola();
        EXPECT_EQ(Mostrato(), (Risultato{"...", "", "", ""}));
        EXPECT_TRUE(risultato->Image2->Picture()->Bitmap()->Empty());
        EXPECT_EQ(bevuto, "");
    }
}

// A failed calculation shows no level at all: neither the designed placeholder of a first calculation
// nor the result of an earlier one, whose drinks may since have changed.
TEST_F(Calcolo, WeightThatIsNotAWholeNumberIsReportedAndTheResultShowsNoLevel) {
    const Risultato senzaLivello{"...", "", "", ""};
    for (const bool primoCalcolo : {true, false}) {
        for (const char* peso : {"abc", "72.5", "72,5", ""}) {
            SCOPED_TRACE(std::string(primoCalcolo ? "first calculation, " : "after a result, ") + peso);
            // Only a new run has a first calculation, so the program is stopped and started again
            // in each round, and the file is removed while it is not running.
            Termina();
            // A start of another day, without the evening of the round before.
            std::filesystem::remove(SerataAccanto(FileSettaggi()));
            Avvia();
            Clic(Form1->Image2);
            Soggetto(false, true, "50");
            Conta(2, 4);
            if (!primoCalcolo) {
                Calcola();
                ASSERT_EQ(Mostrato().livello, Livello("0", "580"));
            }
            Soggetto(false, true, peso);
            const std::string messaggio = RispondiAlMessaggio([] { Calcola(); });
            // The typed text is quoted as it stands, so an empty field reads as a pair of quotes
            // with nothing between.
            EXPECT_EQ(messaggio, std::string("EConvertError error raised, with message : \"") + peso +
                                     "\" is an invalid integer");
            EXPECT_EQ(FormeVisibili().front(), risultato);
            EXPECT_EQ(Mostrato(), senzaLivello);
            EXPECT_TRUE(risultato->Image2->Picture()->Bitmap()->Empty());
            EXPECT_FALSE(risultato->MenuItem2->Enabled()) << "\"quando\" has no level to work from";
            EXPECT_EQ(bevuto, "");
        }
    }
}

TEST_F(Calcolo, WeightOfZeroOrLessIsReportedInItalianAndTheResultShowsNoLevel) {
    // Both are whole numbers, so they pass the conversion that refuses "abc" and meet a check of
    // their own with its own message.
    for (const char* peso : {"0", "-5"}) {
        SCOPED_TRACE(peso);
        Soggetto(false, true, "50");
        Clic(Inserimento->Button1);
        Conta(2, 4);
        Calcola();
        ASSERT_EQ(Mostrato().livello, Livello("0", "580"));
        Soggetto(false, true, peso);
        const std::string messaggio = RispondiAlMessaggio([] { Calcola(); });
        EXPECT_EQ(messaggio, "Il peso deve essere un numero intero di chili maggiore di zero");
        EXPECT_EQ(FormeVisibili().front(), risultato);
        EXPECT_EQ(Mostrato(), (Risultato{"...", "", "", ""}));
        EXPECT_TRUE(risultato->Image2->Picture()->Bitmap()->Empty());
        EXPECT_EQ(bevuto, "");
    }
}

TEST_F(Calcolo, NoDrinkGivesZeroAndTheResultOfLevelZero) {
    Soggetto(true, true, "75");
    Calcola();
    // With nothing counted the level is still worked out and formatted, as 0.000, and not replaced
    // by dots.
    EXPECT_EQ(Mostrato().livello, Livello("0", "000"));
    EXPECT_EQ(Mostrato().verdetto, "Sei idoneo alla guida");
    EXPECT_EQ(Mostrato().testo, Complimenti + CrLf + SoloNessuna);
}

} // namespace
} // namespace bevometro::test
