#include "tests/forms/programma.h"

#include "core/catalogo.h"
#include "forms/grafico.h"
#include "forms/misura.h"
#include "orologio/orologio.h"
#include "settings/posizione.h"

#include <QApplication>
#include <QListWidget>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bevometro::test {
namespace {

using namespace std::chrono;

Momento Alle(int ore, int minuti, int giorno = 15) {
    return sys_days(year(2026) / December / giorno) + hours(ore) + std::chrono::minutes(minuti);
}

// The device clock, set by each test.
Momento adesso = Alle(22, 0);

std::vector<std::string> Iniziali() {
    const auto voci = VociIniziali();
    return {voci.begin(), voci.end()};
}

class Serata : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        adesso = Alle(22, 0);
        orologio_ = [] { return adesso; };
    }
    void TearDown() override { Programma::TearDown(); }

    std::filesystem::path FileSerata() const { return SerataAccanto(FileSettaggi()); }
    std::string LeggiSerata() const {
        std::ifstream file(FileSerata(), std::ios::binary);
        std::ostringstream testo;
        testo << file.rdbuf();
        return testo.str();
    }
    // The program started again at `quando`, on the entry form.
    void RiavviaAlle(Momento quando) {
        adesso = quando;
        Avvia();
        Clic(Form1->Image2);
    }
    // One glass of the drink at `bevanda` by its size, with the volume of its third usual glass.
    static void ContaBicchiere(int bevanda) {
        Inserimento->CheckListBox1->SetItemIndex(bevanda);
        Inserimento->MenuItem4->trigger();
        QApplication::processEvents();
        Clic(misura->Button3);
        misura->MenuItem2->trigger();
        QApplication::processEvents();
    }
    static std::vector<std::string> Voci() {
        std::vector<std::string> voci;
        for (int i = 0; i < Inserimento->CheckListBox1->Items()->Count(); ++i) {
            voci.push_back(Inserimento->CheckListBox1->Items()->Strings(i));
        }
        return voci;
    }
    // The level and the verdict beside it.
    static std::string Risultato() {
        Clic(Inserimento->Image1);
        const std::string livello = risultato->Label3->Caption() + " " + risultato->Label5->Caption();
        risultato->MenuItem1->trigger();
        QApplication::processEvents();
        return livello;
    }
    static std::string UltimoBicchiereDetto() {
        Clic(Inserimento->Image1);
        const std::string testo = RispondiAlMessaggio([] { risultato->MenuItem2->trigger(); });
        risultato->MenuItem1->trigger();
        QApplication::processEvents();
        return testo.substr(testo.rfind("Ultimo bicchiere"), 27);
    }
};

// A woman of 50 kg, full stomach: two beers and a wine, the last at 21:30; the level is 0.845 g/L and
// reaches zero 610 minutes later, at 07:40.
TEST_F(Serata, AStartGoesOnWithTheEveningUntilItsLevelIsGone) {
    ScriviFileSettaggi("[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=50\r\n");
    RiavviaAlle(Alle(21, 0));
    EXPECT_FALSE(std::filesystem::exists(FileSerata())) << "no drink, no file";
    Conta(2, 4);
    adesso = Alle(21, 30);
    Conta(5, 2);
    AttendiSerata();
    ASSERT_TRUE(std::filesystem::exists(FileSerata()));
    const std::vector<std::string> contate = Voci();
    const std::string livello = Risultato();

    RiavviaAlle(Alle(23, 0));
    EXPECT_EQ(Voci(), contate);
    EXPECT_EQ(Risultato(), livello);
    EXPECT_EQ(UltimoBicchiereDetto(), "Ultimo bicchiere alle 21:30");

    RiavviaAlle(Alle(7, 39, 16));
    EXPECT_EQ(Voci(), contate) << "a minute before zero";

    RiavviaAlle(Alle(7, 40, 16));
    EXPECT_EQ(Voci(), Iniziali());
    AttendiSerata();
    EXPECT_FALSE(std::filesystem::exists(FileSerata())) << "the stale evening is removed";
}

