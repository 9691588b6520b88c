// SPDX-License-Identifier: MIT
// The volume list and its watcher on real mounts, made in this test's own mount namespace.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "inputclosed.h"
#include "mounttablewatcher.h"
#include "privatemounts.h"
#include "tempdir.h"
#include "volumes.h"

namespace korvan {
namespace {

bool Lists(const std::vector<Volume>& volumes, const std::string& mountPoint) {
    return std::any_of(volumes.begin(), volumes.end(),
                       [&](const Volume& volume) { return volume.mountPoint == mountPoint; });
}

class MountTableTest : public testing::Test {
  protected:
    void SetUp() override {
        KORVAN_REQUIRE_PRIVATE_MOUNTS();
        ASSERT_TRUE(dir_.valid());
    }

    void TearDown() override { test::UnmountAllUnder(dir_.path()); }

    // A directory to mount on.
    std::string Point(const std::string& name) {
        const std::string path = dir_ / name;
        std::filesystem::create_directory(path);
        return path;
    }

    test::TempDir dir_;
};

TEST_F(MountTableTest, ReadOnlyImagesAreLeftOutAndEveryOtherVolumeKept) {
    const std::string content = Point("content");
    ASSERT_TRUE(dir_.Write("content/app.bin", std::string(4096, 'x')));
    const std::string squashfs = dir_ / "app.squashfs";
    std::string failure = test::MakeSquashfs(content, squashfs);
    if (failure.empty()) {
        failure = test::MountImage(squashfs, "squashfs", Point("snap"));
    }
    if (!failure.empty()) {
        KORVAN_MISSING_COMPONENT(failure);
    }
    // As on a real system: one block in all, none free, so it does not look empty.
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs((dir_ / "snap").c_str(), &vfs), 0);
    ASSERT_NE(vfs.f_blocks, vfs.f_bfree);

    // Two disks holding a file, one of them mounted read-only.
    for (const std::string name : {"stick", "cd"}) {
        const std::string image = dir_ / (name + ".img");
        ASSERT_EQ(test::MakeExt4(image), "");
        ASSERT_EQ(test::MountImage(image, "ext4", Point(name)), "");
        ASSERT_TRUE(dir_.Write(name + "/photo.jpg", "jpeg"));
    }
    ASSERT_EQ(test::Unmount(dir_ / "cd"), "");
    ASSERT_EQ(test::MountImage(dir_ / "cd.img", "ext4", dir_ / "cd", "ro"), "");
    ASSERT_EQ(test::MountTmpfs(Point("ram")), "");
    // Read-only, with its one block taken by a file.
    const std::string full = Point("full");
    ASSERT_EQ(::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=4k"), 0) << std::strerror(errno);
    ASSERT_TRUE(dir_.Write("full/page", std::string(4096, 'x')));
    ASSERT_EQ(::mount(nullptr, full.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    ASSERT_EQ(::statvfs(full.c_str(), &vfs), 0);
    ASSERT_EQ(vfs.f_blocks, 1u);
    ASSERT_EQ(vfs.f_bfree, 0u);

    // Read-only with every block free, as a sandbox's empty placeholder: nothing to browse.
    const std::string empty = Point("empty");
    ASSERT_EQ(::mount("tmpfs", empty.c_str(), "tmpfs", MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    ASSERT_EQ(::statvfs(empty.c_str(), &vfs), 0);
    ASSERT_GT(vfs.f_blocks, 0u);
    ASSERT_EQ(vfs.f_bfree, vfs.f_blocks);

    const std::vector<Volume> volumes = MountedVolumes();
    EXPECT_FALSE(Lists(volumes, dir_ / "snap"));
    EXPECT_FALSE(Lists(volumes, empty));
    EXPECT_TRUE(Lists(volumes, dir_ / "stick"));
    EXPECT_TRUE(Lists(volumes, dir_ / "cd"));  // read-only, with files to browse
    EXPECT_TRUE(Lists(volumes, dir_ / "ram"));
    EXPECT_TRUE(Lists(volumes, full));
}

TEST_F(MountTableTest, WatcherTellsOfEachMountAndUnmountOnly) {
    MountTableWatcher watcher;
    ASSERT_TRUE(watcher.watching());
    const std::string stick = Point("stick");
    const std::string last = Point("last");
    // What the table held at each signal. A signal too many shows as a state told twice, or as
    // one told with nothing changed; the last change ends the test, so every signal of the
    // changes before it has been told by the time its own is.
    std::vector<std::string> told;
    QObject::connect(&watcher, &MountTableWatcher::changed, [&] {
        const std::vector<Volume> volumes = MountedVolumes();
        told.push_back(std::string(Lists(volumes, stick) ? "stick" : "") +
                       (Lists(volumes, last) ? "last" : ""));
    });
    const auto toldNow = [&](const std::string& state) {
        return QTest::qWaitFor([&] { return !told.empty() && told.back() == state; }, 5000);
    };
    // A table reported changed from the start is told here, in one pass taking every event due.
    QCoreApplication::processEvents();

    ASSERT_EQ(test::MountTmpfs(stick), "");
    ASSERT_TRUE(toldNow("stick"));
    ASSERT_EQ(test::Unmount(stick), "");
    ASSERT_TRUE(toldNow(""));
    ASSERT_EQ(test::MountTmpfs(last), "");
    ASSERT_TRUE(toldNow("last"));
    EXPECT_EQ(told, (std::vector<std::string>{"stick", "", "last"}));
}

// A program started with its standard input closed gets descriptor 0 for the table.
TEST_F(MountTableTest, WatcherOnDescriptorZeroTellsOfAMount) {
    const test::InputClosed inputClosed;
    MountTableWatcher watcher;
    char opened[64] = {};
    ASSERT_GT(::readlink("/proc/self/fd/0", opened, sizeof opened - 1), 0);
    ASSERT_TRUE(std::string_view(opened).ends_with("/mountinfo")) << opened;
    bool told = false;
    QObject::connect(&watcher, &MountTableWatcher::changed, [&] { told = true; });
    QCoreApplication::processEvents();
    told = false;
    ASSERT_EQ(test::MountTmpfs(Point("stick")), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return told; }, 5000));
}

// The descriptors this process holds on its mount table.
int TablesOpen() {
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        char opened[64] = {};
        if (::readlink(entry.path().c_str(), opened, sizeof opened - 1) > 0 &&
            std::string_view(opened).ends_with("/mountinfo")) {
            ++tables;
        }
    }
    return tables;
}

TEST(MountTableWatcherTest, LetsGoOfTheTableWhenItGoes) {
    ASSERT_EQ(TablesOpen(), 0);
    {
        const MountTableWatcher watcher;
        ASSERT_TRUE(watcher.watching());
        EXPECT_EQ(TablesOpen(), 1);
    }
    EXPECT_EQ(TablesOpen(), 0);
}

TEST(MountTableWatcherTest, TableThatCannotBeOpenedIsNotWatched) {
    const MountTableWatcher watcher("/nonexistent/mountinfo");
    EXPECT_FALSE(watcher.watching());
}

}  // namespace
}  // namespace korvan
