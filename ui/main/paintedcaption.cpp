// SPDX-License-Identifier: MIT
#include "paintedcaption.h"

namespace korvan {

// Makes a label that only names its buddy: it takes no focus or mouse events and paints nothing.
PaintedCaption::PaintedCaption(const QString& text, QWidget* buddy, QWidget* parent)
    : QLabel(text, parent) {
    setBuddy(buddy);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaintedCaption::paintEvent(QPaintEvent* /*event*/) {}

}  // namespace korvan