// The program killed outright in the middle of an evening, with no chance to save anything at its end
// (the settings file among them): the next start shows what the killed one showed, the limit chosen
// during the evening too.
TEST_F(Serata, AProgramKilledInTheEveningComesBackWithTheSameCountsLimitLastDrinkAndResult) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set by this test's first run; the child starts this test again and keeps it.
    setenv(CartellaCondivisa, FileSettaggi().parent_path().c_str(), 0);
    struct Sciolta {
        ~Sciolta() { unsetenv(CartellaCondivisa); }
    } sciolta;
    // A man of 90 kg, whose 0.410 g/L lets him drive under the ordinary limit only.
    ScriviFileSettaggi("[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=90\r\n");
    const std::filesystem::path visto = FileSettaggi().parent_path() / "visto.txt";
    const auto Osserva = [] {
        std::string testo;
        for (const std::string& voce : Voci()) {
            testo += voce + "\n";
        }
        return testo + Inserimento->MenuItem3->Caption() + "\n" + Risultato() + "\n" +
               UltimoBicchiereDetto() + "\n";
    };
    EXPECT_EXIT(
        {
            RiavviaAlle(Alle(21, 0));
            Conta(2, 2);
            adesso = Alle(21, 30);
            Conta(5, 2);
            adesso = Alle(21, 40);
            ContaBicchiere(2);
            Inserimento->MenuItem3->trigger();
            std::ofstream(visto, std::ios::binary) << Osserva();
            AttendiSerata();
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    std::ifstream file(visto, std::ios::binary);
    std::ostringstream primaDellaFine;
    primaDellaFine << file.rdbuf();
    for (const char* mostrato :
         {"limite: 0.0\n", "Limite 0.0 g/L: non puoi guidare\n", "Ultimo bicchiere alle 21:40"}) {
        ASSERT_NE(primaDellaFine.str().find(mostrato), std::string::npos) << primaDellaFine.str();
    }

    RiavviaAlle(Alle(23, 0));
    EXPECT_EQ(Osserva(), primaDellaFine.str());
}

// A weight typed wrong (or special) tells nothing of when the evening is over: it is kept, and comes back
// with its counts until a weight that gives a level says it is spent.
TEST_F(Serata, AnEveningForAWeightThatGivesNoLevelIsKept) {
    // An emptied weight is the default one once the entry form has shown it again, so only the next
    // start finds it missing.
    for (const std::string peso : {"72,5", "0", "-5", "abc", "900", "901", ""}) {
        SCOPED_TRACE("weight \"" + peso + "\"");
        Termina();
        ScriviFileSettaggi("[settaggi]\r\npeso=" + peso + "\r\n");
        RiavviaAlle(Alle(21, 0));
        Clic(Inserimento->Button1);
        Conta(2, 8);
        const std::vector<std::string> contate = Voci();
        RiavviaAlle(Alle(21, 30));
        EXPECT_EQ(Voci(), contate);
        if (!peso.empty()) {
            RiavviaAlle(Alle(12, 0, 16));
            EXPECT_EQ(Voci(), contate) << "the next day: still no level to say it is over";
        }
        AttendiSerata();
        EXPECT_TRUE(std::filesystem::exists(FileSerata()));
    }
    Termina();
    ScriviFileSettaggi("[settaggi]\r\npeso=75\r\n");
    RiavviaAlle(Alle(12, 0, 16));
    EXPECT_EQ(Voci(), Iniziali()) << "a weight that gives a level ends it";
}

TEST_F(Serata, ResetAndLoweringToZeroEndTheEvening) {
    RiavviaAlle(Alle(21, 0));
    Conta(2, 2);
    AttendiSerata();
    ASSERT_TRUE(std::filesystem::exists(FileSerata()));
    Clic(Inserimento->Button1);
    AttendiSerata();
    EXPECT_FALSE(std::filesystem::exists(FileSerata()));
    RiavviaAlle(Alle(21, 10));
    EXPECT_EQ(Voci(), Iniziali());

    Conta(2, 1);
    Clic(Inserimento->UpDown1->Button(platform::btPrev));
    AttendiSerata();
    EXPECT_FALSE(std::filesystem::exists(FileSerata()));
}

TEST_F(Serata, TheLimitAndAMovedLastDrinkAreKept) {
    RiavviaAlle(Alle(21, 0));
    Conta(2, 4);
    Inserimento->MenuItem3->trigger();
    AttendiSerata();
    EXPECT_NE(LeggiSerata().find("limitezero=1\r\n"), std::string::npos) << LeggiSerata();
    adesso = Alle(21, 20);
    Clic(Inserimento->Image1);
    risultato->MenuItem3->trigger();
    QApplication::processEvents();
    grafico->MenuItem2->trigger();
    grafico->MenuItem2->trigger();

    RiavviaAlle(Alle(22, 0));
    EXPECT_EQ(Inserimento->MenuItem3->Caption(), "limite: 0.0");
    EXPECT_EQ(UltimoBicchiereDetto(), "Ultimo bicchiere alle 20:30");
}

TEST_F(Serata, AUserWhoNeverCountsSeesNoFileAndNoChange) {
    ScriviFileSettaggi("[settaggi]\r\nuomo=1\r\n");
    RiavviaAlle(Alle(21, 0));
    Clic(Inserimento->Button1);
    Inserimento->MenuItem3->trigger();
    Inserimento->MenuItem3->trigger();
    Clic(Inserimento->Image1);
    EXPECT_FALSE(std::filesystem::exists(FileSerata()));
    EXPECT_EQ(LeggiFileSettaggi(), "[settaggi]\r\nuomo=1\r\n") << "untouched until the end of the run";
}

TEST_F(Serata, BadContentIsIgnoredWithOneLineAndLeftForTheNextSave) {
    const std::string estraneo = "[serata]\r\nbevanda3=0.3\r\nultimo=1797370200\r\n";
    { std::ofstream(FileSerata(), std::ios::binary) << estraneo; }
    testing::internal::CaptureStderr();
    RiavviaAlle(Alle(21, 0));
    const std::string errori = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errori, "Bevometro: the evening in \"" + FileSerata().string() +
                          "\" is ignored: the count of bevanda3 is not a multiple of 0.5 from 0 to 1000\n");
    EXPECT_EQ(Voci(), Iniziali());
    EXPECT_EQ(LeggiSerata(), estraneo);
    Conta(5, 2);
    AttendiSerata();
    EXPECT_EQ(LeggiSerata().find("bevanda3=0.3"), std::string::npos) << "replaced whole";
}

