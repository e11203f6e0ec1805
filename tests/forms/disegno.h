#pragma once

#include <QRectF>

#include <string>
#include <vector>

class QColor;
class QWidget;

namespace bevometro::test {

// What a widget draws, as a paint engine receives it: each text with the box of its line (advance by
// ascent plus descent) and each filled rectangle (straight lines are drawn as such), in the widget's
// pixels.
struct Disegno {
    struct Testo {
        std::string testo;
        QRectF riquadro;
    };
    std::vector<Testo> testi;
    std::vector<QRectF> riempimenti;
};

Disegno Registra(QWidget* widget);

// What keeps a drawing's texts from being read: two texts that touch, a text that reaches outside
// `dentro`, a short stroke (a tick or a dash, no longer than `tratto`) that cuts into a text. Empty when
// all can be read.
std::vector<std::string> TestiIlleggibili(const Disegno& disegno, const QRectF& dentro, double tratto);

// Whether the drawing holds that text.
bool HaTesto(const Disegno& disegno, const std::string& testo);

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrasto(const QColor& a, const QColor& b);

} // namespace bevometro::test
