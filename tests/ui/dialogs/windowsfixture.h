// SPDX-License-Identifier: MIT
#pragma once
// The real main window over a temporary directory, with the dialogs wired as the program wires
// them, a recording message box and a file system that renames for real but lets a test look
// at (or slow down) every rename.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "confinedfilesystem.h"
#include "dialogopener.h"
#include "extension.h"
#include "faultysystemcalls.h"
#include "filesystem.h"
#include "findcontrol.h"
#include "heldvolume.h"
#include "namelistmodel.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "selectform.h"
#include "tempdir.h"
#include "volumemonitor.h"
#include "volumes.h"
#include "windowservices.h"
#include "wiredialogs.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvan::test {

// The dialogs opened from the main window, wired as the program wires them.
inline DialogOpener* OpenDialogsOn(SelectForm& form, RunTiming timing = {}) {
    auto* opener = new DialogOpener(form, form, std::move(timing));
    WireDialogs(form, *opener);
    return opener;
}

class WatchedFileSystem : public FileSystem {
  public:
    std::function<void(const std::string& source)> beforeRename;  // may be empty
    std::function<void()> beforeOpen;  // before the run's directory is opened; may be empty
    FaultySystemCalls calls;           // the real calls unless a test makes one fail

    // Runs are allowed in `root` and below it only.
    void Confine(const std::string& root) { confined_.Confine(root); }

    OpenedDirectory OpenForRename(const std::string& path) override {
        if (beforeOpen) {
            beforeOpen();
        }
        OpenedDirectory opened = confined_.OpenForRename(path);
        if (opened.directory) {
            opened.directory = std::make_unique<Directory>(std::move(opened.directory), *this);
        }
        return opened;
    }

  private:
    class Directory : public RenameDirectory {
      public:
        Directory(std::unique_ptr<RenameDirectory> real, WatchedFileSystem& owner)
            : real_(std::move(real)), owner_(owner) {}
        FsError Rename(const std::string& source, const std::string& target) override {
            if (owner_.beforeRename) {
                owner_.beforeRename(source);
            }
            return real_->Rename(source, target);
        }

      private:
        std::unique_ptr<RenameDirectory> real_;
        WatchedFileSystem& owner_;
    };

    PosixFileSystem real_{calls};
    ConfinedFileSystem confined_{real_};
};

// True once the window has the keyboard focus. QTest::qWaitForWindowActive does not wait for that
// with a window transient for another, as the dialogs are for the main window: it counts such a
// window active while the other one still has the focus.
inline bool WaitForFocus(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Where a frame of this size comes up: centred on the screen, and along a direction in which it
// is larger than the screen (a small or scaled one, without panels here), at the screen's edge,
// title bar and left side in view.
inline QRect CentredOnScreen(QSize size) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), screen);
    const auto place = [](int start, int length, int frame) {
        return frame > length ? start : start + (length - frame) / 2;
    };
    return {QPoint(place(screen.x(), screen.width(), size.width()),
                   place(screen.y(), screen.height(), size.height())),
            size};
}

// The texts of the rows `view` shows, from its top row to the last one it shows any of.
inline QStringList RowsOnScreen(const QListView* view) {
    QStringList rows;
    const QRect shown = view->viewport()->rect();
    const QAbstractItemModel* model = view->model();
    for (int row = view->indexAt(QPoint(1, 1)).row(); row >= 0 && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (!view->visualRect(index).intersects(shown)) {
            break;
        }
        rows << index.data().toString();
    }
    return rows;
}

// Replaces the text of a box as a user would: select everything, then type over it.
inline void Type(QLineEdit* box, const QString& text) {
    box->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box, text);
    }
}

inline QLineEdit* RuleBox(QWidget* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("ChangeString"));
}

// The shown progress window of a run, or null.
inline QWidget* ProgressWindow() {
    return ShownWindow("RunProgress");
}

inline QString ProgressText(QWidget* progress) {
    return progress->findChild<QLabel*>(QStringLiteral("ProgressText"))->text();
}

// A clock for a run that moves only when the test moves it; safe to read from the run's thread.
class TestClock {
  public:
    void Set(std::chrono::milliseconds now) { now_->store(now.count()); }
    void Advance(std::chrono::milliseconds by) { now_->fetch_add(by.count()); }
    RunState::ClockSource source() const {
        return [now = now_] {
            return RunState::Clock::time_point(std::chrono::milliseconds(now->load()));
        };
    }

