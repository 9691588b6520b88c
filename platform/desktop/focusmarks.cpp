// SPDX-License-Identifier: MIT
#include "focusmarks.h"

#include <QEvent>
#include <QObject>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace korvan {

namespace {

// Sets the window's keyboard-focus flag at construction and again on each show event, through an
// event filter on the window. The window is the filter's parent, so it deletes the filter and the
// reference never outlives it.
class FocusMarker : public QObject {
  public:
    explicit FocusMarker(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
        window_.setAttribute(Qt::WA_KeyboardFocusChange);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Seen after showing has cleared the flag and before anything is painted.
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.setAttribute(Qt::WA_KeyboardFocusChange);
        }
        // False passes the event on; true would keep the window from handling it.
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

void MarkFocusFromTheStart(QWidget& window) {
    new FocusMarker(window);
}

void DrawFocusFrame(const QWidget& control, QPainter& painter, const QRect& frame,
                    QPalette::ColorRole background) {
    QStyleOptionFocusRect option;
    // Fills the state, including the window's keyboard-focus flag, and sets rect to the whole
    // control, so the frame must be assigned afterwards.
    option.initFrom(&control);
    option.rect = frame;
    option.backgroundColor = control.palette().color(background);
    control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &control);
}

}  // namespace korvan
