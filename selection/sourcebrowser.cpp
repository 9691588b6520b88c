// SPDX-License-Identifier: MIT
#include "sourcebrowser.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "diskerror.h"
#include "filterpattern.h"
#include "naturalorder.h"
#include "pathnames.h"
#include "quotedname.h"

namespace korvan {

namespace {

bool IsHidden(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

bool Vanished(const FsError& error) {
    return error.systemError == ENOENT || error.systemError == ENOTDIR;
}

// While `listing`, the reading of `path`, failed with an error that `climb` accepts, `path` goes
// up one directory and is read again with `read`, at the latest up to the root.
template <class Climb, class Read>
void ClimbToReadable(std::string& path, Listing& listing, Climb climb, Read read) {
    while (listing.error && climb(listing.error) && path != "/") {
        path = ParentDirectory(path);
        listing = read(path);
    }
}

// A link to a directory is a directory to the user: it is listed and entered as one.
bool ShownAsDirectory(const DirectoryEntry& entry) {
    return entry.isDirectory || entry.linksToDirectory;
}

std::vector<std::string> Subdirectories(std::vector<DirectoryEntry>& entries,
                                        const NaturalOrder& order) {
    std::vector<std::string> names;
    for (DirectoryEntry& entry : entries) {
        if (ShownAsDirectory(entry) && !IsHidden(entry.name)) {
            names.push_back(entry.name);
        }
    }
    order.Sort(names);
    return names;
}

// A volume that has gone or cannot be read: "no medium" when the system says so, otherwise
// "unavailable".
int DriveErrorNumber(const FsError& error) {
    if (error.number == ErrDiskNotReady || error.systemError == ENOMEDIUM) {
        return ErrDiskNotReady;
    }
    return ErrDeviceUnavailable;
}

// Most readings answer well within a millisecond. Waiting this long for them in place keeps them
// one step for the window, which then paints the lists once, and for whoever looks at the lists
// right after; a slower reading ends from the event loop, the window painting meanwhile.
constexpr std::chrono::milliseconds ReadingGrace{50};

}  // namespace

// A reading waited for from the event loop.
struct SourceBrowser::PendingReading {
    explicit PendingReading(OperationGate& gate) : hold(gate) {}
    OperationGate::Hold hold;  // the mount table's changes wait for the reading
    std::unique_ptr<PendingAnswer<DirectoryReading>> answer;
    std::function<void()> abandoned;
};

SourceBrowser::SourceBrowser(std::vector<Volume> volumes, const std::string& workingDirectory,
                             MessageBox& box, NaturalOrder order, VolumeReading reading,
                             QObject* parent)
    : QObject(parent),
      box_(box),
      order_(std::move(order)),
      drive1_(std::move(volumes)),
      nameSelection_(&nameList_),
      reading_(std::move(reading)) {
    for (const Volume& volume : drive1_.volumes()) {
        volumeDirectories_.push_back(volume.mountPoint);
    }
    const std::string path = NormalisedPath(workingDirectory);
    // Waited for in place, as there is no window yet: a directory that cannot be read, or does not
    // answer, is shown empty.
    std::optional<DirectoryReading> answer =
        StartCall(path, Climb::Never)
            ->TakeAnswerBy(std::chrono::steady_clock::now() + reading_.deadline);
    Listing listing = answer ? std::move(answer->listing) : UnansweredListing();
    dir1_.setDirectory(path, Subdirectories(listing.entries, order_));
    FollowDir1();
    ShowFiles(path, listing.entries);
}

SourceBrowser::~SourceBrowser() {
    // Nothing runs on a browser that is going: what waits for the reading's hold is dropped first.
    gate_.Drop(OperationGate::Work::MountTable);
    gate_.Drop(OperationGate::Work::DriveAnswer);
    pendingReading_.reset();
}

void SourceBrowser::setFilterSource(std::function<QString()> filterText) {
    filterText_ = std::move(filterText);
}

std::string SourceBrowser::FilterText() const {
    return filterText_ ? filterText_().toStdString() : std::string("*.*");
}

std::shared_ptr<DetachedCall<SourceBrowser::DirectoryReading>> SourceBrowser::StartCall(
    const std::string& path, Climb climb) {
    const std::string key = path + '\0' + std::to_string(static_cast<int>(climb));
    return directoryReads_.Start(key, [read = reading_.read, path, climb] {
        DirectoryReading reading{path, read(path), path, {}};
        reading.error = reading.listing.error;
        if (climb == Climb::WhenGone) {
            ClimbToReadable(reading.path, reading.listing, Vanished, read);
        } else if (climb == Climb::OnAnyError) {
            ClimbToReadable(
                reading.path, reading.listing, [](const FsError&) { return true; }, read);
        }
        return reading;
    });
}

void SourceBrowser::StartReading(const std::string& path, Climb climb, ReadingEnd end,
                                 std::function<void()> abandoned) {
    AbandonReading();
    const auto call = StartCall(path, climb);
    const std::chrono::milliseconds grace = std::min(ReadingGrace, reading_.deadline);
    if (std::optional<DirectoryReading> answer =
            call->TakeAnswerBy(std::chrono::steady_clock::now() + grace)) {
        end(std::move(*answer));
        emit readingEnded();
        return;
    }
    const auto unanswered = [path] {
        Listing listing = UnansweredListing();
        FsError error = listing.error;
        return DirectoryReading{path, std::move(listing), path, std::move(error)};
    };
    if (grace == reading_.deadline) {
        end(unanswered());
        emit readingEnded();
        return;
    }
    auto pending = std::make_unique<PendingReading>(gate_);
    pending->abandoned = std::move(abandoned);
    pending->answer = std::make_unique<PendingAnswer<DirectoryReading>>(
        this, call, reading_.deadline - grace,
        [this, end](DirectoryReading reading) { EndReading(end, std::move(reading)); },
        [this, end, unanswered] { EndReading(end, unanswered()); }, reading_.directoryDeadline);
    pendingReading_ = std::move(pending);
    emit waitingForReadingChanged(true);
}

void SourceBrowser::EndReading(const ReadingEnd& end, DirectoryReading reading) {
    // The reading's hold ends once it has been shown and reported, and what it held back is taken
    // up after that.
    const std::unique_ptr<PendingReading> pending = std::move(pendingReading_);
    end(std::move(reading));
    emit waitingForReadingChanged(false);
    emit readingEnded();
}

void SourceBrowser::AbandonReading() {
    if (!pendingReading_) {
        return;
    }
    const std::unique_ptr<PendingReading> pending = std::move(pendingReading_);
    pending->answer.reset();  // its answer, if it comes, is dropped
    emit waitingForReadingChanged(false);
    if (pending->abandoned) {
        pending->abandoned();
    }
    emit readingEnded();
}

void SourceBrowser::Report(const DirectoryReading& reading) {
    std::string text;
    if (Vanished(reading.error) && !reading.listing.error) {
        text = "The directory " + QuotedName(reading.asked) + " no longer exists.";
        text += "\r";
        text += "Showing " + QuotedName(reading.path) + " instead.";
    } else {
        text = "Cannot read the directory " + QuotedName(reading.asked);
        text +=
            reading.error.reason.empty() ? std::string(".") : ":\r" + reading.error.reason + ".";
    }
    box_.Warn(DiskErrorTitle, text);
}

void SourceBrowser::ShowFiles(const std::string& path, std::vector<DirectoryEntry>& entries) {
    const FilterPattern filter(pattern_);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (DirectoryEntry& entry : entries) {
        if (!ShownAsDirectory(entry) && !IsHidden(entry.name) && filter.Matches(entry.name)) {
            names.push_back(std::move(entry.name));
        }
    }
    order_.Sort(names);
    nameList_.setNames(std::move(names));
    nameListPath_ = path;
}

void SourceBrowser::FollowDir1() {
    const std::vector<Volume>& volumes = drive1_.volumes();
    const std::size_t index = VolumeOf(volumes, dir1_.currentPath());
    const int drive = index < volumes.size() ? static_cast<int>(index) : -1;
    if (drive >= 0) {
        volumeDirectories_[index] = dir1_.currentPath();
    }
    if (drive != currentDrive_) {
        if (currentDrive_ >= 0) {
            cameFrom_ = volumeDirectories_[static_cast<std::size_t>(currentDrive_)];
        }
        currentDrive_ = drive;
        emit currentDriveChanged(drive);
    }
}

void SourceBrowser::MoveDir1(const std::string& path, std::vector<DirectoryEntry>& entries) {
    const bool changed = dir1_.setDirectory(path, Subdirectories(entries, order_));
    FollowDir1();  // also unchanged: the volumes may have changed around it
    if (changed) {
        emit directoryChanged();
    }
}

void SourceBrowser::ShowListing(const std::string& path, std::vector<DirectoryEntry>& entries) {
    pattern_ = FilterText();
    ShowFiles(path, entries);
    emit listingRead();
}

void SourceBrowser::ReadDirectory() {
    const Operation operation(gate_);
    AbandonDriveChange();
    // Also in the same directory: folders made or removed meanwhile show in Dir1.
    StartReading(dir1_.currentPath(), Climb::WhenGone,
                 [this](DirectoryReading reading) { ShowReading(std::move(reading)); });
}

void SourceBrowser::ShowReading(DirectoryReading reading) {
    if (reading.error) {
        Report(reading);
    }
    if (!reading.listing.error) {
        MoveDir1(reading.path, reading.listing.entries);
        ShowListing(reading.path, reading.listing.entries);
    } else {
        // Reported: Dir1 and NameList go on showing the last directory read, as after a drive
        // change that fails, and the rename list follows the reading all the same.
        emit listingRead();
    }
}

void SourceBrowser::DriveChange(int index) {
    AbandonReading();
    StopWaitingForDrive();
    const std::vector<Volume>& volumes = drive1_.volumes();
    if (index < 0 || static_cast<std::size_t>(index) >= volumes.size()) {
        return;
    }
    const auto drive = static_cast<std::size_t>(index);
    const Volume volume = volumes[drive];
    const std::string& left = volumeDirectories_[drive];
    const auto read = volumeReads_.Start(left + '\0' + volume.mountPoint,
                                         [read = reading_.read, left, top = volume.mountPoint] {
                                             DriveReading reading{left, read(left)};
                                             if (reading.listing.error && left != top) {
                                                 // The directory this volume was left in has gone:
                                                 // start again at its top.
                                                 reading = {top, read(top)};
                                             }
                                             return reading;
                                         });
    driveAnswer_ = std::make_unique<PendingAnswer<DriveReading>>(
        this, read, reading_.deadline,
        [this, volume](DriveReading reading) {
            driveAnswer_.reset();
            gate_.Run(OperationGate::Work::DriveAnswer,
                      [this, volume, reading] { EndDriveChange(volume, reading); });
        },
        [this] {
            driveAnswer_.reset();
            gate_.Run(OperationGate::Work::DriveAnswer, [this] { DriveNotAnswering(); });
        },
        reading_.driveDeadline);
    emit waitingForDriveChanged(true);
}

bool SourceBrowser::waitingForDrive() const {
    return driveAnswer_ || gate_.waiting(OperationGate::Work::DriveAnswer);
}

void SourceBrowser::StopWaitingForDrive() {
    if (waitingForDrive()) {
        driveAnswer_.reset();
        gate_.Drop(OperationGate::Work::DriveAnswer);
        emit waitingForDriveChanged(false);
    }
}

void SourceBrowser::AbandonDriveChange() {
    if (waitingForDrive()) {
        StopWaitingForDrive();
        emit currentDriveChanged(currentDrive_);
    }
}

void SourceBrowser::EndDriveChange(const Volume& volume, const DriveReading& reading) {
    const Operation operation(gate_);
    const std::vector<Volume>& volumes = drive1_.volumes();
    if (std::find(volumes.begin(), volumes.end(), volume) == volumes.end()) {
        FailDriveChange(ErrDiskNotReady);  // unmounted while it was being read
    } else if (reading.listing.error) {
        FailDriveChange(DriveErrorNumber(reading.listing.error));
    } else {
        // Also the volume already shown: it has been read again, and the filter and the emptied
        // lists follow.
        Listing listing = reading.listing;
        MoveDir1(reading.path, listing.entries);
        ShowListing(reading.path, listing.entries);
    }
    emit waitingForDriveChanged(waitingForDrive());  // another change may have begun meanwhile
}

void SourceBrowser::DriveNotAnswering() {
    const Operation operation(gate_);
    FailDriveChange(ErrDeviceUnavailable);
    emit waitingForDriveChanged(waitingForDrive());
}

void SourceBrowser::FailDriveChange(int errorNumber) {
    ReportDiskError(errorNumber, box_);
    emit currentDriveChanged(currentDrive_);
    emit listingRead();
}

bool SourceBrowser::Activate(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= dir1_.size()) {
        return false;
    }
    const std::string path = dir1_.path(static_cast<std::size_t>(row));
    if (path == dir1_.currentPath()) {
        return false;
    }
    StartReading(path, Climb::WhenGone,
                 [this](DirectoryReading reading) { ShowReading(std::move(reading)); });
    return true;
}

void SourceBrowser::ActivateDirectory(int row) {
    const Operation operation(gate_);
    AbandonDriveChange();
    Activate(row);
}

void SourceBrowser::SpaceInDir1(int highlightedRow) {
    const Operation operation(gate_);
    AbandonDriveChange();
    // Going to another directory has just read it, or reported one that could not be read; only
    // the current directory is read again.
    if (!Activate(highlightedRow)) {
        ReadDirectory();
    }
}

void SourceBrowser::VolumesChanged(std::vector<Volume> volumes) {
    gate_.Run(OperationGate::Work::MountTable,
              [this, volumes = std::move(volumes)] { TakeVolumes(volumes); });
}

void SourceBrowser::TakeVolumes(std::vector<Volume> volumes) {
    const Operation operation(gate_);
    const std::vector<Volume>& old = drive1_.volumes();
    if (volumes == old) {
        return;  // a change among mounts the list leaves out
    }
    const auto stillThere = [&volumes](const Volume& volume) {
        return std::find(volumes.begin(), volumes.end(), volume) != volumes.end();
    };
    std::vector<std::string> directories;
    directories.reserve(volumes.size());
    for (const Volume& volume : volumes) {
        const auto same = std::find(old.begin(), old.end(), volume);
        directories.push_back(same != old.end()
                                  ? volumeDirectories_[static_cast<std::size_t>(same - old.begin())]
                                  : volume.mountPoint);
    }
    const bool shownGone =
        currentDrive_ >= 0 && !stillThere(old[static_cast<std::size_t>(currentDrive_)]);
    std::string back;
    if (shownGone) {
        const std::size_t from = VolumeOf(old, cameFrom_);
        if (from < old.size() && stillThere(old[from])) {
            back = cameFrom_;
        } else {
            const std::string& lost = old[static_cast<std::size_t>(currentDrive_)].mountPoint;
            const std::size_t under = VolumeOf(volumes, lost);
            back = under < directories.size() ? directories[under] : std::string("/");
        }
    }

    volumeDirectories_ = std::move(directories);
    drive1_.setVolumes(std::move(volumes));
    currentDrive_ = -1;  // the combo box has lost its entry with the reset
    if (!shownGone) {
        FollowDir1();
        return;
    }
    // Whatever is left at the old place is the bare mount point or another disk's directory. The
    // loss is told also when another reading goes ahead of this one.
    StartReading(
        back, Climb::OnAnyError,
        [this](DirectoryReading reading) {
            MoveDir1(reading.path, reading.listing.entries);
            ShowListing(reading.path, reading.listing.entries);
            ReportDiskError(ErrDiskNotReady, box_);
        },
        [this] { ReportDiskError(ErrDiskNotReady, box_); });
}

}  // namespace korvan
