#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"
#include "platform/screen/zoom.h"
#include "platform/system/device_metrics.h"
#include "tests/platform/components/demo_form.h"
#include "tests/platform/screen/box_place.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace platform;

namespace {

DeviceScreen* screen() {
    return DeviceScreen::Instance();
}

struct FitCase {
    QSize window;
    QSize device;
    double zoom;
};

// The window is never smaller than 240 x 320, so only a taller device is ever drawn below 1x; past 8x a
// larger window shows nothing more.
TEST(Zoom, TheDeviceTakesTheLargestUniformZoomThatFitsItsWindowUpToEight) {
    const QSize designed(device::ScreenWidth, device::DesignedScreenHeight);
    const QSize tall(240, 480);
    const FitCase cases[] = {
        {{240, 320}, designed, 1.0},
        {{360, 720}, designed, 1.5},
        {{480, 640}, designed, 2.0},
        {{1000, 1000}, designed, 3.125},
        {{720, 360}, designed, 1.125},
        {{300, 330}, designed, 1.03125},
        {{360, 720}, tall, 1.5},
        {{720, 360}, tall, 0.75},
        {{240, 320}, tall, 2.0 / 3.0},
        {{0, 0}, designed, 1.0},
        {{0, 0}, tall, 1.0},
        {{1920, 2560}, designed, 8.0},
        {{1900, 2560}, designed, 1900.0 / 240},
        {{2400, 4000}, designed, 8.0},
        {{16000, 12000}, designed, 8.0},
        {{32767, 32767}, designed, 8.0},
        {{32767, 32767}, tall, 8.0},
    };
    for (const FitCase& fit : cases) {
        EXPECT_DOUBLE_EQ(FittingZoom(fit.window, fit.device), fit.zoom)
            << fit.window.width() << "x" << fit.window.height() << " for " << fit.device.height();
    }
}

struct ScreenCase {
    QSize available;
    bool maximised;
};

TEST(Zoom, OnlyAPhoneSizedScreenStartsTheWindowMaximised) {
    const ScreenCase cases[] = {
        {{360, 720}, true},  {{480, 960}, true},    {{320, 480}, true},  {{481, 960}, false},
        {{480, 961}, false}, {{1920, 1080}, false}, {{800, 600}, false}, {{0, 0}, false},
    };
    for (const ScreenCase& screenCase : cases) {
        EXPECT_EQ(DeviceScreen::StartsMaximised(screenCase.available), screenCase.maximised)
            << screenCase.available.width() << "x" << screenCase.available.height();
    }
}

// The helpers alone at zooms that are not whole, where each host edge is a rounding of its own; 1.5
// unless a test says otherwise.
class FractionalZoom : public testing::Test {
protected:
    void SetUp() override { SetZoom(1.5); }
    void TearDown() override { SetZoom(1.0); }
};

struct LengthCase {
    int device;
    int host;
};

TEST_F(FractionalZoom, ALengthAtOneAndAHalfIsRoundedToTheNearestHostPixelAndOnePixelStaysVisible) {
    for (const auto [device, host] : {LengthCase{0, 0}, LengthCase{1, 2}, LengthCase{2, 3}, LengthCase{3, 5},
                                      LengthCase{26, 39}, LengthCase{240, 360}}) {
        EXPECT_EQ(ZoomedLength(device), host) << device;
    }
}

// Zooms whose host edges fall between pixels: every half pixel, every quarter, and a window a little
// wider than the device.
constexpr double FractionalZooms[] = {1.5, 1.25, 1.03125};

// Rectangles side by side and one above the other, of one to three device pixels, across the screen.
TEST_F(FractionalZoom, RectanglesThatTouchOnTheDeviceTouchOnTheHostAndNoneShrinksToNothing) {
    for (const double zoom : FractionalZooms) {
        SetZoom(zoom);
        for (int at = 0; at < device::ScreenHeight(); ++at) {
            for (const int side : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", at " << at << ", side " << side);
                const QRect rect = ZoomedRect(QRect(at, at, side, side));
                ASSERT_GE(rect.width(), side);
                ASSERT_GE(rect.height(), side);
                ASSERT_EQ(rect.right() + 1, ZoomedRect(QRect(at + side, at, 1, 1)).left());
                ASSERT_EQ(rect.bottom() + 1, ZoomedRect(QRect(at, at + side, 1, 1)).top());
            }
        }
    }
}

// A tap anywhere on the host pixels drawn for a device pixel reaches that device pixel.
TEST_F(FractionalZoom, EveryHostPixelOfADevicePixelLeadsBackToIt) {
    for (const double zoom : FractionalZooms) {
        SetZoom(zoom);
        for (int at = 0; at < device::ScreenHeight(); ++at) {
            const QRect drawn = ZoomedRect(QRect(at, at, 1, 1));
            for (int host = drawn.left(); host <= drawn.right(); ++host) {
                for (const double inside : {0.0, 0.5, 0.99}) {
                    ASSERT_EQ(DevicePoint(QPointF(host + inside, host + inside)), QPoint(at, at))
                        << "zoom " << zoom << ", host " << host + inside;
                }
            }
        }
    }
}

