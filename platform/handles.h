#pragma once

#include "platform/system.h"

#include <QImage>

class QPainter;

namespace platform {

// A new owning bitmap handle holding `image`; DeleteObject frees it.
HBITMAP bitmapFromImage(QImage image);
// The image behind a bitmap handle; null for a null handle.
const QImage* imageFromBitmap(HBITMAP bitmap);

// The BMP file at `path` (a file or an embedded resource); null if it cannot be read. Qt's image format
// plugins are never asked: they serve other formats, and loading them all is a large part of a start-up.
QImage readBmp(const QString& path);

// A device context is the painter that draws on a canvas; the handle does not own it.
HDC dcFromPainter(QPainter* painter);
QPainter* painterFromDc(HDC dc);

} // namespace platform
