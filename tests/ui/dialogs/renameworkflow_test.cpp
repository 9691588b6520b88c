// SPDX-License-Identifier: MIT
// The order of Proceed's steps as the main window sees them: which of its operations are called,
// in which order, and where the dialog's unloading falls among them.
#include "renameworkflow.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "renamehost.h"
#include "renamerun.h"

namespace korvan::test {
namespace {

using Log = std::vector<std::string>;

// Plays both the main window and its message box, so that calls to either land in one log and
// their relative order can be compared. The answers are fixed by the constructor: what the
// increment box holds, what Confere returns and how the run ends.
class LoggingHost : public RenameHost, public MessageBox {
  public:
    LoggingHost(QString increment, std::int64_t last, RenameOutcome outcome)
        : increment_(std::move(increment)), last_(last), outcome_(std::move(outcome)) {
        // Shown so that the host is a real visible window whose cursor can be read during and
        // after the run.
        window_.show();
    }

    QWidget* hostWindow() override { return &window_; }
    QString incrementText() const override { return increment_; }
    std::int64_t Confere() const override {
        log.push_back("Confere");
        return last_;
    }
    void IncrementError() override { log.push_back("IncrementError"); }
    RenameOutcome RenameIt(const std::string& extensionRule, RenameProgress* progress) override {
        // The cursor is read inside the call, since by the time Proceed returns it is back to the
        // arrow. With the rule "txt", a busy cursor and a progress object the entry reads
        // "RenameIt txt busy with progress".
        const bool busy = window_.cursor().shape() == Qt::BusyCursor;
        log.push_back("RenameIt " + extensionRule + (busy ? " busy" : " idle") +
                      (progress != nullptr ? " with progress" : ""));
        // Only a failure writes the flag; after a success it keeps whatever Proceed gave it.
        if (!outcome_.renameOK) {
            RenameOK = false;  // as the run does
        }
        return outcome_;
    }
    void ReadDirectory() override { log.push_back("ReadDirectory"); }
    void ReadDirectoryKeeping(std::vector<std::string> entries) override {
        // The names follow in the order given, so the log also shows that the entries came through
        // unchanged: P1.txt and a.txt give "ReadDirectoryKeeping P1.txt a.txt".
        std::string line = "ReadDirectoryKeeping";
        for (const std::string& entry : entries) {
            line += " " + entry;
        }
        log.push_back(line);
    }
    MessageBox& messageBox() override { return *this; }
    // Only the title is logged, so a change in the wording of the message does not break the
    // expected steps.
    void Warn(std::string_view title, std::string_view /*text*/) override {
        log.push_back("box " + std::string(title));
    }

    // Mutable because Confere is const and still has to log its call.
    mutable Log log;

  private:
    QWidget window_;
    QString increment_;
    std::int64_t last_;
    RenameOutcome outcome_;
};

// Builds the outcome of a run that failed at a.txt. Without entries it stands for a failure before
// any rename; with entries, for one after a single rename, however many names are listed.
RenameOutcome Failed(bool passedOn, std::vector<std::string> entriesNow = {}) {
    RenameOutcome outcome;
    outcome.renameOK = false;
    outcome.passedOn = passedOn;
    outcome.failedName = "a.txt";
    // Must come before the move below, which may leave entriesNow empty.
    outcome.renamed = entriesNow.empty() ? 0 : 1;
    outcome.entriesNow = std::move(entriesNow);
    return outcome;
}

struct StepsCase {
    const char* name;
    const char* increment;
    // Set even in cases that must not ask for it, where a call would show up in the log.
    std::int64_t last;  // what Confere answers
    RenameOutcome outcome;
    Log steps;
};

class RenameWorkflowSteps : public testing::TestWithParam<StepsCase> {};

TEST_P(RenameWorkflowSteps, FollowInTheirOrder) {
    const StepsCase& c = GetParam();
    // The flag is shared by all cases, so each one starts from the same value and not from what
    // the previous case left.
    RenameOK = false;  // Proceed sets it afresh
    LoggingHost host(QString::fromLatin1(c.increment), c.last, c.outcome);
    QWidget dialog;
    RenameWorkflow workflow(host);
    ASSERT_TRUE(workflow.HostAlive());

    // The callback takes the place of the dialog's unloading and writes to the host's log, which
    // fixes its position among the host's own calls.
    workflow.Proceed("txt", dialog, [&] { host.log.push_back("unload"); });

    // Whole logs are compared, so a missing, extra or misplaced call fails the case.
    EXPECT_EQ(host.log, c.steps);
    EXPECT_EQ(host.hostWindow()->cursor().shape(), Qt::ArrowCursor);
}

// With "-1" the answer of Confere decides: -1 is refused, while 0 and 2 let the run go ahead, so 0
// is the lowest end allowed. "abc" and "+1" also carry -1, yet run without asking. After a failure
// the lists are reread only if entries came with it.
INSTANTIATE_TEST_SUITE_P(
    Proceed, RenameWorkflowSteps,
    testing::Values(
        StepsCase{"NegativeIncrementBelowZeroWarnsAndRereads",
                  "-1",
                  -1,
                  {},
                  {"Confere", "IncrementError", "unload", "ReadDirectory"}},
        StepsCase{"NegativeIncrementAboveZeroRuns",
                  "-1",
                  2,
                  {},
                  {"Confere", "RenameIt txt busy with progress", "unload", "ReadDirectory"}},
        StepsCase{"NegativeIncrementEndingAtZeroRuns",
                  "-1",
                  0,
                  {},
                  {"Confere", "RenameIt txt busy with progress", "unload", "ReadDirectory"}},
        StepsCase{"NoNumberRunsWithoutAskingConfere",
                  "abc",
                  -1,
                  {},
                  {"RenameIt txt busy with progress", "unload", "ReadDirectory"}},
        StepsCase{"PositiveRunsWithoutAskingConfere",
                  "+1",
                  -1,
                  {},
                  {"RenameIt txt busy with progress", "unload", "ReadDirectory"}},
        StepsCase{"AShownFailureLeavesTheListsUnread",
                  "1",
                  0,
                  Failed(false),
                  {"RenameIt txt busy with progress", "unload"}},
        StepsCase{"APassedOnFailureIsReportedBeforeTheUnloading",
                  "1",
                  0,
                  Failed(true),
                  {"RenameIt txt busy with progress", "box RENAME ERROR", "unload"}},
        StepsCase{
            "AFailureAfterRenamesRereadsKeepingTheEntriesAsTheyAreNow",
            "1",
            0,
            Failed(false, {"P1.txt", "a.txt"}),
            {"RenameIt txt busy with progress", "unload", "ReadDirectoryKeeping P1.txt a.txt"}},
        StepsCase{"APassedOnFailureAfterRenamesIsReportedThenReread",
                  "1",
                  0,
                  Failed(true, {"P1.txt", "a.txt"}),
                  {"RenameIt txt busy with progress", "box RENAME ERROR", "unload",
                   "ReadDirectoryKeeping P1.txt a.txt"}}),
    [](const testing::TestParamInfo<StepsCase>& row) { return row.param.name; });

}  // namespace
}  // namespace korvan::test
