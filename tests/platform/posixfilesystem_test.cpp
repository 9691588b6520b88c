// SPDX-License-Identifier: MIT
#include "posixfilesystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "faultysystemcalls.h"
#include "inputclosed.h"
#include "missingcomponent.h"
#include "tempdir.h"

namespace korvan {
namespace {

using Call = test::FaultySystemCalls::Call;

class PosixFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.valid());
        ASSERT_TRUE(dir_.Write("a.txt", "A"));
        ASSERT_TRUE(dir_.Write("b.txt", "B"));
        ASSERT_EQ(::mkdir((dir_ / "sub").c_str(), 0755), 0);
    }

    std::unique_ptr<RenameDirectory> Open(SystemCalls& calls = RealSystemCalls()) {
        PosixFileSystem fs(calls);
        OpenedDirectory opened = fs.OpenForRename(dir_.path());
        EXPECT_FALSE(opened.error);
        return std::move(opened.directory);
    }

    test::TempDir dir_;
};

TEST_F(PosixFileSystemTest, RenamesExactBytesWithinAndBelowTheDirectory) {
    const std::string latin1 = "\xe9t\xe9.txt";             // not valid UTF-8
    const std::string lookalike = "\xc3\xa9t\xc3\xa9.txt";  // the same text in UTF-8
    ASSERT_TRUE(dir_.Write(latin1, "L"));
    ASSERT_EQ(::symlink("nowhere", (dir_ / "link").c_str()), 0);
    auto directory = Open();
    ASSERT_TRUE(directory);

    EXPECT_FALSE(directory->Rename("a.txt", "X0001.txt"));
    EXPECT_FALSE(directory->Rename(latin1, "X\xff.txt"));
    EXPECT_FALSE(directory->Rename("X\xff.txt", lookalike + "\xfe"));
    EXPECT_FALSE(directory->Rename("b.txt", "sub/X0002.txt"));
    // A leading "/" stays in the directory. The target is the directory's own absolute path:
    // read from the directory it names a copy of that path laid out below it, read from the root
    // it would name the directory itself, so the link stays in the test's directory either way.
    const std::string below = dir_.path().substr(dir_.path().find_first_not_of('/'));
    ASSERT_TRUE(std::filesystem::create_directories(dir_ / below));
    EXPECT_FALSE(directory->Rename("link", dir_.path() + "/X0003"));

    EXPECT_EQ(dir_.Read("X0001.txt"), "A");
    EXPECT_EQ(dir_.Read(lookalike + "\xfe"), "L");
    EXPECT_EQ(dir_.Read("sub/X0002.txt"), "B");
    EXPECT_FALSE(dir_.Exists("a.txt"));
    EXPECT_FALSE(dir_.Exists(latin1));
    EXPECT_FALSE(dir_.Exists("X\xff.txt"));
    EXPECT_FALSE(dir_.Exists("X0003"));
    struct stat st {};
    ASSERT_EQ(::lstat((dir_ / below + "/X0003").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link itself was renamed
}

TEST_F(PosixFileSystemTest, RealFailuresCarryTheirNumbers) {
    ASSERT_TRUE(dir_.Write("sub/inner", "I"));
    struct Case {
        const char* name;
        std::string source;
        std::string target;
        int number;
        int systemError;
    };
    const Case cases[] = {
        {"target exists", "a.txt", "b.txt", ErrFileExists, EEXIST},
        {"target exists below", "a.txt", "sub/inner", ErrFileExists, EEXIST},
        {"target is a directory", "a.txt", "sub", ErrFileExists, EEXIST},
        {"source missing", "gone.txt", "c.txt", ErrFileNotFound, ENOENT},
        {"target directory missing", "a.txt", "nodir/c.txt", ErrPathNotFound, ENOENT},
        {"target directory is a file", "a.txt", "b.txt/c.txt", ErrPathNotFound, ENOTDIR},
        {"name too long", "a.txt", std::string(256, 'x'), ErrBadFileName, ENAMETOOLONG},
        {"empty name", "a.txt", "", ErrBadFileName, EINVAL},
        {"dot", "a.txt", ".", ErrBadFileName, EINVAL},
        {"dot dot", "a.txt", "..", ErrBadFileName, EINVAL},
        {"dot dot below", "a.txt", "sub/..", ErrBadFileName, EINVAL},
        {"trailing slash", "a.txt", "sub/", ErrBadFileName, EINVAL},
        {"only a slash", "a.txt", "/", ErrBadFileName, EINVAL},
        {"directory into itself", "sub", "sub/deeper", ErrBadFileName, EINVAL},
    };
    test::FaultySystemCalls calls;
    auto directory = Open(calls);
    ASSERT_TRUE(directory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FsError error = directory->Rename(c.source, c.target);
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.systemError, c.systemError);
        EXPECT_EQ(error.reason, std::strerror(c.systemError));
    }
    EXPECT_EQ(dir_.Read("a.txt"), "A");
    EXPECT_EQ(dir_.Read("b.txt"), "B");
    EXPECT_EQ(dir_.Read("sub/inner"), "I");

    // The EINVAL of the directory moved into itself tried the link fallback, which refused it;
    // that must not mark the flag as unsupported.
    const int renames = calls.count(Call::Renameat2);
    EXPECT_FALSE(directory->Rename("a.txt", "c.txt"));
    EXPECT_EQ(calls.count(Call::Renameat2), renames + 1);
    EXPECT_EQ(dir_.Read("c.txt"), "A");
}

// A file given exactly the name it has is renamed already, in whichever way the volume renames;
// another path to the same entry is an existing name.
TEST_F(PosixFileSystemTest, TheNameTheFileHasIsARenameDoneWithoutTouchingIt) {
    ASSERT_EQ(::symlink("nowhere", (dir_ / "link").c_str()), 0);
    struct Case {
        const char* source;
        const char* target;
        int number;
    };
    const Case cases[] = {
        {"a.txt", "a.txt", ErrNone},
        {"/a.txt", "a.txt", ErrNone},
        {"a.txt", "//a.txt", ErrNone},
        {"sub", "sub", ErrNone},
        {"link", "link", ErrNone},  // the link itself, dangling
        {"gone.txt", "gone.txt", ErrFileNotFound},
        {"nodir/a.txt", "nodir/a.txt", ErrFileNotFound},
        {"./a.txt", "a.txt", ErrFileExists},
        {"a.txt", "./a.txt", ErrFileExists},
        {"a.txt", "sub/../a.txt", ErrFileExists},
    };
    const char* const ways[] = {"no-replace rename", "link and unlink", "guarded plain rename"};
    struct stat before {};
    ASSERT_EQ(::stat((dir_ / "a.txt").c_str(), &before), 0);
    for (int way = 0; way < 3; ++way) {
        test::FaultySystemCalls calls;
        if (way > 0) {
            calls.FailOn(Call::Renameat2, 1, EINVAL);
        }
        if (way > 1) {
            calls.FailOn(Call::Linkat, 0, EPERM);
        }
        auto directory = Open(calls);
        ASSERT_TRUE(directory);
        // Each way is found at the first rename that needs one.
        ASSERT_FALSE(directory->Rename("b.txt", "c.txt"));
        const int renames = calls.count(Call::Renameat2);
        const int links = calls.count(Call::Linkat);
        const int claims = calls.count(Call::Mknodat);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ways[way] << ": " << c.source << " to " << c.target);
            EXPECT_EQ(directory->Rename(c.source, c.target).number, c.number);
        }
        if (way == 0) {
            EXPECT_EQ(calls.count(Call::Renameat2), renames + 3);  // the other paths only
        } else {
            EXPECT_EQ(calls.count(Call::Renameat2), renames);
            EXPECT_EQ(calls.count(Call::Linkat), links + (way == 1 ? 3 : 0));
            EXPECT_EQ(calls.count(Call::Mknodat), claims + (way == 2 ? 3 : 0));
        }
        ASSERT_EQ(::rename((dir_ / "c.txt").c_str(), (dir_ / "b.txt").c_str()), 0);
    }
    struct stat after {};
    ASSERT_EQ(::stat((dir_ / "a.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(dir_.Read("a.txt"), "A");
    EXPECT_EQ(dir_.Read("b.txt"), "B");
}

TEST_F(PosixFileSystemTest, RenameAcrossFileSystemsFails) {
    struct stat here {};
    struct stat shm {};
    ASSERT_EQ(::stat(dir_.path().c_str(), &here), 0);
    if (::stat("/dev/shm", &shm) != 0 || shm.st_dev == here.st_dev) {
        KORVAN_MISSING_COMPONENT("/dev/shm is not another file system here");
    }
    test::TempDir other("/dev/shm");
    ASSERT_TRUE(other.valid());
    auto directory = Open();
    // Up from the directory to the root, however deep the directory lies, then down to the other.
    const std::string up = std::filesystem::path("/")
                               .lexically_relative(std::filesystem::canonical(dir_.path()))
                               .string();
    const FsError error = directory->Rename("a.txt", up + other.path() + "/a.txt");
    EXPECT_EQ(error.number, ErrRenameAcrossDisks);
    EXPECT_EQ(error.systemError, EXDEV);
    EXPECT_TRUE(dir_.Exists("a.txt"));
}

TEST_F(PosixFileSystemTest, OpeningFails) {
    ASSERT_TRUE(dir_.Touch("file"));
    const std::pair<std::string, int> cases[] = {
        {dir_ / "missing", ENOENT}, {dir_ / "file", ENOTDIR}, {"", ENOENT}};
    PosixFileSystem fs;
    for (const auto& [path, systemError] : cases) {
        SCOPED_TRACE(path);
        const OpenedDirectory opened = fs.OpenForRename(path);
        EXPECT_FALSE(opened.directory);
        EXPECT_EQ(opened.error.number, ErrPathNotFound);
        EXPECT_EQ(opened.error.systemError, systemError);
    }
}

TEST_F(PosixFileSystemTest, InjectedFailuresCarryTheirNumbers) {
    const std::pair<int, int> cases[] = {
        {ENOSPC, ErrDiskFull},
        {EDQUOT, ErrDiskFull},
        {EIO, ErrDeviceIO},
        {EROFS, ErrPermissionDenied},
        {EACCES, ErrPermissionDenied},
        {EPERM, ErrPermissionDenied},
        {ENXIO, ErrDeviceUnavailable},
        {ENODEV, ErrDeviceUnavailable},
        {ENOMEDIUM, ErrDiskNotReady},
        {ENOTEMPTY, ErrFileExists},
        {EISDIR, ErrBadFileMode},
        {EBUSY, ErrFileAlreadyOpen},
        {ENAMETOOLONG, ErrBadFileName},
        {ENOENT, ErrPathNotFound},  // the source is there, so the target's directory is not
        {ELOOP, ErrInternal},
        {ENOMEM, ErrInternal},
        {EBADMSG, ErrInternal},  // ext4's checksum failure; the name is not to blame
    };
    for (const auto& [systemError, number] : cases) {
        SCOPED_TRACE(std::strerror(systemError));
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 1, systemError);
        auto directory = Open(calls);
        const FsError error = directory->Rename("a.txt", "c.txt");
        EXPECT_EQ(error.number, number);
        EXPECT_EQ(error.systemError, systemError);
        EXPECT_EQ(error.reason, std::strerror(systemError));
        EXPECT_EQ(calls.count(Call::Linkat), 0);
        EXPECT_TRUE(dir_.Exists("a.txt"));
        EXPECT_FALSE(dir_.Exists("c.txt"));
    }
}

// A failure without a number of its own is the name's when the name is longer than any volume
// holds (255 bytes); the rest of the path does not count.
TEST_F(PosixFileSystemTest, AFailureWithoutANumberForANameTooLongForAnyVolume) {
    const std::string longest = std::string(251, 'n') + ".txt";
    const std::pair<std::string, int> cases[] = {
        {longest, ErrInternal},
        {"sub/" + longest, ErrInternal},
        {"n" + longest, ErrBadFileName},
    };
    for (const auto& [target, number] : cases) {
        SCOPED_TRACE(target.size());
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 1, EBADMSG);
        auto directory = Open(calls);
        EXPECT_EQ(directory->Rename("a.txt", target).number, number);
        EXPECT_EQ(dir_.Read("a.txt"), "A");
    }
}

