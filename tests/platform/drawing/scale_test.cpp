/*
 * Checks which version of a picture is painted at a given device pixel ratio. Pictures come as an
 * exact bitmap and as PNG renders at two and three times its size. DrawnAt paints a loaded TBitmap
 * onto an image of the wanted ratio, and the tests compare the result with the render, the exact
 * bitmap or a scaled copy. The program brings its own main, as the Qt application object has to
 * exist while the tests run.
 */
#include "platform/drawing/graphics.h"
#include "platform/system/handles.h"
#include "platform/system/system.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>

namespace {

using namespace platform;

struct Picture {
    const char* name;     // as the forms ask for it
    const char* resource; // the exact 1x bitmap
};

// Chosen to cover palette and 24-bit files of several sizes.
constexpr Picture Pictures[] = {
    {"CLOSE", ":/bitmaps/CLOSE.bmp"},     {"CLOSE_UP", ":/bitmaps/CLOSE_UP.bmp"},
    {"BOOK_UP", ":/bitmaps/BOOK_UP.bmp"}, {"CALC", ":/bitmaps/CALC.bmp"},
    {"Vino", ":/bitmaps/Vino.bmp"},       {"ROSSO", ":/bitmaps/ROSSO.bmp"},
    {"zarlo", ":/bitmaps/zarlo.bmp"},     {"readytodrinkForti", ":/bitmaps/readytodrinkForti.bmp"},
};

// Goes through the lookup by name, as the forms do, rather than opening the resource path. An
// unknown name would leave the bitmap without a picture, which shows as Empty.
std::unique_ptr<TBitmap> Loaded(const Picture& picture) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetHandle(LoadBitmapW(HInstance(), QString::fromLatin1(picture.name).toStdU16String().c_str()));
    return bitmap;
}

// What the canvas puts on a device of `ratio` when it draws the bitmap at its own logical size.
QImage DrawnAt(qreal ratio, TBitmap* bitmap) {
    // QSize rounds when multiplied: 57 pixels at 1.5 are 85.5 and become 86.
    QImage device(QSize(bitmap->Width(), bitmap->Height()) * ratio, QImage::Format_RGB32);
    device.setDevicePixelRatio(ratio);
    // A colour that stands out where the bitmap fails to cover the device.
    device.fill(Qt::magenta);
    QPainter painter(&device);
    TCanvas(&painter).Draw(0, 0, bitmap);
    painter.end();
    // With the ratio back at 1, later scaling and comparison treat the result as plain pixels.
    device.setDevicePixelRatio(1);
    return device;
}

QString RenderOf(const char* resource, int scale) {
    // Takes the file's name without its folder and four-letter ending: :/bitmaps/CLOSE.bmp at
    // scale 2 becomes :/2x/bitmaps/CLOSE.png.
    return QString(":/%1x/bitmaps/%2.png").arg(scale).arg(QString(resource).section('/', -1).chopped(4));
}

