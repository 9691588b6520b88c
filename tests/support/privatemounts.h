// SPDX-License-Identifier: MIT
#pragma once
// Tests that mount file systems run in a mount namespace of their own, entered by their entry
// point (privatemounts_main.cpp) before any thread starts: what they mount is seen by this
// process alone and goes with it, and the machine's mount table is never touched.

#include <gtest/gtest.h>

#include <string>

#include "missingcomponent.h"

namespace korvan::test {

// Moves the calling process into a mount namespace of its own, with "/" private, so that what it
// mounts is seen by nothing else and goes with it. Empty on success, otherwise what was refused.
// Threads started before keep the machine's namespace.
std::string EnterPrivateMounts();

// Empty once the process has a private mount namespace; otherwise why it has none.
const std::string& PrivateMountsRefusal();

// Mounting in that namespace. Each gives an empty text on success, otherwise what failed.
std::string MountTmpfs(const std::string& at);
// `image` of file-system `type` through a loop device; `options` as mount -o takes them.
std::string MountImage(const std::string& image, const std::string& type, const std::string& at,
                       const std::string& options = "");
std::string Unmount(const std::string& at);
// Unmounts everything mounted at or below `directory`, deepest first, so that it can be removed.
void UnmountAllUnder(const std::string& directory);
// A squashfs image of the directory `from`.
std::string MakeSquashfs(const std::string& from, const std::string& image);
// An empty 2 MiB ext4 image.
std::string MakeExt4(const std::string& image);

}  // namespace korvan::test

// Skips the test where this machine refuses a private mount namespace; in CI, fails it.
#define KORVAN_REQUIRE_PRIVATE_MOUNTS()                                     \
    do {                                                                    \
        if (!korvan::test::PrivateMountsRefusal().empty()) {                \
            KORVAN_MISSING_COMPONENT("no private mount namespace here: " +  \
                                     korvan::test::PrivateMountsRefusal()); \
        }                                                                   \
    } while (false)
