// SPDX-License-Identifier: MIT
#pragma once
// A window or panel in one flat colour, with black text on it.

#include <QColor>

class QWidget;

namespace korvan {

// Fills `widget` with `background` behind its children and writes its text in black.
void FillBackground(QWidget& widget, const QColor& background);

}  // namespace korvan
