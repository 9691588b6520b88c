// SPDX-License-Identifier: MIT
#pragma once
// Keeps two side-by-side lists row for row: the same rows and the same top row.

#include <QObject>

class QListView;

namespace korvan {

class FixedRowDelegate;

// Both views get rows of one height, the taller of the two fonts' natural rows, and no
// horizontal scroll bar: a long text is elided at the view's edge instead, so the rows can
// never differ in height and the viewports lose nothing at the bottom. Given views of the same
// height and frame, side by side, row i of one then stands beside row i of the other whenever
// both show the same top row, also scrolled to the end.
//
// A click in either view, or a key that moves its current row, scrolls the other view so that
// both show the same top row. Nothing else passes between them: neither selection nor current
// row. The first view is the number column, rebuilt whole (a model reset) after every change of
// the rename list: like a list that is emptied and refilled, it then shows its first rows, while
// the other may stay scrolled down until the next click; its rows are drawn as a column of
// numbers (FixedRowDelegate). Both views must have their models and outlive this object.
class TopRowCoupling : public QObject {
    Q_OBJECT

  public:
    TopRowCoupling(QListView* first, QListView* second, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FirstClicked();
    void SecondClicked();
    void FirstCurrentChanged();
    void SecondCurrentChanged();
    void FirstRebuilt();
    void MatchRowHeights();
    static void Align(QListView* from, QListView* to);

    QListView* const first_;
    QListView* const second_;
    FixedRowDelegate* const firstRows_;   // owned by the first view
    FixedRowDelegate* const secondRows_;  // owned by the second view
    QListView* keyView_ = nullptr;        // the view handling a key press just now
};

}  // namespace korvan
