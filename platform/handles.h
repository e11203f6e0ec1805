#pragma once

#include "platform/system.h"

#include <QImage>

class QPainter;

namespace platform {

// A new owning bitmap handle holding `image`; DeleteObject frees it.
HBITMAP bitmapFromImage(QImage image);
// The image behind a bitmap handle; null for a null handle.
const QImage* imageFromBitmap(HBITMAP bitmap);

// A device context is the painter that draws on a canvas; the handle does not own it.
HDC dcFromPainter(QPainter* painter);
QPainter* painterFromDc(HDC dc);

} // namespace platform