TEST_F(PosixFileSystemTest, UnsupportedFlagFallsBackWithoutReplacing) {
    for (const int systemError : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(std::strerror(systemError));
        ASSERT_TRUE(dir_.Write("a.txt", "A"));
        ASSERT_TRUE(dir_.Write("b.txt", "B"));
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 0, systemError);
        auto directory = Open(calls);

        // A refusal before any fallback worked leaves renameat2 in use.
        EXPECT_EQ(directory->Rename("a.txt", "b.txt").number, ErrFileExists);
        EXPECT_EQ(directory->Rename("a.txt", "b.txt").number, ErrFileExists);
        EXPECT_EQ(calls.count(Call::Renameat2), 2);
        EXPECT_EQ(dir_.Read("a.txt"), "A");
        EXPECT_EQ(dir_.Read("b.txt"), "B");

        EXPECT_FALSE(directory->Rename("a.txt", "c.txt"));
        EXPECT_FALSE(directory->Rename("c.txt", "sub/d.txt"));
        EXPECT_EQ(directory->Rename("b.txt", "sub/d.txt").number, ErrFileExists);
        EXPECT_EQ(directory->Rename("gone", "e.txt").number, ErrFileNotFound);
        EXPECT_EQ(calls.count(Call::Renameat2), 3);  // known unsupported after the first success
        EXPECT_EQ(dir_.Read("sub/d.txt"), "A");
        EXPECT_EQ(dir_.Read("b.txt"), "B");
        EXPECT_FALSE(dir_.Exists("a.txt"));
        EXPECT_FALSE(dir_.Exists("c.txt"));
        ASSERT_EQ(::unlink((dir_ / "sub/d.txt").c_str()), 0);
    }
}

