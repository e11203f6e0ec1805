/*
 * Checks Win32-style calls for screen metrics, string loading and text drawing, as they behave on
 * top of Qt. Text layout is tested at two levels: the fixture calls layoutDrawText directly and
 * looks at the lines, baselines and height, while the DrawTextW tests paint into an image and look
 * at its pixels. Both levels use the same font and, unless a test passes other flags, the same
 * format. The main function sets up the Qt application that fonts depend on before the tests run.
 */
#include "platform/drawing/drawtext.h"
#include "platform/system/handles.h"
#include "platform/system/system.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace {

using namespace platform;

// ---- metrics ----

TEST(DeviceMetrics, WorkAreaBorderAndMenuBar) {
    // The area starts at the 26 pixels that SM_CYMENU reports below, so the menu bar is left out
    // and 240 by 294 pixels remain. The two values have to change together.
    RECT area{};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 26);
    EXPECT_EQ(area.right, 240);
    EXPECT_EQ(area.bottom, 320);
    // A null destination and an action other than the work area query must both report failure.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfoW(47, 0, &area, 0));

    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 26);
    EXPECT_EQ(GetSystemMetrics(0), 0);
    EXPECT_NE(HInstance(), nullptr);
}

// ---- strings ----

TEST(LoadString, CopiesTheWholeTextAsUtf16) {
    const std::u16string expected =
        u"Cambiamenti dell’umore. Nausea, sonnolenza. Stato di eccitazione emotiva.";
    char16_t buffer[800];
    const int copied = LoadStringW(HInstance(), 9, buffer, 800);
    // The result counts UTF-16 units without the terminating zero.
    EXPECT_EQ(copied, static_cast<int>(expected.size()));
    EXPECT_EQ(std::u16string(buffer), expected);
    // "Cambiamenti dell" fills units 0 to 15, so unit 16 is the typographic apostrophe, the
    // character that a wrong text conversion would spoil.
    EXPECT_EQ(buffer[16], u'\u2019');

    // 5 and 18 are the ends of the range that has texts; the next test asks for 4 and 19 and
    // expects nothing.
    for (UINT id = 5; id <= 18; ++id)
        EXPECT_GT(LoadStringW(HInstance(), id, buffer, 800), 0) << id;
}

TEST(LoadString, TruncatesToTheBufferAndReportsNothingForUnknownTexts) {
    struct Case {
        UINT id;
        int size;
        int copied;
        std::u16string text;
    };
    // The size includes the terminating zero: 17 leaves room for 16 units, and 1 leaves room for
    // the zero alone. Size 18 adds the apostrophe as one unit, which shows that the limit counts
    // UTF-16 units and not UTF-8 bytes, of which it takes three.
    const std::vector<Case> cases = {
        {9, 17, 16, u"Cambiamenti dell"},
        {9, 18, 17, u"Cambiamenti dell’"},
        {9, 2, 1, u"C"},
        {9, 1, 0, u""},
        {4, 800, 0, u""},
        {19, 800, 0, u""},
        {0xFFFFFFFFu, 800, 0, u""},
    };
    for (const Case& c : cases) {
        // The filler exposes a missing terminator: if the call did not write a zero, the text read
        // back would run on into '#' characters. This holds for unknown ids too, which must leave
        // an empty string.
        std::u16string buffer(800, u'#');
        EXPECT_EQ(LoadStringW(HInstance(), c.id, buffer.data(), c.size), c.copied) << c.id << " " << c.size;
        EXPECT_EQ(std::u16string(buffer.c_str()), c.text) << c.id << " " << c.size;
    }

    // With a size of zero or less there is no room even for the terminator, so the buffer must
    // keep its old content.
    char16_t untouched[4] = {u'a', u'b', u'c', 0};
    EXPECT_EQ(LoadStringW(HInstance(), 9, untouched, 0), 0);
    EXPECT_EQ(LoadStringW(HInstance(), 9, untouched, -5), 0);
    EXPECT_EQ(std::u16string(untouched), u"abc");
    EXPECT_EQ(LoadStringW(HInstance(), 9, nullptr, 800), 0);
}

