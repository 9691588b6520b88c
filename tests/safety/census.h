// SPDX-License-Identifier: MIT
#pragma once
// What a directory tree holds, name by name, so that a test can compare the whole of it before
// and after a run: nothing lost, nothing doubled, no content changed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tempdir.h"

namespace korvan::test {

// Relative path (bytes as stored) -> what is there: a regular file's content, "-> target" for a
// symbolic link, "<dir>" for a directory.
using Census = std::map<std::string, std::string>;

inline Census TakeCensus(const std::string& root) {
    namespace fs = std::filesystem;
    Census census;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const fs::directory_entry& item = *it;
        const std::string name = item.path().lexically_relative(root).string();
        if (item.is_symlink()) {
            census[name] = "-> " + fs::read_symlink(item.path()).string();
        } else if (item.is_directory()) {
            census[name] = "<dir>";
        } else {
            census[name] = ReadWhole(item.path().string()).value_or("<unreadable>");
        }
    }
    EXPECT_FALSE(error) << root << ": " << error.message();
    return census;
}

// Makes what `files` describes, in name order so that a directory comes before what is in it.
inline void Populate(const TempDir& dir, const Census& files) {
    for (const auto& [name, content] : files) {
        if (content == "<dir>") {
            ASSERT_EQ(::mkdir((dir / name).c_str(), 0755), 0) << name;
        } else if (content.starts_with("-> ")) {
            ASSERT_EQ(::symlink(content.c_str() + 3, (dir / name).c_str()), 0) << name;
        } else {
            ASSERT_TRUE(dir.Write(name, content)) << name;
        }
    }
}

// `census` with each `from` moved to its `to`, content and all (a directory with what is in it).
inline Census Renamed(Census census,
                      const std::vector<std::pair<std::string, std::string>>& moves) {
    for (const auto& [from, to] : moves) {
        EXPECT_TRUE(census.count(from)) << from;
        Census moved;
        for (auto it = census.begin(); it != census.end();) {
            const std::string& name = it->first;
            if (name == from || name.starts_with(from + "/")) {
                moved[to + name.substr(from.size())] = it->second;
                it = census.erase(it);
            } else {
                ++it;
            }
        }
        census.merge(moved);
    }
    return census;
}

// `census` as seen from the directory above it, where it is called `name`.
inline Census Within(const std::string& name, const Census& census) {
    Census outer{{name, "<dir>"}};
    for (const auto& [path, content] : census) {
        outer[name + "/" + path] = content;
    }
    return outer;
}

}  // namespace korvan::test
