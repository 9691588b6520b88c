#include "windowplacement.h"

#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace korvan {

void SetOuterSizeAndCentre(QWidget& window, const QSize& outer) {
    // The frame is known only once a window manager has framed the window; before that, and
    // where there is none, the widget is the whole window.
    const QSize frame = window.frameGeometry().size() - window.size();
    window.setFixedSize(outer - frame);
    CentreOnScreen(window);
}

void ShowAtOuterSize(QWidget& window, const QSize& outer) {
    SetOuterSizeAndCentre(window, outer);
    window.show();
    // A window manager frames the window only once it is shown.
    if (window.frameGeometry().size() != outer) {
        SetOuterSizeAndCentre(window, outer);
    }
    window.raise();
    window.activateWindow();
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize frame = window.frameGeometry().size();
    // move() places the frame's top-left corner for a top-level window.
    window.move(area.x() + (area.width() - frame.width()) / 2,
                area.y() + (area.height() - frame.height()) / 2);
}

}  // namespace korvan
