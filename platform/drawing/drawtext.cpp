/*
 * Breaks text into lines for a rectangle, cuts them where asked and paints them. DrawTextW
 * converts its arguments to Qt types, lets layoutDrawText compute lines and baselines, then draws
 * each line with the painter's own font. The layout paints nothing, and of the format flags it
 * reads only word break, edit control and the two ellipsis flags.
 */
#include "platform/drawing/drawtext.h"

#include "platform/system/handles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace platform {

namespace {

const QChar Ellipsis(0x2026);

// Hard line breaks of any convention become the separator that QTextLayout breaks at.
QString WithLineSeparators(QString text) {
    // The pair must go first; otherwise "\r\n" would become two separators and add an empty line.
    text.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    text.replace(QChar(u'\n'), QChar(QChar::LineSeparator));
    text.replace(QChar(u'\r'), QChar(QChar::LineSeparator));
    return text;
}

// A line's span includes its trailing spaces and separator; they are dropped so that they do not
// count towards its width.
QString LineText(const QString& text, int start, int length) {
    QString line = text.mid(start, length);
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    return line;
}

struct LineSpan {
    int start;
    int length;
};

std::vector<LineSpan> breakLines(const QString& text, const QFont& font, QPaintDevice* device, qreal width,
                                 bool wordBreak) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    // ManualWrap breaks only at the separators, so a long line stays whole whatever the width.
    option.setWrapMode(wordBreak ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    std::vector<LineSpan> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the length is
        // read or the next line created.
        line.setLineWidth(width);
        spans.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return spans;
}

// The last visible line when more text follows: as much of the rest as fits, then the ellipsis.
QString CutWithEllipsis(const QFontMetricsF& metrics, const QString& text, int start, qreal width) {
    QString rest = text.mid(start).simplified();
    QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
    // Short lines joined by simplified() may fit whole and get no ellipsis; one is then added and
    // the result cut again if it is too wide.
    if (!cut.endsWith(Ellipsis))
        cut = metrics.elidedText(rest + Ellipsis, Qt::ElideRight, width);
    return cut;
}

} // namespace

DrawTextLayout layoutDrawText(const QString& text, const QFont& font, QPaintDevice* device, const QRect& rect,
                              UINT format) {
    DrawTextLayout result;
    const qreal width = rect.width();
    if (text.isEmpty() || width <= 0 || rect.height() <= 0)
        return result;

    const QString prepared = WithLineSeparators(text);
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const qreal lineHeight = metrics.height();
    const auto spans = breakLines(prepared, font, device, width, format & DT_WORDBREAK);

    // An edit control shows no partly visible last line.
    const qreal fitting = rect.height() / lineHeight;
    // With a height of 50 and lines of 16, 3.125 lines fit: four are laid out, or three for an
    // edit control.
    const auto visible = std::min<std::size_t>(
        spans.size(),
        static_cast<std::size_t>(format & DT_EDITCONTROL ? std::floor(fitting) : std::ceil(fitting)));
    const bool ellipsis = format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);

    for (std::size_t i = 0; i < visible; ++i) {
        QString line = LineText(prepared, spans[i].start, spans[i].length);
        const bool textFollows = i + 1 == visible && visible < spans.size();
        if (ellipsis && textFollows)
            line = CutWithEllipsis(metrics, prepared, spans[i].start, width);
        else if (ellipsis && metrics.horizontalAdvance(line) > width)
            line = metrics.elidedText(line, Qt::ElideRight, width);
        const QPointF baseline(rect.left(),
                               rect.top() + static_cast<qreal>(i) * lineHeight + metrics.ascent());
        result.lines.push_back({line, baseline});
    }
    // Rounded once over the total, so fractions do not add up: three lines of 15.4 give 46, not
    // 45.
    result.height = static_cast<int>(std::lround(static_cast<qreal>(visible) * lineHeight));
    return result;
}

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format) {
    QPainter* painter = PainterFromDc(dc);
    if (!painter || !text || !rect)
        return 0;
    // A negative length means the text ends at its terminating zero.
    const QString string = length < 0 ? QString::fromUtf16(text) : QString::fromUtf16(text, length);
    // RECT excludes its right and bottom edges, while QRect's corner points are inclusive: left 10
    // and right 110 become 10 to 109, a width of 100.
    const QRect area(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    const DrawTextLayout layout = layoutDrawText(string, painter->font(), painter->device(), area, format);
    for (const DrawTextLine& line : layout.lines)
        painter->drawText(line.baseline, line.text);
    return layout.height;
}

} // namespace platform
