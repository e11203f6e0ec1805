#pragma once

#include "platform/system/system.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

class QColor;
class QFont;
class QPainter;

// Colours, fonts, bitmaps and the canvas of the component library. Texts are UTF-8 std::string
// throughout the library; Qt strings stay inside it.
namespace platform {

// A colour in the original numbering: 0x00BBGGRR (the low byte is red), or a system colour
// (0x80000000 + index) that follows the running style's palette.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000);
inline constexpr TColor clWindow = clSystemColor + 5;
inline constexpr TColor clWindowText = clSystemColor + 8;
inline constexpr TColor clHighlight = clSystemColor + 13;
inline constexpr TColor clHighlightText = clSystemColor + 14;
inline constexpr TColor clBtnFace = clSystemColor + 15;
// The control's own default colour (its widget's palette).
inline constexpr TColor clDefault = 0x20000000;

// The Qt colour of `color`, system colours resolved against the application palette; the selection
// colours are the device's own.
QColor ToQColor(TColor color);

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font described as the designs give it. Height in pixels: negative is the character height (the
// usual form), positive the cell height; Size is in points at 96 dots per inch. Whichever of the two is
// set last decides the size. "MS Sans Serif", "Verdana" and "Tahoma" are mapped to installed fonts.
class TFont {
public:
    TFont();

    std::string Name() const { return name_; }
    void SetName(const std::string& name);
    int Height() const { return -pixelSize_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void Assign(const TFont& other);

    QFont ToQFont() const;
    // Called after every change, so the control that owns the font can apply it.
    std::function<void()> OnChange;

private:
    void changed();

    std::string name_;
    int pixelSize_;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

enum TPenStyle { psSolid, psDash };

// What lines are drawn with; the width is in device pixels.
class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width < 1 ? 1 : width; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style) { style_ = style; }

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

// A bitmap object that holds at most one bitmap handle and owns it: a new handle releases the one it
// replaces (DeleteObject), and so does the destructor.
class TBitmap {
public:
    TBitmap() = default;
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    HBITMAP Handle() const { return handle_; }
    void SetHandle(HBITMAP handle);
    bool Empty() const;
    int Width() const;
    int Height() const;

    // Called after the handle changed.
    std::function<void()> OnChange;

private:
    HBITMAP handle_ = nullptr;
};

class TPicture {
public:
    TBitmap* Bitmap() { return &bitmap_; }

private:
    TBitmap bitmap_;
};

// Drawing on a QPainter that the owning control lends for one paint (an owner-drawn list item, a paint
// box), in device pixels: the painter takes them to the host's. Lines and text are drawn as vectors at
// the host's resolution; a line along an axis covers whole host pixels, so it stays sharp at any zoom.
class TCanvas {
public:
    explicit TCanvas(QPainter* painter);

    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }
    TPen* Pen() { return &pen_; }
    // The pen's place: where the next LineTo starts.
    void MoveTo(int x, int y);
    // A line from the pen's place to (x, y), both ends included; the pen moves there. A line along an
    // axis covers the pixels from its place on, Width() of them across; a sloping one is centred on the
    // pixels' centres and smoothed.
    void LineTo(int x, int y);
    // The text in the font, its cell's top-left corner at (x, y), over the brush unless it is clear.
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // Fills with the brush colour; a clear brush fills nothing.
    void FillRect(const TRect& rect);
    // Draws the bitmap at its own size with its top-left corner at (x, y); an empty bitmap draws nothing.
    void Draw(int x, int y, TBitmap* bitmap);
    // The device context for DrawTextW: the painter with the canvas's font, font colour and, for a
    // clear brush, a transparent background.
    HDC Handle();

private:
    void FillStraight(QPoint from, QPoint to);

    QPainter* painter_;
    TBrush brush_;
    TFont font_;
    TPen pen_;
    QPoint penPos_;
};

} // namespace platform
