// SPDX-License-Identifier: MIT
#pragma once
// A dialog's push button that marks the keyboard focus inside itself. The style outlines the
// default button and the focused button alike, so a default button would take the focus with
// nothing changing on screen.

#include <QPushButton>

namespace korvan {

class DialogButton : public QPushButton {
    Q_OBJECT

  public:
    DialogButton(const QString& text, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvan
