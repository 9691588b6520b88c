// SPDX-License-Identifier: MIT
#pragma once
// The window of a long run: what it has done and what it waits for, a bar, and Stop. Stop, Esc
// and the close box only ask for the stop: the window stays, saying so, until the run has ended
// and its owner deletes it. It is placed once, over the window it is shown over, and never moved.

#include <QDialog>
#include <cstddef>
#include <functional>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace korvan {

class RunProgressWindow : public QDialog {
  public:
    // Transient for `over`, and not modal: the main window's QUIT must stay within reach.
    RunProgressWindow(QWidget* over, std::function<void()> stop);

    // Shows `text` (lines apart at line feeds) and the bar at `done` of `total`; the first call
    // places and shows the window.
    void Show(const QString& text, std::size_t done, std::size_t total);
    // A line of `head` and `tail`, the tail shortened in its middle where the line would not fit
    // the window (a long file name).
    QString Fitted(const QString& head, const QString& tail) const;

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void PlaceOver(const QWidget& over);

    std::function<void()> stop_;
    QLabel* const text_;
    QProgressBar* const bar_;
    QPushButton* const stopButton_;
    bool placed_ = false;
};

}  // namespace korvan
