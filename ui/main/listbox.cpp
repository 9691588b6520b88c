#include "listbox.h"

#include <QPainter>

#include "focusmarks.h"

namespace korvan {

ListBox::ListBox(QWidget* parent) : QListView(parent) {}

void ListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Drawn over the rows, so it shows however the list is filled or scrolled.
    QPainter painter(viewport());
    DrawFocusFrame(*this, painter, viewport()->rect(), QPalette::Base);
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    viewport()->update();
}

void ListBox::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

}  // namespace korvan
