// SPDX-License-Identifier: MIT
#pragma once
// The About window: the program's title in a window of its own. Top-level without a parent, so
// it stays when the main window closes; deleted when closed, so nothing hidden outlives it.

#include <QDialog>
#include <QSize>

class QLabel;
class QPushButton;
class QWidget;

namespace korvan {

class AboutWindow : public QDialog {
    Q_OBJECT

  public:
    static constexpr QSize OuterSize{640, 480};

    AboutWindow();

    // Sizes, centres and shows the window; opening it again reuses it as it is.
    void Open();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    QWidget* const Picture1_;  // the teal panel
    QPushButton* const Quit_;  // OK
    QLabel* const Title_;
};

}  // namespace korvan
