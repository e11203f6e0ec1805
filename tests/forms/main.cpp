#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#ifdef BEVOMETRO_SCHERMO_TELEFONO
#include "tests/comune/offscreen_screens.h"
#endif

int main(int argc, char** argv) {
    // The window search looks only in this test's own (mode 0700) directory, never at a running Bevometro.
    QTemporaryDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    // The device's clock reads universal time unless a test sets another zone: no test depends on the
    // machine's.
    setenv("TZ", "UTC0", 1);
    tzset();
#ifdef BEVOMETRO_SCHERMO_TELEFONO
    // A typical Linux phone: 360 x 720 logical pixels, drawn at twice that.
    if (!bevometro::test::UseOffscreenScreens({bevometro::test::OffscreenScreen("telefono", 0, 720, 1440, 2)},
                                              runtime)) {
        return 1;
    }
#endif
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
