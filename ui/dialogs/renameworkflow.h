// SPDX-License-Identifier: MIT
#pragma once
// What Proceed in the extension dialog sets going: the check of a negative increment, the run
// under the busy pointer with its progress window, the report of a failure the run passes on,
// and the re-reading of the directory after a run that went well, or that renamed some files
// before it stopped.

#include <QPointer>
#include <chrono>
#include <functional>
#include <string>

#include "runprogress.h"

class QWidget;

namespace korvan {

class RenameHost;

class RenameWorkflow {
  public:
    explicit RenameWorkflow(
        RenameHost& host, std::chrono::milliseconds progressAfter = RunProgress::DefaultShowAfter);

    // The main window is still open: a closed one is never touched.
    bool HostAlive() const;

    // Runs with `extensionRule` and the progress window over `dialog`, calls `unloadDialog` once
    // the run (or the increment's warning) is over, then re-reads the directory when RenameOK is
    // still true, or when the run changed names before it stopped (keeping the rename list under
    // the files' names now).
    void Proceed(const std::string& extensionRule, QWidget& dialog,
                 const std::function<void()>& unloadDialog);

  private:
    RenameHost* const host_;        // valid while hostWindow_ is
    QPointer<QWidget> hostWindow_;  // the main window
    std::chrono::milliseconds progressAfter_;
};

}  // namespace korvan
