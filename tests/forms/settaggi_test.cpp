/*
 * Tests how the settings travel between their file and the entry form: read when the program
 * starts, changed through the controls, written when it ends. A test lays down the file's raw
 * bytes, starts the program with Avvia, works the controls as a user would, and reads the file
 * back only after Termina or Run has returned. The file outlives a run, so a test that loops over
 * cases removes or rewrites it at the top of each round.
 */
#include "tests/forms/programma.h"

#include "platform/screen/device_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <xcb/xcb.h>

#include <cstdint>

#include <filesystem>
#include <fstream>

namespace bevometro::test {
namespace {

class Settaggi : public Programma {};

// One start: the file's bytes and what the controls must show. The weight is text because the edit
// can hold what is no number, while the bar still needs a position.
struct Lettura {
    const char* file; // nullptr: no file
    bool uomo;
    bool vuoto;
    const char* peso;
    int posizione;
};

TEST_F(Settaggi, AreReadIntoTheControlsAtCreation) {
    // Upper-case names are accepted, and a flag is on for 1 and 10 but off for "true". The
    // weight's text is kept as read and only the bar is bounded: 200 shows as "200" with the bar
    // at 150, -5 as "-5" with the bar at 0. Text that is no number, empty or "7a", puts the bar at
    // 75.
    const Lettura casi[] = {
        {nullptr, false, false, "75", 75},
        {"[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=82\r\n", true, true, "82", 82},
        {"[SETTAGGI]\r\nUOMO=1\r\n", true, false, "75", 75},
        {"[settaggi]\r\nuomo=10\r\nvuoto=true\r\npeso=200\r\n", true, false, "200", 150},
        {"[settaggi]\r\npeso=-5\r\n", false, false, "-5", 0},
        {"[settaggi]\r\npeso=\r\n", false, false, "", 75},
        {"[settaggi]\r\nuomo=1\r\npeso=7a\r\n", true, false, "7a", 75},
    };
    for (const Lettura& c : casi) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        // Ending the previous case wrote its settings, so they must go before the next start.
        // Removing a file that is not there is no error.
        std::filesystem::remove(FileSettaggi());
        if (c.file) {
            ScriviFileSettaggi(c.file);
        }
        Avvia();
        EXPECT_EQ(Inserimento->RadioButton1->Checked(), c.uomo);
        EXPECT_EQ(Inserimento->RadioButton2->Checked(), !c.uomo);
        EXPECT_EQ(Inserimento->RadioButton3->Checked(), c.vuoto);
        EXPECT_EQ(Inserimento->RadioButton4->Checked(), !c.vuoto);
        EXPECT_EQ(Inserimento->peso->Text(), c.peso);
        EXPECT_EQ(Inserimento->TrackBar1->Position(), c.posizione);
        // The rest of the set-up ran whatever the weight: the list is laid out and draws.
        EXPECT_EQ(Inserimento->CheckListBox1->Width(), 188);
        Clic(Form1->Image2);
        EXPECT_FALSE(Schermata(Inserimento->CheckListBox1->List()->viewport()).isNull());
        Termina();
    }
}

TEST_F(Settaggi, AreWrittenAtTheEndAndReadAtTheNextStart) {
    // The comment line and the foreign section must come through the write unchanged; only the
    // three values may differ.
    ScriviFileSettaggi(
        "; mine\r\n[altro]\r\nchiave=valore\r\n\r\n[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=90\r\n");
    Avvia();
    Clic(Form1->Image2);
    Clic(Inserimento->RadioButton2);
    Clic(Inserimento->RadioButton4);
    Inserimento->peso->Editor()->selectAll();
    QTest::keyClicks(Inserimento->peso->Editor(), QStringLiteral("64"));
    Termina();
    EXPECT_EQ(LeggiFileSettaggi(),
              "; mine\r\n[altro]\r\nchiave=valore\r\n\r\n[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=64\r\n");

    // Typing does not move the bar, but a start does: it now takes its position from the 64 in the
    // file.
    Avvia();
    EXPECT_TRUE(Inserimento->RadioButton2->Checked());
    EXPECT_TRUE(Inserimento->RadioButton4->Checked());
    EXPECT_EQ(Inserimento->peso->Text(), "64");
    EXPECT_EQ(Inserimento->TrackBar1->Position(), 64);
}

// Another client of the display (a task bar, `xdotool windowclose`) destroying the program's window
// ends the program as closing it does, so its settings are kept.
TEST_F(Settaggi, AreWrittenWhenTheWindowIsDestroyedByAnotherClient) {
    Avvia();
    Clic(Form1->Image2);
    Inserimento->peso->Editor()->selectAll();
    QTest::keyClicks(Inserimento->peso->Editor(), QStringLiteral("58"));
    platform::DeviceScreen* schermo = platform::DeviceScreen::Instance();
    // Queued before Run, which holds the test until the program ends; the timer fires once the
    // event loop is running.
    QTimer::singleShot(0, [schermo] {
        xcb_destroy_notify_event_t distrutta{};
        // Only the notice is made and handed to the filter by hand; no window is really destroyed.
        // Both fields name the device window, as the one destroyed and the one the event is
        // reported to.
        distrutta.response_type = XCB_DESTROY_NOTIFY;
        distrutta.event = std::uint32_t(schermo->winId());
        distrutta.window = std::uint32_t(schermo->winId());
        schermo->nativeEventFilter("xcb_generic_event_t", &distrutta, nullptr);
    });
    platform::Application->Run();
    EXPECT_TRUE(platform::Application->Terminated());
    EXPECT_NE(LeggiFileSettaggi().find("peso=58\r\n"), std::string::npos) << LeggiFileSettaggi();
}

TEST_F(Settaggi, AnEmptyWeightIsRemovedAndTheNextStartShows75) {
    ScriviFileSettaggi("[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=90\r\n");
    Avvia();
    Inserimento->peso->Editor()->selectAll();
    QTest::keyClick(Inserimento->peso->Editor(), Qt::Key_Delete);
    Termina();
    // The key goes along with its value: a "peso=" left behind would show an empty edit at the
    // next start, whereas a missing key shows 75.
    EXPECT_EQ(LeggiFileSettaggi(), "[settaggi]\r\nuomo=1\r\nvuoto=0\r\n");
    Avvia();
    EXPECT_EQ(Inserimento->peso->Text(), "75");
}

struct PesoIncollato {
    QString testo;
    const char* peso;
};

// A weight copied from a terminal comes with its line break. The edit is one line: the break never
// enters it, the calculation uses the weight, and the end of the run keeps the settings.
TEST_F(Settaggi, AWeightPastedWithALineBreakIsOneLineAndIsSavedAtTheEnd) {
    // Breaks before, inside and after the digits are dropped, not turned into spaces, so each row
    // leaves the two characters "80". U+2029 is the Unicode paragraph separator.
    const PesoIncollato casi[] = {
        {QStringLiteral("80\n"), "80"},
        {QStringLiteral("80\r\n"), "80"},
        {QStringLiteral("\n8\r0\n\n"), "80"},
        {QStringLiteral("8\u20290"), "80"},
    };
    for (const PesoIncollato& c : casi) {
        SCOPED_TRACE(c.peso);
        std::filesystem::remove(FileSettaggi());
        Avvia();
        Clic(Form1->Image2);
        QLineEdit* editor = Inserimento->peso->Editor();
        editor->selectAll();
        QGuiApplication::clipboard()->setText(c.testo);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Inserimento->peso->Text(), c.peso) << "pasted";
        EXPECT_EQ(editor->cursorPosition(), 2) << "after the pasted text";
        EXPECT_EQ(RispondiAlMessaggio([] { Clic(Inserimento->Image1); }), "(no message box)");
        EXPECT_EQ(risultato->Label3->Caption().substr(0, 1), "0") << "a level for 80 kg";

        Inserimento->peso->SetText(c.testo.toStdString());
        EXPECT_EQ(Inserimento->peso->Text(), c.peso) << "set from code";
        Termina();
        EXPECT_NE(LeggiFileSettaggi().find(std::string("peso=") + c.peso + "\r\n"), std::string::npos)
            << LeggiFileSettaggi();
    }
}

