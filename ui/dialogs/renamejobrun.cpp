// SPDX-License-Identifier: MIT
#include "renamejobrun.h"

#include <QTimer>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "postedmessagebox.h"
#include "windowlink.h"

namespace korvan {

namespace {

// The run's boxes come after a call has come back: while one is up, the run waits for the user,
// not for the volume.
class AfterTheCall : public MessageBox {
  public:
    AfterTheCall(RunState& state, MessageBox& box) : state_(state), box_(box) {}
    void Warn(std::string_view title, std::string_view text) override {
        state_.CameBack();
        box_.Warn(title, text);
    }

  private:
    RunState& state_;
    MessageBox& box_;
};

}  // namespace

// All the thread holds.
struct RenameJobRun::Shared {
    Shared(const RenameJob& original, FileSystem& fileSystem, RunState::ClockSource clock)
        : entries(original.entries.begin(), original.entries.end()),
          job(original),
          fs(fileSystem),
          state(entries.size(), std::move(clock)) {
        job.entries = entries;
    }

    const std::vector<std::string> entries;
    RenameJob job;  // its entries are `entries`
    FileSystem& fs;
    RunState state;
};

RenameJobRun::RenameJobRun(const RenameJob& job, FileSystem& fs, PostedMessageBox::Show show,
                           Ended ended, RunState::ClockSource clock, QObject* parent)
    : QObject(parent),
      shared_(std::make_shared<Shared>(job, fs, std::move(clock))),
      link_(WindowLink::To(this)),
      show_(std::move(show)),
      ended_(std::move(ended)) {
    // The thread reaches this object only through calls the link runs while it lives.
    RenameJobRun* const self = this;
    try {
        std::thread([shared = shared_, link = link_, self] {
            PostedMessageBox threadBox(link,
                                       [self](const std::string& title, const std::string& text) {
                                           self->show_(title, text);
                                       });
            // Opening the directory is the first call the first file waits for.
            if (!shared->entries.empty()) {
                shared->state.Starting(0);
            }
            AfterTheCall box(shared->state, threadBox);
            RenameOutcome outcome = RenameIt(shared->job, shared->fs, box, &shared->state);
            link->Post(
                [self, outcome = std::move(outcome)]() mutable { self->End(std::move(outcome)); });
        }).detach();
    } catch (const std::system_error& error) {
        // No thread to be had: the run ends before its first file, as a failure to report.
        RenameOutcome outcome;
        outcome.renameOK = false;
        outcome.passedOn = true;
        outcome.errNumber = ErrInternal;
        outcome.failedName = shared_->entries.empty() ? std::string() : shared_->entries.front();
        outcome.reason = error.what();
        RenameOK = false;
        QTimer::singleShot(0, this, [this, outcome] { End(outcome); });
    }
}

RenameJobRun::~RenameJobRun() {
    shared_->state.Stop();
    link_->Cut();
}

void RenameJobRun::Stop() {
    shared_->state.Stop();
}

const RunState& RenameJobRun::state() const {
    return shared_->state;
}

const std::string& RenameJobRun::entry(std::size_t index) const {
    return shared_->entries.at(index);
}

void RenameJobRun::End(RenameOutcome outcome) {
    if (Ended ended = std::exchange(ended_, nullptr)) {
        ended(std::move(outcome));
    }
}

}  // namespace korvan
