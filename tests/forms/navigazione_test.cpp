#include "tests/forms/programma.h"

#include "platform/device_screen.h"
#include "platform/handles.h"

#include <QApplication>
#include <QTest>

namespace bevometro::test {
namespace {

using platform::DeviceScreen;
using platform::TForm;

class Navigazione : public Programma {
protected:
    void SetUp() override {
        Programma::SetUp();
        Avvia();
    }
    static TForm* Attiva() { return DeviceScreen::instance()->activeForm(); }
};

TEST_F(Navigazione, DataEntryPictureRaisesTheEntryFormAndBackLeavesItOpenBehindTheMenu) {
    Clic(Form1->Image2);
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{Inserimento, Form1}));
    EXPECT_EQ(Attiva(), Inserimento);

    Inserimento->MenuItem1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{Form1, Inserimento}));
    EXPECT_EQ(Attiva(), Form1);
}

TEST_F(Navigazione, GuidePictureRaisesTheGuideAndBackLeavesItOpenBehind) {
    Clic(Form1->Image3);
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{guida, Form1}));
    EXPECT_EQ(Attiva(), guida);

    guida->MenuItem1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{Form1, guida}));
    EXPECT_EQ(Attiva(), Form1);

    Clic(Form1->Image2);
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{Inserimento, Form1, guida}));
}

TEST_F(Navigazione, ResultHidesOnBack) {
    Clic(Form1->Image2);
    Clic(Inserimento->Image1);
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{risultato, Inserimento, Form1}));
    EXPECT_EQ(Attiva(), risultato);

    risultato->MenuItem1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(FormeVisibili(), (std::vector<TForm*>{Inserimento, Form1}));
    EXPECT_EQ(Attiva(), Inserimento);
}

TEST_F(Navigazione, ResultHidesWhenAnotherFormIsActivated) {
    Clic(Form1->Image2);
    Clic(Inserimento->Image1);
    platform::SetForegroundWindow(Form1->Handle());
    QApplication::processEvents();
    EXPECT_TRUE(risultato->isHidden());
    EXPECT_EQ(Attiva(), Form1);
}

TEST_F(Navigazione, ResultHidesWhenTheDeviceWindowLosesActivation) {
    Clic(Form1->Image2);
    Clic(Inserimento->Image1);
    QWidget altraApplicazione;
    altraApplicazione.show();
    altraApplicazione.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return !DeviceScreen::instance()->isActiveWindow(); }));
    QApplication::processEvents();
    EXPECT_TRUE(risultato->isHidden());
    EXPECT_FALSE(Inserimento->isHidden());
}

TEST_F(Navigazione, ClosePictureEndsTheProgram) {
    EXPECT_FALSE(platform::Application->Terminated());
    Clic(Form1->Image1);
    EXPECT_TRUE(platform::Application->Terminated());
}

TEST_F(Navigazione, PictureButtonsShowThePressedFaceWhileHeld) {
    const auto stessaFigura = [](platform::TImage* image, const char16_t* nome) {
        const platform::HBITMAP attesa = platform::LoadBitmapW(platform::HInstance(), nome);
        const bool uguali = *platform::imageFromBitmap(image->Picture()->Bitmap()->Handle()) ==
                            *platform::imageFromBitmap(attesa);
        platform::DeleteObject(attesa);
        return uguali;
    };
    const struct {
        platform::TImage* image;
        const char16_t* premuto;
        const char16_t* rilasciato;
    } bottoni[] = {
        {Form1->Image1, u"CLOSE", u"CLOSE_UP"},
        {Form1->Image2, u"BOOK", u"BOOK_UP"},
        {Form1->Image3, u"QUESTION", u"QUESTION_UP"},
        {Inserimento->Image1, u"CALC", u"CALC_UP"},
    };
    for (const auto& b : bottoni) {
        SCOPED_TRACE(QString::fromStdU16String(b.premuto).toStdString());
        EXPECT_TRUE(stessaFigura(b.image, b.rilasciato));
        QTest::mousePress(b.image, Qt::RightButton, {}, QPoint(3, 3));
        EXPECT_TRUE(stessaFigura(b.image, b.premuto));
        QTest::mouseRelease(b.image, Qt::RightButton, {}, QPoint(3, 3));
        EXPECT_TRUE(stessaFigura(b.image, b.rilasciato));
    }
}

TEST_F(Navigazione, PicturesThatActAsButtonsCarryTheirNames) {
    EXPECT_EQ(Form1->Image1->accessibleName().toStdString(), "close");
    EXPECT_EQ(Form1->Image2->accessibleName().toStdString(), "ins dati");
    EXPECT_EQ(Form1->Image3->accessibleName().toStdString(), "guida");
    EXPECT_EQ(Inserimento->Image1->accessibleName().toStdString(), "calcola");
}

} // namespace
} // namespace bevometro::test
