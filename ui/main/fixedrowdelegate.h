// SPDX-License-Identifier: MIT
#pragma once
// The rows of the two lists TopRowCoupling keeps side by side.

#include <QStyledItemDelegate>

namespace korvan {

// Rows of one given height and no width of their own: a view without wrapping stretches each
// row to its viewport, and the text is elided there. A row whose text is elided shows it whole
// as its tooltip, unless the row has a tooltip of its own.
//
// For a column of numbers (`numbers`), which is narrow, the text keeps a pixel from the row's
// edges instead of the style's margin, and a number that would not show whole loses its
// leading blank first: at the number column's design width that shows six digits whole beside
// its scroll bar.
class FixedRowDelegate : public QStyledItemDelegate {
  public:
    FixedRowDelegate(bool numbers, QObject* parent);

    void setRowHeight(int height) { height_ = height; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The text as the row at `option.rect` shows it, elided where it must be.
    QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  private:
    // The room the row's text is drawn in, `item` being the row's option for its index.
    QRect TextRoom(const QStyleOptionViewItem& item) const;

    const bool numbers_;
    int height_ = 1;
};

}  // namespace korvan
