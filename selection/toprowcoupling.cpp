#include "toprowcoupling.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QPoint>

namespace korvan {

TopRowCoupling::TopRowCoupling(QListView* first, QListView* second, QObject* parent)
    : QObject(parent), first_(first), second_(second) {
    connect(first_, &QAbstractItemView::clicked, this, &TopRowCoupling::FirstClicked);
    connect(second_, &QAbstractItemView::clicked, this, &TopRowCoupling::SecondClicked);
    first_->installEventFilter(this);
    second_->installEventFilter(this);
    if (first_->model() != nullptr) {
        connect(first_->model(), &QAbstractItemModel::modelReset, this,
                &TopRowCoupling::FirstRebuilt);
    }
}

bool TopRowCoupling::eventFilter(QObject* watched, QEvent* event) {
    // The view moves its current row while it handles the key press, after this filter has
    // seen it; the press marks the view until its next event, so that only current-row moves
    // made by a key align the lists, not those made by the program.
    if (watched != first_ && watched != second_) {
        return QObject::eventFilter(watched, event);
    }
    keyView_ = nullptr;
    if (event->type() == QEvent::KeyPress) {
        keyView_ = watched == first_ ? first_ : second_;
        // The views' selection models may be set or replaced at any time: connect on use.
        if (QItemSelectionModel* selection = keyView_->selectionModel(); selection != nullptr) {
            connect(selection, &QItemSelectionModel::currentChanged, this,
                    keyView_ == first_ ? &TopRowCoupling::FirstCurrentChanged
                                       : &TopRowCoupling::SecondCurrentChanged,
                    Qt::UniqueConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TopRowCoupling::FirstClicked() {
    Align(first_, second_);
}

void TopRowCoupling::SecondClicked() {
    Align(second_, first_);
}

void TopRowCoupling::FirstRebuilt() {
    first_->scrollToTop();
}

void TopRowCoupling::FirstCurrentChanged() {
    if (keyView_ == first_) {
        Align(first_, second_);
    }
}

void TopRowCoupling::SecondCurrentChanged() {
    if (keyView_ == second_) {
        Align(second_, first_);
    }
}

void TopRowCoupling::Align(QListView* from, QListView* to) {
    const int top = from->indexAt(QPoint(1, 1)).row();
    if (top < 0 || to->model() == nullptr || top >= to->model()->rowCount()) {
        return;
    }
    to->scrollTo(to->model()->index(top, 0), QAbstractItemView::PositionAtTop);
}

}  // namespace korvan
