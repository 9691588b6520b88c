// SPDX-License-Identifier: MIT
#pragma once
// The progress of a run as the user sees it: nothing for a short run; once the run has lasted
// `showAfter`, a window over the extension dialog, brought up to date from the run's shared
// state on a timer, whatever the volume does. It says how many files are renamed, which file the
// run waits for when a rename has not come back for WaitingAfter, the time left once it can be
// estimated, and, once Stop, Esc or its close box has asked for the stop, that the run stops
// after the file under way.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>

#include "runstate.h"

class QWidget;

namespace korvan {

class RenameJobRun;
class RunProgressWindow;

class RunProgress : public QObject {
  public:
    static constexpr std::chrono::milliseconds DefaultShowAfter{1000};
    // How often the shown window is brought up to date.
    static constexpr std::chrono::milliseconds UpdateEvery{50};
    // A rename that has not come back by then is named as the one the run waits for.
    static constexpr std::chrono::milliseconds WaitingAfter{1000};
    // The time left is estimated once this many files are done and this long has passed.
    static constexpr std::size_t EstimateAfterFiles = 3;
    static constexpr std::chrono::milliseconds EstimateAfter{2000};

    RunProgress(QWidget* over, RenameJobRun& run,
                std::chrono::milliseconds showAfter = DefaultShowAfter);
    ~RunProgress() override;
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

  private:
    void Update();
    void Stop();
    // With `fitted`, a long file name is shortened to the window's width.
    QString Text(const RunState::Reading& reading, bool fitted) const;

    QPointer<QWidget> over_;
    RenameJobRun& run_;
    std::chrono::milliseconds showAfter_;
    QTimer timer_;
    QPointer<RunProgressWindow> window_;  // a child of over_, which may delete it first
};

// When the progress window comes up and what clock the run goes by: a seam for tests.
struct RunTiming {
    // Implicit: a threshold alone is a timing on the steady clock.
    RunTiming(std::chrono::milliseconds after = RunProgress::DefaultShowAfter,
              RunState::ClockSource by = {})
        : showAfter(after), clock(std::move(by)) {}

    std::chrono::milliseconds showAfter;
    RunState::ClockSource clock;  // the steady clock when empty
};

}  // namespace korvan
