// SPDX-License-Identifier: MIT
#pragma once
// The source browser: drive list, directory list and filtered file list.
//
// Drive1 lists the mounted volumes; each volume remembers its current directory for the session
// (the working directory for its own volume, the mount point for the others). Dir1 shows the
// current directory, NameList its files that match the filter, both in a NaturalOrder (by
// default the user's locale's), without the hidden ones (names beginning with "."). A volume the
// user goes to may have stopped answering (a share whose server has stopped), so every reading
// is made on a detached thread and waited for until a deadline at most. The first reading, in
// the constructor, is waited for in place; every later one in place for a short grace only, and
// past it from the event loop, so that the window goes on painting and answering while a volume
// that has stopped answering holds the reading's thread. Drive1 follows the mount table when told
// of its changes (VolumesChanged).

#include <QItemSelectionModel>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detachedcall.h"
#include "directorylisting.h"
#include "directorylistmodel.h"
#include "messagebox.h"
#include "namelistmodel.h"
#include "naturalorder.h"
#include "operationgate.h"
#include "pendinganswer.h"
#include "volumelistmodel.h"
#include "volumes.h"

namespace korvan {

// How the browser reads a volume it goes to, which may not answer.
struct VolumeReading {
    std::function<Listing(const std::string& path)> read = ReadDirectoryEntries;
    // A volume that has not answered by then is taken as unavailable.
    std::chrono::milliseconds deadline{2000};
    // When the deadline of a drive change, waited for from the event loop, has passed.
    DeadlineTimer driveDeadline = ClockDeadline;
    // When the deadline of a directory's reading, waited for from the event loop once its grace
    // has passed, has passed.
    DeadlineTimer directoryDeadline = ClockDeadline;
};

class SourceBrowser : public QObject {
    Q_OBJECT

  public:
    // Shows `workingDirectory` (absolute) in Dir1 and NameList with the pattern "*.*", reading
    // it now without any message (waiting until the deadline of `reading` at most, and showing it
    // empty after that); `box` shows the failures of later readings. Both lists are sorted in
    // `order`.
    SourceBrowser(std::vector<Volume> volumes, const std::string& workingDirectory, MessageBox& box,
                  NaturalOrder order = NaturalOrder::ForUser(), VolumeReading reading = {},
                  QObject* parent = nullptr);
    ~SourceBrowser() override;

    VolumeListModel* drive1Model() { return &drive1_; }
    DirectoryListModel* dir1Model() { return &dir1_; }
    NameListModel* nameListModel() { return &nameList_; }
    QItemSelectionModel* nameListSelection() { return &nameSelection_; }

    // Where ReadDirectory reads the filter text. Until set, the filter is "*.*".
    void setFilterSource(std::function<QString()> filterText);

    // Re-reads Dir1's current directory into NameList with the filter text and its
    // subdirectories into Dir1, then tells the rename list (listingRead). A directory that cannot
    // be read is reported once; if it no longer exists, the browser moves to its nearest existing
    // ancestor and lists that, otherwise Dir1 and NameList keep the last directory read.
    //
    // Every reading but the constructor's (this one, those of ActivateDirectory and SpaceInDir1,
    // and that of a volume lost in VolumesChanged) ends at once when the directory answers within
    // a short grace; otherwise it ends from the event loop, at its answer or its deadline, with
    // waitingForReading() true until then, Dir1 and NameList showing the last directory read and
    // the mount table's changes held back. One reading is waited for at a time: a new reading, a
    // drive change or AbandonReading abandons it, and its late answer is dropped. readingEnded()
    // follows each reading once it has ended or has been abandoned.
    void ReadDirectory();
    bool waitingForReading() const { return pendingReading_ != nullptr; }
    // A run is starting on the listing shown: a reading still waited for is abandoned.
    void AbandonReading();
    // The user chose entry `index` of Drive1: Dir1 and NameList go to that volume's current
    // directory (its mount point if that directory cannot be read). The volume is read on a
    // detached thread and the change ends from the event loop, with waitingForDrive(true) until
    // then. A volume that cannot be read, or has not answered by the deadline, is reported once
    // (error 71 or 68), Drive1 is put back to the volume Dir1 shows (currentDriveChanged) and the
    // rename list is told (listingRead). A later choice replaces a change still waiting; any other
    // reading abandons it and puts Drive1 back.
    void DriveChange(int index);
    bool waitingForDrive() const;
    // Double-click on Dir1 row `row`: it becomes the current directory, read as by ReadDirectory
    // (a directory that cannot be read is reported, and the browser stays where it was).
    void ActivateDirectory(int row);
    // Space in Dir1 with `highlightedRow` highlighted: it becomes the current directory and is
    // read once, as by ReadDirectory.
    void SpaceInDir1(int highlightedRow);
    // The mount table has changed: Drive1 lists `volumes`, each volume still there keeping its
    // current directory. When the volume Dir1 shows has gone, Dir1 and NameList go back to the
    // directory shown before Dir1 came to that volume (failing that, the current directory of
    // the volume now holding its mount point, or the nearest existing ancestor of either), the
    // rename list is told (listingRead) and the loss is reported once, as a drive without a disk
    // (71). A change that arrives while another operation waits on a message is taken up after it.
    void VolumesChanged(std::vector<Volume> volumes);

