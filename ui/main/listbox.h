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

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace korvan