// The demonstration form on a device screen in a 360 x 720 window: 1.5 host pixels per device pixel.
class ZoomedScreen : public testing::Test {
protected:
    void SetUp() override {
        app.CreateForm(form);
        form->Show();
        QApplication::setActiveWindow(screen());
        screen()->resize(360, 720);
        QApplication::processEvents();
    }
    void TearDown() override {
        screen()->resize(device::ScreenWidth, device::DesignedScreenHeight);
        QApplication::processEvents();
    }

    static QRect Zoomed(int left, int top, int width, int height) {
        const auto host = [](int pixels) { return int(std::lround(pixels * 1.5)); };
        return QRect(host(left), host(top), host(left + width) - host(left), host(top + height) - host(top));
    }

    TApplication app;
    TDemoForm* form = nullptr;
};

TEST_F(ZoomedScreen, TheDisplayIsCentredAndBarsAndFormsLieAtTheirZoomedPlaces) {
    EXPECT_DOUBLE_EQ(Zoom(), 1.5);
    EXPECT_EQ(screen()->Display()->geometry(), QRect(0, 120, 360, 480));
    EXPECT_EQ(screen()->MenuBar()->geometry(), Zoomed(0, 294, 240, 26));
    EXPECT_EQ(screen()->CloseButton()->geometry().size(), QSize(39, 39));
    EXPECT_EQ(form->Top(), device::WorkAreaTop);
    EXPECT_EQ(form->Width(), 238);
    EXPECT_EQ(form->geometry(), Zoomed(0, device::WorkAreaTop, 238, 266));
}

// The largest size the window system takes. A window of that size held gigabytes in its buffer and
// took seconds for each paint.
constexpr QSize LargestWindow(32767, 32767);

// Asked for the largest size, by the program or by another client, the window grows to its screen and
// no further, and the device is drawn whole in it at the zoom that fits the screen, centred in the frame.
TEST_F(ZoomedScreen, AskedForTheLargestSizeTheWindowGrowsToItsScreenAndNoFurther) {
    const QSize screenSize = screen()->screen()->size();
    const double zoom = FittingZoom(screenSize, {device::ScreenWidth, device::DesignedScreenHeight});
    QRect display(0, 0, int(std::lround(device::ScreenWidth * zoom)),
                  int(std::lround(device::DesignedScreenHeight * zoom)));
    display.moveCenter(QRect(QPoint(0, 0), screenSize).center());
    const std::function<void(QSize)> asks[] = {[](QSize size) { screen()->resize(size); },
                                               [](QSize size) { screen()->windowHandle()->resize(size); }};
    for (const auto& ask : asks) {
        // Twice the screen's size first: a broken bound fails there, before a window of the largest size
        // takes gigabytes.
        for (const QSize asked : {screenSize * 2, LargestWindow}) {
            screen()->resize(360, 720);
            QApplication::processEvents();
            ask(asked);
            QApplication::processEvents();
            ASSERT_EQ(screen()->size(), screenSize) << asked.width() << " x " << asked.height();
            ASSERT_EQ(screen()->windowHandle()->size(), screenSize)
                << asked.width() << " x " << asked.height();
        }
    }
    EXPECT_DOUBLE_EQ(Zoom(), zoom);
    EXPECT_EQ(screen()->Display()->geometry(), display);
    const QImage drawn = screen()->grab().toImage();
    ASSERT_EQ(drawn.size(), screenSize);
    const QColor frame(0x20, 0x20, 0x20);
    EXPECT_EQ(drawn.pixelColor(0, 0), frame);
    EXPECT_EQ(drawn.pixelColor(screenSize.width() - 1, screenSize.height() - 1), frame);
    EXPECT_EQ(drawn.pixelColor(display.topLeft() + QPoint(3, 3)), QColor(0x1f, 0x3a, 0x68)) << "the top bar";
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
        auto* widget = dynamic_cast<QWidget*>(placed.control);
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_EQ(QRect(placed.control->Left(), placed.control->Top(), placed.control->Width(),
                        placed.control->Height()),
                  d);
        EXPECT_EQ(widget->geometry(), Zoomed(d.left(), d.top(), d.width(), d.height()));
    }
    EXPECT_EQ(form->ClientWidth(), 236);
    EXPECT_EQ(form->UpDown1->Button(btNext)->height() + form->UpDown1->Button(btPrev)->height(),
              Zoomed(190, 130, 48, 55).height());
}

TEST_F(ZoomedScreen, FontsAndTheStylesSizesAreZoomed) {
    EXPECT_EQ(form->Label1->Font()->Height(), -12);
    EXPECT_EQ(QFontInfo(form->Label1->font()).pixelSize(), 18);
    const QFontMetricsF atOne(TFont().ToQFont());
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
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(60, 45));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST_F(ZoomedScreen, HoldingAnArrowStillRepeats) {
    QToolButton* next = form->UpDown1->Button(btNext);
    const QPoint inside = next->rect().center();
    QTest::mousePress(next, Qt::LeftButton, {}, inside);
    QTest::qWait(next->autoRepeatDelay() + 4 * next->autoRepeatInterval());
    QTest::mouseRelease(next, Qt::LeftButton, {}, inside);
    EXPECT_GE(form->heard.size(), 3u);
}