    // Holds back mount changes and volumes' answers while the caller works on the listing shown,
    // as a run does on the rename list; they are taken up when the hold ends.
    [[nodiscard]] OperationGate::Hold HoldChanges() { return OperationGate::Hold(gate_); }

    const std::string& directoryPath() const { return nameListPath_; }  // NameList's directory
    int currentDrive() const { return currentDrive_; }  // -1 when no volume holds Dir1's path

  signals:
    // After every reading of the directory and every drive change, also one that failed: the
    // window connects it to RenameList::ListingRead.
    void listingRead();
    // Drive1 must show entry `index` (also after a failed drive change puts it back).
    void currentDriveChanged(int index);
    // Dir1 shows another directory, or the current one with other subdirectories; its current
    // row is dir1Model()->currentRow().
    void directoryChanged();
    // A drive change has begun waiting for its volume (true), or has ended (false).
    void waitingForDriveChanged(bool waiting);
    // A reading has begun waiting from the event loop (true), or has ended or been abandoned.
    void waitingForReadingChanged(bool waiting);
    // A reading has ended, reported and shown, or has been abandoned; also one that ended at once.
    void readingEnded();

  private:
    // What a drive change reads on its thread: the volume's current directory, or its mount
    // point when that directory cannot be read.
    struct DriveReading {
        std::string path;
        Listing listing;
    };

    // What a reading of a directory gives: the directory asked for, or, when that cannot be read
    // and its failure is one the reading climbs on, its nearest ancestor that can be.
    struct DirectoryReading {
        std::string path;  // the directory read last
        Listing listing;   // its reading
        std::string asked;
        FsError error;  // why `asked` could not be read, when it could not
    };
    struct PendingReading;
    // Which failures of the directory asked for a reading climbs on to its parent.
    enum class Climb { Never, WhenGone, OnAnyError };
    using ReadingEnd = std::function<void(DirectoryReading)>;

    // Held by each operation that may show a message.
    using Operation = OperationGate::Hold;

    std::string FilterText() const;
    // The reading of `path` on a detached thread, one thread at most held on each directory.
    std::shared_ptr<DetachedCall<DirectoryReading>> StartCall(const std::string& path, Climb climb);
    // Reads `path` on a detached thread and calls `end` with the reading, or with an unanswered
    // one (UnansweredListing's error) at the deadline: at once when it answers within the grace,
    // otherwise from the event loop. Abandons the reading waited for before, calling its
    // `abandoned`.
    void StartReading(const std::string& path, Climb climb, ReadingEnd end,
                      std::function<void()> abandoned = {});
    void EndReading(const ReadingEnd& end, DirectoryReading reading);
    // Reports a reading that failed and shows it where it did not: Dir1 goes to the directory
    // read and NameList shows it; when none could be read both stay as they are. The rename list
    // follows the reading.
    void ShowReading(DirectoryReading reading);
    void Report(const DirectoryReading& reading);
    // Dir1 shows `path` with the subdirectories among `entries` (no reset when it already does),
    // and Drive1 follows.
    void MoveDir1(const std::string& path, std::vector<DirectoryEntry>& entries);
    // NameList shows `entries` of `path` with the filter text, and the rename list is told.
    void ShowListing(const std::string& path, std::vector<DirectoryEntry>& entries);
    // Dir1 goes to the directory of `row` and NameList shows it; false, doing nothing, when
    // there is no such row or it is the current directory.
    bool Activate(int row);
    // The chosen volume has answered, or has not by the deadline.
    void EndDriveChange(const Volume& volume, const DriveReading& reading);
    void DriveNotAnswering();
    void FailDriveChange(int errorNumber);
    // Another reading goes ahead of a drive change still waiting: Drive1 is put back.
    void AbandonDriveChange();
    void StopWaitingForDrive();
    void TakeVolumes(std::vector<Volume> volumes);
    void ShowFiles(const std::string& path, std::vector<DirectoryEntry>& entries);
    void FollowDir1();  // Drive1 and the volume's current directory follow Dir1

    MessageBox& box_;
    const NaturalOrder order_;
    VolumeListModel drive1_;
    DirectoryListModel dir1_;
    NameListModel nameList_;
    QItemSelectionModel nameSelection_;
    std::vector<std::string> volumeDirectories_;  // current directory of each volume
    int currentDrive_ = -1;
    std::string cameFrom_;  // Dir1's directory before it came to the current volume
    OperationGate gate_{this};
    VolumeReading reading_;
    // One thread at most held on each directory.
    DetachedCalls<DriveReading> volumeReads_;
    DetachedCalls<DirectoryReading> directoryReads_;
    std::unique_ptr<PendingAnswer<DriveReading>> driveAnswer_;
    std::unique_ptr<PendingReading> pendingReading_;  // the reading waited for from the event loop
    std::string nameListPath_;
    std::string pattern_ = "*.*";
    std::function<QString()> filterText_;
};

}  // namespace korvan
