#pragma once

#include "platform/drawing/graphics.h"

#include <QPalette>

class QWidget;

namespace platform {

// Colours and flags that the controls' sources share.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);
// Gives `role` the control's colour; clDefault keeps the style's own.
void SetBackground(QWidget* widget, QPalette::ColorRole role, TColor color);

inline unsigned FlagIf(bool condition, unsigned flag) {
    return condition ? flag : 0u;
}

} // namespace platform
