// SPDX-License-Identifier: MIT
#include "dialogbutton.h"

#include <QPainter>

#include "focusmarks.h"

namespace korvan {

DialogButton::DialogButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void DialogButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    constexpr int Inset = 3;  // inside the outline, clear of the caption
    QPainter painter(this);
    DrawFocusFrame(*this, painter, rect().adjusted(Inset, Inset, -Inset, -Inset), QPalette::Button);
}

}  // namespace korvan
