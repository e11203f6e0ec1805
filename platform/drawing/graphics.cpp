/*
 * Turns colour numbers, font descriptions and bitmap handles into their Qt counterparts, and draws
 * with them on a borrowed QPainter. A canvas keeps its own brush, font, pen and pen position and
 * reads them at the moment of each drawing call, so changing one affects later calls, not what is
 * already drawn. Lines run from MoveTo through LineTo, which hands axis-parallel ones to
 * FillStraight and strokes the sloping ones itself. Fonts and bitmaps report changes through an
 * optional OnChange callback, called after the new value is stored.
 */
#include "platform/drawing/graphics.h"

#include "platform/system/fonts.h"
#include "platform/system/handles.h"
#include "platform/system/utf8.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int PointsPerInch = 72;
constexpr int DotsPerInch = 96;
// A dashed pen: dashes of this many device pixels, and gaps of this many.
constexpr int DashLength = 4;
constexpr int DashGap = 3;

// The device's selection is pale, with black text: an owner-drawn list keeps its own text colours on the
// selected entry, and its black and its pure red both read at better than 3:1 on this blue, where the
// style's saturated blue leaves red at about 1:1.
constexpr QRgb SelectionColour = 0xD0EBFF;
constexpr QRgb SelectedTextColour = 0x000000;

// The palette role for a system colour; one without a case of its own, clBtnFace among them, gets
// the button face.
QPalette::ColorRole SystemColorRole(TColor color) {
    switch (color) {
    case clWindow:
        return QPalette::Base;
    case clWindowText:
        return QPalette::Text;
    default:
        return QPalette::Button;
    }
}

} // namespace

QColor ToQColor(TColor color) {
    // The two selection colours carry the system bit as well, so they must be picked out before
    // the test for it; otherwise they would come out as the button face.
    if (color == clHighlight) {
        return QColor(SelectionColour);
    }
    if (color == clHighlightText) {
        return QColor(SelectedTextColour);
    }
    if (color & clSystemColor) {
        return QApplication::palette().color(QPalette::Active, SystemColorRole(color));
    }
    // Red sits in the low byte: clMaroon, 0x000080, gives red 128 with green and blue 0.
    const auto bgr = static_cast<std::uint32_t>(color);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TFont::TFont()
    : name_(DefaultFontName)
    , pixelSize_(DefaultFontPixels) {}

void TFont::SetName(const std::string& name) {
    name_ = name;
    changed();
}

void TFont::SetHeight(int height) {
    // The sign is dropped here and Height() puts a minus back, so -11 and 11 both store 11 pixels.
    pixelSize_ = std::abs(height);
    changed();
}

// Rounds to whole points: the default 11 pixels are 8.25 points and read as 8, and SetSize(8)
// gives 10.67, stored as 11 again.
int TFont::Size() const {
    return static_cast<int>(std::lround(pixelSize_ * double(PointsPerInch) / DotsPerInch));
}

void TFont::SetSize(int points) {
    pixelSize_ = static_cast<int>(std::lround(std::abs(points) * double(DotsPerInch) / PointsPerInch));
    changed();
}

void TFont::SetStyle(TFontStyles style) {
    style_ = style;
    changed();
}

void TFont::SetColor(TColor color) {
    color_ = color;
    changed();
}

// Copies the description but not OnChange, so this font's owner stays connected and is told once,
// after the last field is set.
void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    pixelSize_ = other.pixelSize_;
    style_ = other.style_;
    color_ = other.color_;
    changed();
}

QFont TFont::ToQFont() const {
    QFont font(InstalledFontFamily(name_));
    // A height of 0 is stored as it is and replaced by the default size only here.
    font.setPixelSize(pixelSize_ > 0 ? pixelSize_ : DefaultFontPixels);
    font.setBold(style_ & fsBold);
    font.setItalic(style_ & fsItalic);
    font.setUnderline(style_ & fsUnderline);
    font.setStrikeOut(style_ & fsStrikeOut);
    return font;
}

void TFont::changed() {
    if (OnChange) {
        OnChange();
    }
}

TBitmap::~TBitmap() {
    if (handle_) {
        DeleteObject(handle_);
    }
}

void TBitmap::SetHandle(HBITMAP handle) {
    // Setting the handle already held must stop here, or the bitmap being kept would be deleted
    // below.
    if (handle == handle_) {
        return;
    }
    if (handle_) {
        DeleteObject(handle_);
    }
    handle_ = handle;
    if (OnChange) {
        OnChange();
    }
}

bool TBitmap::Empty() const {
    const QImage* image = ImageFromBitmap(handle_);
    return !image || image->isNull();
}

int TBitmap::Width() const {
    const QImage* image = ImageFromBitmap(handle_);
    return image ? image->width() : 0;
}

int TBitmap::Height() const {
    const QImage* image = ImageFromBitmap(handle_);
    return image ? image->height() : 0;
}

TCanvas::TCanvas(QPainter* painter)
    : painter_(painter) {}

