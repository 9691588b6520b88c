// SPDX-License-Identifier: MIT
// The main window on the real, changing mount table of the test's own mount namespace: volumes
// are mounted and unmounted while the window is open.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "browserviews.h"
#include "confinedfilesystem.h"
#include "diskerror.h"
#include "findcontrol.h"
#include "posixfilesystem.h"
#include "privatemounts.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "selectform.h"
#include "tempdir.h"
#include "volumemonitor.h"
#include "volumes.h"

namespace korvan {
namespace {

using test::ComboBox;
using test::Dir1CurrentRow;
using test::Dir1Path;
using test::ListView;
using test::Rows;
using test::WaitingForVolume;

using test::RecordingMessageBox;

class LiveMountsTest : public testing::Test {
  protected:
    void SetUp() override {
        KORVAN_REQUIRE_PRIVATE_MOUNTS();
        ASSERT_TRUE(dir_.valid());
        root_ = dir_.path();
        ASSERT_TRUE(QDir(dir_.qPath()).mkpath(QStringLiteral("work")));
        for (const char* name : {"a.txt", "b.txt"}) {
            Touch("work/" + std::string(name));
        }
        fs_.Confine(root_);
        // The volumes are this machine's own, followed as the program follows them.
        auto* monitor = new VolumeMonitor;
        SelectFormServices services(fs_, box_, MountedVolumes(), root_ + "/work");
        services.volumeMonitor = monitor;
        form_ = new SelectForm(std::move(services));
        monitor->setParent(form_);
        form_->show();
        QApplication::setActiveWindow(form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }

    void TearDown() override {
        delete form_;
        test::UnmountAllUnder(root_);
    }

    void Touch(const std::string& name) {
        QFile file(QString::fromStdString(root_ + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    std::string Point(const std::string& name) {
        EXPECT_TRUE(QDir(dir_.qPath()).mkpath(QString::fromStdString(name)));
        return root_ + "/" + name;
    }

    QStringList Drives() const { return Rows(ComboBox(form_, "Drive1")->model()); }
    bool Lists(const std::string& mountPoint) const {
        return Drives().contains(QString::fromStdString(mountPoint));
    }

    // Chooses `mountPoint` in the drive list, as a user does, and waits for the change's end.
    void ChooseDrive(const std::string& mountPoint) {
        ASSERT_NO_FATAL_FAILURE(test::ChooseDrive(form_, QString::fromStdString(mountPoint)));
        ASSERT_EQ(ComboBox(form_, "Drive1")->currentText(), QString::fromStdString(mountPoint));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !WaitingForVolume(form_); }));
    }

    test::TempDir dir_;
    std::string root_;
    PosixFileSystem realFs_;
    test::ConfinedFileSystem fs_{realFs_};
    RecordingMessageBox box_;
    SelectForm* form_ = nullptr;
};

TEST_F(LiveMountsTest, StickPluggedInAndPulledOutWhileTheWindowIsOpen) {
    const std::string image = root_ + "/stick.img";
    std::string failure = test::MakeExt4(image);
    if (failure.empty()) {
        failure = test::MountImage(image, "ext4", Point("stick"));
    }
    if (!failure.empty()) {
        KORVAN_MISSING_COMPONENT(failure);
    }
    Touch("stick/photo1.jpg");
    Touch("stick/photo2.jpg");
    ASSERT_EQ(test::Unmount(root_ + "/stick"), "");
    const QString rootDrive = ComboBox(form_, "Drive1")->currentText();
    form_->AddToRenlist(true);
    ASSERT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 2);

