#include "platform/screen/zoom.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

double currentZoom = 1.0;
std::optional<QFont> applicationFont;

// Qt takes whole pixel sizes only; a point size carries the fraction. Qt turns points into pixels at
// the primary screen's logical resolution, rounded.
constexpr double PointsPerInch = 72.0;
constexpr double FallbackDpi = 96.0;

double LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::round(screen->logicalDotsPerInchY()) : FallbackDpi;
}

} // namespace

double Zoom() {
    return currentZoom;
}

void SetZoom(double zoom) {
    if (zoom == currentZoom) {
        return;
    }
    if (!applicationFont && QCoreApplication::instance()) {
        applicationFont = QApplication::font();
    }
    currentZoom = zoom;
    if (applicationFont && QCoreApplication::instance()) {
        QApplication::setFont(ZoomedFont(*applicationFont));
    }
}

void SetApplicationFont(const QFont& font) {
    applicationFont = font;
    QApplication::setFont(ZoomedFont(font));
}

double FittingZoom(QSize host, QSize device) {
    if (device.isEmpty() || host.isEmpty()) {
        return 1.0;
    }
    return std::min(
        {double(host.width()) / device.width(), double(host.height()) / device.height(), LargestZoom});
}

int ZoomedLength(int devicePixels) {
    return int(std::lround(devicePixels * currentZoom));
}

QRect ZoomedRect(const QRect& device) {
    const int left = ZoomedLength(device.left());
    const int top = ZoomedLength(device.top());
    return QRect(left, top, ZoomedLength(device.left() + device.width()) - left,
                 ZoomedLength(device.top() + device.height()) - top);
}

// The device pixel whose zoomed edges, rounded as ZoomedRect rounds them, hold the host pixel under the
// point: a host pixel belongs to the device pixel that covers its centre, one on a boundary to the
// lower one, as lround gives it.
QPoint DevicePoint(const QPointF& host) {
    const auto device = [](double pixel) {
        return int(std::ceil((std::floor(pixel) + 0.5) / currentZoom)) - 1;
    };
    return QPoint(device(host.x()), device(host.y()));
}

QFont ZoomedFont(QFont font) {
    if (currentZoom == 1.0) {
        return font;
    }
    if (font.pixelSize() > 0) {
        const double pixels = font.pixelSize() * currentZoom;
        if (pixels == std::floor(pixels)) {
            font.setPixelSize(int(pixels));
        } else {
            font.setPointSizeF(pixels * PointsPerInch / LogicalDpi());
        }
    } else if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * currentZoom);
    }
    return font;
}

} // namespace platform
