#pragma once
// The start-up splash: a bare bordered picture in the middle of the screen. When its timer
// fires it closes and deletes itself, then creates, centres and shows the main window and wires
// the dialogs on it.

#include <QSize>
#include <QWidget>
#include <chrono>
#include <functional>

class QLabel;
class QTimer;

namespace korvan {

class SelectForm;

class Form1 : public QWidget {
    Q_OBJECT

  public:
    using MainWindowFactory = std::function<SelectForm*()>;

    static constexpr std::chrono::milliseconds DefaultDelay{1500};
    static constexpr QSize ClientSize{299, 200};
    static constexpr int Border = 1;  // the thin frame, drawn by the window itself

    explicit Form1(MainWindowFactory factory, std::chrono::milliseconds delay = DefaultDelay);

    // Centres and shows the splash and starts its timer.
    void Start();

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

    MainWindowFactory factory_;
    QTimer* Timer1_;
    QLabel* Image1_;
    bool unloading_ = false;  // only the timer closes the splash
};

}  // namespace korvan
