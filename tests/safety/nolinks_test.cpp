// SPDX-License-Identifier: MIT
// Runs on a volume with neither no-replace renames nor hard links, where the adapter renames
// plainly between checks, and the plain rename misbehaves in ways no volume here can be made to:
// it fails after letting go of the file, or says it renamed when it did not. The real such
// volumes (exfat-fuse, fusefat) are in realvolumes_test.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "census.h"
#include "diskerror.h"
#include "faultysystemcalls.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

using test::Census;

// RENAME_NOREPLACE refused with EINVAL and links with EPERM, as exfat-fuse and fusefat do; the
// plain rename is the real one unless `plain` stands in for it.
class NoFlagNoLinks : public test::FaultySystemCalls {
  public:
    std::function<int(const char* from, const char* to)> plain;
    // What another program does once a name has been claimed.
    std::function<void(const char* claimed)> afterClaim;

    int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                  unsigned int flags) override {
        if ((flags & RENAME_NOREPLACE) != 0) {
            errno = EINVAL;
            return -1;
        }
        return plain ? plain(oldpath, newpath)
                     : FaultySystemCalls::renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    }
    int linkat(int, const char*, int, const char*, int) override {
        errno = EPERM;
        return -1;
    }
    int openat(int dirfd, const char* path, int flags, mode_t mode) override {
        const int fd = FaultySystemCalls::openat(dirfd, path, flags, mode);
        if (fd >= 0 && (flags & O_EXCL) != 0 && afterClaim) {
            afterClaim(path);
        }
        return fd;
    }
    int mknodat(int dirfd, const char* path, mode_t mode, dev_t dev) override {
        const int made = FaultySystemCalls::mknodat(dirfd, path, mode, dev);
        if (made == 0 && afterClaim) {
            afterClaim(path);
        }
        return made;
    }
};

