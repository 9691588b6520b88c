// SPDX-License-Identifier: MIT
#include "listbox.h"

#include <QAccessible>
#include <QPainter>

#include "focusmarks.h"

namespace korvan {

ListBox::ListBox(QWidget* parent) : QListView(parent) {}

void ListBox::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                          const QList<int>& roles) {
    if (!fixedRowSizes_ || topLeft == bottomRight) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The rows stay where they are. The list view would lay out every row again, and the item
    // view would unite the rectangles of every changed row to find what to repaint; the part of
    // them on screen is at most the viewport.
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
}

void ListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Drawn over the rows, so it shows however the list is filled or scrolled.
    QPainter painter(viewport());
    DrawFocusFrame(*this, painter, viewport()->rect(), QPalette::Base);
}

}  // namespace korvan
