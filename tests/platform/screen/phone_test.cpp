// The device screen started on a phone-sized screen: an offscreen screen of 360 x 720 logical pixels.
#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"
#include "platform/screen/zoom.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

class TPlainForm : public TForm {};

TEST(PhoneScreen, TheWindowStartsMaximisedWithTheDeviceDrawnToFit) {
    TApplication app;
    TPlainForm* form = nullptr;
    app.CreateForm(form);
    form->Show();
    QApplication::processEvents();
    DeviceScreen* screen = DeviceScreen::Instance();
    EXPECT_TRUE(screen->isMaximized());
    EXPECT_EQ(screen->size(), QSize(360, 720));
    EXPECT_DOUBLE_EQ(Zoom(), 1.5);
    EXPECT_EQ(screen->Display()->geometry(), QRect(0, 120, 360, 480));
}

// One screen of a phone's size, and windows without frames, as a phone shell shows them.
constexpr char PhoneScreenConfiguration[] = R"({
    "windowFrameMargins": false,
    "screens": [{"name": "phone", "x": 0, "y": 0, "width": 360, "height": 720,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]
})";

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir folder;
    const QString configuration = folder.filePath(QStringLiteral("phone.json"));
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly) || file.write(PhoneScreenConfiguration) < 0) {
        return 1;
    }
    file.close();
    const QByteArray platformName = "offscreen:configfile=" + configuration.toLocal8Bit();
    setenv("QT_QPA_PLATFORM", platformName.constData(), 1);
    QApplication application(argc, argv);
    Application->Initialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
