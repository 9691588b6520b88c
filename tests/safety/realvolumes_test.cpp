// SPDX-License-Identifier: MIT
// Whole runs on real file systems made fresh and mounted in the test's own mount namespace: the
// kernel's ext4 to compare with, and the FUSE volumes people rename on (a camera card or stick
// through exfat-fuse or fusefat, a disk through ntfs-3g, a share through sshfs). Several of them
// have neither no-replace renames nor hard links, and the FAT family ignores letter case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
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
using test::VolumeKind;

struct Volume {
    VolumeKind kind;
    bool ignoresCase;   // one file under any spelling of its name
    bool forbidsColon;  // the FAT family's forbidden characters
};

class RealVolumeTest : public testing::TestWithParam<Volume> {
  protected:
    void SetUp() override {
        KORVAN_REQUIRE_PRIVATE_MOUNTS();
        ASSERT_TRUE(dir_.valid());
        point_ = dir_ / "volume";
        ASSERT_EQ(::mkdir(point_.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((dir_ / "scratch").c_str(), 0755), 0);
        std::string failure;
        volume_ = test::MountFreshVolume(GetParam().kind, dir_ / "scratch", point_, &failure);
        if (!volume_) {
            KORVAN_MISSING_COMPONENT(failure);
        }
        // A directory of its own, as on a camera's card: ext4 has lost+found at its root.
        work_ = point_ + "/DCIM";
        ASSERT_EQ(::mkdir(work_.c_str(), 0755), 0) << std::strerror(errno);
    }

    void TearDown() override {
        volume_.reset();
        test::UnmountAllUnder(dir_.path());
    }

    void Put(const Census& files) {
        for (const auto& [name, content] : files) {
            ASSERT_TRUE(test::WriteWhole(work_ + "/" + name, content)) << name;
        }
    }

    RenameOutcome Run(const std::vector<std::string>& sources, const std::string& prefix,
                      const std::string& start) {
        const RenameJob job{work_, sources, prefix, start, "1", "*"};
        return RenameIt(job, fs_, box_);
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const test::ShownBox& box : box_.shown) {
            texts.push_back(box.title + ": " + box.text);
        }
        return texts;
    }

    static constexpr const char* Illegal = "DISK ERROR: That filename is illegal.";
    static constexpr const char* Duplicate =
        "DISK ERROR: Renaming the file will result in two files with the same name on the same "
        "directory.  Please, change the prefix FILE NAME, STARTING NUMBER or INCREMENT VALUE to "
        "avoid TARGET FILES within the range of SOURCE FILES!";

    test::TempDir dir_;
    std::string point_;
    std::string work_;
    std::unique_ptr<test::TestVolume> volume_;
    PosixFileSystem fs_;
    test::RecordingMessageBox box_;
};

TEST_P(RealVolumeTest, PlainJobRenamesEveryFile) {
    Put({{"DSC00010.jpg", "one"}, {"IMG_0001.JPG", "two"}, {"notes.txt", "three"}});
    const RenameOutcome outcome =
        Run({"DSC00010.jpg", "IMG_0001.JPG", "notes.txt"}, "UNTITLED", "0001");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(outcome.renamed, 3u);
    EXPECT_EQ(test::TakeCensus(work_), (Census{{"UNTITLED0001.jpg", "one"},
                                               {"UNTITLED0002.JPG", "two"},
                                               {"UNTITLED0003.txt", "three"}}));
}

