// SPDX-License-Identifier: MIT
// The order of Proceed's steps as the main window sees them: which of its operations are called,
// in which order, where the run's boxes and the dialog's unloading fall among them, and what the
// windows take while the run is under way.
#include "renameworkflow.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "heldvolume.h"
#include "renamehost.h"
#include "renamerun.h"

namespace korvan::test {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// Renames nothing: answers each source's rename with the error number given for it (none by
// default), after waiting while `held` is held, for the sources listed in `heldSources`.
class ScriptedFileSystem : public FileSystem {
  public:
    std::map<std::string, int> failures;
    std::vector<std::string> heldSources;
    HeldVolume held;

    OpenedDirectory OpenForRename(const std::string&) override {
        OpenedDirectory opened;
        opened.directory = std::make_unique<Directory>(*this, held.handle());
        return opened;
    }

  private:
    class Directory : public RenameDirectory {
      public:
        Directory(ScriptedFileSystem& owner, HeldVolume::Handle held)
            : owner_(owner), held_(std::move(held)) {}
        FsError Rename(const std::string& source, const std::string&) override {
            if (std::find(owner_.heldSources.begin(), owner_.heldSources.end(), source) !=
                owner_.heldSources.end()) {
                held_.Wait();
            }
            FsError error;
            if (const auto failure = owner_.failures.find(source);
                failure != owner_.failures.end()) {
                error.number = failure->second;
                error.reason = "scripted";
            }
            return error;
        }

      private:
        ScriptedFileSystem& owner_;
        HeldVolume::Handle held_;
    };
};

class LoggingHost : public RenameHost, public MessageBox {
  public:
    LoggingHost(QString increment, std::int64_t last)
        : increment_(std::move(increment)), last_(last) {
        quit_ = new QPushButton(QStringLiteral("&QUIT"), &window_);
        edit_ = new QLineEdit(&window_);
        window_.show();
    }

    QWidget* hostWindow() override { return &window_; }
    QWidget* quitControl() override { return quit_; }
    RenameParameters parameters() const override { return {"P", "1", increment_.toStdString()}; }
    std::int64_t Confere() const override {
        log.push_back("Confere");
        return last_;
    }
    void IncrementError() override { log.push_back("IncrementError"); }
    RenameJob RenameJobFor(const RenameParameters& parameters,
                           const std::string& extensionRule) override {
        log.push_back("RenameJobFor " + extensionRule);
        return RenameJob{"/nowhere", entries_, parameters, extensionRule};
    }
    FileSystem& fileSystem() override { return fs; }
    void RunStarted() override { log.push_back("RunStarted"); }
    void RunEnded(std::string_view title, std::string_view text,
                  const std::function<void()>& reread) override {
        log.push_back(text.empty()
                          ? std::string("RunEnded")
                          : "RunEnded, first " + std::string(title) + ": " + std::string(text));
        if (reread) {
            reread();
        }
    }
    void ReadDirectory() override { log.push_back("ReadDirectory"); }
    void ReadDirectoryKeeping(std::vector<std::string> entries) override {
        std::string line = "ReadDirectoryKeeping";
        for (const std::string& entry : entries) {
            line += " " + entry;
        }
        log.push_back(line);
    }
    MessageBox& messageBox() override { return *this; }
    void Warn(std::string_view title, std::string_view /*text*/) override {
        const bool busy = window_.cursor().shape() == Qt::BusyCursor;
        log.push_back("box " + std::string(title) + (busy ? " busy" : " idle"));
        if (onBox) {
            onBox();
        }
    }
    std::function<void()> onBox;  // while the box is up

    bool Logged(const std::string& step) const {
        return std::find(log.begin(), log.end(), step) != log.end();
    }

    mutable Log log;
    ScriptedFileSystem fs;
    QLineEdit* edit_;

