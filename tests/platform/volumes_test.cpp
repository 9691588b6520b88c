// SPDX-License-Identifier: MIT
#include "volumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "heldvolume.h"
#include "tempdir.h"

namespace korvan {
namespace {

// Feeds mount tables to the volume code and compares the mount points that come out, as whole
// lists, so order and duplicates count as much as content. Most tests pass text and a made-up
// probe to ParseMountInfo, which keeps them independent of the machine. MountedVolumes is then run
// on a table file and on the machine's own mounts, VolumeOf on a fixed list of volumes, and
// MountPointProber with a probe that blocks until the test releases it.
std::vector<std::string> MountPoints(const std::vector<Volume>& volumes) {
    std::vector<std::string> points;
    for (const Volume& volume : volumes) {
        points.push_back(volume.mountPoint);
    }
    return points;
}

// A container much like the one the tests run in: pseudo mounts, a doubled /dev/shm, and an
// empty read-only sandbox mount.
constexpr std::string_view Container =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
    "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=12331756k,mode=755\n"
    "26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=24680652k\n"
    "27 24 0:25 / /dev/pts rw,relatime - devpts devpts rw,mode=600,ptmxmode=000\n"
    "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
    "29 28 0:26 / /mnt/sandbox/tools ro,nosuid,nodev,relatime - tmpfs none ro,size=4k\n"
    "31 26 0:28 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=24680652k\n"
    "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "42 32 0:39 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";

// A mount point that is a directory holding files.
MountPointState HoldsFiles(const std::string& /*mountPoint*/) {
    // A default MountPointState counts as a directory that holds something, so with this probe a
    // mount can be dropped only for what its table line says.
    return {};
}

// A desktop: removable media with escaped blanks, a bind-mounted file, a user's runtime tmpfs.
constexpr std::string_view Desktop =
    "1 0 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "2 1 8:1 / /boot/efi rw,relatime shared:2 - vfat /dev/sda1 rw\n"
    "3 1 0:40 / /tmp rw,nosuid shared:3 - tmpfs tmpfs rw\n"
    "4 1 8:3 / /home rw,relatime shared:4 - ext4 /dev/sda3 rw\n"
    "5 1 0:5 / /run rw,nosuid - tmpfs tmpfs rw\n"
    "6 5 0:41 / /run/user/1000 rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "7 6 0:42 / /run/user/1000/doc rw - fuse.portal portal rw\n"
    "8 5 8:17 / /run/media/ana/MY\\040STICK rw shared:6 - vfat /dev/sdb1 rw\n"
    "9 1 11:0 / /media/cd\\134rom ro,relatime - iso9660 /dev/sr0 ro\n"
    "10 1 0:50 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
    "11 1 0:51 / /mnt/nas rw - autofs systemd-1 rw\n"
    "12 11 0:52 / /mnt/nas rw - nfs4 server:/export rw\n"
    "13 1 8:3 /ana/hosts /etc/hosts rw - ext4 /dev/sda3 rw\n"
    "14 1 0:53 / /snap/empty ro - squashfs /dev/loop0 ro\n";

TEST(VolumesTest, ParseKeepsRealFileSystems) {
    // Answers for the mount points in both tables without touching the disk: /etc/hosts is a plain
    // file, and the two read-only mounts are empty.
    const auto probe = [](const std::string& point) {
        MountPointState state;
        state.isDirectory = point != "/etc/hosts";
        state.holdsNothing = point == "/mnt/sandbox/tools" || point == "/snap/empty";
        return state;
    };
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::string> points;
    };
    // In the desktop table tmpfs is kept at /tmp but dropped at /run and /run/user/1000, so the
    // type alone does not decide. /mnt/nas stays because nfs4 is mounted over the autofs entry.
    // "/" is listed even when no line names it. The malformed lines are, in turn, one without
    // fields, one without the lone "-" before the type, one with a relative mount point, and one
    // with nothing after the "-".
    const Case cases[] = {
        {"container", Container, {"/"}},
        {"desktop",
         Desktop,
         {"/", "/boot/efi", "/home", "/media/cd\\rom", "/mnt/nas", "/run/media/ana/MY STICK",
          "/tmp"}},
        {"no root line", "2 1 8:1 / /data rw - xfs /dev/sdc1 rw\n", {"/", "/data"}},
        {"empty text", "", {"/"}},
        {"malformed lines are skipped",
         "garbage\n1 0 8:2 / / rw - ext4 /dev/sda2 rw\n3 1 8:3 / /x rw ext4 /dev/sda3 rw\n"
         "4 1 8:4 / relative rw - ext4 /dev/sda4 rw\n5 1 8:5 / /y rw -\n",
         {"/"}},
        {"no newline at the end", "1 0 8:2 / / rw - ext4 /dev/sda2 rw", {"/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is sorted by mount point, not in table order: /tmp is on the third line of
        // the desktop table and comes last here.
        EXPECT_EQ(MountPoints(ParseMountInfo(c.text, probe)), c.points);
    }
}

TEST(VolumesTest, ReadOnlyMountThatHoldsFilesIsKept) {
    // The same table gave only "/" when the probe called the sandbox mount empty, so the probe's
    // answer is what brings it in here.
    EXPECT_EQ(MountPoints(ParseMountInfo(Container, HoldsFiles)),
              (std::vector<std::string>{"/", "/mnt/sandbox/tools"}));
}

TEST(VolumesTest, ReadOnlyMountIsLeftOutOnlyWhenItHoldsNothing) {
    const std::string_view text =
        "1 0 8:2 / / ro - ext4 /dev/sda2 rw\n"        // "/" stays whatever it is
        "2 1 0:20 / /empty-rw rw - tmpfs tmpfs rw\n"  // an empty writable disk
        "3 1 0:21 / /empty-ro rw - tmpfs tmpfs ro\n"  // read-only by its superblock
        "4 1 11:0 / /cd ro - iso9660 /dev/sr0 ro\n";  // read-only with files
    const auto probe = [](const std::string& point) {
        MountPointState state;
        // Even "/" is reported empty, so its place in the list cannot come from the probe. Of the
        // two empty tmpfs mounts, only the one that is read-only goes.
        state.holdsNothing = point != "/cd";
        return state;
    };
    EXPECT_EQ(MountPoints(ParseMountInfo(text, probe)),
              (std::vector<std::string>{"/", "/cd", "/empty-rw"}));
}

TEST(VolumesTest, ReadOnlyImagesAreLeftOutWhateverTheyHold) {
    // Packaged applications and a live system's image, each reporting a used block as a real
    // squashfs does, beside volumes a user writes to or browses.
    const std::string_view text =
        "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "2 1 7:3 / /snap/core22/1380 ro,nodev - squashfs /dev/loop3 ro\n"
        "3 1 7:4 / /snap/firefox/4336 rw - squashfs /dev/loop4 ro,errors=continue\n"
        "4 1 7:5 / /usr/lib/live/mount/rootfs rw - erofs /dev/loop5 ro\n"
        "5 1 0:60 / /snap/core/17200 ro - fuse.squashfuse squashfuse ro\n"
        "6 1 0:61 / /snap/lxd/29351 ro - fuse.snapfuse snapfuse ro\n"
        "7 1 7:6 / /mnt/old-rom ro - cramfs /dev/loop6 ro\n"
        "8 1 0:62 / /mnt/nas rw - nfs4 nas:/export rw\n"
        "9 1 0:63 / /mnt/share rw - cifs //server/share rw\n"
        "10 1 0:64 / /home/ana/remote rw - fuse.sshfs ana@host: rw\n"
        "11 1 8:17 / /media/ana/STICK rw - fuseblk /dev/sdb1 rw\n"
        "12 1 11:0 / /media/ana/DVD ro - udf /dev/sr0 ro\n";
    // The probe says the same of every mount, which leaves the type to decide. Being read-only is
    // not enough, since the udf disc stays, and a "rw" among the mount options does not save the
    // squashfs at /snap/firefox/4336.
    const auto usedBlock = [](const std::string&) { return MountPointState{}; };
    EXPECT_EQ(MountPoints(ParseMountInfo(text, usedBlock)),
              (std::vector<std::string>{"/", "/home/ana/remote", "/media/ana/DVD",
                                        "/media/ana/STICK", "/mnt/nas", "/mnt/share"}));
}

// The real probe on the directories of a mount table written by the test.
TEST(VolumesTest, MountTableFileIsReadWithItsMountPointsProbed) {
    const test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    // These stay empty directories. "disk" is still expected in the list although it is mounted
    // read-only, so the real probe must not take a directory without entries for a volume that
    // holds nothing.
    for (const char* name : {"disk", "image", "share"}) {
        ASSERT_TRUE(std::filesystem::create_directory(dir / name));
    }
    ASSERT_TRUE(dir.Touch("file"));
    // The paths go in unescaped, which works because the temporary directory's name has no blank
    // or backslash. "image" is to be dropped for its squashfs type and "file" because it is not a
    // directory.
    const std::string table =
        "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "2 1 8:3 / " +
        (dir / "disk") +
        " ro - ext4 /dev/sda3 ro\n"
        "3 1 7:0 / " +
        (dir / "image") +
        " ro - squashfs /dev/loop0 ro\n"
        "4 1 0:40 / " +
        (dir / "share") +
        " rw - nfs nas:/x rw\n"
        "5 1 8:3 /f " +
        (dir / "file") + " rw - ext4 /dev/sda3 rw\n";
    ASSERT_TRUE(dir.Write("mountinfo", table));

    // The directories are on a disk that holds files, so the read-only one stays.
    EXPECT_EQ(MountPoints(MountedVolumes(dir / "mountinfo")),
              (std::vector<std::string>{"/", dir / "disk", dir / "share"}));
    // A table that cannot be opened gives the same result as an empty one: "/" alone.
    EXPECT_EQ(MountPoints(MountedVolumes(dir / "no-such-table")), std::vector<std::string>{"/"});
}

TEST(VolumesTest, LaterMountAtTheSamePointWins) {
    const std::string_view text =
        "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "2 1 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
        "3 2 8:33 / /media/usb rw - exfat /dev/sdc1 rw\n"
        "4 1 8:4 / /data rw - ext4 /dev/sdd1 rw\n"
        "5 4 0:60 / /data rw - proc proc rw\n";  // a pseudo mount hides what is below
    // Both doubled points are settled by the later line before any filtering. If proc were
    // filtered out first, the ext4 line would bring /data back, though its files can no longer be
    // reached there.
    const std::vector<Volume> volumes = ParseMountInfo(text, HoldsFiles);
    // An assertion that stops the test, since volumes[1] is read next.
    ASSERT_EQ(MountPoints(volumes), (std::vector<std::string>{"/", "/media/usb"}));
    EXPECT_EQ(volumes[1].device, "/dev/sdc1");
    EXPECT_EQ(volumes[1].type, "exfat");
}

TEST(VolumesTest, EscapesAreDecodedInEveryField) {
    // Lines and fields have to be split before escapes are decoded, or the \012 in the mount point
    // would end the line and the \040 in the type would start a new field. The octal codes 011,
    // 012 and 134 are tab, newline and backslash. The \04 after them has only two digits, so its
    // backslash stays and follows the decoded one.
    const std::vector<Volume> volumes = ParseMountInfo(
        "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "2 1 0:45 / /mnt/a\\011tab\\012nl\\134\\04 rw - fuse.my\\040fs src\\040one rw\n",
        HoldsFiles);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[1].mountPoint, "/mnt/a\ttab\nnl\\\\04");  // a cut escape stays as it is
    EXPECT_EQ(volumes[1].type, "fuse.my fs");
    EXPECT_EQ(volumes[1].device, "src one");
}

TEST(VolumesTest, VolumeOfTakesTheDeepestMountOnAComponentBoundary) {
    // /home comes after the deeper /media/usb/inner, so the list is not in sorted order and the
    // answer cannot rest on one.
    const std::vector<Volume> volumes = {
        {"/", "", ""}, {"/media/usb", "", ""}, {"/media/usb/inner", "", ""}, {"/home", "", ""}};
    struct Case {
        std::string_view path;
        // The expected index into volumes; volumes.size() means that no volume holds the path.
        std::size_t volume;
    };
    const Case cases[] = {
        {"/", 0},
        {"/etc/passwd", 0},
        {"/media/usb", 1},
        {"/media/usb/", 1},
        {"/media/usb/x", 1},
        {"/media/usb2", 0},
        {"/media/usb2/x", 0},
        {"/media/us", 0},
        {"/media/usb/inner/deep/er", 2},
        {"/media/usb/innerx", 1},
        {"/home", 3},
        {"relative/path", volumes.size()},
        {"", volumes.size()},
    };
    for (const Case& c : cases) {
        // A plain prefix match would give /media/usb2 to volume 1. The character after the prefix
        // must be a slash or the end of the path, so it falls back to "/", volume 0.
        EXPECT_EQ(VolumeOf(volumes, c.path), c.volume) << c.path;
    }
    // Without "/" in the list an absolute path can be left without a volume too. The answer is
    // again the size of the list: 1 here, and 0 for the empty list below.
    EXPECT_EQ(VolumeOf({{"/media/usb", "", ""}}, "/etc"), 1u);
    EXPECT_EQ(VolumeOf({}, "/etc"), 0u);
}

TEST(VolumesTest, MachineVolumesHoldRootAndNoPseudoMounts) {
    // The mounts differ from machine to machine, so only properties that hold on any of them are
    // checked.
    const std::vector<Volume> volumes = MountedVolumes();
    const std::vector<std::string> points = MountPoints(volumes);
    ASSERT_FALSE(points.empty());
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    // A set drops duplicates, so equal sizes mean that no mount point is listed twice.
    EXPECT_EQ(std::set<std::string>(points.begin(), points.end()).size(), points.size());
    EXPECT_EQ(points.front(), "/");
    for (const Volume& volume : volumes) {
        EXPECT_NE(volume.type, "proc");
        EXPECT_NE(volume.type, "sysfs");
        EXPECT_NE(volume.type, "cgroup2");
        EXPECT_FALSE(volume.mountPoint.starts_with("/proc/"));
    }
    // "/" holds every absolute path, so some volume must be found for /tmp whether or not it is a
    // mount of its own.
    EXPECT_LT(VolumeOf(volumes, "/tmp"), volumes.size());
}

// A share whose server has stopped answering, on a machine that also bind-mounts a file.
TEST(MountPointProberTest, AMountThatDoesNotAnswerIsListedUnprobedAndNotWaitedForAgain) {
    const std::string_view text =
        "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "2 1 0:40 / /mnt/share rw - fuse.sshfs ana@host: rw\n"
        "3 1 8:3 /ana/hosts /etc/hosts rw - ext4 /dev/sda3 rw\n";
    test::HeldVolume share;
    // Once heard, the share says it is not a directory, so the list shows whether it was.
    MountPointProber prober(
        [held = share.handle()](const std::string& point) {
            // Only the share blocks. /etc/hosts answers at once that it is not a directory and is
            // missing from the very first list, while "/" gives the same answer and stays
            // regardless.
            if (point == "/mnt/share") {
                held.Wait();
            }
            MountPointState state;
            state.isDirectory = false;
            return state;
        },
        std::chrono::milliseconds(300));
    // With no answer within the 300 ms limit the share is listed as if it were a directory.
    const std::vector<std::string> unprobed = {"/", "/mnt/share"};

    EXPECT_EQ(MountPoints(prober.Volumes(text)), unprobed);
    EXPECT_EQ(MountPoints(prober.Volumes(text)), unprobed);
    EXPECT_EQ(share.calls(), 1);  // the held probe is not made again
    EXPECT_EQ(share.returned(), 0);

    // Its answer counts once it comes.
    share.Release();
    // The late answer arrives at no fixed moment, so the list is asked for again every 10 ms until
    // the share has gone from it. The deadline keeps a lost answer from hanging the suite.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (MountPoints(prober.Volumes(text)) != std::vector<std::string>{"/"} &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop also ends when time runs out, so the result needs a check of its own.
    EXPECT_EQ(MountPoints(prober.Volumes(text)), std::vector<std::string>{"/"});
}

}  // namespace
}  // namespace korvan