// Stopped after the second file, the run leaves the renamed files in the list under their new
// names; the same job again on that list ends with every file under its one numbering.
TEST_P(RealVolumeTest, TheSameJobAgainAfterAStopFinishesIt) {
    class StopAfterTwo : public RenameProgress {
      public:
        bool Continue(std::size_t done, std::size_t) override { return done < 2; }
    };
    const Census before{{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}, {"d.jpg", "D"}};
    Put(before);
    StopAfterTwo stop;
    const std::vector<std::string> sources{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    const RenameOutcome stopped =
        RenameIt({work_, sources, "Holiday_", "01", "1", "*"}, fs_, box_, &stop);
    ASSERT_TRUE(stopped.stopped);
    ASSERT_EQ(stopped.entriesNow,
              (std::vector<std::string>{"Holiday_01.jpg", "Holiday_02.jpg", "c.jpg", "d.jpg"}));

    const RenameOutcome again =
        RenameIt({work_, stopped.entriesNow, "Holiday_", "01", "1", "*"}, fs_, box_);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_TRUE(again.renameOK);
    EXPECT_EQ(again.renamed, 4u);
    EXPECT_EQ(test::TakeCensus(work_), (Census{{"Holiday_01.jpg", "A"},
                                               {"Holiday_02.jpg", "B"},
                                               {"Holiday_03.jpg", "C"},
                                               {"Holiday_04.jpg", "D"}}));
}

TEST_P(RealVolumeTest, CaseOnlyJobRenames) {
    Put({{"photo1.jpg", "first"}, {"photo2.jpg", "second"}});
    const RenameOutcome outcome = Run({"photo1.jpg", "photo2.jpg"}, "PHOTO", "1");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(outcome.renamed, 2u);
    EXPECT_EQ(test::TakeCensus(work_), (Census{{"PHOTO1.jpg", "first"}, {"PHOTO2.jpg", "second"}}));
}

// The clash comes at the first file, while the volume's way of renaming is still unknown, and at
// the second, once it is known.
TEST_P(RealVolumeTest, NameThatDiffersFromAnotherFileInCaseAlone) {
    const std::string top = work_;
    for (const std::string clash : {"untitled0001.txt", "untitled0002.txt"}) {
        SCOPED_TRACE(clash);
        work_ = top + (clash == "untitled0001.txt" ? "/first" : "/second");
        ASSERT_EQ(::mkdir(work_.c_str(), 0755), 0) << std::strerror(errno);
        box_.shown.clear();
        const Census before{{"a.txt", "A"}, {"b.txt", "B"}, {clash, "kept"}};
        Put(before);
        const RenameOutcome outcome = Run({"a.txt", "b.txt"}, "UNTITLED", "0001");
        if (!GetParam().ignoresCase) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{});
            EXPECT_EQ(test::TakeCensus(work_),
                      test::Renamed(
                          before, {{"a.txt", "UNTITLED0001.txt"}, {"b.txt", "UNTITLED0002.txt"}}));
        } else if (clash == "untitled0001.txt") {
            EXPECT_EQ(Boxes(), std::vector<std::string>{Duplicate});
            EXPECT_EQ(outcome.renamed, 0u);
            EXPECT_EQ(test::TakeCensus(work_), before);
        } else {
            EXPECT_EQ(Boxes(), std::vector<std::string>{Duplicate});
            EXPECT_EQ(outcome.renamed, 1u);
            EXPECT_EQ(test::TakeCensus(work_),
                      test::Renamed(before, {{"a.txt", "UNTITLED0001.txt"}}));
        }
    }
}

TEST_P(RealVolumeTest, ColonInThePrefix) {
    const Census before{{"x1.txt", "X"}, {"x2.txt", "Y"}};
    Put(before);
    const RenameOutcome outcome = Run({"x1.txt", "x2.txt"}, "a:b", "0001");
    if (GetParam().forbidsColon) {
        EXPECT_EQ(Boxes(), std::vector<std::string>{Illegal});
        EXPECT_EQ(outcome.renamed, 0u);
        EXPECT_EQ(test::TakeCensus(work_), before);
    } else {
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_EQ(test::TakeCensus(work_), (Census{{"a:b0001.txt", "X"}, {"a:b0002.txt", "Y"}}));
    }
}

