#pragma once

#include "platform/system/system.h"

#include <QImage>

class QPainter;

namespace platform {

// A new owning bitmap handle holding `image`; DeleteObject frees it. `source` names the embedded BMP
// it was read from, whose 2x and 3x renders serve high-density screens; empty for a drawn image.
HBITMAP BitmapFromImage(QImage image, QString source = {});
// The embedded BMP a bitmap was read from; empty when it was made otherwise.
QString BitmapSource(HBITMAP bitmap);
// The image behind a bitmap handle; null for a null handle.
const QImage* ImageFromBitmap(HBITMAP bitmap);

// A bitmap handle for the embedded BMP at `path` (its own in the program's language when the build made
// one), which keeps its renders for other pixel ratios; null if it cannot be read. Qt's image format plugins
// are never asked: they serve other formats, and loading them all is a large part of a start-up.
HBITMAP LoadBitmapResource(const QString& path);

// Draws a bitmap into `target`, in the painter's logical pixels. On a device with a pixel ratio above 1
// the render made for that ratio is drawn (the next larger one, scaled down smoothly, in between), so
// pictures stay sharp; `smooth` asks for smooth scaling of the 1x bitmap too, when it is stretched.
void DrawBitmap(QPainter* painter, const QRect& target, HBITMAP bitmap, bool smooth = false);

// A device context is the painter that draws on a canvas; the handle does not own it.
HDC DcFromPainter(QPainter* painter);
QPainter* PainterFromDc(HDC dc);

} // namespace platform
