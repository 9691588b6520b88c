// SPDX-License-Identifier: MIT
// A share whose server has stopped answering, made for real: an sshfs mount in the test's own
// mount namespace, its server stopped by its process id, with no keep-alive that would end the
// share first. Any call the window's thread made on it would wait there, the test with it, until
// the stop's limit resumes the server; so each case also checks that the limit never ran out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "browserviews.h"
#include "confinedfilesystem.h"
#include "diskerror.h"
#include "errornumbers.h"
#include "findcontrol.h"
#include "posixfilesystem.h"
#include "privatemounts.h"
#include "recordingmessagebox.h"
#include "selectform.h"
#include "tempdir.h"
#include "testvolumes.h"
#include "volumemonitor.h"
#include "volumes.h"

namespace korvan {
namespace {

using test::ComboBox;
using test::Dir1CurrentRow;
using test::Dir1Path;
using test::ListView;
using test::OpenInDir1;
using test::Rows;
using test::WaitingForVolume;

class HungShareTest : public testing::Test {
  protected:
    void SetUp() override {
        KORVAN_REQUIRE_PRIVATE_MOUNTS();
        ASSERT_TRUE(dir_.valid());
        for (const char* name : {"work", "share", "scratch", "shared"}) {
            ASSERT_EQ(::mkdir((dir_ / name).c_str(), 0755), 0);
        }
        ASSERT_TRUE(test::WriteWhole(dir_ / "work/a.txt", ""));
        ASSERT_TRUE(test::WriteWhole(dir_ / "shared/DSC00010.jpg", "photo"));
        fs_.Confine(dir_.path());
    }

    void TearDown() override {
        delete alive_.data();
        stopped_.reset();
        share_.reset();
        test::UnmountAllUnder(dir_.path());
    }

    void MountShare() {
        std::string failure;
        share_ =
            test::SshfsShare::Start(dir_ / "scratch", dir_ / "shared", dir_ / "share", &failure);
        if (!share_) {
            KORVAN_MISSING_COMPONENT(failure);
        }
    }

    void StopServer() { stopped_ = std::make_unique<test::StoppedServer>(*share_); }

    // The window over this machine's volumes, followed as they change, in the work directory.
    void OpenWindow() {
        auto* monitor = new VolumeMonitor;
        SelectFormServices services(fs_, box_, MountedVolumes(), dir_ / "work");
        services.volumeMonitor = monitor;
        form_ = new SelectForm(std::move(services));
        monitor->setParent(form_);
        alive_ = form_;
        form_->show();
        QApplication::setActiveWindow(form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }

    QString Share() const { return QString::fromStdString(dir_ / "share"); }
    bool ListsShare() const { return Rows(ComboBox(form_, "Drive1")->model()).contains(Share()); }

    // Chooses the share in the drive list, as a user does, and leaves the choice to run.
    void ChooseShare() {
        ASSERT_NO_FATAL_FAILURE(test::ChooseDrive(form_, Share()));
        ASSERT_EQ(ComboBox(form_, "Drive1")->currentText(), Share());
    }

    // The share, once answering again, is gone to and its files listed as on any volume.
    void ExpectShareWorks() {
        ASSERT_NO_FATAL_FAILURE(ChooseShare());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !WaitingForVolume(form_); }, 10000));
        EXPECT_EQ(Rows(ListView(form_, "NameList")->model()),
                  QStringList{QStringLiteral("DSC00010.jpg")});
        EXPECT_EQ(Dir1Path(form_), dir_ / "share");
        EXPECT_EQ(ComboBox(form_, "Drive1")->currentText(), Share());
        EXPECT_TRUE(box_.shown.empty());
    }

    test::TempDir dir_;
    PosixFileSystem realFs_;
    test::ConfinedFileSystem fs_{realFs_};
    test::RecordingMessageBox box_;
    std::unique_ptr<test::SshfsShare> share_;
    std::unique_ptr<test::StoppedServer> stopped_;
    SelectForm* form_ = nullptr;
    QPointer<SelectForm> alive_;  // null once the window has deleted itself
};

TEST_F(HungShareTest, HungBeforeStartTheWindowComesUpAndListsIt) {
    ASSERT_NO_FATAL_FAILURE(MountShare());
    if (IsSkipped()) {  // no sshfs here
        return;
    }
    StopServer();

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_FALSE(stopped_->resumedAtLimit());
    EXPECT_TRUE(ListsShare());  // as the mount table gives it, unprobed

    stopped_->Resume();
    ExpectShareWorks();
}

TEST_F(HungShareTest, HungWhileTheWindowIsOpenTheWindowGoesOnAnswering) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_FALSE(ListsShare());
    // Mounted and stopped before the window's event loop hears of the mount.
    ASSERT_NO_FATAL_FAILURE(MountShare());
    if (IsSkipped()) {  // no sshfs here
        return;
    }
    StopServer();

    // Keys typed meanwhile come through the window's event queue, as a user's do.
    QLineEdit* prefix = test::LineEdit(form_, "FinalPreffix");
    prefix->setFocus(Qt::TabFocusReason);
    prefix->clear();
    for (const char key : {'I', 'M', 'G'}) {
        QCoreApplication::postEvent(prefix, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (key - 'A'),
                                                          Qt::NoModifier, QString(QChar(key))));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return prefix->text() == QStringLiteral("IMG"); }, 5000))
        << prefix->text().toStdString();
    EXPECT_FALSE(stopped_->resumedAtLimit());  // the keys showed while the share was silent
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListsShare(); }, 10000));
    EXPECT_FALSE(stopped_->resumedAtLimit());

    stopped_->Resume();
    ExpectShareWorks();
}

