// SPDX-License-Identifier: MIT
#pragma once
// What Proceed in the extension dialog sets going: the check of a negative increment, the run on
// a thread of its own under the busy pointer with its progress window, the windows taking no
// input but QUIT meanwhile, the report of a stop or of a failure the run passes on, and the
// re-reading of the directory after a run that went well, or that renamed some files before it
// stopped. The main window closed during a run takes the dialogs with it at once; the run then
// stops after the file under way, on its own.

#include <QMetaObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "renamerun.h"
#include "runprogress.h"

class QWidget;

namespace korvan {

class PointerShape;
class RenameHost;
class RenameJobRun;
class RunInputLock;

// Title of the box that tells what a stopped run renamed.
inline constexpr std::string_view RenameStoppedTitle = "RENAME STOPPED";
// Title of the box that tells what a run did, before what the re-reading of the directory meets.
inline constexpr std::string_view RenameSummaryTitle = "RENAME RESULT";

class RenameWorkflow {
  public:
    explicit RenameWorkflow(RenameHost& host, RunTiming timing = {});
    ~RenameWorkflow();
    RenameWorkflow(const RenameWorkflow&) = delete;
    RenameWorkflow& operator=(const RenameWorkflow&) = delete;

    // The main window is still open: a closed one is never touched.
    bool HostAlive() const;
    bool running() const { return run_ != nullptr; }

    // Checks the increment, then starts the run with `extensionRule` and returns; the progress
    // window comes over `dialog`. `unloadDialog` is called once the run (or the increment's
    // warning) is over, from the event loop for a run, and the directory is read again when the
    // run went well, or when it changed names before it stopped (keeping the rename list under
    // the files' names now).
    void Proceed(const std::string& extensionRule, QWidget& dialog,
                 std::function<void()> unloadDialog);

  private:
    void Finish(RenameOutcome outcome);
    void Abandon();
    void EndRunWindows();

    RenameHost* const host_;        // valid while hostWindow_ is
    QPointer<QWidget> hostWindow_;  // the main window
    RunTiming timing_;

    // While a run is under way.
    std::unique_ptr<RenameJobRun> run_;
    std::unique_ptr<RunProgress> progress_;
    std::unique_ptr<RunInputLock> lock_;
    std::unique_ptr<PointerShape> busy_;
    std::function<void()> unloadDialog_;
    QMetaObject::Connection hostGone_;
    std::size_t total_ = 0;  // files in the run
};

}  // namespace korvan
