#pragma once

#include <QLineF>
#include <QRectF>

#include <string>
#include <vector>

class QWidget;

namespace bevometro::test {

// What a widget draws, as a paint engine receives it: each text with the box of its line (advance by
// ascent plus descent) and each straight line, in the widget's pixels.
struct Disegno {
    struct Testo {
        std::string testo;
        QRectF riquadro;
    };
    std::vector<Testo> testi;
    std::vector<QLineF> linee;
};

Disegno Registra(QWidget* widget);

// What keeps a drawing's texts from being read: two texts that touch, a text that reaches outside
// `dentro`, a short line (a tick, up to `tacca` long) that cuts into a text. Lines cover a pen of
// `penna` pixels beyond their ends. Empty when all can be read.
std::vector<std::string> TestiIlleggibili(const Disegno& disegno, const QRectF& dentro, double tacca,
                                          double penna);

// Whether the drawing holds that text.
bool HaTesto(const Disegno& disegno, const std::string& testo);

} // namespace bevometro::test
