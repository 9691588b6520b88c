// SPDX-License-Identifier: MIT
// Failures of the file system in the middle of a run, injected at the adapter's system calls or
// made for real on a tmpfs: the message the user sees, RenameOK, and every file still there
// exactly once with its own content.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "census.h"
#include "diskerror.h"
#include "faultysystemcalls.h"
#include "posixfilesystem.h"
#include "privatemounts.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

using Call = test::FaultySystemCalls::Call;
using test::Census;

constexpr std::size_t FileCount = 5;

std::string Source(std::size_t i) {
    return "f" + std::to_string(i + 1) + ".txt";
}
std::string Target(std::size_t i) {
    return "N" + std::to_string(i + 1) + ".txt";
}

// Five files f1.txt .. f5.txt, each with its own content, renamed to N1.txt .. N5.txt.
class RunUnderFaults : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.valid());
        for (std::size_t i = 0; i < FileCount; ++i) {
            entries_.push_back(Source(i));
            before_[Source(i)] = "content of file " + std::to_string(i + 1) + "\n";
        }
        test::Populate(dir_, before_);
        RenameOK = true;
    }

    // `dir` holding `files`, and the run's state as a fresh run finds it.
    void StartAfresh(const test::TempDir& dir, const Census& files) {
        test::Populate(dir, files);
        box_.shown.clear();
        RenameOK = true;
    }

    RenameOutcome Run(FileSystem& fs, const std::string& directory) {
        const RenameJob job{directory, entries_, "N", "1", "1", "*"};
        return RenameIt(job, fs, box_);
    }

    // The files before the failing entry carry their new names, the others their old ones.
    Census RenamedBefore(std::size_t failing) const {
        std::vector<std::pair<std::string, std::string>> moves;
        for (std::size_t i = 0; i < failing; ++i) {
            moves.emplace_back(Source(i), Target(i));
        }
        return test::Renamed(before_, moves);
    }

    // The entries under the names their files have after a failure at entry `failing` that
    // left that file under its old name.
    std::vector<std::string> EntriesNow(std::size_t failing) const {
        std::vector<std::string> entries = entries_;
        for (std::size_t i = 0; i < failing; ++i) {
            entries[i] = Target(i);
        }
        return entries;
    }

    // The box of a table failure that comes of the volume at entry `failing`: the table's text,
    // then the file and the files renamed before it.
    static std::string NamingTheFile(const std::string& text, std::size_t failing) {
        return text + "\r\rCould not rename the file \"" + Source(failing) +
               "\".\rFiles renamed before it: " + std::to_string(failing) + ".";
    }

    // A failure of entry `failing`: shown as a table error when `text` is given, else passed on.
    void ExpectFailure(const RenameOutcome& outcome, std::size_t failing, int number,
                       const std::string& text, int systemError) {
        EXPECT_FALSE(outcome.renameOK);
        EXPECT_FALSE(RenameOK);
        EXPECT_EQ(outcome.renamed, failing);
        EXPECT_EQ(outcome.failedEntry, failing);
        EXPECT_EQ(outcome.failedName, Source(failing));
        EXPECT_EQ(outcome.errNumber, number);
        EXPECT_EQ(outcome.reason, std::strerror(systemError));
        if (!text.empty()) {
            ASSERT_EQ(box_.shown.size(), 1u);
            EXPECT_EQ(box_.shown[0].title, DiskErrorTitle);
            EXPECT_EQ(box_.shown[0].text, text);
            EXPECT_FALSE(outcome.passedOn);
        } else {
            EXPECT_TRUE(box_.shown.empty());
            EXPECT_TRUE(outcome.passedOn);
        }
    }

    test::TempDir dir_;
    std::vector<std::string> entries_;
    Census before_;
    test::RecordingMessageBox box_;
};