TEST_F(PosixFileSystemTest, FallbackThatCannotLinkADirectoryReportsTheRenameError) {
    ASSERT_EQ(::mkdir((dir_ / "dir").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::string source;
        int renameError;
        int linkError;  // 0: the real answer
        int number;
    };
    const Case cases[] = {
        // A directory cannot be linked; nothing safe is left to try.
        {"directory, flag refused", "dir", EINVAL, 0, ErrBadFileName},
        {"directory, no renameat2", "dir", ENOSYS, 0, ErrInternal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 0, c.renameError);
        if (c.linkError != 0) {
            calls.FailOn(Call::Linkat, 0, c.linkError);
        }
        auto directory = Open(calls);
        const FsError error = directory->Rename(c.source, "new");
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.systemError, c.renameError);
        EXPECT_TRUE(dir_.Exists(c.source));
        EXPECT_FALSE(dir_.Exists("new"));
    }
}

// Where the flag is refused and links are not to be had (EPERM, EOPNOTSUPP, ENOSYS), the file is
// renamed plainly once its new name is claimed: nothing is replaced, and a name the FAT family
// cannot hold is refused before any call.
TEST_F(PosixFileSystemTest, WithoutTheFlagOrLinksTheNewNameIsClaimedFirst) {
    for (const int linkError : {EPERM, EOPNOTSUPP, ENOSYS}) {
        SCOPED_TRACE(std::strerror(linkError));
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 1, EINVAL);  // the first rename, with the flag
        calls.FailOn(Call::Linkat, 0, linkError);
        auto directory = Open(calls);

        EXPECT_EQ(directory->Rename("a.txt", "b.txt").number, ErrFileExists);
        EXPECT_EQ(calls.count(Call::Renameat2), 1);  // the plain rename was never tried
        EXPECT_EQ(directory->Rename("a.txt", "c:d.txt").number, ErrBadFileName);
        EXPECT_EQ(directory->Rename("a.txt", "trailing.").number, ErrBadFileName);
        EXPECT_EQ(calls.count(Call::Mknodat), 1);  // only the claim of b.txt
        EXPECT_EQ(directory->Rename("gone", "e.txt").number, ErrFileNotFound);
        EXPECT_EQ(directory->Rename("a.txt", "nowhere/e.txt").number, ErrPathNotFound);
        EXPECT_EQ(directory->Rename("sub", "e").number, ErrBadFileMode);
        EXPECT_FALSE(directory->Rename("a.txt", "sub/c.txt"));
        EXPECT_EQ(calls.count(Call::Linkat), 1);  // the way is known after the first try

        EXPECT_EQ(dir_.Read("sub/c.txt"), "A");
        EXPECT_EQ(dir_.Read("b.txt"), "B");
        EXPECT_FALSE(dir_.Exists("a.txt"));
        EXPECT_FALSE(dir_.Exists("e.txt"));
        EXPECT_TRUE(dir_.Exists("sub"));
        ASSERT_EQ(::rename((dir_ / "sub/c.txt").c_str(), (dir_ / "a.txt").c_str()), 0);
    }
}

