// SPDX-License-Identifier: MIT
#include "pathnames.h"

#include <gtest/gtest.h>

#include <string>

namespace korvan {
namespace {

// DirectoryPart keeps all up to and including the last slash, or gives "." where there is none;
// LastComponent is what follows. So "sub//a.txt" splits into "sub//" and "a.txt".
// RelativeToDirectory drops leading slashes only. A path names no file when its last component is
// empty, "." or "..", which "..." is not.
TEST(PathNames, TheRulesOnAPathsBytes) {
    struct Row {
        std::string path;
        const char* relative;   // RelativeToDirectory
        const char* last;       // LastComponent
        const char* directory;  // DirectoryPart
        bool namesNoFile;
    };
    const Row rows[] = {
        {"a.txt", "a.txt", "a.txt", ".", false},
        {"/a.txt", "a.txt", "a.txt", "/", false},
        {"///a.txt", "a.txt", "a.txt", "///", false},
        {"sub/a.txt", "sub/a.txt", "a.txt", "sub/", false},
        {"sub//a.txt", "sub//a.txt", "a.txt", "sub//", false},
        {"a/b/c", "a/b/c", "c", "a/b/", false},
        {"sub/", "sub/", "", "sub/", true},
        {"", "", "", ".", true},
        {"/", "", "", "/", true},
        {".", ".", ".", ".", true},
        {"..", "..", "..", ".", true},
        {"sub/..", "sub/..", "..", "sub/", true},
        {"...", "...", "...", ".", false},
        {".hidden", ".hidden", ".hidden", ".", false},
        {"\xff\xfe", "\xff\xfe", "\xff\xfe", ".", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.path));
        // Both sides are C strings, so EXPECT_EQ would compare their addresses instead of their
        // text.
        EXPECT_STREQ(RelativeToDirectory(row.path), row.relative);
        EXPECT_EQ(LastComponent(row.path), row.last);
        EXPECT_EQ(DirectoryPart(row.path), row.directory);
        EXPECT_EQ(NamesNoFile(row.path), row.namesNoFile);
    }
}

TEST(PathNames, NamesTheFatFamilyForbids) {
    // The literal with \x1f is split because a hex escape takes every hex digit after it, and "b"
    // is one. Control bytes below 0x20 are forbidden but 0x7f is not, and a dot or blank is
    // refused only at the end.
    const std::pair<std::string, bool> rows[] = {
        {"IMG_0001.JPG", false},
        {"a b.txt", false},
        {"COM1", false},
        {"NUL.txt", false},
        {".hidden", false},
        {"caf\xc3\xa9", false},
        {"x[1];y=2,+", false},
        {"a<b", true},
        {"a>b", true},
        {"a:b", true},
        {"a\"b", true},
        {"a\\b", true},
        {"a|b", true},
        {"a?b", true},
        {"a*b", true},
        {"a\tb", true},
        {std::string("a\x1f"
                     "b"),
         true},
        {"end.", true},
        {"end ", true},
        {"", false},
        {"\x7f", false},
    };
    for (const auto& [name, forbidden] : rows) {
        EXPECT_EQ(FatFamilyForbids(name), forbidden) << testing::PrintToString(name);
    }
}

// Normalising puts one slash in front, folds runs of slashes and drops the last one: "/a//b/"
// becomes "/a/b", whose parent is "/a". The root is its own parent, so going up ends there.
TEST(PathNames, AbsolutePathsOfTheDirectoriesBrowsed) {
    const std::tuple<std::string, const char*, const char*> rows[] = {
        // path, normalised, parent of the normalised path
        {"/", "/", "/"},
        {"", "/", "/"},
        {"/a", "/a", "/"},
        {"/a//b/", "/a/b", "/a"},
        {"a/b", "/a/b", "/a"},
        {"//a///b//c", "/a/b/c", "/a/b"},
        {"/a b/\xff", "/a b/\xff", "/a b"},
    };
    for (const auto& [path, normalised, parent] : rows) {
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_EQ(NormalisedPath(path), normalised);
        // The parent is asked only of a normalised path, so these rows promise nothing for a raw
        // one.
        EXPECT_EQ(ParentDirectory(NormalisedPath(path)), parent);
    }
}

}  // namespace
}  // namespace korvan
