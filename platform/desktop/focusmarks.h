// SPDX-License-Identifier: MIT
#pragma once
// The style draws its focus marks (the frame round a focused button or drop-down list) only in a
// window whose focus the keyboard has moved, and Qt forgets that each time a window is shown. A
// window of this program starts with the focus on a control that the user should see.

#include <QPalette>

class QPainter;
class QRect;
class QWidget;

namespace korvan {

// Shows the focus marks in `window` from every showing on, before any key is pressed.
void MarkFocusFromTheStart(QWidget& window);

// Draws the style's focus frame of `control` round `frame` with `painter`, over the control's
// `background` colour.
void DrawFocusFrame(const QWidget& control, QPainter& painter, const QRect& frame,
                    QPalette::ColorRole background);

}  // namespace korvan