  private:
    QWidget window_;
    QPushButton* quit_;
    QString increment_;
    std::int64_t last_;
    const std::vector<std::string> entries_{"a.txt", "b.txt"};
};

struct StepsCase {
    const char* name;
    const char* increment;
    std::int64_t last;  // what Confere answers
    std::map<std::string, int> failures;
    Log steps;
};

class RenameWorkflowSteps : public testing::TestWithParam<StepsCase> {};

TEST_P(RenameWorkflowSteps, FollowInTheirOrder) {
    const StepsCase& c = GetParam();
    RenameOK = false;  // Proceed sets it afresh
    LoggingHost host(QString::fromLatin1(c.increment), c.last);
    host.fs.failures = c.failures;
    QWidget dialog;
    RenameWorkflow workflow(host);
    ASSERT_TRUE(workflow.HostAlive());

    workflow.Proceed("txt", dialog, [&] { host.log.push_back("unload"); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return host.Logged("unload"); }));
    EXPECT_EQ(host.log, c.steps);
    EXPECT_FALSE(workflow.running());
    EXPECT_EQ(host.hostWindow()->cursor().shape(), Qt::ArrowCursor);
}

const std::string BothCounted = "RENAME RESULT: Files renamed: 0 of 2.\rFiles not renamed: 2.";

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
                  {"Confere", "RenameJobFor txt", "RunStarted", "unload",
                   "RunEnded, first RENAME RESULT: All 2 files were renamed.", "ReadDirectory"}},
        StepsCase{"NegativeIncrementEndingAtZeroRuns",
                  "-1",
                  0,
                  {},
                  {"Confere", "RenameJobFor txt", "RunStarted", "unload",
                   "RunEnded, first RENAME RESULT: All 2 files were renamed.", "ReadDirectory"}},
        StepsCase{"NoNumberRunsWithoutAskingConfere",
                  "abc",
                  -1,
                  {},
                  {"RenameJobFor txt", "RunStarted", "unload",
                   "RunEnded, first RENAME RESULT: All 2 files were renamed.", "ReadDirectory"}},
        // The run's own box comes up during the run, under the busy pointer.
        StepsCase{"AShownFailureLeavesTheListsUnread",
                  "1",
                  0,
                  {{"a.txt", ErrFileExists}},
                  {"RenameJobFor txt", "RunStarted", "box DISK ERROR busy", "unload",
                   "RunEnded, first " + BothCounted}},
        StepsCase{
            "APassedOnFailureIsReportedBeforeTheUnloading",
            "1",
            0,
            {{"a.txt", ErrFileNotFound}},
            {"RenameJobFor txt", "RunStarted", "box RENAME ERROR idle", "unload", "RunEnded"}},
        StepsCase{"AFailureAfterRenamesRereadsKeepingTheEntriesAsTheyAreNow",
                  "1",
                  0,
                  {{"b.txt", ErrDeviceIO}},
                  {"RenameJobFor txt", "RunStarted", "box DISK ERROR busy", "unload",
                   "RunEnded, first RENAME RESULT: Files renamed: 1 of 2.\rFiles not renamed: 1.",
                   "ReadDirectoryKeeping P1.txt b.txt"}},
        StepsCase{"APassedOnFailureAfterRenamesIsReportedThenReread",
                  "1",
                  0,
                  {{"b.txt", ErrFileNotFound}},
                  {"RenameJobFor txt", "RunStarted", "box RENAME ERROR idle", "unload", "RunEnded",
                   "ReadDirectoryKeeping P1.txt"}}),
    [](const testing::TestParamInfo<StepsCase>& row) { return row.param.name; });