// ---- text drawing ----

constexpr UINT ListFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
// One character, not three dots, so chopped(1) removes it whole.
const QString Ellipsis(QChar(0x2026));

// The size is set in pixels rather than points, so it does not depend on the resolution of the
// device painted on.
QFont ListFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// Lays text out against a canvas that is never painted on; it serves as the device that the font
// is measured for. The tests compute their expected positions from metrics instead of fixed
// numbers, so they follow the font actually in use.
class DrawText : public ::testing::Test {
protected:
    QImage canvas{200, 100, QImage::Format_RGB32};
    QFont font = ListFont();
    // Initialised from font and canvas, so it must stay declared after both.
    QFontMetricsF metrics{font, &canvas};

    DrawTextLayout Layout(const QString& text, const QRect& rect, UINT format = ListFormat) {
        return layoutDrawText(text, font, &canvas, rect, format);
    }

    // Gives the advance width of the longest line, or 0 when there are no lines.
    qreal Widest(const DrawTextLayout& layout) const {
        qreal width = 0;
        for (const auto& line : layout.lines)
            width = std::max(width, metrics.horizontalAdvance(line.text));
        return width;
    }
};

TEST_F(DrawText, ShortTextTakesOneLine) {
    const auto result = Layout(QStringLiteral("Vino 12 % 0,5"), QRect(40, 3, 160, 35));
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(result.lines[0].text, QStringLiteral("Vino 12 % 0,5"));
    // The baseline lies one ascent below the top of the rectangle; the y coordinate is not the top
    // of the text.
    EXPECT_EQ(result.lines[0].baseline, QPointF(40, 3 + metrics.ascent()));
    EXPECT_EQ(result.height, qRound(metrics.height()));
}

TEST_F(DrawText, LongTextBreaksAtWordsAndEndsWithAnEllipsis) {
    const QString text =
        QStringLiteral("Superalcolici forti e liquori oltre i quaranta gradi serviti in bicchierini da "
                       "quaranta millilitri ciascuno");
    const QRect rect(40, 3, 120, 35);
    const auto result = Layout(text, rect);
    // The cast drops the fraction, which leaves the lines that fit completely: with a line height
    // of 14, 35 / 14 = 2.5 gives 2.
    const auto whole = static_cast<std::size_t>(rect.height() / metrics.height());
    ASSERT_GE(whole, 2u) << "the rectangle holds two lines of a 12-pixel font";
    ASSERT_EQ(result.lines.size(), whole);
    EXPECT_EQ(result.height, qRound(whole * metrics.height()));
    EXPECT_LE(result.height, rect.height());
    EXPECT_LE(Widest(result), rect.width());

    const QString first = result.lines[0].text;
    // The text must go on with a space right after the first line, which proves that the break
    // fell between words and that the space was dropped from the line.
    EXPECT_TRUE(text.startsWith(first + QLatin1Char(' '))) << first.toStdString();
    const QString last = result.lines.back().text;
    ASSERT_TRUE(last.endsWith(Ellipsis)) << last.toStdString();
    // Without its ellipsis, the last line must still be an unbroken piece of the original text.
    EXPECT_TRUE(text.contains(last.chopped(1))) << last.toStdString();
    EXPECT_EQ(result.lines[1].baseline.y() - result.lines[0].baseline.y(), metrics.height());
}

TEST_F(DrawText, TextThatFitsExactlyHasNoEllipsis) {
    const QRect rect(0, 0, 120, 35);
    const QString text = QStringLiteral("Birra normale 5 % due lattine");
    const auto result = Layout(text, rect);
    ASSERT_EQ(result.lines.size(), 2u);
    // Joining the lines with the one space lost at the break must give back the whole text, so
    // nothing was cut or replaced.
    EXPECT_EQ(result.lines[0].text + QLatin1Char(' ') + result.lines[1].text, text);
}

