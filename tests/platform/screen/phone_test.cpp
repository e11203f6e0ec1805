// The device screen started on a phone-sized screen: an offscreen screen of 360 x 720 logical pixels,
// beside screens of other sizes and resolutions that the shape rule is tried on and the window moved to.
#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"
#include "platform/screen/zoom.h"
#include "platform/system/system.h"

#include "tests/comune/offscreen_screens.h"
#include "tests/platform/screen/box_place.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

class TPlainForm : public TForm {};

// A screen in physical pixels at its pixel ratio, and the device's shape on it: the zoom it is drawn at when
// its window opens, and its height in device pixels.
struct ShapeCase {
    const char* name;
    int width;
    int height;
    int ratio;
    double zoom;
    int deviceHeight;
};

// The first is the primary screen, where the window opens.
constexpr ShapeCase Screens[] = {
    {"phone", 360, 720, 1, 1.5, 480},
    {"phone at 2x", 720, 1440, 2, 1.5, 480},
    {"480 x 800", 480, 800, 1, 2.0, 400},
    {"360 x 640", 360, 640, 1, 1.5, 426},
    {"wider than 3:4", 480, 600, 1, 1.875, 320},
    {"landscape", 720, 360, 1, 1.0, 320},
    {"desktop", 1920, 1080, 1, 1.0, 320},
    {"handheld", 240, 320, 1, 1.0, 320},
};

// The screens side by side, the phone's turned on its side if `phoneTurned`.
QJsonArray ScreenConfiguration(bool phoneTurned = false) {
    QJsonArray screens;
    int x = 0;
    for (const ShapeCase& c : Screens) {
        const bool turned = phoneTurned && &c == &Screens[0];
        const int width = turned ? c.height : c.width;
        const int height = turned ? c.width : c.height;
        screens.append(
            bevometro::test::OffscreenScreen(QString::fromLatin1(c.name), x, width, height, c.ratio));
        x += width / c.ratio;
    }
    return screens;
}

const QScreen* ScreenNamed(const char* name) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QLatin1String(name)) {
            return screen;
        }
    }
    return nullptr;
}

// A phone shell lays a maximised window anew on a screen that turns.
void LayMaximised(DeviceScreen* screen) {
    screen->showNormal();
    screen->showMaximized();
    QApplication::processEvents();
}

TEST(PhoneScreen, TheShapeFollowsTheScreenWhereTheWindowStartsMaximised) {
    ASSERT_EQ(QGuiApplication::screens().size(), qsizetype(std::size(Screens)));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const auto found = std::find_if(std::begin(Screens), std::end(Screens), [screen](const ShapeCase& c) {
            return screen->name() == QLatin1String(c.name);
        });
        ASSERT_NE(found, std::end(Screens)) << screen->name().toStdString();
        SCOPED_TRACE(found->name);
        EXPECT_DOUBLE_EQ(screen->devicePixelRatio(), found->ratio);
        const DeviceScreen::Shape shape = DeviceScreen::ShapeOn(screen);
        EXPECT_DOUBLE_EQ(shape.zoom, found->zoom);
        EXPECT_EQ(shape.size, QSize(240, found->deviceHeight));
    }
    EXPECT_EQ(DeviceScreen::ShapeOn(nullptr).size, QSize(240, 320));
}

TEST(PhoneScreen, TheWindowStartsMaximisedAndTheTallerDeviceFillsIt) {
    TApplication app;
    TPlainForm* form = nullptr;
    app.CreateForm(form);
    form->Show();
    QApplication::processEvents();
    DeviceScreen* screen = DeviceScreen::Instance();
    EXPECT_TRUE(screen->isMaximized());
    EXPECT_EQ(screen->size(), QSize(360, 720));
    EXPECT_DOUBLE_EQ(Zoom(), 1.5);
    EXPECT_EQ(screen->Display()->geometry(), QRect(0, 0, 360, 720));
    EXPECT_EQ(screen->MenuBar()->geometry(), QRect(0, 681, 360, 39));

    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.bottom, 480);
    EXPECT_EQ(form->Height(), 480 - 26 - 2 - 26);
    EXPECT_EQ(form->geometry(), QRect(0, 39, 357, 639));
}

TEST(PhoneScreen, AMessageBoxStaysInsideTheTallerDeviceWithItsMargin) {
    DeviceScreen* screen = DeviceScreen::Instance();
    ASSERT_TRUE(screen->isMaximized());
    ASSERT_EQ(screen->Display()->size(), QSize(360, 720));
    platform::test::ExpectEveryBoxInsideTheDisplay();
}

TEST(PhoneScreen, TurnedOnItsSideTheDeviceIsDrawnSmallerToFitWhole) {
    DeviceScreen* screen = DeviceScreen::Instance();
    {
        const bevometro::test::ReshapedOffscreenScreens turned(ScreenConfiguration(true));
        ASSERT_TRUE(turned.Reshaped());
        ASSERT_EQ(screen->screen()->size(), QSize(720, 360));
        LayMaximised(screen);
        EXPECT_EQ(screen->size(), QSize(720, 360));
        EXPECT_DOUBLE_EQ(Zoom(), 0.75);
        EXPECT_EQ(screen->Display()->geometry(), QRect(270, 0, 180, 360));
    }
    ASSERT_EQ(screen->screen()->size(), QSize(360, 720));
    LayMaximised(screen);
    EXPECT_EQ(screen->size(), QSize(360, 720));
    EXPECT_DOUBLE_EQ(Zoom(), 1.5);
}

// Moved to a larger screen, the window grows to that screen and no further; moved back, it is held
// within the phone's again.
TEST(PhoneScreen, MovedToAnotherScreenTheWindowIsHeldWithinThatOne) {
    DeviceScreen* screen = DeviceScreen::Instance();
    const QScreen* phone = ScreenNamed("phone");
    const QScreen* desktop = ScreenNamed("desktop");
    ASSERT_TRUE(phone && desktop);
    ASSERT_EQ(screen->screen(), phone);
    screen->showNormal();
    const auto moveAndOutgrow = [screen](const QScreen* other) {
        screen->resize(360, 480);
        screen->move(other->geometry().topLeft());
        QApplication::processEvents();
        screen->resize(other->size() * 2);
        QApplication::processEvents();
    };
    moveAndOutgrow(desktop);
    EXPECT_EQ(screen->screen(), desktop);
    EXPECT_EQ(screen->size(), desktop->size());
    moveAndOutgrow(phone);
    EXPECT_EQ(screen->screen(), phone);
    EXPECT_EQ(screen->size(), phone->size());
    LayMaximised(screen);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir folder;
    if (!bevometro::test::UseOffscreenScreens(ScreenConfiguration(), folder)) {
        return 1;
    }
    QApplication application(argc, argv);
    Application->Initialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
