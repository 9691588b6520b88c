// SPDX-License-Identifier: MIT
#include "windowplacement.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace korvan {

namespace {

// One coordinate of the frame's top-left corner: centred on the whole screen, then moved as
// little as keeps the frame inside the available area (the screen less its panels). A frame
// longer than the area starts where the area starts, so that the title bar and the left edge
// stay within reach.
int Place(int screenStart, int screenLength, int areaStart, int areaLength, int frameLength) {
    const int centred = screenStart + (screenLength - frameLength) / 2;
    const int lastInside = areaStart + areaLength - frameLength;
    return std::max(areaStart, std::min(centred, lastInside));
}

bool Framed(const QWidget& window) {
    return window.frameGeometry() != window.geometry();
}

// The name a window's frame watcher goes by, so that a window has one at most.
QString FrameWatcherName() {
    return QStringLiteral("FrameWatcher");
}

// A window manager frames a window some time after it was shown, and then moves it. This waits
// for that, places the window again by its frame, and goes; where no window manager frames the
// window it waits for nothing.
class FrameWatcher : public QObject {
  public:
    FrameWatcher(QWidget& window, std::optional<QSize> outer)
        : QObject(&window), window_(window), outer_(outer) {
        setObjectName(FrameWatcherName());
        window.installEventFilter(this);
    }

    static void Watch(QWidget& window, std::optional<QSize> outer) {
        if (!Framed(window) &&
            window.findChild<QObject*>(FrameWatcherName(), Qt::FindDirectChildrenOnly) == nullptr) {
            new FrameWatcher(window, outer);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize) && Framed(window_)) {
            window_.removeEventFilter(this);
            if (outer_) {
                SetOuterSizeAndCentre(window_, *outer_);
            } else {
                CentreOnScreen(window_);
            }
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& window_;
    std::optional<QSize> outer_;
};

// Makes a window transient for its owner's window each time it is shown. Qt passes the link on
// to the window manager as it shows the native window, which it creates on the first showing,
// after the window has been placed: a native window created earlier would keep the placement
// rules of an unplaced window.
//
// The link goes when the owner is closed (hidden by the program, not minimised by the user):
// Qt does not count a window transient for another as one that keeps the program running, and
// would end the program with the owner while this window is still open.
class TransientLink : public QObject {
  public:
    TransientLink(QWidget& window, QWidget& owner)
        : QObject(&window), window_(window), owner_(owner.window()) {
        window.installEventFilter(this);
        owner_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            LinkTo(ownerOpen_ && owner_ ? owner_->windowHandle() : nullptr);
        } else if (watched == owner_.data() && !event->spontaneous()) {
            if (event->type() == QEvent::Hide) {
                ownerOpen_ = false;
                LinkTo(nullptr);
            } else if (event->type() == QEvent::Show) {
                ownerOpen_ = true;
            }
        }
        return false;
    }

  private:
    void LinkTo(QWindow* owner) {
        if (QWindow* native = window_.windowHandle()) {
            native->setTransientParent(owner);
        }
    }

    QWidget& window_;
    QPointer<QWidget> owner_;
    bool ownerOpen_ = true;
};

}  // namespace

void SetOuterSizeAndCentre(QWidget& window, const QSize& outer) {
    // The frame is known only once a window manager has framed the window; before that, and
    // where there is none, the widget is the whole window.
    const QSize frame = window.frameGeometry().size() - window.size();
    window.setFixedSize(outer - frame);
    CentreOnScreen(window);
}

void ShowAtOuterSize(QWidget& window, const QSize& outer) {
    SetOuterSizeAndCentre(window, outer);
    BringToFront(window);
    // A window manager frames the window only once it is shown.
    if (window.frameGeometry().size() != outer) {
        SetOuterSizeAndCentre(window, outer);
    }
    FrameWatcher::Watch(window, outer);
}

void BringToFront(QWidget& window) {
    // A minimised window still counts as shown: show() alone leaves it in the taskbar.
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect whole = screen->geometry();
    const QRect area = screen->availableGeometry();
    const QSize frame = window.frameGeometry().size();
    // move() places the frame's top-left corner for a top-level window.
    window.move(Place(whole.x(), whole.width(), area.x(), area.width(), frame.width()),
                Place(whole.y(), whole.height(), area.y(), area.height(), frame.height()));
}

void KeepAbove(QWidget& window, QWidget& owner) {
    new TransientLink(window, owner);
}

void ShowCentred(QWidget& window) {
    CentreOnScreen(window);
    window.show();
    // Showing it may have given it its frame; a window manager may frame it later still.
    CentreOnScreen(window);
    FrameWatcher::Watch(window, std::nullopt);
}

}  // namespace korvan
