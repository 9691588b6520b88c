// SPDX-License-Identifier: MIT
#pragma once
// A list view that shows the keyboard focus on its whole area. The style marks only the current
// row of a focused list, so an empty list, or one without a current row, would take the focus
// with nothing changing on screen.

#include <QListView>

namespace korvan {

class ListBox : public QListView {
    Q_OBJECT

  public:
    explicit ListBox(QWidget* parent = nullptr);

    // For rows that keep one size whatever their texts (as TopRowCoupling gives them): a change
    // of many rows' texts then repaints what is on screen, without the work for every changed
    // row that a list of a million rows would pay at every change.
    void setFixedRowSizes(bool fixed) { fixedRowSizes_ = fixed; }

    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool fixedRowSizes_ = false;
};

}  // namespace korvan
