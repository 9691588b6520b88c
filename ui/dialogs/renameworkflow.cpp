// SPDX-License-Identifier: MIT
#include "renameworkflow.h"

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "naming.h"
#include "pointershape.h"
#include "quitonsignal.h"
#include "renamehost.h"
#include "renamejobrun.h"
#include "runinputlock.h"

namespace korvan {

namespace {

std::string PassedOnText(const RenameOutcome& outcome) {
    std::string text = CouldNotRenameText(outcome);
    if (!outcome.reason.empty()) {
        text += "\rThe system says: " + outcome.reason + ".";
    }
    text += "\r\r" + RenamedBeforeText(outcome);
    if (const std::string whereabouts = FailedFileWhereabouts(outcome); !whereabouts.empty()) {
        text += "\r\r" + whereabouts;
    }
    return text;
}

// "Files renamed: 3 of 10.\rFiles not renamed: 7."
std::string CountsText(std::size_t renamed, std::size_t total) {
    return "Files renamed: " + std::to_string(renamed) + " of " + std::to_string(total) +
           ".\rFiles not renamed: " + std::to_string(total - renamed) + ".";
}

// What the run did, for when the re-reading of the directory has something to say.
std::string SummaryText(const RenameOutcome& outcome, std::size_t total) {
    if (outcome.renameOK) {
        return total == 1 ? std::string("The file was renamed.")
                          : "All " + std::to_string(total) + " files were renamed.";
    }
    return CountsText(outcome.renamed, total);
}

}  // namespace

RenameWorkflow::RenameWorkflow(RenameHost& host, RunTiming timing)
    : host_(&host), hostWindow_(host.hostWindow()), timing_(std::move(timing)) {}

RenameWorkflow::~RenameWorkflow() {
    QObject::disconnect(hostGone_);
}

bool RenameWorkflow::HostAlive() const {
    const QWidget* window = hostWindow_.data();
    return window != nullptr && window->isVisible();
}

void RenameWorkflow::Proceed(const std::string& extensionRule, QWidget& dialog,
                             std::function<void()> unloadDialog) {
    RenameOK = true;
    RenameHost& host = *host_;
    const RenameParameters parameters = host.parameters();
    if (NumericValue(parameters.incrementText) < 0 && host.Confere() < 0) {
        host.IncrementError();
        unloadDialog();
        if (HostAlive()) {
            host.ReadDirectory();
        }
        return;
    }
    const RenameJob job = host.RenameJobFor(parameters, extensionRule);
    total_ = job.entries.size();
    unloadDialog_ = std::move(unloadDialog);
    host.RunStarted();
    busy_ = std::make_unique<PointerShape>(hostWindow_, Qt::BusyCursor);
    lock_ = std::make_unique<RunInputLock>(std::vector<QWidget*>{hostWindow_.data(), &dialog},
                                           host.quitControl());
    run_ = std::make_unique<RenameJobRun>(
        job, host.fileSystem(),
        // A main window closed meanwhile shows nothing more, though not yet gone.
        [this](const std::string& title, const std::string& text) {
            if (HostAlive()) {
                host_->messageBox().Warn(title, text);
            }
        },
        [this](RenameOutcome outcome) { Finish(std::move(outcome)); }, timing_.clock);
    progress_ = std::make_unique<RunProgress>(&dialog, *run_, timing_.showAfter);
    // QUIT, or the close box, during the run: the dialogs go with the main window.
    hostGone_ =
        QObject::connect(hostWindow_.data(), &QObject::destroyed, &dialog, [this] { Abandon(); });
}

void RenameWorkflow::EndRunWindows() {
    QObject::disconnect(hostGone_);
    progress_.reset();
    lock_.reset();
    busy_.reset();
}

void RenameWorkflow::Finish(RenameOutcome outcome) {
    EndRunWindows();
    // Called from the run's own posted call: it goes once that has returned.
    run_.release()->deleteLater();
    bool told = false;
    // After a stop signal the program is ending: the session's log has the boxes, not a reader.
    if (HostAlive() && !StopSignalled()) {
        RenameHost& host = *host_;
        if (outcome.passedOn) {
            host.messageBox().Warn(RenameFailedTitle, PassedOnText(outcome));
            told = true;
        } else if (outcome.stopped) {
            host.messageBox().Warn(RenameStoppedTitle, CountsText(outcome.renamed, total_));
            told = true;
        }
    }
    std::exchange(unloadDialog_, nullptr)();
    if (!HostAlive()) {
        return;
    }
    RenameHost& host = *host_;
    std::function<void()> reread;
    if (outcome.renameOK) {
        reread = [&host] { host.ReadDirectory(); };
    } else if (!outcome.entriesNow.empty()) {
        // The run stopped part way: the lists follow the files to their new names, so that the
        // same selection can be renamed again.
        reread = [&host, entries = std::move(outcome.entriesNow)]() mutable {
            host.ReadDirectoryKeeping(std::move(entries));
        };
    }
    host.RunEnded(RenameSummaryTitle, told ? std::string() : SummaryText(outcome, total_), reread);
}

void RenameWorkflow::Abandon() {
    if (!running()) {
        return;
    }
    EndRunWindows();
    // The thread goes on alone: it stops after the file under way, and its boxes return unread.
    run_.reset();
    std::exchange(unloadDialog_, nullptr)();
}

}  // namespace korvan