// Target names given one at a time, each the first of its directory handle, so that each meets
// a volume whose ways of renaming are not yet known.
TEST_P(RealVolumeTest, NamesTheFatFamilyCannotHoldAreRefusedWithNothingTouched) {
    const bool fat = GetParam().forbidsColon;
    ASSERT_EQ(::mkdir((work_ + "/sub").c_str(), 0755), 0);
    Put({{"x1.txt", "X"}});
    struct Row {
        std::string target;
        int onFat;                        // the error number on the FAT family; ErrNone: renamed
        int onOther;                      // elsewhere
        const char* renamedAs = nullptr;  // when it is renamed under another spelling
    };
    std::vector<Row> rows;
    for (const char c : std::string("<>:\"\\|?*\t\x01")) {
        rows.push_back({std::string("q") + c + "x.txt", ErrBadFileName, ErrNone});
    }
    rows.push_back({"end.", ErrBadFileName, ErrNone});
    rows.push_back({"end ", ErrBadFileName, ErrNone});
    // Windows' device names are files on these volumes.
    rows.push_back({"COM1.jpg", ErrNone, ErrNone});
    rows.push_back({"NUL", ErrNone, ErrNone});
    // one byte more than every one of these volumes holds in a name
    rows.push_back({std::string(252, 'n') + ".txt", ErrBadFileName, ErrBadFileName});
    rows.push_back({"MISSING/x.txt", ErrPathNotFound, ErrPathNotFound});
    rows.push_back({"SUB/x.txt", ErrNone, ErrPathNotFound, "sub/x.txt"});
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.target));
        const Census before{{"sub", "<dir>"}, {"x1.txt", "X"}};
        ASSERT_EQ(test::TakeCensus(work_), before);
        OpenedDirectory opened = fs_.OpenForRename(work_);
        ASSERT_TRUE(opened.directory);
        const FsError error = opened.directory->Rename("x1.txt", row.target);
        const int expected = fat ? row.onFat : row.onOther;
        EXPECT_EQ(error.number, expected) << error.reason;
        if (expected != ErrNone) {
            EXPECT_EQ(test::TakeCensus(work_), before);
            continue;
        }
        const std::string now = row.renamedAs != nullptr ? row.renamedAs : row.target;
        EXPECT_EQ(test::TakeCensus(work_), (Census{{"sub", "<dir>"}, {now, "X"}}));
        ASSERT_EQ(::rename((work_ + "/" + now).c_str(), (work_ + "/x1.txt").c_str()), 0);
    }
}

// fusefat cannot make a name with letters beyond ASCII, and a plain rename to one deletes the
// source; exfat-fuse and the others hold it. The refusal reads the same in a subdirectory.
TEST_P(RealVolumeTest, LetterBeyondAsciiInThePrefix) {
    ASSERT_EQ(::mkdir((work_ + "/sub").c_str(), 0755), 0);
    Put({{"x1.txt", "X"}});
    const Census before{{"sub", "<dir>"}, {"x1.txt", "X"}};
    for (const std::string directory : {"", "sub/"}) {
        SCOPED_TRACE(directory);
        box_.shown.clear();
        const std::string prefix = directory + "\xc3\xa9t\xc3\xa9-";
        const RenameOutcome outcome = Run({"x1.txt"}, prefix, "1");
        if (GetParam().kind == VolumeKind::Fusefat) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{Illegal});
            EXPECT_EQ(outcome.renamed, 0u);
            EXPECT_EQ(test::TakeCensus(work_), before);
        } else {
            EXPECT_EQ(Boxes(), std::vector<std::string>{});
            EXPECT_EQ(test::TakeCensus(work_), (Census{{"sub", "<dir>"}, {prefix + "1.txt", "X"}}));
            ASSERT_EQ(
                ::rename((work_ + "/" + prefix + "1.txt").c_str(), (work_ + "/x1.txt").c_str()), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, RealVolumeTest,
                         testing::Values(Volume{VolumeKind::Ext4, false, false},
                                         Volume{VolumeKind::ExfatFuse, true, true},
                                         Volume{VolumeKind::Fusefat, true, true},
                                         Volume{VolumeKind::Ntfs3g, false, false},
                                         Volume{VolumeKind::Sshfs, false, false}),
                         [](const testing::TestParamInfo<Volume>& param) {
                             std::string name = test::VolumeName(param.param.kind);
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace korvan
