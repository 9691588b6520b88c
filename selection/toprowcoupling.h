#pragma once
// Keeps two side-by-side lists scrolled to the same top row.

#include <QObject>

class QListView;

namespace korvan {

// A click in either view, or a key that moves its current row, scrolls the other view so that
// both show the same top row. Nothing else passes between them: neither selection nor current
// row. The first view is the number column, rebuilt whole (a model reset) after every change of
// the rename list: like a list that is emptied and refilled, it then shows its first rows, while
// the other may stay scrolled down until the next click. Both views must have their models and
// outlive this object.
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
    static void Align(QListView* from, QListView* to);

    QListView* first_;
    QListView* second_;
    QListView* keyView_ = nullptr;  // the view handling a key press just now
};

}  // namespace korvan