TEST_F(DrawText, NoPartlyVisibleLineInAnEditControl) {
    const QString text = QStringLiteral("Vino");
    // One pixel short of a line is enough to drop it under DT_EDITCONTROL, and the height is then
    // 0. Without that flag the line stays, even in a rectangle 5 pixels high.
    EXPECT_TRUE(Layout(text, QRect(0, 0, 120, qRound(metrics.height()) - 1)).lines.empty());
    EXPECT_EQ(Layout(text, QRect(0, 0, 120, qRound(metrics.height()) - 1)).height, 0);
    EXPECT_EQ(Layout(text, QRect(0, 0, 120, 5), DT_WORDBREAK).lines.size(), 1u);
}

TEST_F(DrawText, AWordWiderThanTheRectangleIsCut) {
    const auto result = Layout(QStringLiteral("readytodrinkLeggerissimi"), QRect(0, 0, 60, 35));
    // A second line would fit in 35 pixels, but a single word offers no place to break, so it is
    // shortened with an ellipsis instead of wrapped.
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_TRUE(result.lines[0].text.endsWith(Ellipsis));
    EXPECT_LE(Widest(result), 60);
}

TEST_F(DrawText, LineBreaksInTheTextStartNewLines) {
    // "\r\n" must count as one break and leave no '\r' behind, while a lone '\n' breaks as well;
    // treating the pair as two breaks would give a fourth, empty line.
    const auto result = Layout(QStringLiteral("uno\r\ndue\nTre"), QRect(0, 0, 120, 60));
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0].text, QStringLiteral("uno"));
    EXPECT_EQ(result.lines[1].text, QStringLiteral("due"));
    EXPECT_EQ(result.lines[2].text, QStringLiteral("Tre"));
}

// Paints the text in red on a white 200 by 60 image through DrawTextW and returns the image. A
// length of -1 means that the text runs to its terminating zero. The rectangle is a copy because
// the call takes a pointer to it, and the drawn height is stored if the caller asks for it.
QImage Drawn(const std::u16string& text, int length, RECT rect, int* height = nullptr) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(ListFont());
    painter.setPen(QColor(0xFF, 0, 0));
    const int result = DrawTextW(DcFromPainter(&painter), text.c_str(), length, &rect, ListFormat);
    if (height)
        *height = result;
    return image;
}

TEST(DrawTextW, DrawsInThePenColourOnATransparentBackgroundInsideTheLinesDrawn) {
    int height = 0;
    const RECT rect{40, 3, 160, 38};
    const QImage image =
        Drawn(u"Superalcolici forti e liquori oltre i quaranta gradi e altro ancora", -1, rect, &height);
    ASSERT_GT(height, 0);
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == Qt::white)
                continue;
            // Smoothed edges blend red with white, which lowers green but keeps red high, so the
            // comparison holds for partly covered pixels too. Grey or black ink would have equal
            // channels and fail.
            EXPECT_GT(pixel.red(), pixel.green()) << "only the pen's red was used, at " << x << "," << y;
            // The lower limit is the height that the call returned, not the bottom of the
            // rectangle, so this also checks that the reported height covers all the ink.
            EXPECT_TRUE(x >= rect.left && x < rect.right && y >= rect.top && y < rect.top + height)
                << "ink outside the text drawn at " << x << "," << y;
            ++red;
        }
    }
    // On a blank image the loop would check nothing and pass, so a minimum amount of ink is
    // required.
    EXPECT_GT(red, 100);
}

TEST(DrawTextW, TakesTheGivenLengthOrTheWholeZeroTerminatedText) {
    const RECT rect{0, 0, 200, 40};
    EXPECT_EQ(Drawn(u"Vino rosso", 4, rect), Drawn(u"Vino", -1, rect));
    // Shows that the images do differ with the text, without which the equality above would prove
    // little.
    EXPECT_NE(Drawn(u"Vino rosso", -1, rect), Drawn(u"Vino", -1, rect));
    RECT area = rect;
    EXPECT_EQ(DrawTextW(nullptr, u"Vino", -1, &area, ListFormat), 0);
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts are used, and it has to outlive the tests.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
