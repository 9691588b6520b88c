// SPDX-License-Identifier: MIT
#pragma once
// The message box over QMessageBox. A box that a stop signal from the session closes, or keeps
// from showing, is written to the standard error instead, so that the session's log keeps it.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "messagebox.h"

class QMessageBox;

namespace korvan {

class QtMessageBox : public MessageBox {
  public:
    explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    // The boxes come up over `parent` from now on: for a window made after its boxes. A parent
    // that goes leaves the boxes without one.
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    void Warn(std::string_view title, std::string_view text) override;

  private:
    QPointer<QWidget> parent_;  // the window the box is modal over; may be null
};

// The box Warn shows, not yet shown: warning icon, one OK button, title and text decoded from
// UTF-8 and shown as plain text, modal to the whole program, and wide enough for a window
// manager's frame to show the whole title.
std::unique_ptr<QMessageBox> BuildWarning(QWidget* parent, std::string_view title,
                                          std::string_view text);

}  // namespace korvan
