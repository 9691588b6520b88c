// SPDX-License-Identifier: MIT
#include "pointershape.h"

namespace korvan {

// Gives the window a pointer shape for this object's lifetime; a null window makes both ends do
// nothing.
PointerShape::PointerShape(QWidget* window, Qt::CursorShape shape) : window_(window) {
    if (window_ == nullptr) {
        return;
    }
    hadPointer_ = window_->testAttribute(Qt::WA_SetCursor);
    previous_ = window_->cursor();
    window_->setCursor(shape);
}

PointerShape::~PointerShape() {
    if (window_ == nullptr) {
        return;
    }
    if (hadPointer_) {
        window_->setCursor(previous_);
    } else {
        // Setting previous_ here would stop the window following its parent's cursor.
        window_->unsetCursor();
    }
}

}  // namespace korvan
