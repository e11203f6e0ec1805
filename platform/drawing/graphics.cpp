#include "platform/drawing/graphics.h"

#include "platform/system/fonts.h"
#include "platform/system/handles.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace platform {

namespace {

constexpr int PointsPerInch = 72;
constexpr int DotsPerInch = 96;

// The device's selection is pale, with black text: an owner-drawn list keeps its own text colours on the
// selected entry, and its black and its pure red both read at better than 3:1 on this blue, where the
// style's saturated blue leaves red at about 1:1.
constexpr QRgb SelectionColour = 0xD0EBFF;
constexpr QRgb SelectedTextColour = 0x000000;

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
    if (color == clHighlight) {
        return QColor(SelectionColour);
    }
    if (color == clHighlightText) {
        return QColor(SelectedTextColour);
    }
    if (color & clSystemColor) {
        return QApplication::palette().color(QPalette::Active, SystemColorRole(color));
    }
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
    pixelSize_ = std::abs(height);
    changed();
}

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

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    pixelSize_ = other.pixelSize_;
    style_ = other.style_;
    color_ = other.color_;
    changed();
}

QFont TFont::ToQFont() const {
    QFont font(InstalledFontFamily(name_));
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
