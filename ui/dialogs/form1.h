// SPDX-License-Identifier: MIT
#pragma once
// The start-up splash: a bare bordered picture in the middle of the screen. When its timer
// fires it closes and deletes itself and says timeUp(), on which the program brings up its main
// window.

#include <QSize>
#include <QWidget>
#include <chrono>

class QLabel;
class QTimer;

namespace korvan {

class Form1 : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds DefaultDelay{1500};
    static constexpr QSize ClientSize{299, 200};
    static constexpr int Border = 1;  // the thin frame, drawn by the window itself

    explicit Form1(std::chrono::milliseconds delay = DefaultDelay);

    // Centres and shows the splash and starts its timer.
    void Start();

  signals:
    // Once, when the timer has fired and the splash has closed; no window of the program is on
    // the screen at that moment. The splash is deleted after the handlers have returned.
    void timeUp();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Timer1_Timer();

    QTimer* const Timer1_;    // the splash's time on the screen
    QLabel* const Image1_;    // the splash picture
    bool unloading_ = false;  // only the timer closes the splash
};

}  // namespace korvan
