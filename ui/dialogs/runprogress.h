// SPDX-License-Identifier: MIT
#pragma once
// Progress of a long rename run: a modal window with the count done and a Stop button.

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>
#include <cstddef>

#include "renamerun.h"

class QProgressDialog;
class QWidget;

namespace korvan {

// Stays invisible for short runs. Once a run has lasted `showAfter`, it shows a modal progress
// window over `parent` and lets the event loop run after a file now and then, so the program
// repaints while no input reaches its other windows. Stop ends the run after the current file,
// and so does a stop signal from the session, whether the window has come up or not.
class RunProgress : public RenameProgress {
  public:
    static constexpr std::chrono::milliseconds DefaultShowAfter{1000};
    // How often the shown window is brought up to date and answers Stop.
    static constexpr std::chrono::milliseconds UpdateEvery{50};

    explicit RunProgress(QWidget* parent, std::chrono::milliseconds showAfter = DefaultShowAfter);
    ~RunProgress() override;
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    bool Continue(std::size_t done, std::size_t total) override;

  private:
    QPointer<QWidget> parent_;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer clock_;   // started with the run
    qint64 updatedAt_ = 0;  // clock_ time of the last update of the window
    bool opened_ = false;
    QPointer<QProgressDialog> dialog_;  // a child of parent_, which may delete it first
};

}  // namespace korvan
