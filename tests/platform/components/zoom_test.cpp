/*
 * Checks how a device of 240 by 320 pixels is enlarged to fill a host window. Two tests feed
 * tables of sizes to the functions that choose the zoom and the starting state. The others run in
 * a fixture that shows the demonstration form in a 360 by 720 window, where the zoom is 1.5. They
 * set the device pixels that controls and handlers work in against the host pixels that widgets,
 * fonts and accessibility report.
 */
#include "platform/device_metrics.h"
#include "platform/device_screen.h"
#include "platform/forms.h"
#include "platform/zoom.h"
#include "tests/platform/components/demo_form.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

DeviceScreen* screen() {
    return DeviceScreen::Instance();
}

struct FitCase {
    QSize window;
    double zoom;
};

TEST(Zoom, TheDeviceTakesTheLargestUniformZoomThatFitsItsWindowButNeverShrinksNorPassesEight) {
    const QSize device(device::ScreenWidth, device::ScreenHeight);
    // The smaller of the two side ratios decides: 1000 by 1000 gives 4.17 across and 3.125 down,
    // so the zoom is 3.125. 100 by 100 would give 0.3125 and is raised to 1, while 2400 by 4000
    // would give 10 and is cut to 8.
    const FitCase cases[] = {
        {{240, 320}, 1.0},     {{360, 720}, 1.5},     {{480, 640}, 2.0},
        {{1000, 1000}, 3.125}, {{720, 360}, 1.125},   {{300, 330}, 1.03125},
        {{100, 100}, 1.0},     {{1920, 2560}, 8.0},   {{1900, 2560}, 7.916666666666667},
        {{2400, 4000}, 8.0},   {{16000, 12000}, 8.0}, {{32767, 32767}, 8.0},
    };
    for (const FitCase& fit : cases) {
        EXPECT_DOUBLE_EQ(FittingZoom(fit.window, device), fit.zoom)
            << fit.window.width() << "x" << fit.window.height();
    }
}

struct ScreenCase {
    QSize available;
    bool maximised;
};

TEST(Zoom, OnlyAPhoneSizedScreenStartsTheWindowMaximised) {
    // Both limits are inclusive, 480 wide and 960 high, and one side over its limit is enough to
    // fail: 481 by 960 or 480 by 961. An empty size does not count as a phone.
    const ScreenCase cases[] = {
        {{360, 720}, true},  {{480, 960}, true},    {{320, 480}, true},  {{481, 960}, false},
        {{480, 961}, false}, {{1920, 1080}, false}, {{800, 600}, false}, {{0, 0}, false},
    };
    for (const ScreenCase& screenCase : cases) {
        EXPECT_EQ(DeviceScreen::StartsMaximised(screenCase.available), screenCase.maximised)
            << screenCase.available.width() << "x" << screenCase.available.height();
    }
}

// The demonstration form on a device screen in a 360 x 720 window: 1.5 host pixels per device pixel.
class ZoomedScreen : public testing::Test {
protected:
    void SetUp() override {
        app.CreateForm(form);
        form->Show();
        QApplication::setActiveWindow(screen());
        // The resize comes after the form is shown, so the form has to follow a zoom change while
        // visible. The events run here so that the geometry has settled before a test reads it.
        screen()->resize(360, 720);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The screen is a shared instance that outlives the fixture, so its size is put back for
        // the next test.
        screen()->resize(device::ScreenWidth, device::ScreenHeight);
        QApplication::processEvents();
    }

    static QRect Zoomed(int left, int top, int width, int height) {
        // Rounds the edges and takes the size as their difference, so that neighbours share an
        // edge without gap or overlap. Left 1 with width 1 runs from 2 to 3 and is 1 wide;
        // rounding the width alone would give 2.
        const auto host = [](int pixels) { return int(std::lround(pixels * 1.5)); };
        return QRect(host(left), host(top), host(left + width) - host(left), host(top + height) - host(top));
    }

    TApplication app;
    TDemoForm* form = nullptr;
};

