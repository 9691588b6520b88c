// SPDX-License-Identifier: MIT
// Whole jobs through the real windows on a camera card served by a FUSE driver (fusefat, or
// exfat-fuse over a loop device), mounted in the test's own mount namespace below the directory
// the window starts in. Neither driver has no-replace renames or hard links, and both ignore
// letter case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QPointer>
#include <QTest>
#include <map>
#include <memory>
#include <string>

#include "privatemounts.h"
#include "renamerun.h"
#include "testvolumes.h"
#include "windowsfixture.h"

namespace korvan {
namespace {

using test::LineEdit;
using test::ListView;
using test::OpenInDir1;

// Name on the card -> content.
using Census = std::map<std::string, std::string>;

class CardVolumeTest : public test::WindowsTest,
                       public testing::WithParamInterface<test::VolumeKind> {
  protected:
    void TearDown() override {
        test::WindowsTest::TearDown();
        card_.reset();
        test::UnmountAllUnder(dir_.path());
    }

    // Mounts a fresh card at "card" with these files on it, and opens the window on its parent;
    // skips the test where the driver is missing.
    void StartWithCard(const Census& files) {
        KORVAN_REQUIRE_PRIVATE_MOUNTS();
        ASSERT_TRUE(dir_.valid());
        for (const char* name : {"card", "scratch"}) {
            ASSERT_EQ(::mkdir((dir_ / name).c_str(), 0755), 0);
        }
        std::string failure;
        card_ = test::MountFreshVolume(GetParam(), dir_ / "scratch", dir_ / "card", &failure);
        if (!card_) {
            KORVAN_MISSING_COMPONENT(failure);
        }
        for (const auto& [name, content] : files) {
            ASSERT_TRUE(test::WriteWhole(dir_ / ("card/" + name), content));
        }
        ASSERT_NO_FATAL_FAILURE(Start({}));
        ASSERT_NO_FATAL_FAILURE(OpenInDir1(form_, QStringLiteral("card")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return test::Rows(ListView(form_, "NameList")).size() == std::ssize(files); }));
    }

    Census CardNow() const {
        Census now;
        for (const QString& name : QDir(dir_.qFilePath("card")).entryList(QDir::Files)) {
            now[name.toStdString()] = dir_.Read("card/" + name.toStdString());
        }
        return now;
    }

    std::unique_ptr<test::TestVolume> card_;
};

// The job that only changes the case of the names: the volume finds the file itself under the
// new spelling, with an inode number of its own.
TEST_P(CardVolumeTest, CaseOnlyJob) {
    ASSERT_NO_FATAL_FAILURE(StartWithCard({{"photo1.jpg", "first"}, {"photo2.jpg", "second"}}));
    if (IsSkipped()) {  // no such driver here
        return;
    }
    EXPECT_EQ(test::Rows(ListView(form_, "NameList")), QStringList({"photo1.jpg", "photo2.jpg"}));
    Select({"photo1.jpg", "photo2.jpg"});
    test::Type(LineEdit(form_, "FinalPreffix"), "PHOTO");
    test::Type(LineEdit(form_, "StNumber"), "1");
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Proceed(dialog));

    EXPECT_TRUE(box_.shown.empty()) << box_.shown[0].text;
    EXPECT_TRUE(RenameOK);
    EXPECT_TRUE(Unloaded(dialog));
    EXPECT_EQ(CardNow(), (Census{{"PHOTO1.jpg", "first"}, {"PHOTO2.jpg", "second"}}));
    EXPECT_EQ(ListsNow(), (Lists{{"PHOTO1.jpg", "PHOTO2.jpg"}, {}, {}}));
}

// A plain rename to such a name deletes the file on fusefat: the name is refused before any
// rename, in one box, and every file keeps its old name.
TEST_P(CardVolumeTest, ColonInThePrefix) {
    const Census files{{"x1.txt", "X"}, {"x2.txt", "Y"}};
    ASSERT_NO_FATAL_FAILURE(StartWithCard(files));
    if (IsSkipped()) {  // no such driver here
        return;
    }
    Select({"x1.txt", "x2.txt"});
    test::Type(LineEdit(form_, "FinalPreffix"), "a:b");
    test::Type(LineEdit(form_, "StNumber"), "0001");
    const Lists before = ListsNow();
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Proceed(dialog));

    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title + ": " + box_.shown[0].text,
              "DISK ERROR: That filename is illegal.");
    EXPECT_FALSE(RenameOK);
    EXPECT_TRUE(Unloaded(dialog));
    EXPECT_EQ(CardNow(), files);
    EXPECT_EQ(ListsNow(), before);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CardVolumeTest,
                         testing::Values(test::VolumeKind::Fusefat, test::VolumeKind::ExfatFuse),
                         [](const testing::TestParamInfo<test::VolumeKind>& param) {
                             std::string name = test::VolumeName(param.param);
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace korvan
