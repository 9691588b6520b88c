// SPDX-License-Identifier: MIT
#include "footerhelp.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <utility>

namespace korvan {

FooterHelp::FooterHelp(QWidget& window, std::function<void(int row)> show)
    : window_(window), show_(std::move(show)) {
    // Watches the window itself for its first Show event, which eventFilter turns into the first
    // help text.
    window_.installEventFilter(this);
}

void FooterHelp::Explain(QWidget& control, int row, Triggers triggers) {
    if (triggers.testFlag(OnFocus)) {
        control.installEventFilter(this);
        watches_.push_back({&control, OnFocus, row});
    }
    const Triggers mouse = triggers & ~Triggers(OnFocus);
    if (mouse) {
        // A list gets no mouse events of its own: its viewport does.
        auto* list = qobject_cast<QAbstractScrollArea*>(&control);
        QWidget* area = list != nullptr ? list->viewport() : &control;
        if (area != &control || !triggers.testFlag(OnFocus)) {
            area->installEventFilter(this);
        }
        if (mouse.testFlag(OnMouseMove)) {
            area->setMouseTracking(true);  // moves with no button pressed
        }
        watches_.push_back({area, mouse, row});
    }
}

bool FooterHelp::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Only a control that newly gets the focus explains itself, not one that keeps it
            // while its window or its drop-down comes and goes.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                Show(watched, OnFocus);
            }
            break;
        }
        case QEvent::MouseMove:
            // A filter sees the moves over a disabled control too, so they are dropped here.
            if (static_cast<QWidget*>(watched)->isEnabled()) {
                Show(watched, OnMouseMove);
            }
            break;
        case QEvent::MouseButtonPress:
            Show(watched, OnMouseDown);
            break;
        case QEvent::Show:
            // The window is compared first, so only its own Show event sets shown_; later ones
            // find it true and do nothing.
            if (watched == &window_ && !std::exchange(shown_, true)) {
                // The focus widget may be null, which matches no watch and leaves the footer
                // alone.
                Show(window_.focusWidget(), OnFocus);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// The first match in the order of the Explain calls wins, so a control explained twice for one
// trigger keeps its earlier row.
void FooterHelp::Show(const QObject* watched, Trigger trigger) {
    for (const Watch& watch : watches_) {
        if (watch.object == watched && watch.triggers.testFlag(trigger)) {
            show_(watch.row);
            return;
        }
    }
}

}  // namespace korvan