// The edit cannot show every stored weight as it is; one the user never touched is written back byte for
// byte, one the user changed as the edit holds it.
TEST_F(Settaggi, AnUntouchedWeightIsWrittenBackByteForByte) {
    // A byte that is not UTF-8, more digits than the 32767 characters a QLineEdit takes by
    // default, a carriage return and a control character. The literals are split because a hex
    // escape takes in every hex digit that follows, so the 5 or the 80 would become part of it.
    for (const std::string& peso : {std::string("7\xFF"
                                                "5"),
                                    std::string(40000, '7'), std::string("7\r5"),
                                    std::string("\x01"
                                                "80")}) {
        SCOPED_TRACE(peso.substr(0, 8));
        const std::string file = "[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=" + peso + "\r\n";
        ScriviFileSettaggi(file);
        Avvia();
        Termina();
        EXPECT_EQ(LeggiFileSettaggi(), file);

        Avvia();
        Inserimento->peso->Editor()->selectAll();
        QTest::keyClicks(Inserimento->peso->Editor(), QStringLiteral("64"));
        Termina();
        EXPECT_EQ(LeggiFileSettaggi(), "[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=64\r\n");
    }
}

TEST_F(Settaggi, AFileThatCannotBeReplacedIsReportedAndLeftAsItWas) {
    std::filesystem::create_directory(FileSettaggi());
    // With a file inside, the directory cannot be replaced by renaming a file over it. The stream
    // is a temporary, so it is flushed and closed by the end of this line.
    std::ofstream(FileSettaggi() / "dentro") << "resta";
    Avvia();
    testing::internal::CaptureStderr();
    Termina();
    const std::string errori = testing::internal::GetCapturedStderr();
    EXPECT_NE(errori.find("cannot write the settings file"), std::string::npos) << errori;
    EXPECT_NE(errori.find(FileSettaggi().string()), std::string::npos) << errori;
    EXPECT_TRUE(std::filesystem::is_directory(FileSettaggi()));
    EXPECT_TRUE(std::filesystem::exists(FileSettaggi() / "dentro"));
}

