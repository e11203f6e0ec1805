#pragma once

#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

// The device screen drawn larger than its design: host pixels per device pixel, one factor for both
// directions. Controls keep their places and fonts in device pixels; only what Qt draws and measures
// is in host pixels.
namespace platform {

double Zoom();
void SetZoom(double zoom);

// Past this zoom a larger screen shows nothing more: the device screen stays at it, centred, however
// large its window grows, so that drawing it costs a bounded time and memory.
inline constexpr double LargestZoom = 8.0;

// The largest zoom at which a screen of `device` size fits into `host`, up to LargestZoom; 1 for an
// empty host. The window is never smaller than the designed screen, so only a taller device is drawn
// below 1x: on a phone turned on its side it is drawn smaller rather than cut.
double FittingZoom(QSize host, QSize device);

// Device pixels to host pixels. A rectangle's edges are rounded each on its own, so that rectangles
// that touch in device pixels touch on the host too.
int ZoomedLength(int devicePixels);
QRect ZoomedRect(const QRect& device);
// Host pixels back to the device pixel under them: the one that ZoomedRect draws on that host pixel.
QPoint DevicePoint(const QPointF& host);
// The toolkit's default font, given in device pixels: the toolkit has it zoomed, now and whenever the
// zoom changes.
void SetApplicationFont(const QFont& font);
// The font at the zoomed size: its pixel size (or point size) times the zoom, not rounded.
QFont ZoomedFont(QFont font);

// A widget that takes its zoomed place and font itself: the device screen tells each one when the zoom
// changes.
class Zoomable {
public:
    virtual void ApplyZoom() = 0;

protected:
    ~Zoomable() = default;
};

} // namespace platform
