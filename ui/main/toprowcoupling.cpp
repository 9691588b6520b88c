// SPDX-License-Identifier: MIT
#include "toprowcoupling.h"

#include "fixedrowdelegate.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace korvan {

namespace {

// The height the view's style gives a row of plain text in the view's font.
int NaturalRowHeight(const QListView* view) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    option.decorationSize = QSize();
    return view->style()
        ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view)
        .height();
}

void UseFixedRows(QListView* view, FixedRowDelegate* rows) {
    view->setItemDelegate(rows);
    view->setUniformItemSizes(true);
    view->setWrapping(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

}  // namespace

TopRowCoupling::TopRowCoupling(QListView* first, QListView* second, QObject* parent)
    : QObject(parent),
      first_(first),
      second_(second),
      firstRows_(new FixedRowDelegate(true, first)),
      secondRows_(new FixedRowDelegate(false, second)) {
    UseFixedRows(first_, firstRows_);
    UseFixedRows(second_, secondRows_);
    MatchRowHeights();
    connect(first_, &QAbstractItemView::clicked, this, &TopRowCoupling::FirstClicked);
    connect(second_, &QAbstractItemView::clicked, this, &TopRowCoupling::SecondClicked);
    first_->installEventFilter(this);
    second_->installEventFilter(this);
    if (first_->model() != nullptr) {
        connect(first_->model(), &QAbstractItemModel::modelReset, this,
                &TopRowCoupling::FirstRebuilt);
    }
}

void TopRowCoupling::MatchRowHeights() {
    const int height = std::max(NaturalRowHeight(first_), NaturalRowHeight(second_));
    firstRows_->setRowHeight(height);
    secondRows_->setRowHeight(height);
    first_->doItemsLayout();
    second_->doItemsLayout();
}

bool TopRowCoupling::eventFilter(QObject* watched, QEvent* event) {
    // The view moves its current row while it handles the key press, after this filter has
    // seen it; the press marks the view until its next event, so that only current-row moves
    // made by a key align the lists, not those made by the program.
    if (watched != first_ && watched != second_) {
        return QObject::eventFilter(watched, event);
    }
    keyView_ = nullptr;
    switch (event->type()) {
        case QEvent::KeyPress:
            keyView_ = watched == first_ ? first_ : second_;
            // The views' selection models may be set or replaced at any time: connect on use.
            if (QItemSelectionModel* selection = keyView_->selectionModel(); selection != nullptr) {
                connect(selection, &QItemSelectionModel::currentChanged, this,
                        keyView_ == first_ ? &TopRowCoupling::FirstCurrentChanged
                                           : &TopRowCoupling::SecondCurrentChanged,
                        Qt::UniqueConnection);
            }
            break;
        case QEvent::FontChange:
        case QEvent::StyleChange:
            MatchRowHeights();
            break;
        default:
            break;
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
