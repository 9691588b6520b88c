// SPDX-License-Identifier: MIT
#include "renameworkflow.h"

#include <QWidget>
#include <string>
#include <utility>

#include "naming.h"
#include "pointershape.h"
#include "quotedname.h"
#include "renamehost.h"
#include "renamerun.h"

namespace korvan {

namespace {

// The last paragraph is added only when FailedFileWhereabouts has something to say, so a failure
// without it ends at the count, for example "Files renamed before it: 3."
std::string PassedOnText(const RenameOutcome& outcome) {
    std::string text = "Could not rename the file " + QuotedName(outcome.failedName) + ".";
    if (!outcome.reason.empty()) {
        text += "\rThe system says: " + outcome.reason + ".";
    }
    text += "\r\rFiles renamed before it: " + std::to_string(outcome.renamed) + ".";
    if (const std::string whereabouts = FailedFileWhereabouts(outcome); !whereabouts.empty()) {
        text += "\r\r" + whereabouts;
    }
    return text;
}

}  // namespace

RenameWorkflow::RenameWorkflow(RenameHost& host, std::chrono::milliseconds progressAfter)
    : host_(&host), hostWindow_(host.hostWindow()), progressAfter_(progressAfter) {}

bool RenameWorkflow::HostAlive() const {
    const QWidget* window = hostWindow_.data();
    return window != nullptr && window->isVisible();
}

void RenameWorkflow::Proceed(const std::string& extensionRule, QWidget& dialog,
                             const std::function<void()>& unloadDialog) {
    // Reset before the run, because its value after the run chooses between the two ways of
    // re-reading below.
    RenameOK = true;
    RenameHost& host = *host_;
    const double increment = NumericValue(host.incrementText().toStdString());
    RenameOutcome outcome;
    // Confere is asked only when the increment is below zero: 2 or 0 goes straight to the run.
    if (increment < 0 && host.Confere() < 0) {
        host.IncrementError();
    } else {
        {
            // Pointer and progress window live in this block only, so both are gone before a
            // warning opens.
            RunProgress progress(&dialog, progressAfter_);
            const PointerShape busy(hostWindow_, Qt::BusyCursor);
            outcome = host.RenameIt(extensionRule, &progress);
        }
        // The progress window lets events in during the run, so the main window may have been
        // closed by now.
        if (outcome.passedOn && HostAlive()) {
            host.messageBox().Warn(RenameFailedTitle, PassedOnText(outcome));
        }
    }
    // Comes before the next check, so the dialog is unloaded even when the main window has gone.
    unloadDialog();
    if (!HostAlive()) {
        return;
    }
    if (RenameOK) {
        host.ReadDirectory();
    } else if (!outcome.entriesNow.empty()) {
        // The run stopped part way: the lists follow the files to their new names, so that the
        // same selection can be renamed again.
        host.ReadDirectoryKeeping(std::move(outcome.entriesNow));
    }
}

}  // namespace korvan
