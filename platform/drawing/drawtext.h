#pragma once

#include "platform/system/system.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

class QPaintDevice;

namespace platform {

struct DrawTextLine {
    QString text;
    QPointF baseline; // where the line's text starts, on its baseline
};

struct DrawTextLayout {
    std::vector<DrawTextLine> lines;
    int height = 0; // of the text drawn
};

// The lines that DrawTextW draws for `text` in `rect` with `format`, in `font` as measured on `device`
// (the screen's resolution when null).
DrawTextLayout layoutDrawText(const QString& text, const QFont& font, QPaintDevice* device, const QRect& rect,
                              UINT format);

} // namespace platform
