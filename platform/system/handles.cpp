/*
 * Implements bitmap handles as heap objects pairing a QImage with its source name, while
 * device-context handles are just painter pointers cast back and forth.
 */
#include "platform/system/handles.h"

#include <QPainter>

namespace platform {

struct HBITMAP__ {
    QImage image;
    QString source;
};

HBITMAP BitmapFromImage(QImage image, QString source) {
    return new HBITMAP__{std::move(image), std::move(source)};
}

QString BitmapSource(HBITMAP bitmap) {
    return bitmap ? bitmap->source : QString();
}

// The pointer leads into the handle's own storage, so DeleteObject ends its life too.
const QImage* ImageFromBitmap(HBITMAP bitmap) {
    return bitmap ? &bitmap->image : nullptr;
}

BOOL DeleteObject(HBITMAP bitmap) {
    if (!bitmap)
        return 0;
    delete bitmap;
    return 1;
}

HDC DcFromPainter(QPainter* painter) {
    return reinterpret_cast<HDC>(painter);
}

QPainter* PainterFromDc(HDC dc) {
    return reinterpret_cast<QPainter*>(dc);
}

} // namespace platform
