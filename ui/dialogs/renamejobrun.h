// SPDX-License-Identifier: MIT
#pragma once
// A rename run on a thread of its own, so that a volume that stops answering holds that thread
// in the kernel and never the windows.
//
// The thread owns a copy of the job, entries and all, and shares with this object only the run's
// state (RunState) and a WindowLink: the failures' boxes and the end come to this object's thread
// through the link, and nothing comes once this object is gone. The thread is detached: it may
// outlive every window, and then touches nothing but what it shares and the directory it holds.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "postedmessagebox.h"
#include "renamerun.h"
#include "runstate.h"

namespace korvan {

class WindowLink;

class RenameJobRun : public QObject {
  public:
    using Ended = std::function<void(RenameOutcome outcome)>;

    // Starts the run of `job` over `fs` at once. A failure's box is shown by `show` on this
    // object's thread while the run waits for the answer; `ended` is called once, from the event
    // loop, after the run has ended, unless this object is gone by then. `fs` must stay until
    // the run has ended or the program ends.
    RenameJobRun(const RenameJob& job, FileSystem& fs, PostedMessageBox::Show show, Ended ended,
                 RunState::ClockSource clock = {}, QObject* parent = nullptr);
    // The run goes on without a window: it stops after the file under way, and its boxes return
    // unread.
    ~RenameJobRun() override;
    RenameJobRun(const RenameJobRun&) = delete;
    RenameJobRun& operator=(const RenameJobRun&) = delete;

    // The run ends after the file under way.
    void Stop();

    const RunState& state() const;
    // The source name of entry `index` of the job.
    const std::string& entry(std::size_t index) const;

  private:
    struct Shared;

    void End(RenameOutcome outcome);

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<WindowLink> link_;
    PostedMessageBox::Show show_;
    Ended ended_;
};

}  // namespace korvan
