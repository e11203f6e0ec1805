/*
 * Gives OnPaint a zoomed canvas over an optional background fill; the canvas is reachable through
 * canvas_ only while the handler runs.
 */
#include "platform/components/controls.h"

#include "platform/screen/zoom.h"

#include <QPainter>

namespace platform {

TPaintBox::TPaintBox(TControl* parent)
    : QWidget(parent->ClientWidget())
    , TControl(this) {
    setFocusPolicy(Qt::NoFocus);
    ShowInParent();
}

void TPaintBox::SetColor(TColor color) {
    color_ = color;
    update();
}

void TPaintBox::Invalidate() {
    update();
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (color_ != clDefault) {
        // Filled before the scaling below, because rect() is already in host pixels.
        painter.fillRect(rect(), ToQColor(color_));
    }
    painter.scale(Zoom(), Zoom());
    TCanvas canvas(&painter);
    canvas_ = &canvas;
    FireEvent(TEventContext::Painting, OnPaint, this);
    canvas_ = nullptr;
}

} // namespace platform
