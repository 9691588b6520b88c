// SPDX-License-Identifier: MIT
// The main window while the reading of a directory is waited for from the event loop: "slow" and
// everything under it stand for a volume that has stopped answering, and the readings' deadlines
// pass when the test says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "browserviews.h"
#include "confinedfilesystem.h"
#include "directorylisting.h"
#include "findcontrol.h"
#include "heldvolume.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "selectform.h"
#include "tempdir.h"
#include "windowservices.h"

namespace korvan {
namespace {

using test::ListView;
using test::OpenInDir1;
using test::Rows;

// work: a.txt, slow/ (b.jpg, deeper/)
class SlowReadingTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.valid());
        ASSERT_TRUE(test::WriteWhole(dir_ / "a.txt", ""));
        ASSERT_EQ(::mkdir((dir_ / "slow").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((dir_ / "slow/deeper").c_str(), 0755), 0);
        ASSERT_TRUE(test::WriteWhole(dir_ / "slow/b.jpg", ""));
        SelectFormServices services = test::ServicesOver(dir_.path(), fs_, box_);
        services.volumeReading.read = [held = held_.handle(),
                                       slow = dir_ / "slow"](const std::string& path) {
            if (path.starts_with(slow)) {
                held.Wait();
            }
            return ReadDirectoryEntries(path);
        };
        services.volumeReading.directoryDeadline =
            [this](QObject* context, std::chrono::milliseconds, std::function<void()> passed) {
                deadlines_.emplace_back(context, std::move(passed));
            };
        form_ = new SelectForm(std::move(services));
        alive_ = form_;
        form_->show();
        QApplication::setActiveWindow(form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }

    void TearDown() override {
        delete alive_.data();
        held_.Release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return held_.threadsEnded(); }));
    }

    // Every deadline set so far passes, as its timer would from the event loop.
    void PassDeadlines() {
        for (auto& [context, passed] : std::exchange(deadlines_, {})) {
            if (context) {
                passed();
            }
        }
    }

    // Dir1 in "slow", read while it answered, its files in the rename list; then it stops.
    void InSlowWithItsFilesChosen() {
        held_.Release();
        ASSERT_NO_FATAL_FAILURE(OpenInDir1(form_, QStringLiteral("slow")));
        ASSERT_EQ(Rows(ListView(form_, "NameList")), QStringList{"b.jpg"});
        form_->AddToRenlist(true);
        ASSERT_EQ(Rows(ListView(form_, "RenFiles")), QStringList{"b.jpg"});
        held_.Hold();
    }

    std::string CannotRead(const std::string& name) const {
        return "Cannot read the directory \"" + dir_ / name + "\":\r" + std::strerror(ETIMEDOUT) +
               ".";
    }

    test::TempDir dir_;
    PosixFileSystem realFs_;
    test::ConfinedFileSystem fs_{realFs_};
    test::RecordingMessageBox box_;
    test::HeldVolume held_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> deadlines_;
    SelectForm* form_ = nullptr;
    QPointer<SelectForm> alive_;
};

// The re-reading after a run that stopped part way: the rename list hears of it only once it has
// ended, and its box comes after the run's own.
TEST_F(SlowReadingTest, TheReadingAfterARunReportsAfterTheRunsBoxAndOnlyThenKeepsTheList) {
    ASSERT_NO_FATAL_FAILURE(InSlowWithItsFilesChosen());

    form_->RunEnded("RENAME RESULT", "Files renamed: 1 of 2.\rFiles not renamed: 1.",
                    [&] { form_->ReadDirectoryKeeping({"IMG1.jpg"}); });
    ASSERT_TRUE(test::WaitingForVolume(form_));
    EXPECT_EQ(form_->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), QStringList{"b.jpg"});
    EXPECT_EQ(Rows(ListView(form_, "NameList")), QStringList{"b.jpg"});

    PassDeadlines();
    ASSERT_EQ(box_.shown.size(), 2u);
    EXPECT_EQ(box_.shown[0].title, "RENAME RESULT");
    EXPECT_EQ(box_.shown[0].text, "Files renamed: 1 of 2.\rFiles not renamed: 1.");
    EXPECT_EQ(box_.shown[1].text, CannotRead("slow"));
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), QStringList{"IMG1.jpg"});
    EXPECT_NE(form_->cursor().shape(), Qt::WaitCursor);

    // The preface went with that reading: the next box is alone.
    ASSERT_NO_FATAL_FAILURE(OpenInDir1(form_, QStringLiteral("deeper")));
    PassDeadlines();
    ASSERT_EQ(box_.shown.size(), 3u);
    EXPECT_EQ(box_.shown[2].text, CannotRead("slow/deeper"));
}

// The re-reading after a run gives way to what comes next: the run's box and the entries it was
// to keep go with it, and the reading's late deadline says nothing.
TEST_F(SlowReadingTest, AReadingAfterARunThatGivesWayTakesItsBoxAndItsEntriesAlong) {
    struct Case {
        const char* name;
        std::function<void(SelectForm&)> next;
    };
    const Case cases[] = {
        {"a directory opened",
         [](SelectForm& form) {
             ASSERT_NO_FATAL_FAILURE(OpenInDir1(&form, QStringLiteral("deeper")));
         }},
        {"a run, then the directory read again",
         [](SelectForm& form) {
             form.RunStarted();
             form.RunEnded("RENAME RESULT", "", [&] { form.ReadDirectory(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box_.shown.clear();
        ASSERT_NO_FATAL_FAILURE(InSlowWithItsFilesChosen());
        form_->RunEnded("RENAME RESULT", "Files renamed: 1 of 2.\rFiles not renamed: 1.",
                        [&] { form_->ReadDirectoryKeeping({"IMG1.jpg"}); });
        ASSERT_TRUE(test::WaitingForVolume(form_));

        ASSERT_NO_FATAL_FAILURE(c.next(*form_));
        ASSERT_TRUE(test::WaitingForVolume(form_));
        PassDeadlines();
        ASSERT_EQ(box_.shown.size(), 1u);
        EXPECT_NE(box_.shown[0].title, "RENAME RESULT");
        EXPECT_EQ(box_.shown[0].text.rfind("Cannot read the directory ", 0), 0u);
        EXPECT_TRUE(Rows(ListView(form_, "RenFiles")).isEmpty());
        EXPECT_FALSE(test::WaitingForVolume(form_));
        EXPECT_NE(form_->cursor().shape(), Qt::WaitCursor);

        // Back up to the start for the next case.
        held_.Release();
        form_->ReadDirectory();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !test::WaitingForVolume(form_); }));
        box_.shown.clear();
        const std::string up = dir_.path();
        ASSERT_NO_FATAL_FAILURE(
            OpenInDir1(form_, QString::fromStdString(up.substr(up.rfind('/') + 1))));
        ASSERT_EQ(test::Dir1Path(form_), up);
    }
}

}  // namespace
}  // namespace korvan
