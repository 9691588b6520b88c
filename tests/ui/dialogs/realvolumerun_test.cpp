// SPDX-License-Identifier: MIT
// Runs through the real windows on real volumes in the test's own mount namespace: an sshfs share
// whose server is stopped (SIGSTOP) under the run, so that every call on it waits in the kernel,
// and an ext4 volume on a loop device unmounted lazily during the run.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QDir>
#include <QPointer>
#include <QTest>
#include <memory>
#include <string>

#include "diskerror.h"
#include "privatemounts.h"
#include "testvolumes.h"
#include "volumemonitor.h"
#include "windowsfixture.h"

namespace korvan {
namespace {

using namespace std::chrono_literals;
using test::ListView;
using test::OpenInDir1;

class RealVolumeRunTest : public test::WindowsTest {
  protected:
    void TearDown() override {
        stopped_.reset();
        held_.Release();
        // The run's thread has ended, or never came to a rename (the case checks which).
        EXPECT_TRUE(QTest::qWaitFor([&] { return held_.threadsEnded(); }, 30000));
        test::WindowsTest::TearDown();
        volume_.reset();
        test::UnmountAllUnder(dir_.path());
    }

    void MakeDirectories() {
        ASSERT_TRUE(dir_.valid());
        for (const char* name : {"volume", "scratch", "shared", "again"}) {
            ASSERT_EQ(::mkdir((dir_ / name).c_str(), 0755), 0);
        }
    }

    // Opens the window on the volume mounted at "volume" once it holds `count` files, and
    // selects them all; the run's thread is counted (held_, released) at every rename.
    void OpenOnVolume(int count, RunTiming timing) {
        ASSERT_NO_FATAL_FAILURE(Start({}, std::move(timing)));
        ASSERT_NO_FATAL_FAILURE(OpenInDir1(form_, QStringLiteral("volume")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return test::Rows(ListView(form_, "NameList")).size() == count; }, 10000));
        QTest::mouseClick(test::Button(form_, "Accept"), Qt::LeftButton, Qt::ShiftModifier);
        held_.Release();
        fs_.beforeRename = [held = held_.handle()](const std::string&) { held.Wait(); };
    }

    // A share of "shared" at "volume" with `count` files; skips where sshfs or sftp-server is
    // missing.
    void StartOnShare(int count) {
        KORVAN_REQUIRE_PRIVATE_MOUNTS();
        ASSERT_NO_FATAL_FAILURE(MakeDirectories());
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(test::WriteWhole(dir_ / ("shared/" + Name(i)), "photo"));
        }
        std::string failure;
        auto share =
            test::SshfsShare::Start(dir_ / "scratch", dir_ / "shared", dir_ / "volume", &failure);
        if (!share) {
            KORVAN_MISSING_COMPONENT(failure);
        }
        share_ = share.get();
        volume_ = std::move(share);
        ASSERT_NO_FATAL_FAILURE(OpenOnVolume(count, RunTiming(0ms)));
    }

    static std::string Name(int i) {
        return QStringLiteral("DSC%1.jpg").arg(i, 5, 10, QLatin1Char('0')).toStdString();
    }

    // Proceeds with the share's server stopped, and returns once the progress window names the
    // first file as the one the run waits for.
    QWidget* ProceedOnTheStoppedShare(const QPointer<Extension>& dialog) {
        stopped_ = std::make_unique<test::StoppedServer>(*share_);
        QTest::mouseClick(test::Button(dialog, "Command1"), Qt::LeftButton);
        const QString waiting =
            QStringLiteral("Waiting for the volume to rename \"%1\"\u2026").arg(Name(1).c_str());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* progress = test::ProgressWindow();
                return progress != nullptr && test::ProgressText(progress).contains(waiting);
            },
            10000));
        return test::ProgressWindow();
    }

    // An ext4 volume at "volume" with `count` files, the window on it following the mount table,
    // and a run set to unmount the volume lazily at file `unmountAt` and to wait at its last file
    // while held_ is held; gone_ once the window has seen the volume go.
    void StartOnExt4(int count, int unmountAt) {
        KORVAN_REQUIRE_PRIVATE_MOUNTS();
        ASSERT_NO_FATAL_FAILURE(MakeDirectories());
        std::string failure;
        volume_ = test::MountFreshVolume(test::VolumeKind::Ext4, dir_ / "scratch", dir_ / "volume",
                                         &failure);
        if (!volume_) {
            KORVAN_MISSING_COMPONENT(failure);
        }
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(test::WriteWhole(dir_ / ("volume/" + Name(i)), ""));
        }
        realVolumes_ = true;
        ASSERT_NO_FATAL_FAILURE(OpenOnVolume(count, RunTiming(0ms)));
        const auto* monitor = form_->findChild<VolumeMonitor*>();
        ASSERT_NE(monitor, nullptr);
        const std::string point = dir_ / "volume";
        QObject::connect(
            monitor, &VolumeMonitor::volumesChanged, [this, point](const std::vector<Volume>& now) {
                gone_ = std::none_of(now.begin(), now.end(),
                                     [&](const Volume& v) { return v.mountPoint == point; });
            });
        held_.Hold();
        fs_.beforeRename = [this, point, unmountAt, last = Name(count),
                            held = held_.handle()](const std::string& source) {
            if (++renames_ == unmountAt) {
                EXPECT_EQ(::umount2(point.c_str(), MNT_DETACH), 0);
            }
            if (source == last) {
                held.Wait();
            }
        };
    }

    std::unique_ptr<test::TestVolume> volume_;
    test::SshfsShare* share_ = nullptr;
    bool gone_ = false;
    std::atomic<int> renames_ = 0;
    std::unique_ptr<test::StoppedServer> stopped_;
};