TEST_F(HungShareTest, ChosenHungItIsReportedUnavailableAndTheDriveListPutBack) {
    ASSERT_NO_FATAL_FAILURE(MountShare());
    if (IsSkipped()) {  // no sshfs here
        return;
    }
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_TRUE(ListsShare());
    const QString before = ComboBox(form_, "Drive1")->currentText();
    StopServer();

    ASSERT_NO_FATAL_FAILURE(ChooseShare());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box_.shown.empty(); }, 10000));
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, *DiskErrorText(ErrDeviceUnavailable));
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentText(), before);
    EXPECT_EQ(Dir1Path(form_), dir_ / "work");
    EXPECT_FALSE(stopped_->resumedAtLimit());

    stopped_->Resume();
    box_.shown.clear();
    ExpectShareWorks();
}

TEST_F(HungShareTest, QuitEndsTheWindowAtOnceWhileTheShareIsBeingRead) {
    ASSERT_NO_FATAL_FAILURE(MountShare());
    if (IsSkipped()) {  // no sshfs here
        return;
    }
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    StopServer();
    ASSERT_NO_FATAL_FAILURE(ChooseShare());
    ASSERT_TRUE(WaitingForVolume(form_));

    QTest::mouseClick(test::Button(form_, "Cancelar"), Qt::LeftButton);
    EXPECT_FALSE(alive_ && form_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive_.isNull());
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_FALSE(stopped_->resumedAtLimit());
}

// QUIT while a directory of the share is waited for: the window goes at once, and the reading's
// deadline or answer finds nothing to show.
TEST_F(HungShareTest, QuitEndsTheWindowAtOnceWhileADirectoryOfTheShareIsBeingRead) {
    ASSERT_EQ(::mkdir((dir_ / "shared/2024").c_str(), 0755), 0);
    ASSERT_NO_FATAL_FAILURE(MountShare());
    if (IsSkipped()) {  // no sshfs here
        return;
    }
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ExpectShareWorks());
    StopServer();
    ASSERT_NO_FATAL_FAILURE(OpenInDir1(form_, QStringLiteral("2024")));
    ASSERT_TRUE(WaitingForVolume(form_));

    QTest::mouseClick(test::Button(form_, "Cancelar"), Qt::LeftButton);
    ASSERT_TRUE(alive_);  // deleted from the event loop
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(WaitingForVolume(form_));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive_.isNull());
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_FALSE(stopped_->resumedAtLimit());
}

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The share was gone to while it answered; a directory of it opened after its server stopped is
// waited for from the event loop, the window repainting under the busy pointer, until the
// deadline reports it, and leaves the share's directory shown.
TEST_F(HungShareTest, ADirectoryOpenedAfterTheServerStoppedIsReportedAtTheDeadline) {
    ASSERT_EQ(::mkdir((dir_ / "shared/2024").c_str(), 0755), 0);
    ASSERT_TRUE(test::WriteWhole(dir_ / "shared/2024/IMG_0001.JPG", "photo"));
    ASSERT_NO_FATAL_FAILURE(MountShare());
    if (IsSkipped()) {  // no sshfs here
        return;
    }
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ExpectShareWorks());
    StopServer();

    QListView* nameList = ListView(form_, "NameList");
    const PaintCounter painted(nameList->viewport());
    ASSERT_NO_FATAL_FAILURE(OpenInDir1(form_, QStringLiteral("2024")));
    ASSERT_TRUE(WaitingForVolume(form_));
    EXPECT_EQ(form_->cursor().shape(), Qt::WaitCursor);
    nameList->viewport()->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints > 0; }, 1000));
    EXPECT_TRUE(WaitingForVolume(form_));  // painted before the deadline
    EXPECT_TRUE(box_.shown.empty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !box_.shown.empty(); }, 10000));
    EXPECT_FALSE(stopped_->resumedAtLimit());
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text,
              "Cannot read the directory \"" + dir_ / "share/2024" + "\":\rConnection timed out.");
    EXPECT_NE(form_->cursor().shape(), Qt::WaitCursor);
    // The share's own directory, read last, is still the one shown.
    EXPECT_EQ(Rows(nameList->model()), QStringList{"DSC00010.jpg"});
    EXPECT_EQ(ListView(form_, "Dir1")->currentIndex().data().toString().trimmed(),
              QStringLiteral("2024"));  // highlighted still

    // Once the server answers, the directory reads as any other.
    stopped_->Resume();
    box_.shown.clear();
    QListView* dir1 = ListView(form_, "Dir1");
    dir1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dir1, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !WaitingForVolume(form_); }, 10000));
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(Rows(nameList->model()), QStringList{"IMG_0001.JPG"});
}

}  // namespace
}  // namespace korvan
