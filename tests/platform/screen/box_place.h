#pragma once

#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"
#include "platform/screen/zoom.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::test {

// The room a message box leaves on each side of the device screen, in device pixels.
constexpr int BoxMargin = 8;

struct BoxText {
    const char* what;
    std::string text;
};

// Texts from a word to a line far wider than the screen, with and without places to break it.
inline std::vector<BoxText> BoxTexts() {
    std::string words;
    while (words.size() < 300) {
        words += "parola ";
    }
    return {
        {"one word", "Ok"},
        {"a short line", "Tasso stimato: 0.580 g/L"},
        {"lines of the result",
         "0.580 g/L\r\nSotto 0.5 g/L: domani alle 01:30\r\nA 0.0 g/L: domani alle 07:30"},
        {"an error", "EConvertError error raised, with message : \"abc\" is an invalid integer"},
        {"one line of words wider than the screen", words},
        {"one unbroken word wider than the screen", std::string(120, 'W')},
    };
}

// Where the box that ShowMessage opens for `text` stands on the host screen, with the window system's
// frame round it.
inline QRect PlaceOfBox(const std::string& text) {
    QRect place;
    QTimer::singleShot(0, [&place] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }));
        QApplication::processEvents();
        place = box->frameGeometry();
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage(text);
    return place;
}

// Every box of the table stands inside the device's display, centred across it with at least its
// margin left and right, at the zoom the display is drawn at.
inline void ExpectEveryBoxInsideTheDisplay() {
    QWidget* display = DeviceScreen::Instance()->Display();
    const QRect shown(display->mapToGlobal(QPoint(0, 0)), display->size());
    const int margin = int(std::lround(BoxMargin * Zoom()));
    const QRect room = shown.adjusted(margin, 0, -margin, 0);
    for (const BoxText& box : BoxTexts()) {
        SCOPED_TRACE(std::string(box.what) + " at " + std::to_string(Zoom()));
        const QRect place = PlaceOfBox(box.text);
        EXPECT_FALSE(place.isEmpty());
        EXPECT_TRUE(room.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height() << " in "
            << room.x() << "," << room.y() << " " << room.width() << "x" << room.height();
        EXPECT_LE(std::abs((place.left() - shown.left()) - (shown.right() - place.right())), 1)
            << "centred across the display";
    }
}

} // namespace platform::test