TEST_F(RunUnderFaults, FailingRenameStopsTheRunAndKeepsEveryFile) {
    const std::string Illegal = *DiskErrorText(ErrBadFileName);
    struct Row {
        const char* name;
        Call call;
        int error;
        bool flagRefused;  // renameat2 refuses RENAME_NOREPLACE, so link + unlink do the work
        int number;
        std::string text;           // the table's text shown; empty when the failure is passed on
        bool namesTheFile = false;  // below the text, as the failures of the volume do
    };
    const Row rows[] = {
        {"disk full", Call::Renameat2, ENOSPC, false, ErrDiskFull, *DiskErrorText(ErrDiskFull),
         true},
        {"input/output error", Call::Renameat2, EIO, false, ErrDeviceIO,
         *DiskErrorText(ErrDeviceIO), true},
        {"device gone", Call::Renameat2, ENODEV, false, ErrDeviceUnavailable,
         *DiskErrorText(ErrDeviceUnavailable), true},
        {"mount point", Call::Renameat2, EBUSY, false, ErrFileAlreadyOpen,
         *DiskErrorText(ErrFileAlreadyOpen), true},
        {"read-only file system", Call::Renameat2, EROFS, false, ErrPermissionDenied, ""},
        {"permission denied", Call::Renameat2, EACCES, false, ErrPermissionDenied, ""},
        {"across file systems", Call::Renameat2, EXDEV, false, ErrRenameAcrossDisks, ""},
        {"name too long", Call::Renameat2, ENAMETOOLONG, false, ErrBadFileName, Illegal},
        {"no such directory", Call::Renameat2, ENOTDIR, false, ErrPathNotFound,
         *DiskErrorText(ErrPathNotFound)},
        {"fallback: link finds the disk full", Call::Linkat, ENOSPC, true, ErrDiskFull,
         *DiskErrorText(ErrDiskFull), true},
        {"fallback: unlink fails", Call::Unlinkat, EIO, true, ErrDeviceIO,
         *DiskErrorText(ErrDeviceIO), true},
        {"fallback: link refused", Call::Linkat, EACCES, true, ErrPermissionDenied, ""},
    };
    for (const Row& row : rows) {
        for (const std::size_t failing : {std::size_t{0}, FileCount / 2, FileCount - 1}) {
            SCOPED_TRACE(testing::Message() << row.name << ", entry " << failing);
            const test::TempDir dir;
            ASSERT_TRUE(dir.valid());
            StartAfresh(dir, before_);
            test::FaultySystemCalls calls;
            if (row.flagRefused) {
                calls.FailOn(Call::Renameat2, 0, EINVAL);
            }
            calls.FailOn(row.call, static_cast<int>(failing) + 1, row.error);
            PosixFileSystem fs(calls);

            const RenameOutcome outcome = Run(fs, dir.path());

            ExpectFailure(outcome, failing, row.number,
                          row.namesTheFile ? NamingTheFile(row.text, failing) : row.text,
                          row.error);
            EXPECT_EQ(test::TakeCensus(dir.path()), RenamedBefore(failing));
            // Nothing renamed leaves the lists alone; else they follow the files.
            EXPECT_EQ(outcome.entriesNow,
                      failing == 0 ? std::vector<std::string>{} : EntriesNow(failing));
        }
    }
}

// The link fallback gave the file its new name and can take neither name away again: the file
// has both, and the user is told so.
TEST_F(RunUnderFaults, LinkFallbackThatCannotUnlinkSaysTheFileHasTwoNames) {
    struct Row {
        const char* name;
        int error;
        int number;
        bool shown;  // in the disk-error table; else passed on, for the caller's report
    };
    const Row rows[] = {
        {"input/output error", EIO, ErrDeviceIO, true},
        {"read-only file system", EROFS, ErrPermissionDenied, false},
    };
    for (const Row& row : rows) {
        for (const std::size_t failing : {std::size_t{0}, FileCount - 1}) {
            SCOPED_TRACE(testing::Message() << row.name << ", entry " << failing);
            const test::TempDir dir;
            ASSERT_TRUE(dir.valid());
            StartAfresh(dir, before_);
            test::FaultySystemCalls calls;
            calls.FailOn(Call::Renameat2, 0, EINVAL);
            calls.FailFrom(Call::Unlinkat, static_cast<int>(failing) + 1, row.error);
            PosixFileSystem fs(calls);

            const RenameOutcome outcome = Run(fs, dir.path());

            EXPECT_EQ(outcome.renamed, failing);
            EXPECT_EQ(outcome.errNumber, row.number);
            EXPECT_FALSE(RenameOK);
            const std::vector<std::string> both = {Source(failing), Target(failing)};
            EXPECT_EQ(outcome.failedNamesNow, both);
            // Renamed or not, the file list has changed; the failed file keeps its old row.
            EXPECT_EQ(outcome.entriesNow, EntriesNow(failing));
            Census expected = RenamedBefore(failing);
            expected[Target(failing)] = expected[Source(failing)];
            EXPECT_EQ(test::TakeCensus(dir.path()), expected);
            if (row.shown) {
                ASSERT_EQ(box_.shown.size(), 2u);
                EXPECT_EQ(box_.shown[0].text, NamingTheFile(*DiskErrorText(row.number), failing));
                EXPECT_EQ(box_.shown[1].title, RenameFailedTitle);
                EXPECT_EQ(box_.shown[1].text,
                          "The file \"" + Source(failing) + "\" now has 2 names: \"" +
                              Source(failing) + "\" and \"" + Target(failing) +
                              "\".\rThey are one and the same file; deleting one name leaves "
                              "the others.");
            } else {
                EXPECT_TRUE(box_.shown.empty());
                EXPECT_TRUE(outcome.passedOn);
            }
        }
    }
}