// The drivers answer a name they cannot make with EPERM (fusefat), ENOENT (exfat-fuse) or
// EINVAL; the claim fails on it, and nothing has been touched.
TEST_F(PosixFileSystemTest, AClaimRefusedSaysWhy) {
    const struct {
        int error;
        int number;
    } cases[] = {
        {EPERM, ErrBadFileName},       {ENOENT, ErrBadFileName}, {EINVAL, ErrBadFileName},
        {EACCES, ErrPermissionDenied}, {ENOSPC, ErrDiskFull},    {EIO, ErrDeviceIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 1, EINVAL);
        calls.FailOn(Call::Linkat, 0, EPERM);
        calls.FailOn(Call::Mknodat, 1, c.error);
        calls.FailOn(Call::Openat, 1, c.error);
        auto directory = Open(calls);
        EXPECT_EQ(directory->Rename("a.txt", "c.txt").number, c.number);
        EXPECT_EQ(calls.count(Call::Renameat2), 1);
        EXPECT_EQ(dir_.Read("a.txt"), "A");
        EXPECT_FALSE(dir_.Exists("c.txt"));
    }
}

// Where mknod makes no regular files (EPERM, ENOSYS, EOPNOTSUPP), the exclusive create claims
// the name, from then on alone; a refusal of both is the driver's answer to the name.
TEST_F(PosixFileSystemTest, WhereMknodMakesNoFilesTheClaimIsAnExclusiveCreate) {
    for (const int nodeError : {EPERM, ENOSYS, EOPNOTSUPP}) {
        SCOPED_TRACE(std::strerror(nodeError));
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 1, EINVAL);
        calls.FailOn(Call::Linkat, 0, EPERM);
        calls.FailOn(Call::Mknodat, 0, nodeError);
        calls.FailOn(Call::Openat, 1, EPERM);
        auto directory = Open(calls);
        EXPECT_EQ(directory->Rename("a.txt", "c.txt").number, ErrBadFileName);
        EXPECT_EQ(directory->Rename("a.txt", "b.txt").number, ErrFileExists);
        EXPECT_FALSE(directory->Rename("a.txt", "c.txt"));
        EXPECT_FALSE(directory->Rename("b.txt", "d.txt"));
        // The claim refused, and the probe of the directory that finds mknod unusable.
        EXPECT_EQ(calls.count(Call::Mknodat), 2);
        EXPECT_EQ(calls.count(Call::Openat), 5);
        EXPECT_EQ(dir_.Read("c.txt"), "A");
        EXPECT_EQ(dir_.Read("d.txt"), "B");
        ASSERT_EQ(::rename((dir_ / "c.txt").c_str(), (dir_ / "a.txt").c_str()), 0);
        ASSERT_EQ(::rename((dir_ / "d.txt").c_str(), (dir_ / "b.txt").c_str()), 0);
    }
}