  private:
    std::shared_ptr<std::atomic<long long>> now_ = std::make_shared<std::atomic<long long>>(0);
};

// Deletes what the last test left open and lets deferred deletions happen.
inline void CloseEverything() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WindowsTest : public testing::Test {
  protected:
    void TearDown() override { CloseEverything(); }

    std::string DirectoryPath() const { return dir_.path(); }

    // With realVolumes_, the volume monitor is made here; the window made of these services
    // takes it over (AdoptMonitor).
    SelectFormServices Services() {
        SelectFormServices services = ServicesOver(DirectoryPath(), fs_, box_);
        if (realVolumes_) {
            services.volumes = MountedVolumes();
            services.volumeMonitor = new VolumeMonitor;
            monitor_ = services.volumeMonitor;
        }
        return services;
    }

    // The window made goes with the monitor Services made for it, as in the program.
    void AdoptMonitor(SelectForm* form) {
        if (monitor_ != nullptr) {
            monitor_->setParent(form);
            monitor_ = nullptr;
        }
    }

    // Creates the files, then the main window showing their directory.
    void Start(const QStringList& files, RunTiming timing = {}) {
        ASSERT_TRUE(dir_.valid());
        for (const QString& name : files) {
            ASSERT_TRUE(MakeFile(name));
        }
        form_ = new SelectForm(Services());
        AdoptMonitor(form_);
        formAlive_ = form_;
        form_->ShowCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
        opener_ = OpenDialogsOn(*form_, std::move(timing));
    }

    bool MakeFile(const QString& name) const {
        QFile file(dir_.qFilePath(name));
        return file.open(QIODevice::WriteOnly);
    }

    QStringList FilesOnDisk() const {
        return QDir(dir_.qPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Selects these rows of the file list and releases SELECT over them.
    void Select(const QStringList& names) {
        QListView* list = ListView(form_, "NameList");
        list->selectionModel()->clearSelection();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QByteArray bytes = index.data(NameListModel::NameBytesRole).toByteArray();
            if (names.contains(QString::fromUtf8(bytes))) {
                list->selectionModel()->select(index, QItemSelectionModel::Select);
            }
        }
        QTest::mouseClick(Button(form_, "Accept"), Qt::LeftButton);
    }

    // Clicks RENAME; the dialog it opened or brought to the front.
    Extension* PressRename() {
        QTest::mouseClick(Button(form_, "Renomear"), Qt::LeftButton);
        return ShownWindow<Extension>("Extension");
    }

    // True once the dialog has been deleted, as the program unloads it.
    static bool Unloaded(const QPointer<Extension>& dialog) {
        return QTest::qWaitFor([&] { return dialog.isNull(); }, 30000);
    }

    // Clicks Proceed and waits for the run's end as the user sees it: the dialog gone, and the
    // lists read again by then.
    static bool Proceed(const QPointer<Extension>& dialog) {
        QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
        return Unloaded(dialog);
    }

    // From now on the renames of these sources wait while held_ is held.
    void HoldRenamesOf(QStringList sources) {
        fs_.beforeRename = [held = held_.handle(), sources](const std::string& source) {
            if (sources.contains(QString::fromStdString(source))) {
                held.Wait();
            }
        };
    }

    // The lists of the main window, for comparing before and after.
    struct Lists {
        QStringList nameList, renFiles, list1;
        bool operator==(const Lists&) const = default;
        friend void PrintTo(const Lists& lists, std::ostream* out) {
            *out << "NameList [" << lists.nameList.join(", ").toStdString() << "] RenFiles ["
                 << lists.renFiles.join(", ").toStdString() << "] List1 ["
                 << lists.list1.join(", ").toStdString() << "]";
        }
    };
    Lists ListsNow() const {
        return {Rows(ListView(form_, "NameList")), Rows(ListView(form_, "RenFiles")),
                Rows(ListView(form_, "List1"))};
    }

    TempDir dir_;
    WatchedFileSystem fs_;
    HeldVolume held_;                   // released before the file system goes
    bool realVolumes_ = false;          // the window lists this machine's volumes and follows them
    VolumeMonitor* monitor_ = nullptr;  // made by Services, not yet taken over by a window
    RecordingMessageBox box_;
    SelectForm* form_ = nullptr;  // deletes itself when closed: see formAlive_
    QPointer<SelectForm> formAlive_;
    DialogOpener* opener_ = nullptr;
};

}  // namespace korvan::test