// A file system without RENAME_NOREPLACE: the fallback renames everything, and a target that
// exists is refused at whichever entry meets it, never replaced.
TEST_F(RunUnderFaults, RefusedNoReplaceFlagFallsBackAndStillNeverReplaces) {
    {
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 0, EINVAL);
        PosixFileSystem fs(calls);
        const RenameOutcome outcome = Run(fs, dir_.path());
        EXPECT_TRUE(outcome.renameOK);
        EXPECT_EQ(outcome.renamed, FileCount);
        EXPECT_TRUE(box_.shown.empty());
        EXPECT_EQ(test::TakeCensus(dir_.path()), RenamedBefore(FileCount));
        EXPECT_EQ(calls.count(Call::Renameat2), 1);  // known unsupported after the first success
    }
    for (const std::size_t failing : {std::size_t{0}, FileCount / 2, FileCount - 1}) {
        SCOPED_TRACE(testing::Message() << "target of entry " << failing << " exists");
        const test::TempDir dir;
        ASSERT_TRUE(dir.valid());
        Census files = before_;
        files[Target(failing)] = "a file that was there before\n";
        StartAfresh(dir, files);
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 0, EINVAL);
        PosixFileSystem fs(calls);

        const RenameOutcome outcome = Run(fs, dir.path());

        ExpectFailure(outcome, failing, ErrFileExists, *DiskErrorText(ErrFileExists), EEXIST);
        Census expected = RenamedBefore(failing);
        expected[Target(failing)] = files[Target(failing)];
        EXPECT_EQ(test::TakeCensus(dir.path()), expected);
    }
}

class RecordingProgress : public RenameProgress {
  public:
    bool Continue(std::size_t done, std::size_t total) override {
        told.emplace_back(done, total);
        return true;
    }
    std::vector<std::pair<std::size_t, std::size_t>> told;
};

// Notes at each rename how many files the run had told done by then.
class ProgressAtEachRename : public test::FaultySystemCalls {
  public:
    explicit ProgressAtEachRename(const RecordingProgress& progress) : progress_(progress) {}
    int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                  unsigned int flags) override {
        toldBefore.push_back(progress_.told.size());
        return FaultySystemCalls::renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    }
    std::vector<std::size_t> toldBefore;

  private:
    const RecordingProgress& progress_;
};

