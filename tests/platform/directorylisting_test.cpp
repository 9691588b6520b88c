// SPDX-License-Identifier: MIT
#include "directorylisting.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>

#include "faultysystemcalls.h"
#include "inputclosed.h"
#include "tempdir.h"

namespace korvan {
namespace {

// Name, a real directory, a link leading to a directory.
using Entries = std::vector<std::tuple<std::string, bool, bool>>;

// Readdir gives entries in no fixed order, so the listing is turned into tuples and sorted. Tuples
// compare by name first, byte by byte, so an expected table has to be written in that order: "..."
// before "..x", as "." is 0x2e and "x" is 0x78. The listing's error is not carried over and has to
// be checked apart.
Entries Sorted(const Listing& listing) {
    Entries entries;
    for (const DirectoryEntry& entry : listing.entries) {
        entries.emplace_back(entry.name, entry.isDirectory, entry.linksToDirectory);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(DirectoryListingTest, ListsFilesDirectoriesAndLinksWithExactNames) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string latin1 = "caf\xe9.txt";  // not valid UTF-8
    ASSERT_TRUE(dir.Touch("plain.txt"));
    ASSERT_TRUE(dir.Touch(latin1));
    ASSERT_TRUE(dir.Touch(".hidden"));
    ASSERT_TRUE(dir.Touch("with blank\nand newline"));
    // One letter, and dots that only begin like "." and "..".
    for (const char* name : {"x", ".x", "..x", "..."}) {
        ASSERT_TRUE(dir.Touch(name));
    }
    ASSERT_EQ(::mkdir((dir / "d").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("sub", (dir / "link-to-dir").c_str()), 0);
    // Two hops: the link leads to a link that leads to "sub". It is expected to count as leading
    // to a directory, so the whole chain has to be followed, not just its first step.
    ASSERT_EQ(::symlink("link-to-dir", (dir / "link-to-link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.path().c_str(), (dir / "absolute").c_str()), 0);
    ASSERT_EQ(::symlink("plain.txt", (dir / "link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
    // A link to itself, which the kernel gives up on with ELOOP. Like the dangling one, it has to
    // stay in the listing as an entry that leads to no directory, without failing the whole
    // reading.
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);

    const Listing listing = ReadDirectoryEntries(dir.path());

    EXPECT_FALSE(listing.error);
    // The two flags exclude each other here: "sub" is a directory, while a link to it has only the
    // second flag set. Comparing the whole vector also catches an entry listed twice, and "." or
    // ".." let through.
    const Entries expected = {{"...", false, false},
                              {"..x", false, false},
                              {".hidden", false, false},
                              {".x", false, false},
                              {"absolute", false, true},
                              {"caf\xe9.txt", false, false},
                              {"d", true, false},
                              {"dangling", false, false},
                              {"fifo", false, false},
                              {"link-to-dir", false, true},
                              {"link-to-file", false, false},
                              {"link-to-link", false, true},
                              {"loop", false, false},
                              {"plain.txt", false, false},
                              {"sub", true, false},
                              {"with blank\nand newline", false, false},
                              {"x", false, false}};
    EXPECT_EQ(Sorted(listing), expected);
}

TEST(DirectoryListingTest, EmptyDirectoryHasNoEntries) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    const Listing listing = ReadDirectoryEntries(dir.path());
    // No entries alone could also mean a failed reading, so the error is checked too. Readdir
    // gives "." and ".." even here, and they must not be counted as entries.
    EXPECT_FALSE(listing.error);
    EXPECT_TRUE(listing.entries.empty());
}

// ENOENT and ENOTDIR share one error number, so the system's own number and words are checked as
// well: they alone still tell a missing path from a file in a directory's place. The empty path is
// a missing one, not the current directory.
TEST(DirectoryListingTest, UnreadablePathsFailWithPathNotFound) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    ASSERT_TRUE(dir.Touch("file"));
    struct Case {
        const char* name;
        std::string path;
        int systemError;
    };
    const Case cases[] = {
        {"missing", dir / "missing", ENOENT},
        {"vanished parent", dir / "missing/below", ENOENT},
        {"a file", dir / "file", ENOTDIR},
        {"empty path", "", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Listing listing = ReadDirectoryEntries(c.path);
        EXPECT_EQ(listing.error.number, ErrPathNotFound);
        EXPECT_EQ(listing.error.systemError, c.systemError);
        EXPECT_EQ(listing.error.reason, std::strerror(c.systemError));
        EXPECT_TRUE(listing.entries.empty());
    }
}

using Call = test::FaultySystemCalls::Call;

// Two files are really there, so an empty listing here cannot be mistaken for a true answer: the
// error has to come with it, and no half-read list.
TEST(DirectoryListingTest, AReadingThatFailsShowsNothingOfTheDirectory) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    ASSERT_TRUE(dir.Touch("a"));
    ASSERT_TRUE(dir.Touch("b"));
    struct Case {
        const char* name;
        Call call;
        int error;
        int number;
    };
    const Case cases[] = {
        {"input/output error part way", Call::ReadDirectory, EIO, ErrDeviceIO},
        {"out of memory part way", Call::ReadDirectory, ENOMEM, ErrInternal},
        {"opening refused", Call::Open, EACCES, ErrPermissionDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FaultySystemCalls calls;
        // The 1 makes the first call of that kind fail.
        calls.FailOn(c.call, 1, c.error);
        const Listing listing = ReadDirectoryEntriesThrough(calls, dir.path());
        EXPECT_EQ(listing.error.number, c.number);
        EXPECT_EQ(listing.error.systemError, c.error);
        EXPECT_EQ(listing.error.reason, std::strerror(c.error));
        EXPECT_TRUE(listing.entries.empty());
        // The comparison counts as 1 or 0. A refused open is counted as a call but gives no
        // descriptor, so one open expects 1 - 1 = 0 closes; a reading that fails after one open
        // expects 1 - 0 = 1.
        EXPECT_EQ(calls.count(Call::Close), calls.count(Call::Open) - (c.call == Call::Open));
    }
}

// Entries the volume does not type (DT_UNKNOWN, as some drivers give) are looked up one by one;
// "gone" is deleted by another program between readdir and its lookup, and the lookup of
// "unreadable" fails.
class UntypedEntries : public test::FaultySystemCalls {
  public:
    // The real reading runs first and only the types are wiped, so names and result stay true and
    // the code under test has to ask fstatat for each kind.
    int readDirectory(int fd, std::vector<DirectoryRecord>* entries) override {
        const int result = FaultySystemCalls::readDirectory(fd, entries);
        for (DirectoryRecord& entry : *entries) {
            entry.type = DT_UNKNOWN;
        }
        return result;
    }
    int fstatat(int dirfd, const char* path, struct stat* st, int flags) override {
        const std::string_view name = path;
        if (name == "gone" || name == "unreadable") {
            // ENOENT says the entry is gone, so it is left out. EIO says only that its kind can't
            // be learnt, so it stays listed with both flags false.
            errno = name == "gone" ? ENOENT : EIO;
            return -1;
        }
        return FaultySystemCalls::fstatat(dirfd, path, st, flags);
    }
};

TEST(DirectoryListingTest, UntypedEntriesAreLookedUpAndTheVanishedLeftOut) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    for (const char* name : {"file", "gone", "unreadable"}) {
        ASSERT_TRUE(dir.Touch(name));
    }
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("sub", (dir / "link").c_str()), 0);
    UntypedEntries calls;
    // Declared outside the block so that the checks run once inputClosed has gone, and only the
    // reading runs with descriptor 0 free.
    Listing listing;
    {
        // The directory gets descriptor 0, which is a descriptor like any other.
        const test::InputClosed inputClosed;
        listing = ReadDirectoryEntriesThrough(calls, dir.path());
    }
    EXPECT_FALSE(listing.error);
    const Entries expected = {{"file", false, false},
                              {"link", false, true},
                              {"sub", true, false},
                              {"unreadable", false, false}};
    EXPECT_EQ(Sorted(listing), expected);
    EXPECT_EQ(calls.count(Call::Open), 1);
    // A check that took 0 for "no descriptor" would skip this close.
    EXPECT_EQ(calls.count(Call::Close), 1);
}

}  // namespace
}  // namespace korvan