// Mean absolute difference per channel, 0 to 255.
double Difference(const QImage& a, const QImage& b) {
    // A fatal assertion cannot be used in a function that returns a value, so a size mismatch is
    // recorded here and the sum still runs.
    EXPECT_EQ(a.size(), b.size());
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            // A pixel adds at most 3 * 255, so dividing by three times the pixel count brings the
            // sum back to 0 to 255.
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

TEST(PicturesAtPixelRatio, EveryPictureHasItsRendersAtTwiceAndThreeTimesItsSize) {
    for (const Picture& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        const QImage exact(picture.resource);
        ASSERT_FALSE(exact.isNull());
        for (const int scale : {2, 3}) {
            const QImage render(RenderOf(picture.resource, scale));
            EXPECT_EQ(render.size(), exact.size() * scale);
        }
    }
    EXPECT_EQ(QImage(":/3x/pictures/unita.png").size(), QImage(":/pictures/unita.bmp").size() * 3);
}

TEST(PicturesAtPixelRatio, AtTwoAndThreeTheMatchingRenderIsDrawnPixelForPixel) {
    for (const Picture& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        auto bitmap = Loaded(picture);
        ASSERT_FALSE(bitmap->Empty());
        EXPECT_EQ(bitmap->Width(), QImage(picture.resource).width()) << "the logical size is the 1x bitmap's";
        for (const int scale : {2, 3}) {
            // Converted because QImage treats images of different formats as unequal, and the
            // device is RGB32.
            const QImage render =
                QImage(RenderOf(picture.resource, scale)).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(DrawnAt(scale, bitmap.get()), render) << "at " << scale << "x";
        }
    }
}

TEST(PicturesAtPixelRatio, AtOneTheExactBitmapIsDrawn) {
    for (const Picture& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        auto bitmap = Loaded(picture);
        EXPECT_EQ(DrawnAt(1, bitmap.get()), QImage(picture.resource).convertToFormat(QImage::Format_RGB32));
    }
}

// Between two renders the next larger one is scaled down smoothly: what is drawn is closer to it than
// to the 1x bitmap with its pixels repeated.
TEST(PicturesAtPixelRatio, InBetweenTheNextLargerRenderIsScaledDown) {
    for (const qreal ratio : {1.5, 2.5}) {
        // The render that is shrunk: the double size for 1.5, the triple size for 2.5.
        const int next = ratio < 2 ? 2 : 3;
        for (const Picture& picture : Pictures) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(ratio));
            auto bitmap = Loaded(picture);
            const QImage drawn = DrawnAt(ratio, bitmap.get());
            const QImage scaledRender =
                QImage(RenderOf(picture.resource, next))
                    .scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Scaling without a mode repeats pixels, which is how the result would look if the
            // renders were ignored. Comparing two distances avoids depending on the exact
            // smoothing used.
            const QImage blownUp = QImage(picture.resource).scaled(drawn.size());
            EXPECT_LT(Difference(drawn, scaledRender), Difference(drawn, blownUp));
        }
    }
}

// A bitmap built from an image has no resource name to find renders by. The 4 by 4 picture at
// ratio 3 must fill 12 by 12 pixels.
TEST(PicturesAtPixelRatio, ADrawnBitmapWithoutRendersIsScaledAsBefore) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    TBitmap bitmap;
    bitmap.SetHandle(BitmapFromImage(image));
    EXPECT_EQ(DrawnAt(3, &bitmap), image.scaled(12, 12));
}

// A stretched picture on a plain screen: the average of the pixels each one covers, the same at every
// paint and for every size; one stretched beyond any screen is painted scaled instead.
TEST(PicturesAtPixelRatio, AStretchedPictureIsItsPixelsAveragedOverWhatEachCovers) {
    const QString resource = QStringLiteral(":/pictures/unita.bmp");
    TBitmap bitmap;
    bitmap.SetHandle(LoadBitmapResource(resource));
    const QImage source = QImage(resource).convertToFormat(QImage::Format_RGB32);
    const auto stretched = [&bitmap](const QSize& size) {
        QImage device(size, QImage::Format_RGB32);
        device.fill(Qt::magenta);
        QPainter painter(&device);
        DrawBitmap(&painter, QRect(QPoint(), size), bitmap.Handle(), true);
        return device;
    };
    // The same size is painted twice in a row and once more after another size, so a result kept
    // from an earlier paint must neither change nor be used for the wrong size.
    for (const QSize size : {QSize(230, 102), QSize(230, 102), QSize(150, 60), QSize(230, 102)}) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(stretched(size), source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Wide enough to take the other path, so the expected image is made by letting the painter
    // scale with smoothing.
    const QSize huge(5000, 20);
    QImage painted(huge, QImage::Format_RGB32);
    painted.fill(Qt::magenta);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(), huge), *ImageFromBitmap(bitmap.Handle()));
    painter.end();
    EXPECT_EQ(stretched(huge), painted);
}

} // namespace

int main(int argc, char** argv) {
    // Created before the tests and destroyed after them, since Qt's drawing classes rely on a
    // running application object.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
