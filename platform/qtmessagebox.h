#pragma once
// The message box over QMessageBox.

#include "messagebox.h"

class QWidget;

namespace korvan {

class QtMessageBox : public MessageBox {
  public:
    explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    void Warn(std::string_view title, std::string_view text) override;

  private:
    QWidget* parent_;  // the window the box is modal over; may be null
};

}  // namespace korvan