// The bounding box of what is drawn darker than the controls' faces and frames: the glyph on them.
QRect Glyph(const QImage& image) {
    constexpr int GlyphGrey = 140;
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < GlyphGrey) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// A message box keeps its margin inside the device at every zoom, however wide its text.
TEST_F(ZoomedScreen, AMessageBoxStaysInsideTheDeviceWithItsMarginAtEveryZoom) {
    screen()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen()));
    for (const QSize window : {QSize(240, 320), QSize(360, 480), QSize(480, 640), QSize(720, 960)}) {
        screen()->resize(window);
        QApplication::processEvents();
        platform::test::ExpectEveryBoxInsideTheDisplay();
    }
}

TEST_F(ZoomedScreen, TheArrowsOfTheUpDownAndOfAScrollBarGrowWithTheZoom) {
    for (const char* text : {"n. 0 Birra", "n. 0 Vino", "n. 0 Grappa"}) {
        form->ListBox1->Items()->Add(text);
    }
    QScrollBar* bar = form->ListBox1->List()->verticalScrollBar();
    const auto arrows = [this, bar] {
        QApplication::processEvents();
        const QImage upDown = form->UpDown1->Button(btNext)->grab().toImage();
        const QImage scroll = bar->grab(QRect(0, 0, bar->width(), bar->width())).toImage();
        return std::pair{Glyph(upDown), Glyph(scroll)};
    };
    const auto [upDownZoomed, scrollZoomed] = arrows();
    ASSERT_TRUE(bar->isVisible());
    screen()->resize(device::ScreenWidth, device::DesignedScreenHeight);
    const auto [upDown, scroll] = arrows();
    // About 1.5 times as large: a few pixels, whose antialiased edges fall one way or the other.
    for (const auto& [zoomed, plain] : {std::pair{upDownZoomed, upDown}, std::pair{scrollZoomed, scroll}}) {
        ASSERT_FALSE(plain.isEmpty());
        for (const auto& [large, small] :
             {std::pair{zoomed.width(), plain.width()}, std::pair{zoomed.height(), plain.height()}}) {
            EXPECT_GE(large, 1.25 * small) << large << " against " << small;
            EXPECT_LE(large, 2.0 * small) << large << " against " << small;
        }
    }
}

// Rows whose height does not zoom to whole host pixels: each row is handed the device rectangle
// that its host rows fall in, rows touch, and every host row of the list is painted by one of them.
TEST_F(ZoomedScreen, OwnerDrawnRowsOfAnyHeightTouchAndLeaveNoHostRowUnpainted) {
    for (const int height : {1, 17, 19}) {
        SCOPED_TRACE(height);
        TListBox* list = form->ListBox1;
        // Kept by the handler, which draws again after the test's end.
        const auto handed = std::make_shared<std::vector<TRect>>(list->Items()->Count());
        list->OnMeasureItem = [height](TControl*, int, int& measured) { measured = height; };
        list->OnDrawItem = [handed](TControl* control, int index, const TRect& rect, TOwnerDrawState) {
            handed->at(index) = rect;
            TCanvas* canvas = static_cast<TListBox*>(control)->Canvas();
            canvas->Brush()->SetColor(index % 2 ? clRed : clBlue);
            canvas->FillRect(rect);
        };
        list->List()->doItemsLayout();
        const QImage rows = list->List()->viewport()->grab().toImage();
        const int shown = std::min<int>(list->Items()->Count(), rows.height() / ZoomedLength(height));
        ASSERT_GT(shown, 1);
        for (int index = 0; index < shown; ++index) {
            const QRect host = list->List()->visualItemRect(list->List()->item(index));
            const std::vector<TRect>& rects = *handed;
            EXPECT_GE(rects[index].Bottom - rects[index].Top, 1) << index;
            if (index > 0) {
                EXPECT_EQ(rects[index].Top, rects[index - 1].Bottom) << index;
            }
            for (int y = host.top(); y <= host.bottom(); ++y) {
                EXPECT_EQ(rows.pixelColor(rows.width() / 2, y), QColor(index % 2 ? Qt::red : Qt::blue))
                    << "row " << index << ", host row " << y;
            }
        }
    }
}

TEST_F(ZoomedScreen, AccessibilityReportsTheZoomedScreenPlaces) {
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(form->Image1);
    ASSERT_NE(image, nullptr);
    const QRect expected(form->Image1->mapToGlobal(QPoint(0, 0)), Zoomed(184, 0, 52, 52).size());
    EXPECT_EQ(image->rect(), expected);
    EXPECT_EQ(image->rect().size(), QSize(78, 78));
}

} // namespace