// fusefat refuses a name with EPERM both when it cannot hold the name and when the directory has
// no free entry: a probe under a fresh name tells which, and is never left behind.
TEST_F(PosixFileSystemTest, AFullDirectoryIsToldFromAnIllegalName) {
    struct Case {
        const char* name;
        bool probeRefused;
        std::string target;
        int number;
    };
    const Case cases[] = {
        {"the probe is made", false, "c.txt", ErrBadFileName},
        {"the probe is made below", false, "sub/c.txt", ErrBadFileName},
        {"the probe is refused", true, "c.txt", ErrDiskFull},
        {"the probe is refused below", true, "sub/c.txt", ErrDiskFull},
        {"too long for the FAT family", true, "c" + std::string(255, 'n'), ErrBadFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 1, EINVAL);
        calls.FailOn(Call::Linkat, 0, EPERM);
        calls.FailOn(Call::Mknodat, c.probeRefused ? 0 : 1, EPERM);
        calls.FailOn(Call::Openat, c.probeRefused ? 0 : 1, EPERM);
        auto directory = Open(calls);
        EXPECT_EQ(directory->Rename("a.txt", c.target).number, c.number);
        EXPECT_EQ(calls.count(Call::Renameat2), 1);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
            names.push_back(entry.path().lexically_relative(dir_.path()).string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
        EXPECT_EQ(dir_.Read("a.txt"), "A");
    }
}

// Every probe name finds a file already there: the probe tells nothing, and the refusal stays
// the name's, as before any probe.
class EveryProbeNameTaken : public test::FaultySystemCalls {
  public:
    int mknodat(int, const char* path, mode_t, dev_t) override {
        if (std::string_view(path) != "c.txt") {
            ++probes;
        }
        errno = std::string_view(path) == "c.txt" ? EPERM : EEXIST;
        return -1;
    }
    int probes = 0;
};

TEST_F(PosixFileSystemTest, AProbeThatFindsEveryNameTakenLeavesTheNameToBlame) {
    EveryProbeNameTaken calls;
    calls.FailOn(Call::Renameat2, 1, EINVAL);
    calls.FailOn(Call::Linkat, 0, EPERM);
    calls.FailOn(Call::Openat, 0, EPERM);
    auto directory = Open(calls);
    EXPECT_EQ(directory->Rename("a.txt", "c.txt").number, ErrBadFileName);
    EXPECT_GT(calls.probes, 1);
    EXPECT_EQ(dir_.Read("a.txt"), "A");
}

TEST_F(PosixFileSystemTest, FallbackFailuresLeaveOnlyTheOldName) {
    {
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 0, EINVAL);
        calls.FailOn(Call::Linkat, 1, ENOSPC);
        auto directory = Open(calls);
        EXPECT_EQ(directory->Rename("a.txt", "c.txt").number, ErrDiskFull);
    }
    {
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 0, EINVAL);
        calls.FailOn(Call::Unlinkat, 1, EROFS);
        auto directory = Open(calls);
        const FsError error = directory->Rename("a.txt", "c.txt");
        EXPECT_EQ(error.number, ErrPermissionDenied);
        EXPECT_EQ(error.systemError, EROFS);
        EXPECT_TRUE(error.namesNow.empty());
    }
    {
        // Once links are known to work, a link refused with EPERM (as the kernel refuses to link
        // another user's file) is that file's failure, not a volume without links.
        test::FaultySystemCalls calls;
        calls.FailOn(Call::Renameat2, 0, EINVAL);
        calls.FailOn(Call::Linkat, 2, EPERM);
        auto directory = Open(calls);
        EXPECT_FALSE(directory->Rename("b.txt", "d.txt"));
        EXPECT_EQ(directory->Rename("a.txt", "c.txt").number, ErrPermissionDenied);
        EXPECT_EQ(calls.count(Call::Renameat2), 1);
        EXPECT_EQ(calls.count(Call::Mknodat), 0);
        ASSERT_EQ(::rename((dir_ / "d.txt").c_str(), (dir_ / "b.txt").c_str()), 0);
    }
    EXPECT_EQ(dir_.Read("a.txt"), "A");
    EXPECT_FALSE(dir_.Exists("c.txt"));
}

