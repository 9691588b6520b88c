// A whole job through the real windows on a camera card served by a FUSE driver, mounted in the
// test's own mount namespace below the directory the window starts in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QPointer>
#include <QTest>
#include <memory>
#include <string>

#include "privatemounts.h"
#include "renamerun.h"
#include "testvolumes.h"
#include "windowsfixture.h"

namespace korvan {
namespace {

class CardVolumeTest : public test::WindowsTest {
  protected:
    void TearDown() override {
        test::WindowsTest::TearDown();
        card_.reset();
        test::UnmountAllUnder(dir_.path());
    }

    // Opens the directory `name` of the directory list with a double-click as a user makes it:
    // a click, then the second press.
    void OpenInDir1(const QString& name) {
        QListView* list = form_->dir1();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString().trimmed() == name) {
                const QPoint centre = list->visualRect(index).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
                return;
            }
        }
        FAIL() << "no " << name.toStdString() << " in the directory list";
    }

    std::unique_ptr<test::TestVolume> card_;
};

// fusefat has neither no-replace renames nor hard links and ignores letter case: the job that
// only changes the case of the names is the one that failed there.
TEST_F(CardVolumeTest, CaseOnlyJobOnAFatCard) {
    KORVAN_REQUIRE_PRIVATE_MOUNTS();
    ASSERT_TRUE(dir_.valid());
    for (const char* name : {"card", "scratch"}) {
        ASSERT_EQ(::mkdir((dir_ / name).c_str(), 0755), 0);
    }
    std::string failure;
    card_ = test::MountFreshVolume(test::VolumeKind::Fusefat, dir_ / "scratch", dir_ / "card",
                                   &failure);
    if (!card_) {
        KORVAN_MISSING_COMPONENT(failure);
    }
    ASSERT_TRUE(test::WriteWhole(dir_ / "card/photo1.jpg", "first"));
    ASSERT_TRUE(test::WriteWhole(dir_ / "card/photo2.jpg", "second"));
    ASSERT_NO_FATAL_FAILURE(Start({}));

    ASSERT_NO_FATAL_FAILURE(OpenInDir1(QStringLiteral("card")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::Rows(form_->nameList()).size() == 2; }));
    EXPECT_EQ(test::Rows(form_->nameList()), QStringList({"photo1.jpg", "photo2.jpg"}));
    Select({"photo1.jpg", "photo2.jpg"});
    test::Type(form_->finalPreffix(), "PHOTO");
    test::Type(form_->stNumber(), "1");
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(test::Button(dialog, "Command1"), Qt::LeftButton);

    EXPECT_TRUE(box_.shown.empty()) << box_.shown[0].text;
    EXPECT_TRUE(RenameOK);
    EXPECT_TRUE(Unloaded(dialog));
    EXPECT_EQ(QDir(dir_.qFilePath("card")).entryList(QDir::Files, QDir::Name),
              QStringList({"PHOTO1.jpg", "PHOTO2.jpg"}));
    EXPECT_EQ(dir_.Read("card/PHOTO1.jpg"), "first");
    EXPECT_EQ(dir_.Read("card/PHOTO2.jpg"), "second");
    EXPECT_EQ(ListsNow(), (Lists{{"PHOTO1.jpg", "PHOTO2.jpg"}, {}, {}}));
}

}  // namespace
}  // namespace korvan
