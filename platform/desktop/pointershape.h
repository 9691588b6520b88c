// SPDX-License-Identifier: MIT
#pragma once
// A pointer shape shown over a window for the lifetime of the object: the hourglass during list
// operations, the arrow with hourglass during a run. The window's own pointer comes back
// afterwards, also when guards nest; a window deleted meanwhile is left alone.

#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace korvan {

class PointerShape {
  public:
    PointerShape(QWidget* window, Qt::CursorShape shape);
    ~PointerShape();
    PointerShape(const PointerShape&) = delete;
    PointerShape& operator=(const PointerShape&) = delete;

  private:
    QPointer<QWidget> window_;
    bool hadPointer_ = false;  // the window had a pointer of its own before
    QCursor previous_;
};

}  // namespace korvan