// The run waits for each rename to come back before it tells the file done, and tells each once.
TEST_F(RunUnderFaults, EachFileIsToldDoneOnceItsRenameHasComeBack) {
    RecordingProgress progress;
    ProgressAtEachRename calls(progress);
    calls.FailOn(Call::Renameat2, static_cast<int>(FileCount), EIO);
    PosixFileSystem fs(calls);
    const RenameJob job{dir_.path(), entries_, "N", "1", "1", "*"};

    const RenameOutcome outcome = RenameIt(job, fs, box_, &progress);

    ExpectFailure(outcome, FileCount - 1, ErrDeviceIO,
                  NamingTheFile(*DiskErrorText(ErrDeviceIO), FileCount - 1), EIO);
    const std::vector<std::pair<std::size_t, std::size_t>> told = {{1, 5}, {2, 5}, {3, 5}, {4, 5}};
    EXPECT_EQ(progress.told, told);
    EXPECT_EQ(calls.toldBefore, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(test::TakeCensus(dir_.path()), RenamedBefore(FileCount - 1));
}

// A volume mounted for the test, as root can, in the test's own mount namespace; tests skip where
// mounting is not permitted, and fail in CI.
class MountedVolume {
  public:
    // A 1 MiB tmpfs at `path`.
    static MountedVolume Tmpfs(const std::string& path) {
        if (std::string refused = test::EnterPrivateMounts(); !refused.empty()) {
            return MountedVolume(path, false, refused);
        }
        const bool mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1M") == 0;
        return MountedVolume(path, mounted, mounted ? "" : std::strerror(errno));
    }
    // A fresh 2 MiB ext4 image at `image`, mounted at `path` through a loop device, with 1 KiB
    // blocks and nothing kept back for root, so that it can be filled up.
    static MountedVolume Ext4(const std::string& path, const std::string& image) {
        if (std::string refused = test::EnterPrivateMounts(); !refused.empty()) {
            return MountedVolume(path, false, refused);
        }
        const std::string make = "truncate -s 2M '" + image +
                                 "' && mkfs.ext4 -q -F -b 1024 -m 0 '" + image +
                                 "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) {
            return MountedVolume(path, false, "mkfs.ext4 failed");
        }
        const std::string mount = "mount -o loop '" + image + "' '" + path + "' 2>/dev/null";
        const bool mounted = std::system(mount.c_str()) == 0;
        return MountedVolume(path, mounted, mounted ? "" : "mount -o loop failed");
    }

    ~MountedVolume() {
        if (mounted_ && ::umount2(path_.c_str(), 0) != 0) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    MountedVolume(MountedVolume&& other) noexcept
        : path_(other.path_),
          mounted_(std::exchange(other.mounted_, false)),
          failure_(other.failure_) {}
    MountedVolume(const MountedVolume&) = delete;
    MountedVolume& operator=(const MountedVolume&) = delete;
    MountedVolume& operator=(MountedVolume&&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& failure() const { return failure_; }
    bool MakeReadOnly() const {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    MountedVolume(std::string path, bool mounted, std::string failure)
        : path_(std::move(path)), mounted_(mounted), failure_(std::move(failure)) {}

    std::string path_;
    bool mounted_;
    std::string failure_;
};

// Something else is mounted on the entry: the system holds it in use and refuses to rename it.
TEST_F(RunUnderFaults, RealMountPointIsReportedAsInUse) {
    if (const std::string refused = test::EnterPrivateMounts(); !refused.empty()) {
        KORVAN_MISSING_COMPONENT(refused);
    }
    const std::string InUse = "This file is already open.";
    ASSERT_EQ(DiskErrorText(ErrFileAlreadyOpen), InUse);
    ASSERT_TRUE(dir_.Write("cover", "covering content\n"));
    ASSERT_EQ(::mkdir((dir_ / "volume").c_str(), 0755), 0);
    struct Row {
        const char* name;
        std::string entry;
        bool file;  // a file bound over the entry, else a tmpfs on a directory
    };
    const Row rows[] = {
        {"a file bound over a listed file", Source(FileCount / 2), true},
        {"a directory with a volume on it", "volume", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string point = dir_ / row.entry;
        const bool mounted =
            row.file
                ? ::mount((dir_ / "cover").c_str(), point.c_str(), nullptr, MS_BIND, nullptr) == 0
                : ::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=64k") == 0;
        // The namespace is had: a mount refused in it is a fault of this row, not a missing part.
        if (!mounted) {
            ADD_FAILURE() << "cannot mount here: " << std::strerror(errno);
            continue;
        }
        // Taken down even when an assertion below ends the test, so the directory can go.
        const std::unique_ptr<const char, void (*)(const char*)> unmount(
            point.c_str(), [](const char* path) { ::umount2(path, MNT_DETACH); });
        const Census seen = test::TakeCensus(dir_.path());
        box_.shown.clear();
        RenameOK = true;
        PosixFileSystem fs;
        const std::vector<std::string> entries = {row.entry};
        const RenameJob job{dir_.path(), entries, "N", "1", "1", "*"};

        const RenameOutcome outcome = RenameIt(job, fs, box_);

        EXPECT_EQ(outcome.errNumber, ErrFileAlreadyOpen);
        EXPECT_EQ(outcome.reason, std::strerror(EBUSY));
        EXPECT_FALSE(RenameOK);
        ASSERT_EQ(box_.shown.size(), 1u);
        EXPECT_EQ(box_.shown[0].title, DiskErrorTitle);
        EXPECT_EQ(box_.shown[0].text, InUse + "\r\rCould not rename the file \"" + row.entry +
                                          "\".\rFiles renamed before it: 0.");
        EXPECT_EQ(test::TakeCensus(dir_.path()), seen);
    }
}

TEST_F(RunUnderFaults, RealReadOnlyFileSystemRefusesTheFirstRename) {
    const std::string volume = dir_ / "volume";
    ASSERT_EQ(::mkdir(volume.c_str(), 0755), 0);
    const MountedVolume tmpfs = MountedVolume::Tmpfs(volume);
    if (!tmpfs.mounted()) {
        KORVAN_MISSING_COMPONENT("cannot mount a tmpfs here: " + tmpfs.failure());
    }
    for (const auto& [name, content] : before_) {
        ASSERT_TRUE(dir_.Write("volume/" + name, content));
    }
    ASSERT_TRUE(tmpfs.MakeReadOnly()) << std::strerror(errno);
    PosixFileSystem fs;

    const RenameOutcome outcome = Run(fs, volume);

    ExpectFailure(outcome, 0, ErrPermissionDenied, "", EROFS);
    EXPECT_EQ(test::TakeCensus(volume), before_);
}

TEST_F(RunUnderFaults, RealMoveOntoAnotherFileSystemIsRefused) {
    const std::string volume = dir_ / "volume";
    ASSERT_EQ(::mkdir(volume.c_str(), 0755), 0);
    const MountedVolume tmpfs = MountedVolume::Tmpfs(volume);
    if (!tmpfs.mounted()) {
        KORVAN_MISSING_COMPONENT("cannot mount a tmpfs here: " + tmpfs.failure());
    }
    PosixFileSystem fs;
    const RenameJob job{dir_.path(), entries_, "volume/N", "1", "1", "*"};

    const RenameOutcome outcome = RenameIt(job, fs, box_);

    ExpectFailure(outcome, 0, ErrRenameAcrossDisks, "", EXDEV);
    Census expected = before_;
    expected["volume"] = "<dir>";
    EXPECT_EQ(test::TakeCensus(dir_.path()), expected);
}

// The target directory's only block has room for one more long name, and the disk has no
// block left to grow it: the second rename fails for want of space.
TEST_F(RunUnderFaults, RealFullDiskStopsTheRunWhereTheDirectoryCannotGrow) {
    const std::string volume = dir_ / "volume";
    ASSERT_EQ(::mkdir(volume.c_str(), 0755), 0);
    const MountedVolume ext4 = MountedVolume::Ext4(volume, dir_ / "ext4.img");
    if (!ext4.mounted()) {
        KORVAN_MISSING_COMPONENT("cannot make an ext4 volume here: " + ext4.failure());
    }
    for (const auto& [name, content] : before_) {
        ASSERT_TRUE(dir_.Write("volume/" + name, content));
    }
    // Entries of 200-byte names take 208 bytes of the 1 KiB block: three leave room for one.
    ASSERT_EQ(::mkdir((volume + "/sub").c_str(), 0755), 0);
    for (const char c : {'a', 'b', 'c'}) {
        ASSERT_TRUE(dir_.Write("volume/sub/" + std::string(200, c), std::string(1, c)));
    }
    {
        const int fd = ::open((volume + "/fill").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(1024, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        ::fsync(fd);
        ::close(fd);
    }
    const Census filled = test::TakeCensus(volume);
    const std::string prefix = "sub/" + std::string(195, 'N');  // names of 200 bytes in sub
    PosixFileSystem fs;
    const RenameJob job{volume, entries_, prefix, "1", "1", "*"};

    const RenameOutcome outcome = RenameIt(job, fs, box_);

    ExpectFailure(outcome, 1, ErrDiskFull, NamingTheFile(*DiskErrorText(ErrDiskFull), 1), ENOSPC);
    EXPECT_EQ(test::TakeCensus(volume), test::Renamed(filled, {{Source(0), prefix + "1.txt"}}));
}

}  // namespace
}  // namespace korvan
