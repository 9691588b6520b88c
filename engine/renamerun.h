// SPDX-License-Identifier: MIT
#pragma once
// The rename run: every entry of the rename list, in order, gets prefix + number text +
// extension; the run stops at the first failure and undoes nothing.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filesystem.h"
#include "messagebox.h"
#include "renameparameters.h"

namespace korvan {

// Program-wide flag: the last run ended without failure (the rename workflow sets it before a
// run, the run clears it on a failure). A failure passed on is the outcome's to tell.
extern bool RenameOK;

struct RenameJob {
    std::string directory;                 // the file list's directory
    std::span<const std::string> entries;  // bare source names, in renaming order
    RenameParameters parameters;
    std::string extensionRule;  // "*" keeps each source's extension
};

struct RenameOutcome {
    std::size_t renamed = 0;  // entries that carry their new names
    bool renameOK = true;
    bool stopped = false;     // the user stopped the run through the progress callback
    bool passedOn = false;    // a failure outside the disk-error table, for the caller to report
    int errNumber = ErrNone;  // number of the failure, if any
    std::size_t failedEntry = 0;  // index of the entry that failed
    std::string failedName;       // its source name
    std::string reason;           // the system's description of the failure
    // The names the failed file now has, when it did not simply keep its old one.
    std::vector<std::string> failedNamesNow;
    bool failedFileNameless = false;  // it has no name left in the directory
    // After a run that ended part way and changed names (files renamed, or the failed file left
    // under other names): the name each entry's file has now, in the job's order. The renamed
    // entries have their targets, the failed one where failedNamesNow says it is (its old name
    // while that is among them), the others their own. A failed file that has no name left in
    // the directory (gone, or let go of by the volume) is left out. Empty after any other run.
    std::vector<std::string> entriesNow;
};

// Told before each file's rename and after each renamed file; returning false from Continue ends
// the run after that file.
class RenameProgress {
  public:
    virtual ~RenameProgress() = default;
    // The rename of entry `index` is about to be asked of the file system, which may take long to
    // answer (a share whose server has stopped).
    virtual void Starting(std::size_t /*index*/) {}
    virtual bool Continue(std::size_t done, std::size_t total) = 0;
};

// Title of the boxes that report what the disk-error table cannot say.
inline constexpr std::string_view RenameFailedTitle = "RENAME ERROR";

// "Could not rename the file "NAME"." and "Files renamed before it: N.": which file a run failed
// at and how far it had got, as every report of a failed run tells them.
std::string CouldNotRenameText(const RenameOutcome& outcome);
std::string RenamedBeforeText(const RenameOutcome& outcome);

// Where the failed file is now, for the user, when it is not simply under its old name; empty
// when it is.
std::string FailedFileWhereabouts(const RenameOutcome& outcome);

// Runs the job. A failure in the disk-error table is shown through `box` and ends the run; when
// it comes of the volume (a full disk, an input/output error, a device gone) rather than of the
// parameters, the box names the file and the files renamed before it below the table's text.
// Any other failure ends the run silently and is passed on in the outcome. A shown failure that
// left the file under other names is followed by a box that names them. A failure or a stop clears
// RenameOK; a good run leaves it as it was.
RenameOutcome RenameIt(const RenameJob& job, FileSystem& fs, MessageBox& box,
                       RenameProgress* progress = nullptr);

inline constexpr std::string_view IncrementErrorTitle =
    "                    INVALID INCREMENT VALUE";
// Its line breaks are single CR characters, not followed by a line feed.
inline constexpr std::string_view IncrementErrorText =
    "                                        ERROR\r\r"
    "    INCREMENT value will produce NEGATIVE target file names!       \r"
    "                 Change it or choose more files to rename!";

// Warns that the increment drives the numbering below zero.
void IncrementError(MessageBox& box);

}  // namespace korvan