    // Plugged in: listed without touching what the window shows.
    ASSERT_EQ(test::MountImage(image, "ext4", root_ + "/stick"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lists(root_ + "/stick"); }))
        << Drives().join(' ').toStdString();
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentText(), rootDrive);
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 2);

    ASSERT_NO_FATAL_FAILURE(ChooseDrive(root_ + "/stick"));
    EXPECT_EQ(Dir1Path(form_), root_ + "/stick");
    EXPECT_EQ(Rows(ListView(form_, "NameList")->model()),
              (QStringList{"photo1.jpg", "photo2.jpg"}));
    form_->AddToRenlist(true);
    ASSERT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 2);

    // Pulled out: said once, and the window goes back to where the user came from. A volume
    // mounted after it comes silently; by the time the window lists it, it has taken up every
    // change before it, so a second box would be there.
    ASSERT_EQ(test::Unmount(root_ + "/stick"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box_.shown.empty(); }));
    ASSERT_EQ(test::MountTmpfs(Point("last")), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lists(root_ + "/last"); }));
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "DISK ERROR");
    EXPECT_EQ(box_.shown[0].text, "Insert a disk in the drive and close the door.");
    EXPECT_FALSE(Lists(root_ + "/stick"));
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentText(), rootDrive);
    EXPECT_EQ(Dir1Path(form_), root_ + "/work");
    EXPECT_EQ(Rows(ListView(form_, "NameList")->model()), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);
    EXPECT_EQ(ListView(form_, "Dir1")->currentIndex().data().toString().trimmed(),
              QStringLiteral("work"));
}

TEST_F(LiveMountsTest, ImagesNeverShowAndOtherVolumesComeAndGoSilently) {
    const std::string content = Point("content");
    Touch("content/app.bin");
    std::string failure = test::MakeSquashfs(content, root_ + "/app.squashfs");
    if (failure.empty()) {
        failure = test::MountImage(root_ + "/app.squashfs", "squashfs", Point("snap"));
    }
    if (!failure.empty()) {
        KORVAN_MISSING_COMPONENT(failure);
    }
    form_->AddToRenlist(true);
    const QString rootDrive = ComboBox(form_, "Drive1")->currentText();

    ASSERT_EQ(test::MountTmpfs(Point("share")), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lists(root_ + "/share"); }));
    EXPECT_FALSE(Lists(root_ + "/snap"));
    ASSERT_EQ(test::Unmount(root_ + "/share"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Lists(root_ + "/share"); }));

    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentText(), rootDrive);
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 2);
}

// Pulls the volume out at the first file and lets events in, as the progress window does, until
// the window's monitor has given it the volumes listed after the change.
class PullingProgress : public RenameProgress {
  public:
    PullingProgress(std::string point, const VolumeMonitor& monitor, const RecordingMessageBox& box)
        : point_(std::move(point)), monitor_(monitor), box_(box) {}
    bool Continue(std::size_t, std::size_t) override {
        if (!pulled_) {
            // Connected after the window, so the window has had each list when this has.
            bool listed = false;
            const QMetaObject::Connection connection = QObject::connect(
                &monitor_, &VolumeMonitor::volumesChanged,
                [&listed, this](const std::vector<Volume>& volumes) {
                    listed = std::none_of(volumes.begin(), volumes.end(), [this](const Volume& v) {
                        return v.mountPoint == point_;
                    });
                });
            pulled_ = ::umount2(point_.c_str(), MNT_DETACH) == 0;
            toldDuringRun = pulled_ && QTest::qWaitFor([&listed] { return listed; }, 5000);
            QObject::disconnect(connection);
            boxesDuringRun = box_.shown.size();
        }
        return true;
    }
    bool toldDuringRun = false;
    std::size_t boxesDuringRun = 0;

  private:
    std::string point_;
    const VolumeMonitor& monitor_;
    const RecordingMessageBox& box_;
    bool pulled_ = false;
};

TEST_F(LiveMountsTest, VolumePulledOutDuringARunIsTakenUpWhenTheRunEnds) {
    ASSERT_EQ(test::MountTmpfs(Point("stick")), "");
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        Touch("stick/" + std::string(name));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lists(root_ + "/stick"); }));
    ASSERT_NO_FATAL_FAILURE(ChooseDrive(root_ + "/stick"));
    form_->AddToRenlist(true);
    ASSERT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 3);

    const auto* monitor = form_->findChild<VolumeMonitor*>();
    ASSERT_NE(monitor, nullptr);
    PullingProgress progress(root_ + "/stick", *monitor, box_);
    // The run keeps the directory it opened, and ends on the volume now out of sight.
    const RenameOutcome outcome = form_->RenameIt("*", &progress);

    ASSERT_TRUE(progress.toldDuringRun);
    EXPECT_EQ(progress.boxesDuringRun, 0u);  // the rename list stayed whole under the run
    EXPECT_EQ(outcome.renamed, 3u);
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, *DiskErrorText(ErrDiskNotReady));
    EXPECT_EQ(Dir1Path(form_), root_ + "/work");
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);
}

}  // namespace
}  // namespace korvan
