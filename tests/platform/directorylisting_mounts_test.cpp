// SPDX-License-Identifier: MIT
// The directory listing on an ext4 volume made without file types in its directory entries, as
// older and some foreign file systems are: readdir says nothing of what an entry is, and the
// listing must ask each entry itself. Mounted in the test's own mount namespace.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "directorylisting.h"
#include "privatemounts.h"
#include "tempdir.h"

namespace korvan {
namespace {

// Name, a real directory, a link leading to a directory.
using Entries = std::vector<std::tuple<std::string, bool, bool>>;

// Empty when `command` succeeds, else `what` failed.
std::string Shell(const std::string& command, const std::string& what) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0 ? std::string()
                                                                    : what + " failed";
}

// The d_type readdir gives for each entry but "." and "..".
std::vector<unsigned char> TypesReaddirGives(const std::string& path) {
    std::vector<unsigned char> types;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                types.push_back(entry->d_type);
            }
        }
        ::closedir(dir);
    }
    return types;
}

TEST(UntypedDirectoryEntries, EachEntryIsToldByItsFileAndOneThatCannotBeReadStaysListed) {
    KORVAN_REQUIRE_PRIVATE_MOUNTS();
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    struct UnmountAtEnd {
        std::string under;
        ~UnmountAtEnd() { test::UnmountAllUnder(under); }
    } unmount{dir.path()};
    const std::string content = dir / "content";
    ASSERT_EQ(::mkdir(content.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((content + "/sub").c_str(), 0755), 0);
    ASSERT_TRUE(dir.Write("content/file.txt", "x"));
    ASSERT_EQ(::symlink("sub", (content + "/to sub").c_str()), 0);
    ASSERT_EQ(::symlink("file.txt", (content + "/to file").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (content + "/dangling").c_str()), 0);
    // "ghost" names inode 40, which holds no file: looking it up fails, and not as a name that
    // has gone away since readdir saw it.
    const std::string image = dir / "untyped.img";
    std::string failure =
        Shell("truncate -s 4M '" + image + "' && mkfs.ext4 -q -F -O ^filetype,^has_journal -d '" +
                  content + "' '" + image + "'",
              "mkfs.ext4 without file types");
    if (failure.empty()) {
        failure = Shell("debugfs -w -R 'ln <40> ghost' '" + image + "'", "debugfs");
    }
    const std::string point = dir / "volume";
    ASSERT_EQ(::mkdir(point.c_str(), 0755), 0);
    if (failure.empty()) {
        failure = test::MountImage(image, "ext4", point);
    }
    if (!failure.empty()) {
        KORVAN_MISSING_COMPONENT(failure);
    }
    const std::vector<unsigned char> types = TypesReaddirGives(point);
    ASSERT_EQ(types.size(), 7u);
    ASSERT_TRUE(std::all_of(types.begin(), types.end(), [](unsigned char t) {
        return t == DT_UNKNOWN;
    })) << "the volume gives file types after all";
    struct stat st {};
    ASSERT_NE(::lstat((point + "/ghost").c_str(), &st), 0);
    ASSERT_NE(errno, ENOENT);

    const Listing listing = ReadDirectoryEntries(point);
    Entries entries;
    for (const DirectoryEntry& entry : listing.entries) {
        entries.emplace_back(entry.name, entry.isDirectory, entry.linksToDirectory);
    }
    std::sort(entries.begin(), entries.end());

    EXPECT_EQ(listing.error.number, ErrNone);
    EXPECT_EQ(entries, (Entries{{"dangling", false, false},
                                {"file.txt", false, false},
                                {"ghost", false, false},
                                {"lost+found", true, false},
                                {"sub", true, false},
                                {"to file", false, false},
                                {"to sub", false, true}}));
}

}  // namespace
}  // namespace korvan