// A huge settings file is refused unread: the start shows the defaults and says why in one line; the
// write at the end leaves the file as it was.
TEST_F(Settaggi, AFileOverItsBoundIsSaidAtStartAndReadAsTheDefaults) {
    ScriviFileSettaggi("[settaggi]\r\nuomo=1\r\npeso=82\r\n");
    // Growing the file adds zero bytes after the settings, which stay readable at its front: if
    // they were used in spite of the size, the weight would show 82 and not 75.
    std::filesystem::resize_file(FileSettaggi(), 63 * 1024 * 1024);
    testing::internal::CaptureStderr();
    Avvia();
    const std::string detto = testing::internal::GetCapturedStderr();
    EXPECT_EQ(detto, "Bevometro: cannot read the settings file \"" + FileSettaggi().string() +
                         "\": larger than 1 MiB\n");
    EXPECT_EQ(Inserimento->peso->Text(), "75");
    testing::internal::CaptureStderr();
    Termina();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::filesystem::file_size(FileSettaggi()), 63 * 1024 * 1024);
}

TEST_F(Settaggi, TrackBarWritesTheWeightButTypingDoesNotMoveTheBar) {
    Avvia();
    Clic(Form1->Image2);
    // The bar runs from 0 to 150, and Down adds one. That 1 is where it must still stand after 68
    // is typed below.
    QTest::keyClick(Inserimento->TrackBar1, Qt::Key_End);
    EXPECT_EQ(Inserimento->peso->Text(), "150");
    QTest::keyClick(Inserimento->TrackBar1, Qt::Key_Home);
    EXPECT_EQ(Inserimento->peso->Text(), "0");
    QTest::keyClick(Inserimento->TrackBar1, Qt::Key_Down);
    EXPECT_EQ(Inserimento->peso->Text(), "1");

    Inserimento->peso->Editor()->selectAll();
    QTest::keyClicks(Inserimento->peso->Editor(), QStringLiteral("68"));
    EXPECT_EQ(Inserimento->peso->Text(), "68");
    EXPECT_EQ(Inserimento->TrackBar1->Position(), 1);
}

} // namespace
} // namespace bevometro::test