// Another program takes the old name away between the link and the unlink of the fallback and
// puts a directory there, so that the unlink fails while the new name is the file's last one.
class OldNameTakenAway : public test::FaultySystemCalls {
  public:
    explicit OldNameTakenAway(std::string directory) : directory_(std::move(directory)) {}
    int unlinkat(int dirfd, const char* path, int flags) override {
        if (!done_) {
            done_ = true;
            const std::string old = directory_ + "/" + path;
            if (::unlink(old.c_str()) != 0 || ::mkdir(old.c_str(), 0755) != 0) {
                return -1;
            }
        }
        return FaultySystemCalls::unlinkat(dirfd, path, flags);
    }

  private:
    std::string directory_;
    bool done_ = false;
};

TEST_F(PosixFileSystemTest, FallbackKeepsTheNewNameWhenItIsTheLastOne) {
    OldNameTakenAway calls(dir_.path());
    calls.FailOn(Call::Renameat2, 0, EINVAL);
    auto directory = Open(calls);
    const FsError error = directory->Rename("a.txt", "c.txt");
    EXPECT_EQ(error.systemError, EISDIR);
    EXPECT_EQ(error.number, ErrBadFileMode);
    EXPECT_EQ(error.namesNow, std::vector<std::string>{"c.txt"});
    EXPECT_EQ(dir_.Read("c.txt"), "A");
}

