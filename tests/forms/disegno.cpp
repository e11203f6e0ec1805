/*
 * Turns a widget's painting into data that a test can examine, in place of a picture. Registra
 * renders the widget onto a Tela, a paint device whose engine, Motore, appends texts and
 * rectangles to the caller's Disegno, mapped by the transform last received. TestiIlleggibili and
 * HaTesto then work on that record alone and need no widget. Contrasto stands apart and compares
 * two colours.
 */
#include "tests/forms/disegno.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace bevometro::test {

namespace {

// Takes every primitive as it comes, untransformed, with the painter's transform beside it.
class Motore : public QPaintEngine {
public:
    // Claiming all the features keeps QPainter from emulating any of them, so a transform arrives
    // through updateState and not already worked into the coordinates.
    explicit Motore(Disegno& disegno)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , disegno_(disegno) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& stato) override {
        // The state tells only what changed, so the last transform is kept until another one is
        // marked dirty.
        if (stato.state() & QPaintEngine::DirtyTransform) {
            trasformazione_ = stato.transform();
        }
    }

    void drawTextItem(const QPointF& punto, const QTextItem& testo) override {
        // Lines stand on whole pixels, as the toolkit lays them out; the advance is the real one.
        const QFontMetrics righe(testo.font());
        // The point is the left end of the baseline, so the box starts one ascent above it:
        // baseline 50, ascent 10 and height 13 give rows 40 to 53.
        const QRectF riga(punto.x(), punto.y() - righe.ascent(),
                          QFontMetricsF(testo.font()).horizontalAdvance(testo.text()), righe.height());
        disegno_.testi.push_back({testo.text().toStdString(), trasformazione_.mapRect(riga)});
    }

    void drawRects(const QRectF* rettangoli, int quanti) override {
        for (int i = 0; i < quanti; ++i) {
            disegno_.riempimenti.push_back(trasformazione_.mapRect(rettangoli[i]));
        }
    }
    void drawRects(const QRect* rettangoli, int quanti) override {
        for (int i = 0; i < quanti; ++i) {
            disegno_.riempimenti.push_back(trasformazione_.mapRect(QRectF(rettangoli[i])));
        }
    }

    // Pictures and polygons leave nothing in the record, so a text drawn over one is not reported.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    Disegno& disegno_;
    QTransform trasformazione_;
};

class Tela : public QPaintDevice {
public:
    Tela(QSize dimensioni, Disegno& disegno)
        : dimensioni_(dimensioni)
        , motore_(disegno) {}

    QPaintEngine* paintEngine() const override { return &motore_; }

protected:
    int metric(PaintDeviceMetric metrica) const override {
        constexpr int Dpi = 96;
        switch (metrica) {
        case PdmWidth:
            return dimensioni_.width();
        case PdmHeight:
            return dimensioni_.height();
        case PdmWidthMM:
            // Inches times 25.4 in whole numbers: 240 pixels at 96 dpi are 240 * 254 / 960, cut
            // down to 63 mm.
            return dimensioni_.width() * 254 / (10 * Dpi);
        case PdmHeightMM:
            return dimensioni_.height() * 254 / (10 * Dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return Dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this fixed-point value by the same scale, which gives a ratio of exactly
            // 1: recorded boxes are in the widget's own pixels.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize dimensioni_;
    // Mutable because paintEngine() is const but must hand out an engine that painting changes.
    mutable Motore motore_;
};

} // namespace

namespace {

std::string Descrivi(const Disegno::Testo& testo) {
    const QRectF& r = testo.riquadro;
    return "\"" + testo.testo + "\" at " + std::to_string(r.left()) + "," + std::to_string(r.top()) + " to " +
           std::to_string(r.right()) + "," + std::to_string(r.bottom());
}

// Boxes that only share an edge do not overlap.
bool SiCoprono(const QRectF& a, const QRectF& b) {
    // Shrinking one box absorbs the rounding left by the transforms: an overlap thinner than this
    // does not count.
    constexpr double Margine = 0.01;
    return a.adjusted(Margine, Margine, -Margine, -Margine).intersects(b);
}

} // namespace

std::vector<std::string> TestiIlleggibili(const Disegno& disegno, const QRectF& dentro, double tratto) {
    std::vector<std::string> difetti;
    const std::vector<Disegno::Testo>& testi = disegno.testi;
    for (std::size_t i = 0; i < testi.size(); ++i) {
        if (!dentro.contains(testi[i].riquadro)) {
            difetti.push_back(Descrivi(testi[i]) + " is outside the readable area");
        }
        // Starting after i reports a pair once and never compares a text with itself.
        for (std::size_t j = i + 1; j < testi.size(); ++j) {
            if (SiCoprono(testi[i].riquadro, testi[j].riquadro)) {
                difetti.push_back(Descrivi(testi[i]) + " touches " + Descrivi(testi[j]));
            }
        }
        for (const QRectF& riempimento : disegno.riempimenti) {
            // The longer side decides: with `tratto` 4 a tick of 1 by 4 counts, while an axis of
            // 200 by 1 may pass behind a text.
            if (std::max(riempimento.width(), riempimento.height()) <= tratto &&
                SiCoprono(riempimento, testi[i].riquadro)) {
                difetti.push_back(Descrivi(testi[i]) + " is cut by a tick or a dash");
            }
        }
    }
    return difetti;
}

bool HaTesto(const Disegno& disegno, const std::string& testo) {
    return std::any_of(disegno.testi.begin(), disegno.testi.end(),
                       [&](const Disegno::Testo& t) { return t.testo == testo; });
}

Disegno Registra(QWidget* widget) {
    Disegno disegno;
    Tela tela(widget->size(), disegno);
    // Rendering is finished when the call returns; until then the engine writes through a
    // reference to `disegno`.
    widget->render(&tela);
    return disegno;
}

double Contrasto(const QColor& a, const QColor& b) {
    const auto luminanza = [](const QColor& c) {
        const auto lineare = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
    };
    // The added 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, equal
    // colours give 1, in either order.
    const double x = luminanza(a) + 0.05;
    const double y = luminanza(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

} // namespace bevometro::test