void TCanvas::FillRect(const TRect& rect) {
    if (brush_.Style() == bsClear) {
        return;
    }
    painter_->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ToQColor(brush_.Color()));
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (!bitmap) {
        return;
    }
    DrawBitmap(painter_, QRect(x, y, bitmap->Width(), bitmap->Height()), bitmap->Handle());
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    // A line to its own starting point also lands here and paints one dot as wide as the pen.
    if (to.x() == penPos_.x() || to.y() == penPos_.y()) {
        FillStraight(penPos_, to);
    } else {
        painter_->save();
        painter_->setRenderHint(QPainter::Antialiasing, true);
        QPen pen(ToQColor(pen_.Color()), pen_.Width(), pen_.Style() == psDash ? Qt::DashLine : Qt::SolidLine,
                 Qt::RoundCap);
        if (pen_.Style() == psDash) {
            // Qt counts dash patterns in pen widths, so the pixel lengths are divided by the
            // width: at width 2 the pattern is 2 and 1.5, which is 4 and 3 pixels.
            pen.setDashPattern({double(DashLength) / pen_.Width(), double(DashGap) / pen_.Width()});
        }
        painter_->setPen(pen);
        // Whole coordinates name a pixel's corner; half a pixel more reaches its centre.
        const QPointF centre(0.5, 0.5);
        painter_->drawLine(QPointF(penPos_) + centre, QPointF(to) + centre);
        painter_->restore();
    }
    penPos_ = to;
}

// Each dash is a rectangle of device pixels whose edges are rounded to host pixels one by one, so that
// the line is as thick everywhere and never smeared over a neighbouring row.
void TCanvas::FillStraight(QPoint from, QPoint to) {
    const bool horizontal = from.y() == to.y();
    const int start = horizontal ? std::min(from.x(), to.x()) : std::min(from.y(), to.y());
    // One past the last pixel, so that both end points are painted: x from 10 to 20 gives 10 up to
    // 21, and a dashed pen fills 10-13 and 17-20.
    const int end = (horizontal ? std::max(from.x(), to.x()) : std::max(from.y(), to.y())) + 1;
    // An odd width is centred on the line and an even one has its extra row after it: at y 5,
    // width 3 covers rows 4 to 6 and width 2 covers 5 and 6.
    const int across = (horizontal ? from.y() : from.x()) - (pen_.Width() - 1) / 2;
    const QTransform toHost = painter_->worldTransform();
    // A solid line is one piece as long as the whole, so the loop runs once; end is at least start
    // + 1, so the step is never 0.
    const int step = pen_.Style() == psDash ? DashLength + DashGap : end - start;
    const int length = pen_.Style() == psDash ? DashLength : end - start;
    painter_->save();
    // The rectangles are mapped by hand from here on, so the painter must not scale them a second
    // time.
    painter_->resetTransform();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    for (int at = start; at < end; at += step) {
        const int stop = std::min(at + length, end);
        const QRectF device = horizontal ? QRectF(at, across, stop - at, pen_.Width())
                                         : QRectF(across, at, pen_.Width(), stop - at);
        const QRectF host = toHost.mapRect(device);
        const int left = int(std::lround(host.left()));
        const int top = int(std::lround(host.top()));
        // At least one host pixel stays when the view is scaled down: at 0.3, device column 2
        // spans 0.6 to 0.9, both edges round to 1, and right becomes 2.
        const int right = std::max(left + 1, int(std::lround(host.right())));
        const int bottom = std::max(top + 1, int(std::lround(host.bottom())));
        painter_->fillRect(QRect(left, top, right - left, bottom - top), ToQColor(pen_.Color()));
    }
    painter_->restore();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    const QFont font = font_.ToQFont();
    const QFontMetrics metrics(font);
    const QString qtext = ToQString(text);
    if (brush_.Style() != bsClear) {
        painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()),
                           ToQColor(brush_.Color()));
    }
    painter_->save();
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setFont(font);
    painter_->setPen(ToQColor(font_.Color()));
    // Qt places text by its baseline, so the ascent is added to bring the top of the cell to y.
    painter_->drawText(QPoint(x, y + metrics.ascent()), qtext);
    painter_->restore();
}

int TCanvas::TextWidth(const std::string& text) const {
    return QFontMetrics(font_.ToQFont()).horizontalAdvance(ToQString(text));
}

int TCanvas::TextHeight(const std::string&) const {
    return QFontMetrics(font_.ToQFont()).height();
}

// Unlike the drawing methods, this leaves its settings on the painter after returning. They are a
// snapshot: after changing the font or brush, call it again before drawing through the handle.
HDC TCanvas::Handle() {
    painter_->setFont(font_.ToQFont());
    painter_->setPen(ToQColor(font_.Color()));
    if (brush_.Style() == bsClear) {
        painter_->setBackgroundMode(Qt::TransparentMode);
    } else {
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(ToQColor(brush_.Color()));
    }
    return DcFromPainter(painter_);
}

} // namespace platform