// Another program puts its own file under the new name after the adapter has claimed it and
// before the plain rename: the file under that name is kept, the source keeps its old name and
// the user sees the duplicate-name box.
TEST(VolumeWithoutLinks, AFileThatTakesTheClaimedNameIsNotReplaced) {
    const std::string duplicate =
        "Renaming the file will result in two files with the same name on the same directory.  "
        "Please, change the prefix FILE NAME, STARTING NUMBER or INCREMENT VALUE to avoid TARGET "
        "FILES within the range of SOURCE FILES!";
    struct Row {
        const char* name;
        std::function<void(const std::string& claim)> does;
        std::vector<std::string> boxes;
        Census after;
    };
    const auto write = [](const std::string& claim) {
        ASSERT_TRUE(test::WriteWhole(claim, "theirs"));
    };
    const auto replace = [](const std::string& claim) {
        ASSERT_EQ(::unlink(claim.c_str()), 0);
        ASSERT_TRUE(test::WriteWhole(claim, "theirs"));
    };
    const auto directory = [](const std::string& claim) {
        ASSERT_EQ(::unlink(claim.c_str()), 0);
        ASSERT_EQ(::mkdir(claim.c_str(), 0755), 0);
    };
    const auto remove = [](const std::string& claim) { ASSERT_EQ(::unlink(claim.c_str()), 0); };
    const Row rows[] = {
        {"writes into the empty file",
         write,
         {duplicate},
         {{"X1.txt", "theirs"}, {"a1.txt", "first"}}},
        {"puts its own file in its place",
         replace,
         {duplicate},
         {{"X1.txt", "theirs"}, {"a1.txt", "first"}}},
        {"puts a directory in its place",
         directory,
         {duplicate},
         {{"X1.txt", "<dir>"}, {"a1.txt", "first"}}},
        {"takes the empty file away", remove, {}, {{"X1.txt", "first"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        ASSERT_TRUE(dir.valid());
        test::Populate(dir, {{"a1.txt", "first"}});
        NoFlagNoLinks calls;
        calls.afterClaim = [&](const char* claimed) { row.does(dir / claimed); };
        PosixFileSystem fs(calls);
        test::RecordingMessageBox box;
        const std::vector<std::string> sources = {"a1.txt"};

        RenameIt({dir.path(), sources, "X", "1", "1", "*"}, fs, box);

        std::vector<std::string> texts;
        for (const test::ShownBox& shown : box.shown) {
            texts.push_back(shown.text);
        }
        EXPECT_EQ(texts, row.boxes);
        EXPECT_EQ(test::TakeCensus(dir.path()), row.after);
    }
}

TEST(VolumeWithoutLinks, APlainRenameThatMisbehavesIsReportedAsItLeftTheFile) {
    const std::string Internal = *DiskErrorText(ErrDeviceIO) +
                                 "\r\rCould not rename the file \"a1.txt\".\r"
                                 "Files renamed before it: 0.";
    const std::string lost =
        "The file \"a1.txt\" no longer has its old name, and the volume shows it under no other "
        "name.";
    const std::string moved =
        "The file \"a1.txt\" no longer has its old name.\rIt is now named "
        "\"X1.txt\".";
    struct Row {
        const char* name;
        // What the plain rename does in `dir` before answering with `error` (0: success).
        std::function<void(const std::string& dir)> does;
        int error;
        std::vector<std::string> boxes;  // the texts shown, in turn; none for a passed-on failure
        int number;
        Census after;
        std::vector<std::string> namesNow = {};
        bool nameless = false;
        std::string content = "first";  // the file's
    };
    const auto nothing = [](const std::string&) {};
    const auto deletes = [](const std::string& dir) { ::unlink((dir + "/a1.txt").c_str()); };
    const auto renames = [](const std::string& dir) {
        ::rename((dir + "/a1.txt").c_str(), (dir + "/X1.txt").c_str());
    };
    const Census untouched{{"a1.txt", "first"}, {"b.txt", "other"}};
    const Row rows[] = {
        {"fails and keeps the file", nothing, EIO, {Internal}, ErrDeviceIO, untouched},
        // fusefat with a name it cannot make
        {"fails after deleting the file",
         deletes,
         EPERM,
         {},
         ErrPermissionDenied,
         {{"b.txt", "other"}},
         {},
         true},
        {"fails after renaming the file",
         renames,
         EIO,
         {Internal, moved},
         ErrDeviceIO,
         {{"X1.txt", "first"}, {"b.txt", "other"}},
         {"X1.txt"}},
        {"says done and did nothing", nothing, 0, {Internal}, ErrDeviceIO, untouched},
        // An empty file looks like the empty claim under the new name: the old name tells.
        {"says done and did nothing to an empty file",
         nothing,
         0,
         {Internal},
         ErrDeviceIO,
         {{"a1.txt", ""}, {"b.txt", "other"}},
         {},
         false,
         ""},
        {"says done and lost the file",
         deletes,
         0,
         {Internal, lost},
         ErrDeviceIO,
         {{"b.txt", "other"}},
         {},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        ASSERT_TRUE(dir.valid());
        test::Populate(dir, {{"a1.txt", row.content}, {"b.txt", "other"}});
        NoFlagNoLinks calls;
        calls.plain = [&](const char*, const char*) {
            row.does(dir.path());
            errno = row.error;
            return row.error == 0 ? 0 : -1;
        };
        PosixFileSystem fs(calls);
        test::RecordingMessageBox box;
        const std::vector<std::string> sources = {"a1.txt"};
        const RenameJob job{dir.path(), sources, "X", "1", "1", "*"};

        const RenameOutcome outcome = RenameIt(job, fs, box);

        EXPECT_EQ(outcome.renamed, 0u);
        EXPECT_EQ(outcome.errNumber, row.number);
        EXPECT_EQ(outcome.failedNamesNow, row.namesNow);
        EXPECT_EQ(outcome.failedFileNameless, row.nameless);
        // The file list follows a file that has a new name; one that has none keeps its row.
        EXPECT_EQ(outcome.entriesNow, row.namesNow);
        std::vector<std::string> texts;
        for (const test::ShownBox& shown : box.shown) {
            texts.push_back(shown.text);
        }
        EXPECT_EQ(texts, row.boxes);
        if (outcome.passedOn) {  // the caller's box says where the file is
            EXPECT_EQ(FailedFileWhereabouts(outcome), lost);
        }
        // The empty file that claimed the new name is gone with the failure.
        EXPECT_EQ(test::TakeCensus(dir.path()), row.after);
    }
}

}  // namespace
}  // namespace korvan