TEST_F(PosixFileSystemTest, DirectoryIsOpenedOnceAndClosedWithTheRun) {
    test::FaultySystemCalls calls;
    {
        auto directory = Open(calls);
        ASSERT_TRUE(directory);
        // Renaming the directory itself does not change where the run works.
        const std::string moved = dir_.path() + "-moved";
        ASSERT_EQ(::rename(dir_.path().c_str(), moved.c_str()), 0);
        EXPECT_FALSE(directory->Rename("a.txt", "c.txt"));
        EXPECT_FALSE(directory->Rename("b.txt", "d.txt"));
        ASSERT_EQ(::rename(moved.c_str(), dir_.path().c_str()), 0);
        EXPECT_EQ(calls.count(Call::Close), 0);
    }
    EXPECT_EQ(calls.count(Call::Open), 1);
    EXPECT_EQ(calls.count(Call::Close), 1);
    EXPECT_EQ(dir_.Read("c.txt"), "A");
    EXPECT_EQ(dir_.Read("d.txt"), "B");
}

// A program started with its standard input closed gets descriptor 0 for what it opens first:
// the run's directory, or the claim of a new name on a volume without the flag or links.
TEST_F(PosixFileSystemTest, DescriptorZeroIsADescriptorLikeAnyOther) {
    {
        const test::InputClosed inputClosed;
        auto directory = Open();
        ASSERT_TRUE(directory);
        EXPECT_FALSE(directory->Rename("a.txt", "c.txt"));
    }
    test::FaultySystemCalls calls;
    calls.FailOn(Call::Renameat2, 1, EINVAL);
    calls.FailOn(Call::Linkat, 0, EPERM);
    auto directory = Open(calls);
    ASSERT_TRUE(directory);
    {
        const test::InputClosed inputClosed;
        calls.FailOn(Call::Mknodat, 0, ENOSYS);  // so that the claim is a descriptor
        EXPECT_FALSE(directory->Rename("b.txt", "d.txt"));
        EXPECT_EQ(calls.count(Call::Openat), 1);
    }
    EXPECT_EQ(dir_.Read("c.txt"), "A");
    EXPECT_EQ(dir_.Read("d.txt"), "B");
    EXPECT_FALSE(dir_.Exists("a.txt"));
    EXPECT_FALSE(dir_.Exists("b.txt"));
}

}  // namespace
}  // namespace korvan
