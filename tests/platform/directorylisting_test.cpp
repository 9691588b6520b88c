// SPDX-License-Identifier: MIT
#include "directorylisting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>

#include "tempdir.h"

namespace korvan {
namespace {

// Name, a real directory, a link leading to a directory.
using Entries = std::vector<std::tuple<std::string, bool, bool>>;

// Tuples compare by name first, and std::string compares its bytes as unsigned values, so the
// result does not depend on the order in which the file system returns the entries. An expected
// list must be written in that same byte order.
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
    // The hex escape ends at the dot, which is no hex digit, so the name holds the single byte E9
    // between "caf" and ".txt".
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
    // A relative link target is resolved from the directory holding the link, so "sub" is found
    // whatever the working directory of the test is.
    ASSERT_EQ(::symlink("sub", (dir / "link-to-dir").c_str()), 0);
    ASSERT_EQ(::symlink("link-to-dir", (dir / "link-to-link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.path().c_str(), (dir / "absolute").c_str()), 0);
    ASSERT_EQ(::symlink("plain.txt", (dir / "link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
    // Following this link fails with ELOOP, as following "dangling" fails with ENOENT; both must
    // still be listed, with neither flag set.
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
    // A plain blocking open of a FIFO for reading would wait here for a writer, so its kind has to
    // be found without that.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);

    const Listing listing = ReadDirectoryEntries(dir.path());

    EXPECT_FALSE(listing.error);
    // In byte order: "..." comes before "..x" because '.' is 0x2E and 'x' is 0x78. The two flags
    // are never both true: "sub" gives true, false and "link-to-dir" gives false, true, as does
    // "link-to-link", whose chain is followed to its end.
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
    EXPECT_FALSE(listing.error);
    // This also shows that "." and ".." are left out, since an empty directory still has both.
    EXPECT_TRUE(listing.entries.empty());
}

TEST(DirectoryListingTest, UnreadablePathsFailWithPathNotFound) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    ASSERT_TRUE(dir.Touch("file"));
    struct Case {
        const char* name;
        std::string path;
        int systemError;
    };
    // A missing component gives ENOENT wherever it stands in the path, and so does the empty path;
    // only an existing file used as a directory gives ENOTDIR.
    const Case cases[] = {
        {"missing", dir / "missing", ENOENT},
        {"vanished parent", dir / "missing/below", ENOENT},
        {"a file", dir / "file", ENOTDIR},
        {"empty path", "", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Listing listing = ReadDirectoryEntries(c.path);
        // The number is the same for each case, so only the system error and its text tell a
        // missing path from a file.
        EXPECT_EQ(listing.error.number, ErrPathNotFound);
        EXPECT_EQ(listing.error.systemError, c.systemError);
        EXPECT_EQ(listing.error.reason, std::strerror(c.systemError));
        EXPECT_TRUE(listing.entries.empty());
    }
}

}  // namespace
}  // namespace korvan
