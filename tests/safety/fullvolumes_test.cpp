// SPDX-License-Identifier: MIT
// Runs on real volumes that have no room left where the new name must go, mounted in the test's
// own mount namespace. (A full ext4 volume, where a directory cannot grow, is in
// faults_test.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "census.h"
#include "posixfilesystem.h"
#include "privatemounts.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"
#include "testvolumes.h"

namespace korvan {
namespace {

using test::Census;

// The root of a FAT16 volume has a fixed number of entries, and fusefat answers EPERM for a new
// name there once they are all used, as it answers a name it cannot hold. The user is told the
// disk is full, which file failed and how far the run got; nothing on the volume changes, and no
// file made to find out is left. In a subdirectory, which grows, the same job renames.
TEST(FullVolume, AFullFatRootIsAFullDiskNotAnIllegalName) {
    KORVAN_REQUIRE_PRIVATE_MOUNTS();
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string point = dir / "volume";
    ASSERT_EQ(::mkdir(point.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "scratch").c_str(), 0755), 0);
    std::string failure;
    // 16 entries asked for; mkfs rounds them up to fill its sectors.
    const auto volume = test::MountFreshVolume(test::VolumeKind::Fusefat, dir / "scratch", point,
                                               &failure, "-F 16 -r 16");
    if (!volume) {
        KORVAN_MISSING_COMPONENT(failure);
    }
    ASSERT_EQ(::mkdir((point + "/DCIM").c_str(), 0755), 0);
    for (const char* name : {"photo1.jpg", "photo2.jpg", "DCIM/photo3.jpg", "DCIM/photo4.jpg"}) {
        ASSERT_TRUE(test::WriteWhole(point + "/" + name, name));
    }
    // Short upper-case names take one entry each: the last one refused leaves the root full.
    int error = 0;
    for (int i = 0; error == 0 && i < 4096; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/F%04d.TXT", i);
        const int fd =
            ::open((point + name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ASSERT_EQ(error, EPERM) << std::strerror(error);
    const Census full = test::TakeCensus(point);
    PosixFileSystem fs;
    test::RecordingMessageBox box;
    const std::vector<std::string> inRoot{"photo1.jpg", "photo2.jpg"};

    RenameOutcome outcome =
        RenameIt({point, inRoot, "Holiday_in_the_mountains_", "0001", "1", "*"}, fs, box);

    EXPECT_EQ(outcome.errNumber, ErrDiskFull);
    EXPECT_EQ(outcome.renamed, 0u);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].title, "DISK ERROR");
    EXPECT_EQ(box.shown[0].text,
              "Disk is full.\r\rCould not rename the file \"photo1.jpg\".\r"
              "Files renamed before it: 0.");
    EXPECT_EQ(test::TakeCensus(point), full);

    box.shown.clear();
    const std::vector<std::string> inDcim{"photo3.jpg", "photo4.jpg"};
    outcome =
        RenameIt({point + "/DCIM", inDcim, "Holiday_in_the_mountains_", "0001", "1", "*"}, fs, box);
    EXPECT_TRUE(outcome.renameOK);
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(test::TakeCensus(point),
              test::Renamed(full, {{"DCIM/photo3.jpg", "DCIM/Holiday_in_the_mountains_0001.jpg"},
                                   {"DCIM/photo4.jpg", "DCIM/Holiday_in_the_mountains_0002.jpg"}}));
}

}  // namespace
}  // namespace korvan
