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
// window over `parent` and lets the event loop run after each file, so the program repaints
// while no input reaches its other windows. Stop ends the run after the current file.
class RunProgress : public RenameProgress {
  public:
    static constexpr std::chrono::milliseconds DefaultShowAfter{1000};

    explicit RunProgress(QWidget* parent, std::chrono::milliseconds showAfter = DefaultShowAfter);
    ~RunProgress() override;
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    bool Continue(std::size_t done, std::size_t total) override;

    bool shown() const { return opened_; }

  private:
    QPointer<QWidget> parent_;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer clock_;  // started with the run
    bool opened_ = false;
    QPointer<QProgressDialog> dialog_;  // a child of parent_, which may delete it first
};

}  // namespace korvan
