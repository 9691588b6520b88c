// SPDX-License-Identifier: MIT
#include "renamerun.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "diskerror.h"
#include "naming.h"
#include "quotedname.h"

namespace korvan {

bool RenameOK = true;

void IncrementError(MessageBox& box) {
    box.Warn(IncrementErrorTitle, IncrementErrorText);
}

std::string CouldNotRenameText(const RenameOutcome& outcome) {
    return "Could not rename the file " + QuotedName(outcome.failedName) + ".";
}

std::string RenamedBeforeText(const RenameOutcome& outcome) {
    return "Files renamed before it: " + std::to_string(outcome.renamed) + ".";
}

std::string FailedFileWhereabouts(const RenameOutcome& outcome) {
    const std::vector<std::string>& names = outcome.failedNamesNow;
    std::string text = "The file " + QuotedName(outcome.failedName);
    if (outcome.failedFileNameless) {
        return text + " no longer has its old name, and the volume shows it under no other name.";
    }
    if (names.empty()) {
        return {};
    }
    if (names.size() == 1) {
        return text + " no longer has its old name.\rIt is now named " + QuotedName(names[0]) + ".";
    }
    text += " now has " + std::to_string(names.size()) + " names: ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += QuotedName(names[i]);
    }
    return text + ".\rThey are one and the same file; deleting one name leaves the others.";
}

namespace {

// The failures that come of the volume's state rather than of the job's parameters: their boxes
// name the file and say how far the run got. The texts of the others (a duplicate name, an
// illegal one, a missing path) say what to change, and the change is the same for every file.
bool ComesOfTheVolume(int number) {
    return number != ErrFileExists && number != ErrBadFileName &&
           number != ErrBadFileNameOrNumber && number != ErrPathNotFound;
}

// The entries under the names their files have after a run that ended with `outcome`.
std::vector<std::string> EntriesNow(const RenameJob& job, const RenameOutcome& outcome) {
    std::vector<std::string> entries(job.entries.begin(), job.entries.end());
    TargetNames targets(job.parameters.prefix, job.parameters.startText,
                        job.parameters.incrementText, job.extensionRule);
    for (std::size_t i = 0; i < outcome.renamed; ++i) {
        targets.Next(job.entries[i], entries[i]);
    }
    if (outcome.failedEntry >= entries.size()) {
        return entries;
    }
    const auto failedAt = entries.begin() + static_cast<std::ptrdiff_t>(outcome.failedEntry);
    // A file with no name left is no file of the directory: renaming it again could only fail.
    if (outcome.failedFileNameless || outcome.errNumber == ErrFileNotFound) {
        entries.erase(failedAt);
        return entries;
    }
    const std::vector<std::string>& failed = outcome.failedNamesNow;
    if (!failed.empty() &&
        std::find(failed.begin(), failed.end(), outcome.failedName) == failed.end()) {
        *failedAt = failed.front();
    }
    return entries;
}

}  // namespace

RenameOutcome RenameIt(const RenameJob& job, FileSystem& fs, MessageBox& box,
                       RenameProgress* progress) {
    RenameOutcome outcome;
    const std::size_t n = job.entries.size();
    if (n == 0) {
        return outcome;  // nothing to do, not even opening the directory
    }
    // `atFile`: renaming that entry failed, not opening the directory.
    const auto fail = [&](std::size_t index, const FsError& error, bool atFile) {
        outcome.renameOK = false;
        // An adapter that fails without a number still fails.
        outcome.errNumber = error.number != ErrNone ? error.number : ErrInternal;
        outcome.failedEntry = index;
        outcome.failedName = job.entries[index];
        outcome.reason = error.reason;
        outcome.failedNamesNow = error.namesNow;
        outcome.failedFileNameless = error.nameless;
        const std::string details =
            atFile && ComesOfTheVolume(outcome.errNumber)
                ? CouldNotRenameText(outcome) + "\r" + RenamedBeforeText(outcome)
                : std::string();
        outcome.passedOn =
            ReportDiskError(outcome.errNumber, box, details) == DiskErrorResult::NotInTable;
        // A passed-on failure is reported by the caller, whereabouts included.
        if (!outcome.passedOn && (!outcome.failedNamesNow.empty() || error.nameless)) {
            box.Warn(RenameFailedTitle, FailedFileWhereabouts(outcome));
        }
    };

    OpenedDirectory opened = fs.OpenForRename(job.directory);
    if (!opened.directory) {
        fail(0, opened.error, false);
    } else {
        TargetNames targets(job.parameters.prefix, job.parameters.startText,
                            job.parameters.incrementText, job.extensionRule);
        std::string target;
        target.reserve(job.parameters.prefix.size() + job.parameters.startText.size() + 32);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& entry = job.entries[i];
            targets.Next(entry, target);
            if (progress != nullptr) {
                progress->Starting(i);
            }
            if (const FsError error = opened.directory->Rename(entry, target)) {
                fail(i, error, true);
                break;
            }
            outcome.renamed = i + 1;
            // A stop asked for after the last file changes nothing: the run is complete.
            if (progress != nullptr && !progress->Continue(i + 1, n) && i + 1 < n) {
                outcome.stopped = true;
                outcome.renameOK = false;
                break;
            }
        }
    }

    if (!outcome.renameOK) {
        RenameOK = false;
        if (outcome.renamed > 0 || !outcome.failedNamesNow.empty()) {
            outcome.entriesNow = EntriesNow(job, outcome);
        }
    }
    return outcome;
}

}  // namespace korvan
