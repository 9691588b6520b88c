// SPDX-License-Identifier: MIT
#include "runinputlock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>

namespace korvan {

RunInputLock::RunInputLock(std::vector<QWidget*> windows, QWidget* free) : free_(free) {
    for (QWidget* window : windows) {
        windows_.emplace_back(window);
    }
    // On the application: input reaches the controls themselves before their window sees it.
    QCoreApplication::instance()->installEventFilter(this);
}

RunInputLock::~RunInputLock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RunInputLock::Locked(const QWidget& widget) const {
    const QWidget* window = widget.window();
    return std::any_of(windows_.begin(), windows_.end(),
                       [window](const QPointer<QWidget>& locked) { return locked == window; });
}

bool RunInputLock::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    const auto& widget = *static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Shortcut:
            return Locked(widget) && &widget != free_;
        case QEvent::KeyPress: {
            // Esc in the main window is QUIT's.
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool quit = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                              !windows_.empty() && widget.window() == windows_.front();
            return Locked(widget) && !quit;
        }
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return Locked(widget);
        default:
            return false;
    }
}

}  // namespace korvan
