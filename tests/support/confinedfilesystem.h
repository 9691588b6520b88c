// SPDX-License-Identifier: MIT
#pragma once
// The real file system for tests that drive the windows, confined to the test's own directory.
// The windows browse the machine's real directories and volumes; a test that lost its way (a
// drive chosen wrongly, its directory gone and the browser moved up to an ancestor) and then
// ran a rename would rename the machine's own files, as root. Here a run anywhere else fails
// the test and renames nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "filesystem.h"

namespace korvan::test {

class ConfinedFileSystem : public FileSystem {
  public:
    // `real` must outlive this object.
    explicit ConfinedFileSystem(FileSystem& real) : real_(real) {}

    // Runs are allowed in `root` and below it; until then, nowhere.
    void Confine(const std::string& root) { root_ = Resolved(root); }

    OpenedDirectory OpenForRename(const std::string& path) override {
        if (!Inside(path)) {
            ADD_FAILURE() << "a rename run outside the test's directory " << root_ << ": " << path;
            OpenedDirectory refused;
            refused.error.number = ErrPathNotFound;
            refused.error.reason = "outside the test's directory";
            return refused;
        }
        return real_.OpenForRename(path);
    }

  private:
    static std::filesystem::path Resolved(const std::string& path) {
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
        return error ? std::filesystem::path() : resolved;
    }

    bool Inside(const std::string& path) const {
        if (root_.empty()) {
            return false;
        }
        const std::filesystem::path resolved = Resolved(path);
        const auto [rootEnd, pathAt] =
            std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
        return !resolved.empty() && rootEnd == root_.end();
    }

    FileSystem& real_;
    std::filesystem::path root_;
};

}  // namespace korvan::test
