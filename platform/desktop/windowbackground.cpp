// SPDX-License-Identifier: MIT
#include "windowbackground.h"

#include <QPalette>
#include <QWidget>

namespace korvan {

// Changes two roles in a copy of the widget's own palette, keeping the rest; a child widget paints
// its background only with auto-fill on.
void FillBackground(QWidget& widget, const QColor& background) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace korvan