// What stands at the evening's name and is not an evening is the user's: a start and a reset leave it,
// and what a link there names, as it was.
TEST_F(Serata, WhatIsNotAnEveningIsLeftByAStartAndAReset) {
    const std::filesystem::path spesa = FileSerata().parent_path() / "note.txt";
    { std::ofstream(spesa, std::ios::binary) << "latte\nuova\n"; }
    const auto collegamento = [&] { std::filesystem::create_symlink(spesa.filename(), FileSerata()); };
    const auto senzaChiavi = [&] {
        std::ofstream(FileSerata(), std::ios::binary) << "; vuoto\r\n[altro]\r\n";
    };
    for (const std::function<void()>& prepara :
         {std::function<void()>(collegamento), std::function<void()>(senzaChiavi)}) {
        std::filesystem::remove(FileSerata());
        prepara();
        const auto tipo = std::filesystem::symlink_status(FileSerata()).type();
        testing::internal::CaptureStderr();
        RiavviaAlle(Alle(21, 0));
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "said once";
        Clic(Inserimento->Button1);
        EXPECT_EQ(std::filesystem::symlink_status(FileSerata()).type(), tipo);
        EXPECT_EQ(Voci(), Iniziali());
    }
    std::ifstream letta(spesa, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(letta), {}), "latte\nuova\n");
}

// The arrows stop at the largest count and say why; the largest count comes back whole.
TEST_F(Serata, TheLargestCountIsSaidAndComesBack) {
    RiavviaAlle(Alle(21, 0));
    ImpostaConteggio(serata_, 2, 999.5);
    Conta(2, 1);
    EXPECT_EQ(Voci()[2], "n. 1000 Birra normale 5%vol");
    EXPECT_EQ(RispondiAlMessaggio([] { Clic(Inserimento->UpDown1->Button(platform::btNext)); }),
              "Si contano al massimo 1000 unità per bevanda");
    EXPECT_EQ(Voci()[2], "n. 1000 Birra normale 5%vol");
    RiavviaAlle(Alle(21, 30));
    EXPECT_EQ(Voci()[2], "n. 1000 Birra normale 5%vol");
}

// A clock set back after the last drink puts that drink in the future: it counts as taken now.
TEST_F(Serata, ALastDrinkAfterNowCountsAsNow) {
    RiavviaAlle(Alle(22, 0));
    Conta(2, 4);
    const std::vector<std::string> contate = Voci();
    RiavviaAlle(Alle(21, 0));
    EXPECT_EQ(Voci(), contate);
    EXPECT_EQ(UltimoBicchiereDetto(), "Ultimo bicchiere alle 21:00");
}