// The windows repaint and take QUIT's Esc and Stop while the run waits in the kernel; Stop ends
// the run after the file under way, once the server answers, with a box that counts.
TEST_F(RealVolumeRunTest, AStoppedShareHoldsNoWindowAndStopActsOnceTheFileUnderWayIsBack) {
    constexpr int Count = 20;
    ASSERT_NO_FATAL_FAILURE(StartOnShare(Count));
    if (IsSkipped()) {
        return;
    }
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QPointer<QWidget> progress = ProceedOnTheStoppedShare(dialog);
    ASSERT_NE(progress, nullptr);

    // The window's thread is free: painting and events are done at once.
    form_->repaint();
    dialog->repaint();
    progress->repaint();
    QTest::keyClicks(test::LineEdit(form_, "FinalPreffix"), QStringLiteral("x"));
    EXPECT_EQ(test::LineEdit(form_, "FinalPreffix")->text(), QStringLiteral("UNTITLED"));
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_TRUE(test::ProgressText(progress).contains(
        QStringLiteral("Stopping after the file under way\u2026")));
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(dialog.isNull());

    stopped_->Resume();
    ASSERT_TRUE(Unloaded(dialog));
    EXPECT_FALSE(stopped_->resumedAtLimit());
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "RENAME STOPPED");
    EXPECT_EQ(box_.shown[0].text, "Files renamed: 1 of 20.\rFiles not renamed: 19.");
    EXPECT_TRUE(QFile::exists(dir_.qFilePath("shared/UNTITLED0001.jpg")));
    EXPECT_EQ(QDir(dir_.qFilePath("shared")).entryList(QDir::Files).size(), Count);
}

// QUIT while the run waits in the kernel: every window goes at once, the server still stopped.
TEST_F(RealVolumeRunTest, QuitOnAStoppedShareClosesEveryWindowAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartOnShare(5));
    if (IsSkipped()) {
        return;
    }
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QPointer<QWidget> progress = ProceedOnTheStoppedShare(dialog);
    ASSERT_NE(progress, nullptr);

    form_->activateWindow();
    ASSERT_TRUE(test::WaitForFocus(form_));
    QTest::mouseClick(test::Button(form_, "Cancelar"), Qt::LeftButton);

    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return formAlive_.isNull() && dialog.isNull() && progress.isNull(); }));
    EXPECT_FALSE(QFile::exists(dir_.qFilePath("shared/UNTITLED0001.jpg")))
        << "the windows went while the share still held the run";
    stopped_->Resume();
    // The run stops after the file under way, on its own, and shows nothing.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(dir_.qFilePath("shared/UNTITLED0001.jpg")); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return held_.threadsEnded(); }, 10000));
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_TRUE(QFile::exists(dir_.qFilePath("shared/DSC00002.jpg")));
}

// The volume unmounted lazily during the run: the run, in the directory it holds, renames every
// file; the user hears that first, then that the volume has gone; no window moves.
TEST_F(RealVolumeRunTest, AVolumeUnmountedLazilyDuringTheRunToldInOrder) {
    constexpr int Count = 2000;
    ASSERT_NO_FATAL_FAILURE(StartOnExt4(Count, 300));
    if (IsSkipped()) {
        return;
    }
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    const QRect formAt = form_->frameGeometry();

    QTest::mouseClick(test::Button(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return test::ProgressWindow() != nullptr; }));
    QPointer<QWidget> progress = test::ProgressWindow();
    const QRect progressAt = progress->frameGeometry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone_; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }, 30000));
    EXPECT_TRUE(box_.shown.empty()) << "the volume's going waits for the run's end";
    EXPECT_EQ(progress->frameGeometry(), progressAt);
    held_.Release();
    ASSERT_TRUE(Unloaded(dialog));

    ASSERT_EQ(box_.shown.size(), 2u);
    EXPECT_EQ(box_.shown[0].title, "RENAME RESULT");
    EXPECT_EQ(box_.shown[0].text, "All 2000 files were renamed.");
    EXPECT_EQ(box_.shown[1].text, *DiskErrorText(ErrDiskNotReady));
    EXPECT_EQ(form_->frameGeometry(), formAt);
    EXPECT_EQ(renames_, Count);

    // Counted on the device, mounted again once the run has let it go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.threadsEnded(); }, 10000));
    const std::string image = dir_ / "scratch/volume.img";
    ASSERT_EQ(std::system(
                  ("mount -t ext4 -o loop,ro '" + image + "' '" + (dir_ / "again") + "'").c_str()),
              0);
    const QDir again(dir_.qFilePath("again"));
    EXPECT_EQ(again.entryList({"UNTITLED*.jpg"}, QDir::Files).size(), Count);
    EXPECT_TRUE(again.entryList({"DSC*"}, QDir::Files).isEmpty());
}

// QUIT after the volume went, the run still under way: the windows go, and what the run held
// back is not told to a user who has left.
TEST_F(RealVolumeRunTest, QuitAfterTheVolumeWentShowsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(StartOnExt4(50, 10));
    if (IsSkipped()) {
        return;
    }
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(test::Button(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone_ && held_.calls() == 1; }, 10000));

    form_->activateWindow();
    ASSERT_TRUE(test::WaitForFocus(form_));
    QTest::mouseClick(test::Button(form_, "Cancelar"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return formAlive_.isNull() && dialog.isNull(); }));
    held_.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.threadsEnded(); }, 10000));
    QCoreApplication::processEvents();

    EXPECT_TRUE(box_.shown.empty()) << box_.shown[0].text;
    EXPECT_EQ(renames_, 50);
}

}  // namespace
}  // namespace korvan
