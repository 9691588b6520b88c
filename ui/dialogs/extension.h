// SPDX-License-Identifier: MIT
#pragma once
// The extension dialog: asks which extension the new names carry and hands Proceed to the
// rename workflow. It is a top-level window of its own, so it outlives a main window closed while
// it is open; from then on its buttons only close it.

#include <QDialog>
#include <QSize>
#include <utility>

#include "renameworkflow.h"
#include "runprogress.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvan {

class RenameHost;

class Extension : public QDialog {
    Q_OBJECT

  public:
    static constexpr QSize OuterSize{639, 309};

    explicit Extension(RenameHost& host, RunTiming timing = {});

    // Sizes, centres, shows and raises the dialog; the box keeps the text it holds.
    void Open();

    void Proceed();
    void ForgetIt();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    RenameWorkflow workflow_;
    bool running_ = false;  // from Proceed to the run's end: the dialog must stay

    QPushButton* const Command2_;    // "forget it!"
    QPushButton* const Command1_;    // Proceed
    QLineEdit* const ChangeString_;  // the extension box
    QLabel* const Label1_;           // what the box is for, above it
    QLabel* const Label5_;           // the heading "What To Do ?"
    QLabel* const ChangeNote1_;      // the note on "*" and blank, below the box
};

}  // namespace korvan