// The live clock records a drink to the minute: a last drink kept within a minute (21:30:40) comes back
// as 21:30, and the evening ends when its level is gone counted from 21:30. Two beers and a wine leave a
// woman of 50 kg on a full stomach a level above zero for 610 minutes: until 07:40.
TEST_F(Serata, ALastDrinkWithinAMinuteComesBackAsThatMinute) {
    ScriviFileSettaggi("[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=50\r\n");
    const sys_seconds ultimo = sys_seconds(Alle(21, 30)) + seconds(40);
    const std::string serata = "[serata]\r\nbevanda3=2\r\nbevanda6=1\r\nultimo=" +
                               std::to_string(ultimo.time_since_epoch().count()) + "\r\n";
    // What the entry form says of the evening taken up; nothing once it is spent.
    const struct {
        Momento avvio;
        std::string detto;
    } casi[] = {
        {Alle(23, 0), "serata ripresa: ultimo alle 21:30"},
        {Alle(7, 39, 16), "serata ripresa: ultimo ieri alle 21:30"},
        {Alle(7, 40, 16), ""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.detto);
        Termina();
        { std::ofstream(FileSerata(), std::ios::binary) << serata; }
        RiavviaAlle(caso.avvio);
        EXPECT_EQ(Inserimento->Button2->isVisible() ? Inserimento->Button2->Caption() : "", caso.detto);
        EXPECT_EQ(Voci() == Iniziali(), caso.detto.empty());
    }
}

// The evening taken up at start says so in one line, with the first drink counted at the top of the list.
TEST_F(Serata, AnEveningTakenUpSaysSoWithItsDrinksInSight) {
    RiavviaAlle(Alle(21, 0));
    EXPECT_FALSE(Inserimento->Button2->isVisible()) << "nothing to say on a first evening";
    adesso = Alle(21, 30);
    Conta(12, 8);
    RiavviaAlle(Alle(23, 0));
    EXPECT_TRUE(Inserimento->Button2->isVisible());
    EXPECT_EQ(Inserimento->Button2->Caption(), "serata ripresa: ultimo alle 21:30");
    EXPECT_EQ(Inserimento->Button2->accessibleName().toStdString(),
              "serata ripresa: ultimo bicchiere alle 21:30");
    QListWidget* lista = Inserimento->CheckListBox1->List();
    EXPECT_TRUE(lista->viewport()->rect().contains(lista->visualItemRect(lista->item(12))));
    RiavviaAlle(Alle(0, 15, 16));
    EXPECT_EQ(Inserimento->Button2->Caption(), "serata ripresa: ultimo ieri alle 21:30");
}

// A reset is said once its file is gone, and one tap on that line brings the evening back.
TEST_F(Serata, AResetIsSaidWhenItsFileIsGoneAndCanBeUndone) {
    RiavviaAlle(Alle(21, 0));
    Conta(2, 4);
    const std::vector<std::string> contate = Voci();
    Clic(Inserimento->Button1);
    EXPECT_FALSE(std::filesystem::exists(FileSerata())) << "said only once it is gone";
    EXPECT_TRUE(Inserimento->Button2->isVisible());
    EXPECT_EQ(Inserimento->Button2->Caption(), "serata azzerata: annulla");
    EXPECT_EQ(Voci(), Iniziali());
    Clic(Inserimento->Button2);
    EXPECT_EQ(Voci(), contate);
    EXPECT_FALSE(Inserimento->Button2->isVisible());
    EXPECT_EQ(UltimoBicchiereDetto(), "Ultimo bicchiere alle 21:00");
    RiavviaAlle(Alle(21, 30));
    EXPECT_EQ(Voci(), contate) << "kept again";
}

// An evening whose file cannot be removed would come back at the next start: the reset says so.
TEST_F(Serata, AResetThatCannotRemoveTheFileSaysSo) {
    RiavviaAlle(Alle(21, 0));
    Conta(2, 4);
    AttendiSerata();
    std::filesystem::remove(FileSerata());
    std::filesystem::create_directories(FileSerata() / "dentro");
    const std::string detto = RispondiAlMessaggio([] { Clic(Inserimento->Button1); });
    EXPECT_EQ(detto.rfind("La serata non è stata cancellata: ", 0), 0u) << detto;
    EXPECT_FALSE(Inserimento->Button2->isVisible()) << "nothing to undo: nothing is said to be gone";
    std::filesystem::remove_all(FileSerata());
}

} // namespace
} // namespace bevometro::test
