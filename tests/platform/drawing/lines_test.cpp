/*
 * Draws lines with TCanvas through a scaled painter and examines the host pixels. Drawn makes the
 * image, and At reads back the middle of one canvas pixel, so the tests can speak in canvas
 * coordinates at zooms of 1, 1.5 and 2. Straight lines must be exact, both inside and just
 * outside; a sloping one is smoothed, so its ends are judged by how much ink they hold.
 */
#include "platform/drawing/graphics.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

namespace {

using namespace platform;

constexpr int CanvasWidth = 50;
constexpr int CanvasHeight = 40;
const QColor Background(Qt::white);
const QColor Ink(Qt::red);

// The canvas painted as a paint box paints it at `zoom`: host pixels, the canvas's pixels scaled up.
QImage Drawn(double zoom, int width, const QPoint& from, const QPoint& to) {
    // Rounded up so that a canvas pixel covered in part at the edge would still have host pixels.
    QImage host(int(std::ceil(CanvasWidth * zoom)), int(std::ceil(CanvasHeight * zoom)),
                QImage::Format_RGB32);
    host.fill(Background);
    QPainter painter(&host);
    painter.scale(zoom, zoom);
    TCanvas canvas(&painter);
    // The canvas's colours hold red in the lowest byte, so this value is the red of Ink.
    canvas.Pen()->SetColor(0x0000FF);
    canvas.Pen()->SetWidth(width);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    painter.end();
    return host;
}

// The host pixel at the middle of the canvas's pixel (x, y).
QColor At(const QImage& host, double zoom, int x, int y) {
    // Taking the middle avoids the edges, which at 1.5 can fall inside a host pixel. Canvas pixel
    // 3 covers host 4.5 to 6, and 3.5 * 1.5 = 5.25 picks host pixel 5, which lies wholly within
    // it.
    return host.pixelColor(int(std::floor((x + 0.5) * zoom)), int(std::floor((y + 0.5) * zoom)));
}

// Ends are in canvas pixels and may come in either order; the width is the pen's.
struct StraightLine {
    const char* what;
    QPoint from;
    QPoint to;
    int width;
};

// A line along an axis covers every pixel from one end to the other, both ends included, and the
// pen's width across (the extra pixel of an even width below or right of the line); nothing beyond.
TEST(PenLines, AStraightLineCoversBothEndsAndNothingBeyondAtEveryZoom) {
    const StraightLine lines[] = {
        {"a tick of four pixels", {10, 20}, {10, 23}, 1},
        {"a time axis", {5, 30}, {40, 30}, 1},
        {"drawn right to left", {40, 12}, {5, 12}, 1},
        {"drawn bottom to top", {20, 35}, {20, 4}, 1},
        {"an axis to the canvas's last column and row",
         {0, CanvasHeight - 1},
         {CanvasWidth - 1, CanvasHeight - 1},
         1},
        {"an axis down the last column", {CanvasWidth - 1, 0}, {CanvasWidth - 1, CanvasHeight - 1}, 1},
        {"two pixels wide", {5, 8}, {30, 8}, 2},
        {"three pixels wide, upright", {25, 5}, {25, 25}, 3},
        {"a single point", {3, 3}, {3, 3}, 1},
    };
    for (const double zoom : {1.0, 1.5, 2.0}) {
        for (const StraightLine& line : lines) {
            SCOPED_TRACE(std::string(line.what) + " at " + std::to_string(zoom));
            const QImage host = Drawn(zoom, line.width, line.from, line.to);
            // A single point counts as horizontal, with first equal to last, so one pixel is
            // expected.
            const bool horizontal = line.from.y() == line.to.y();
            const int first =
                horizontal ? std::min(line.from.x(), line.to.x()) : std::min(line.from.y(), line.to.y());
            const int last =
                horizontal ? std::max(line.from.x(), line.to.x()) : std::max(line.from.y(), line.to.y());
            // The first row or column the pen covers. Width 2 at row 8 gives 8 - 0, so rows 8 and
            // 9; width 3 at column 25 gives 25 - 1, so columns 24 to 26.
            const int across = (horizontal ? line.from.y() : line.from.x()) - (line.width - 1) / 2;
            const auto pixel = [&](int along, int side) {
                const int x = horizontal ? along : side;
                const int y = horizontal ? side : along;
                const bool inside = x >= 0 && y >= 0 && x < CanvasWidth && y < CanvasHeight;
                // Lines along the canvas's border have neighbours outside it. There is no host
                // pixel to read there, so they count as background and the checks below need no
                // special case.
                return inside ? At(host, zoom, x, y) : Background;
            };
            for (int side = across; side < across + line.width; ++side) {
                for (int along = first; along <= last; ++along) {
                    ASSERT_EQ(pixel(along, side), Ink)
                        << "pixel " << along << " of the line, " << side << " across";
                }
                EXPECT_EQ(pixel(first - 1, side), Background) << "before the first end";
                EXPECT_EQ(pixel(last + 1, side), Background) << "after the last end";
            }
            for (int along = first; along <= last; ++along) {
                ASSERT_EQ(pixel(along, across - 1), Background) << "beside the line at " << along;
                ASSERT_EQ(pixel(along, across + line.width), Background) << "beside the line at " << along;
            }
        }
    }
}

// A sloping line is smoothed, but still reaches both of its ends.
TEST(PenLines, ASlopingLineReachesBothEnds) {
    for (const double zoom : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(zoom);
        const QImage host = Drawn(zoom, 2, {5, 5}, {25, 15});
        for (const QPoint end : {QPoint(5, 5), QPoint(25, 15)}) {
            const QColor colour = At(host, zoom, end.x(), end.y());
            // Red minus green is 0 on white and 255 on full ink, so more than 128 means that over
            // half of the pixel's colour is the line's.
            EXPECT_GT(colour.red() - colour.green(), 128) << "end " << end.x() << "," << end.y();
        }
        // Three columns beyond the end and close to the line's continuation, so a line drawn too
        // long would show here.
        EXPECT_EQ(At(host, zoom, 28, 16), Background) << "past the end";
    }
}

} // namespace
