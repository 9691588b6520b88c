// SPDX-License-Identifier: MIT
#include "privatemounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace korvan::test {

namespace {

// Gives tests a mount table of their own, and mounts, unmounts and builds small file systems in
// it. EnterPrivateMounts has to succeed before the mounting helpers are used, or their mounts
// would land in the machine's table. Operations that report failure return an empty string on
// success and a short reason otherwise. Tmpfs mounts and unmounts are direct system calls, while
// loop mounts and image building go through the shell.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Any status but 0 counts as failure, so a tool that is not installed and one that fails give the
// same text, such as "mksquashfs failed".
std::string Run(const std::string& command, const std::string& what) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0 ? std::string()
                                                                    : what + " failed";
}

}  // namespace

std::string EnterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("unshare: ") + std::strerror(errno);
    }
    // A new namespace is only half private while "/" is shared: mounts under it would still
    // propagate back to the machine's table.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("making / private: ") + std::strerror(errno);
    }
    return {};
}

std::string MountTmpfs(const std::string& at) {
    return ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1M") == 0
               ? std::string()
               : std::string("mounting a tmpfs: ") + std::strerror(errno);
}

std::string MountImage(const std::string& image, const std::string& type, const std::string& at,
                       const std::string& options) {
    // Options "ro" become "loop,ro"; empty ones leave plain "loop" with no trailing comma.
    const std::string all = options.empty() ? "loop" : "loop," + options;
    return Run("mount -t " + type + " -o " + all + " " + Quoted(image) + " " + Quoted(at),
               "mount -o loop of a " + type + " image");
}

// Without flags a busy mount stays and is reported, unlike the lazy detach in UnmountAllUnder.
std::string Unmount(const std::string& at) {
    return ::umount2(at.c_str(), 0) == 0 ? std::string()
                                         : std::string("unmounting: ") + std::strerror(errno);
}

void UnmountAllUnder(const std::string& directory) {
    // Test mount points have no blanks: the fifth field is the mount point as it is.
    std::ifstream table("/proc/self/mountinfo");
    std::vector<std::string> points;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5; ++i) {
            fields >> field;
        }
        // The added slash keeps siblings out: for /tmp/a, /tmp/a/b matches but /tmp/ab does not.
        if (field == directory || field.starts_with(directory + "/")) {
            points.push_back(field);
        }
    }
    // Goes backwards so that nested mounts go before the earlier ones they sit on.
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        ::umount2(point->c_str(), MNT_DETACH);
    }
}

std::string MakeSquashfs(const std::string& from, const std::string& image) {
    // With -noappend an existing image is replaced rather than added to.
    return Run("mksquashfs " + Quoted(from) + " " + Quoted(image) + " -noappend -quiet",
               "mksquashfs");
}

std::string MakeExt4(const std::string& image) {
    // -F lets mkfs.ext4 format a regular file instead of a block device.
    return Run("truncate -s 2M " + Quoted(image) + " && mkfs.ext4 -q -F " + Quoted(image),
               "mkfs.ext4");
}

}  // namespace korvan::test