TEST_F(ZoomedScreen, TheDisplayIsCentredAndBarsAndFormsLieAtTheirZoomedPlaces) {
    EXPECT_DOUBLE_EQ(Zoom(), 1.5);
    // The height of 320 becomes 480, and the 240 host pixels left over are split into 120 above
    // and 120 below.
    EXPECT_EQ(screen()->Display()->geometry(), QRect(0, 120, 360, 480));
    EXPECT_EQ(screen()->MenuBar()->geometry(), Zoomed(0, 294, 240, 26));
    EXPECT_EQ(screen()->CloseButton()->geometry().size(), QSize(39, 39));
    EXPECT_EQ(form->Top(), device::WorkAreaTop);
    EXPECT_EQ(form->Width(), 238);
    EXPECT_EQ(form->geometry(), Zoomed(0, device::WorkAreaTop, 238, 266));
}

struct Placed {
    TControl* control;
    QRect designed;
};

TEST_F(ZoomedScreen, ControlsKeepTheirDevicePixelsWhileTheirWidgetsAreZoomed) {
    const Placed controls[] = {
        {form->Label1, {8, 8, 146, 15}},       {form->Image1, {184, 0, 52, 52}},
        {form->Edit1, {130, 24, 32, 21}},      {form->GroupBox1, {0, 30, 64, 56}},
        {form->RadioButton2, {2, 16, 48, 17}}, {form->ListBox1, {0, 90, 186, 134}},
        {form->TrackBar1, {206, 56, 32, 72}},  {form->UpDown1, {190, 130, 48, 55}},
        {form->Memo1, {8, 226, 181, 36}},
    };
    for (const Placed& placed : controls) {
        const QRect& d = placed.designed;
        // A cross-cast from the control to the widget that is the same object; null would mean
        // that there is no geometry to compare.
        auto* widget = dynamic_cast<QWidget*>(placed.control);
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_EQ(QRect(placed.control->Left(), placed.control->Top(), placed.control->Width(),
                        placed.control->Height()),
                  d);
        EXPECT_EQ(widget->geometry(), Zoomed(d.left(), d.top(), d.width(), d.height()));
    }
    EXPECT_EQ(form->ClientWidth(), 236);
    // The arrows together fill the zoomed height, from 195 to 278. That is 83, an odd number, so
    // they cannot be equally high and the sum is compared.
    EXPECT_EQ(form->UpDown1->Button(btNext)->height() + form->UpDown1->Button(btPrev)->height(),
              Zoomed(190, 130, 48, 55).height());
}

TEST_F(ZoomedScreen, FontsAndTheStylesSizesAreZoomed) {
    EXPECT_EQ(form->Label1->Font()->Height(), -12);
    EXPECT_EQ(QFontInfo(form->Label1->font()).pixelSize(), 18);
    const QFontMetricsF atOne(TFont().ToQFont());
    // Line heights do not scale exactly with the font's size, so a tenth of the expected height is
    // allowed either way.
    EXPECT_NEAR(QFontMetricsF(form->Edit1->font()).height(), 1.5 * atOne.height(), 0.15 * atOne.height());
    EXPECT_NEAR(QFontMetricsF(screen()->MenuBar()->font()).height(), 1.5 * atOne.height(),
                0.15 * atOne.height());
    EXPECT_EQ(form->RadioButton1->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth), 18);
}

TEST_F(ZoomedScreen, MouseHandlersHearDevicePixels) {
    int x = -1, y = -1;
    form->Image1->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int atX, int atY) {
        x = atX;
        y = atY;
    };
    // The click is given in host pixels: 60 / 1.5 is 40 and 45 / 1.5 is 30.
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(60, 45));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST_F(ZoomedScreen, HoldingAnArrowStillRepeats) {
    QToolButton* next = form->UpDown1->Button(btNext);
    const QPoint inside = next->rect().center();
    QTest::mousePress(next, Qt::LeftButton, {}, inside);
    // Long enough for several repeats; asking for three entries leaves slack for a slow timer.
    QTest::qWait(next->autoRepeatDelay() + 4 * next->autoRepeatInterval());
    QTest::mouseRelease(next, Qt::LeftButton, {}, inside);
    EXPECT_GE(form->heard.size(), 3u);
}

TEST_F(ZoomedScreen, AccessibilityReportsTheZoomedScreenPlaces) {
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(form->Image1);
    ASSERT_NE(image, nullptr);
    const QRect expected(form->Image1->mapToGlobal(QPoint(0, 0)), Zoomed(184, 0, 52, 52).size());
    EXPECT_EQ(image->rect(), expected);
    EXPECT_EQ(image->rect().size(), QSize(78, 78));
}

} // namespace