// The run held in its first rename, as by a volume that has stopped answering: Proceed has
// returned, the windows take no input but QUIT, and Stop ends the run once the rename is back.
TEST(RenameWorkflowTest, ARunHeldByItsVolumeHoldsNoWindowAndStopsAfterTheFileUnderWay) {
    RenameOK = true;
    LoggingHost host(QStringLiteral("1"), 0);
    host.fs.heldSources = {"a.txt"};
    QWidget dialog;
    auto* dialogBox = new QLineEdit(&dialog);
    dialog.show();
    RenameWorkflow workflow(host, RunTiming(0ms));

    workflow.Proceed("txt", dialog, [&] { host.log.push_back("unload"); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return host.fs.held.calls() == 1; }));
    EXPECT_TRUE(workflow.running());
    EXPECT_EQ(host.hostWindow()->cursor().shape(), Qt::BusyCursor);
    // Typing reaches neither the main window nor the dialog.
    QTest::keyClicks(host.edit_, QStringLiteral("xy"));
    QTest::keyClicks(dialogBox, QStringLiteral("xy"));
    EXPECT_EQ(host.edit_->text(), QString());
    EXPECT_EQ(dialogBox->text(), QString());

    auto* progress = dialog.findChild<QWidget*>(QStringLiteral("RunProgress"));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->isVisible());
    QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("Stop")), Qt::LeftButton);
    EXPECT_FALSE(host.Logged("unload"));  // the rename under way has not come back
    host.fs.held.Release();

    ASSERT_TRUE(QTest::qWaitFor([&] { return host.Logged("unload"); }));
    EXPECT_EQ(host.log, (Log{"RenameJobFor txt", "RunStarted", "box RENAME STOPPED idle", "unload",
                             "RunEnded", "ReadDirectoryKeeping P1.txt b.txt"}));
    EXPECT_FALSE(RenameOK);
    // The windows take input again.
    QTest::keyClicks(host.edit_, QStringLiteral("z"));
    EXPECT_EQ(host.edit_->text(), QStringLiteral("z"));
}

// The main window closed while the run waits: the failure that follows shows no box, and the
// lists are left alone.
TEST(RenameWorkflowTest, AMainWindowClosedDuringTheRunHearsNothingMore) {
    LoggingHost host(QStringLiteral("1"), 0);
    host.fs.heldSources = {"a.txt"};
    host.fs.failures = {{"a.txt", ErrFileExists}};
    QWidget dialog;
    dialog.show();
    RenameWorkflow workflow(host, RunTiming(0ms));
    workflow.Proceed("txt", dialog, [&] { host.log.push_back("unload"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.fs.held.calls() == 1; }));

    host.hostWindow()->close();
    host.fs.held.Release();

    ASSERT_TRUE(QTest::qWaitFor([&] { return host.Logged("unload"); }));
    EXPECT_EQ(host.log, (Log{"RenameJobFor txt", "RunStarted", "unload"}));
}

// While the run's failure box is up, the progress window waits for the user, not the volume: it
// names no file as waited for, however long the box stays.
TEST(RenameWorkflowTest, WhileAFailureIsShownTheProgressWindowWaitsForNoVolume) {
    LoggingHost host(QStringLiteral("1"), 0);
    host.fs.failures = {{"b.txt", ErrDeviceIO}};
    auto now = std::make_shared<std::atomic<long long>>(0);
    QWidget dialog;
    dialog.show();
    RenameWorkflow workflow(
        host, RunTiming(0ms, [now] {
            return RunState::Clock::time_point(std::chrono::milliseconds(now->load()));
        }));
    QString textAtBox;
    host.onBox = [&] {
        now->fetch_add(5000);  // the box stays up five seconds
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("ProgressText"));
        ASSERT_NE(text, nullptr);
        // Time for a few updates, in which a fault would name the file.
        const bool named =
            QTest::qWaitFor([&] { return text->text().contains(QStringLiteral("Waiting")); },
                            static_cast<int>(6 * RunProgress::UpdateEvery.count()));
        textAtBox = text->text();
        EXPECT_FALSE(named);
    };

    workflow.Proceed("txt", dialog, [&] { host.log.push_back("unload"); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return host.Logged("unload"); }));
    EXPECT_EQ(textAtBox, QStringLiteral("1 of 2 files renamed"));
}

}  // namespace
}  // namespace korvan::test
