/*
 * Starts the program in a fixture and compares what it shows with fixed values: the position of
 * controls, their texts, the window icon and the lines of the guide. Each test calls Avvia()
 * before it touches a form, because the controls are reached through the form pointers. The
 * position tests hand a table of Posto rows to Verifica, which does the comparing, while the
 * start-up tests read captions, icon images and memo lines directly.
 */
#include "tests/forms/programma.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace bevometro::test {
namespace {

using platform::TControl;

// An expected rectangle for one control. The row borrows the pointer in controllo, so it must be
// used while the form exists; nome serves only to tell rows apart in a failure message.
struct Posto {
    const char* nome;
    TControl* controllo;
    int left, top, width, height;
};

class Layout : public Programma {};

// The four checks sit on the same lines for each control, so the trace is what tells which row
// failed. EXPECT rather than ASSERT lets a wrong edge be reported together with the remaining
// ones.
void Verifica(const std::vector<Posto>& posti) {
    for (const Posto& p : posti) {
        SCOPED_TRACE(p.nome);
        EXPECT_EQ(p.controllo->Left(), p.left);
        EXPECT_EQ(p.controllo->Top(), p.top);
        EXPECT_EQ(p.controllo->Width(), p.width);
        EXPECT_EQ(p.controllo->Height(), p.height);
    }
}

TEST_F(Layout, EveryFormTakesTheWorkAreaLessBordersAndMenuBar) {
    Avvia();
    EXPECT_EQ(Form1->UsableWidth(), 238);
    EXPECT_EQ(Form1->UsableHeight(), 266);
    for (platform::TForm* form : std::vector<platform::TForm*>{Form1, guida, Inserimento, risultato}) {
        SCOPED_TRACE(form->Caption());
        EXPECT_EQ(form->Width(), 238);
        EXPECT_EQ(form->Height(), 266);
    }
}

// The outer margins match: Image3 ends at 177 + 57 = 234, as Image4 does at 4 + 230, which leaves
// 4 of the 238 pixels, the same as on the left.
TEST_F(Layout, MainMenuButtonsSpreadOverTheWidthWithTheirCaptionsUnderTheirLeftEdges) {
    Avvia();
    Verifica({
        {"Image1", Form1->Image1, 4, 8, 57, 57},
        {"statictext1", Form1->statictext1, 4, 69, 52, 16},
        {"Image2", Form1->Image2, 91, 8, 57, 57},
        {"statictext2", Form1->statictext2, 91, 69, 52, 16},
        {"Image3", Form1->Image3, 177, 8, 57, 57},
        {"statictext3", Form1->statictext3, 177, 69, 52, 16},
        {"Image4", Form1->Image4, 4, 96, 230, 102},
    });
    EXPECT_EQ(Form1->statictext1->Caption(), "close");
    EXPECT_EQ(Form1->statictext2->Caption(), "ins dati");
    EXPECT_EQ(Form1->statictext3->Caption(), "guida");
}

// Undoing the two moves gives tops of 97 - 25 = 72 and 205 - 76 = 129. The list reaches the lower
// edge exactly, 56 + 210 = 266.
TEST_F(Layout, EntryListFillsTheHeightAndTheArrowsAndPictureMoveDown) {
    Avvia();
    // Spare height D = 266 - 56 - 134 = 76: the arrows move down by 25, the picture by 76.
    Verifica({
        {"CheckListBox1", Inserimento->CheckListBox1, 0, 56, 188, 210},
        {"UpDown1", Inserimento->UpDown1, 190, 97, 48, 55},
        {"Image1", Inserimento->Image1, 190, 205, 48, 53},
        {"TrackBar1", Inserimento->TrackBar1, 206, 0, 32, 72},
        {"GroupBox1", Inserimento->GroupBox1, 0, 0, 64, 56},
        {"GroupBox2", Inserimento->GroupBox2, 64, 0, 60, 56},
        {"peso", Inserimento->peso, 130, 24, 32, 21},
        {"Button1", Inserimento->Button1, 168, 0, 32, 48},
    });
}

// The labels end at 8 + 162 = 170 and the picture starts 8 further on, at 178. Its right edge, 178
// + 52 = 230, is also that of the memo, 8 + 222.
TEST_F(Layout, ResultLabelsShareOneWidthAndThePictureFollowsThem) {
    Avvia();
    Verifica({
        {"Label3", risultato->Label3, 8, 24, 162, 36},
        {"Label4", risultato->Label4, 8, 8, 162, 15},
        {"Label5", risultato->Label5, 8, 64, 162, 33},
        {"Image2", risultato->Image2, 178, 0, 52, 82},
        {"Memo1", risultato->Memo1, 8, 96, 222, 170},
    });
    // These are the texts held straight after the start, before a calculation has filled the form.
    EXPECT_EQ(risultato->Label3->Caption(), "4.5%");
    EXPECT_EQ(risultato->Label4->Caption(), "Il tuo tasso alcolico è:");
    EXPECT_EQ(risultato->Label5->Caption(), "");
    EXPECT_EQ(risultato->Memo1->Text(), "");
    EXPECT_TRUE(risultato->Image2->Picture()->Bitmap()->Empty());
}

TEST_F(Layout, GuideMemoFillsTheFormAboveATwentyPixelGap) {
    Avvia();
    Verifica({{"Memo1", guida->Memo1, 0, 0, 238, 246}});
}

// The window system gets the sizes stored as plain bitmaps, which cost no decompression when the window
// is created; the 256-pixel image is there for whoever asks for that size.
TEST_F(Layout, StartUpGivesTheWindowTheProgramsIconInEverySize) {
    Avvia();
    const QIcon icona = QApplication::windowIcon();
    // The list comparison includes the order, from the largest size to the smallest.
    EXPECT_EQ(icona.availableSizes(),
              (QList<QSize>{QSize(128, 128), QSize(64, 64), QSize(48, 48), QSize(32, 32), QSize(16, 16)}));
    QFile file(QStringLiteral(":/icons/MAINICON.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray dati = file.readAll();
    // The buffer reads from dati without owning it, so the array has to outlive both buffer and
    // reader.
    QBuffer buffer(&dati);
    QImageReader lettore(&buffer, "ico");
    // jumpToImage returns false past the last image, which ends the loop.
    for (int i = 0; lettore.jumpToImage(i); ++i) {
        // The trip through QPixmap gives the expected image the same pixel format conversion as
        // the icon's pixmap, so that the comparison is about the picture itself.
        const QImage attesa = QPixmap::fromImage(lettore.read()).toImage();
        SCOPED_TRACE(attesa.width());
        EXPECT_EQ(icona.pixmap(attesa.size()).toImage(), attesa);
    }
}

TEST_F(Layout, StartUpTitlesTheMainMenuAndTheGuideAndPutsTheTitleLineOnTopOfTheGuide) {
    Avvia();
    EXPECT_EQ(platform::Application->Title(), "Bevometro");
    EXPECT_EQ(platform::Application->MainForm(), Form1);
    EXPECT_EQ(Form1->Caption(), "Bevometro 2.0");
    EXPECT_EQ(guida->Caption(), "Bevometro 2.0");
    EXPECT_EQ(Inserimento->Caption(), "Inserimento");
    EXPECT_EQ(risultato->Caption(), "risultato");
    EXPECT_EQ(FormeVisibili(), std::vector<platform::TForm*>{Form1});

    const QStringList righe = QString::fromStdString(guida->Memo1->Text()).split(QStringLiteral("\r\n"));
    // Stops the test before the table below indexes the lines, the highest index being 39.
    ASSERT_EQ(righe.size(), 42);
    // Line numbers count from 0, and the spaces inside and at the end of a text are part of what
    // is compared.
    const std::vector<std::pair<int, const char*>> attese = {
        {0, "Bevometro 2.0"},
        {1, "La presente applicazione effettua la"},
        {3, "base al D.M.  30/07/2008. "},
        {14, ""},
        {16, "per   la  guida in stato d'ebbrezza è"},
        {18, "117/2007 convertito  nella Legge  "},
        {21, "Unità alcolica diriferimento "},
        {39, "-----"},
    };
    for (const auto& [riga, testo] : attese) {
        EXPECT_EQ(righe[riga].toStdString(), testo) << "line " << riga;
    }
}

} // namespace
} // namespace bevometro::test
