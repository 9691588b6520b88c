// SPDX-License-Identifier: MIT
#include "renamelist.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "modelcheck.h"
#include "recordingmessagebox.h"
#include "renamerun.h"

namespace korvan {
namespace {

using Names = std::vector<std::string>;

// The file list and the two lists of the rename list on real views in one window.
class RenameListTest : public testing::Test {
  protected:
    RenameListTest() {
        nameView_ = new QListView(&window_);
        nameView_->setModel(&nameList_);
        nameView_->setSelectionModel(&nameSelection_);
        nameView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        renFilesView_ = new QListView(&window_);
        renFilesView_->setModel(list_.renFilesModel());
        renFilesView_->setSelectionModel(list_.renFilesSelection());
        list1View_ = new QListView(&window_);
        list1View_->setModel(list_.list1Model());
        for (QListView* view : {nameView_, renFilesView_, list1View_}) {
            view->setUniformItemSizes(true);
        }
        list_.setParameterSource([this] { return RenameParameters{prefix_, start_, increment_}; });
        window_.show();
    }

    void ShowFiles(Names names) { nameList_.setNames(std::move(names)); }

    static void Select(QItemSelectionModel& selection, std::initializer_list<int> rows) {
        selection.clearSelection();
        for (const int row : rows) {
            selection.select(selection.model()->index(row, 0), QItemSelectionModel::Select);
        }
    }

    // The rows of List1 as its view shows them.
    std::vector<std::string> Numbers() const {
        std::vector<std::string> numbers;
        const QAbstractItemModel* model = list1View_->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            numbers.push_back(model->index(row, 0).data().toString().toStdString());
        }
        return numbers;
    }
    std::string ToolTip(int row) const {
        return list1View_->model()->index(row, 0).data(Qt::ToolTipRole).toString().toStdString();
    }

    QWidget window_;
    NameListModel nameList_;
    QItemSelectionModel nameSelection_{&nameList_};
    test::RecordingMessageBox box_;
    RenameList list_{nameList_, nameSelection_, box_};
    QListView* nameView_ = nullptr;
    QListView* renFilesView_ = nullptr;
    QListView* list1View_ = nullptr;
    std::string prefix_;
    std::string start_ = "0001";
    std::string increment_ = "0001";
    QSignalSpy enabled_{&list_, &RenameList::renameEnabledChanged};
};

TEST_F(RenameListTest, ModelsStaySoundThroughEveryOperation) {
    const test::ModelCheck renFilesCheck(list_.renFilesModel());
    const test::ModelCheck list1Check(list_.list1Model());
    ShowFiles({"a", "b", "c", "d", "e"});
    list_.AddToRenlist(true);
    Select(*list_.renFilesSelection(), {1, 3});
    list_.EraseFromRenlist(false);
    Select(*list_.renFilesSelection(), {1});
    list_.EraseFromRenlist(false);
    Select(nameSelection_, {1});
    list_.AddToRenlist(false);
    list_.EraseFromRenlist(true);
    list_.AddIt({4});
    list_.Clear();
    EXPECT_TRUE(test::ModelCheck::Failures().empty())
        << test::ModelCheck::Failures().front().toStdString();
}

TEST_F(RenameListTest, ShiftAddAppendsTheOthersInFileListOrder) {
    ShowFiles({"a.jpg", "b.jpg", "c.jpg"});
    Select(nameSelection_, {1});
    list_.AddToRenlist(false);
    list_.AddToRenlist(true);

    EXPECT_EQ(list_.entries(), (Names{"b.jpg", "a.jpg", "c.jpg"}));
    EXPECT_EQ(Numbers(), (Names{" 1", " 2", " 3"}));
    ASSERT_EQ(enabled_.count(), 2);
    EXPECT_TRUE(enabled_.back().front().toBool());
    EXPECT_TRUE(box_.shown.empty());
    // The file list's selection is left as it was.
    EXPECT_EQ(nameSelection_.selectedRows().size(), 1);
}

TEST_F(RenameListTest, SelectedRowsGoInFileListOrderNotSelectionOrder) {
    ShowFiles({"a", "b", "c", "d"});
    Select(nameSelection_, {3, 0, 2});
    list_.AddToRenlist(false);
    EXPECT_EQ(list_.entries(), (Names{"a", "c", "d"}));
}

TEST_F(RenameListTest, DuplicatesAreRefused) {
    ShowFiles({"a", "b"});
    list_.AddIt({0});
    list_.AddIt({0});
    Select(nameSelection_, {0});
    list_.AddToRenlist(false);  // a double-click on a file that is there already
    EXPECT_EQ(list_.entries(), Names{"a"});
    EXPECT_EQ(Numbers(), Names{" 1"});
    EXPECT_TRUE(list_.ExistentOnList2(0));
    EXPECT_FALSE(list_.ExistentOnList2(1));
    EXPECT_FALSE(list_.ExistentOnList2(7));
}

// The file list read again under a filled rename list: its rows now hold other names, one entry
// is gone from it, and duplicates are still told by name.
TEST_F(RenameListTest, DuplicatesAreFoundByNameAfterTheFileListChanges) {
    ShowFiles({"a", "b", "c"});
    Select(nameSelection_, {1, 2});
    list_.AddToRenlist(false);
    ShowFiles({"x", "c", "a", "y"});
    EXPECT_TRUE(list_.ExistentOnList2(1));
    EXPECT_FALSE(list_.ExistentOnList2(2));
    list_.AddToRenlist(true);
    EXPECT_EQ(list_.entries(), (Names{"b", "c", "x", "a", "y"}));
    Select(*list_.renFilesSelection(), {0, 1, 3});  // "b" is in no row of the file list now
    list_.EraseFromRenlist(false);
    EXPECT_EQ(list_.entries(), (Names{"x", "y"}));
    EXPECT_TRUE(list_.ExistentOnList2(0));
    EXPECT_FALSE(list_.ExistentOnList2(1));
    list_.AddIt({1});
    list_.AddIt({3});
    EXPECT_EQ(list_.entries(), (Names{"x", "y", "c"}));
    Select(*list_.renFilesSelection(), {0});
    list_.EraseFromRenlist(false);
    EXPECT_FALSE(list_.ExistentOnList2(0));
    EXPECT_TRUE(list_.ExistentOnList2(3));
}

// An entry whose name has left the file list owns no row of it: erasing it leaves the file now
// in its old row listed.
TEST_F(RenameListTest, ErasingAnEntryGoneFromTheFileListLeavesTheOthersListed) {
    ShowFiles({"a", "b"});
    list_.AddToRenlist(true);
    ShowFiles({"b", "z"});
    Select(*list_.renFilesSelection(), {0});
    list_.EraseFromRenlist(false);
    ASSERT_EQ(list_.entries(), Names{"b"});
    EXPECT_TRUE(list_.ExistentOnList2(0));
    list_.AddIt({0});
    list_.AddIt({1});
    EXPECT_EQ(list_.entries(), (Names{"b", "z"}));
}

TEST_F(RenameListTest, NamesThatLookAlikeAreTwoEntries) {
    // "caf\u00e9" composed and decomposed: the same on screen, and only the bytes tell them apart.
    ShowFiles({"caf\xc3\xa9", "cafe\xcc\x81"});
    list_.AddToRenlist(true);
    EXPECT_EQ(list_.entries(), (Names{"caf\xc3\xa9", "cafe\xcc\x81"}));
    EXPECT_EQ(list_.renFilesModel()->data(list_.renFilesModel()->index(1, 0)).toString(),
              QString::fromUtf8("cafe\u0301"));
}

TEST_F(RenameListTest, AddWithNothingSelectedStillChecksTheLastNumber) {
    ShowFiles({"a", "b"});
    start_ = "1";
    increment_ = "5";
    list_.AddToRenlist(false);  // empty list: Confere is 1 - 5 = -4

    EXPECT_TRUE(list_.entries().empty());
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, IncrementErrorTitle);
    EXPECT_EQ(box_.shown[0].text, IncrementErrorText);
    EXPECT_EQ(enabled_.count(), 0);

    list_.AddIt({0});
    list_.AddToRenlist(false);  // not empty now: Confere is 1, and the button is enabled
    EXPECT_EQ(box_.shown.size(), 1u);
    ASSERT_EQ(enabled_.count(), 1);
    EXPECT_TRUE(enabled_.back().front().toBool());
}

TEST_F(RenameListTest, RowsOutsideTheFileListAreIgnored) {
    ShowFiles({"a", "b"});
    list_.AddIt({1});
    for (const std::size_t row : {std::size_t{2}, std::size_t{32767}, ~std::size_t{0}}) {
        list_.AddIt({row});
        EXPECT_FALSE(list_.ExistentOnList2(row)) << row;
    }
    EXPECT_EQ(list_.entries(), Names{"b"});
    EXPECT_EQ(Numbers(), Names{" 1"});
}

TEST_F(RenameListTest, NegativeNumberingIsWarnedButTheRowsStay) {
    ShowFiles({"a", "b", "c"});
    start_ = "2";
    increment_ = "-1";
    list_.AddToRenlist(true);  // 2, 1, 0: fine
    EXPECT_TRUE(box_.shown.empty());
    ShowFiles({"a", "b", "c", "d"});
    list_.AddToRenlist(true);  // 2, 1, 0, -1
    EXPECT_EQ(list_.entries(), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(Numbers(), (Names{" 2", " 1", " 0", "-1"}));
    EXPECT_EQ(box_.shown.size(), 1u);
}

TEST_F(RenameListTest, NumbersFollowTheTextsWhenRowsAreHandedOverOrTheTextsChange) {
    ShowFiles({"a", "b"});
    list_.AddIt({0});
    start_ = "5";
    list_.AddToRenlist(false);  // nothing handed over: the column keeps its numbers
    EXPECT_EQ(Numbers(), Names{" 1"});
    Select(nameSelection_, {0});
    list_.AddToRenlist(false);  // a row already there still redraws
    EXPECT_EQ(Numbers(), Names{" 5"});

    // A change of the texts renumbers the rows in place: List1 keeps its current row.
    list_.AddToRenlist(true);
    list1View_->setCurrentIndex(list_.list1Model()->index(1, 0));
    QSignalSpy resets(list_.list1Model(), &QAbstractItemModel::modelReset);
    start_ = "0001";
    increment_ = "2.5";
    list_.NumberTextsChanged();
    EXPECT_EQ(Numbers(), (Names{" 1", " 3.5"}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list1View_->currentIndex().row(), 1);
}

// Whether the screen comes to show List1 as a fresh drawing of it does, once the window has
// drawn what it was told to.
bool List1OnScreenBecomesCurrent(QListView& list1) {
    const auto current = [&list1] {
        const QImage screen = list1.screen()
                                  ->grabWindow(list1.window()->winId())
                                  .toImage()
                                  .copy(QRect(list1.viewport()->mapTo(list1.window(), QPoint(0, 0)),
                                              list1.viewport()->size()));
        return screen.convertToFormat(QImage::Format_RGB32) ==
               list1.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // A reset lays the rows out from the event loop, before which a drawing shows none.
    QCoreApplication::processEvents();
    return QTest::qWaitFor(current, 2000);
}

// However few rows there are, a change of the texts redraws their numbers on the screen.
TEST_F(RenameListTest, ANewStartOrIncrementShowsOnEveryRowDrawn) {
    window_.resize(160, 120);
    list1View_->setGeometry(0, 0, 160, 120);  // above the other two
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    for (const Names& files : {Names{"a"}, Names{"a", "b"}}) {
        SCOPED_TRACE(files.size());
        ShowFiles(files);
        list_.AddToRenlist(true);
        ASSERT_TRUE(List1OnScreenBecomesCurrent(*list1View_));
        start_ = start_ == "0001" ? "0007" : "0001";
        list_.NumberTextsChanged();
        EXPECT_TRUE(List1OnScreenBecomesCurrent(*list1View_));
        increment_ = increment_ == "0001" ? "0003" : "0001";
        list_.NumberTextsChanged();
        EXPECT_TRUE(List1OnScreenBecomesCurrent(*list1View_));
        list_.Clear();
    }
}

TEST_F(RenameListTest, TheToolTipOfARowIsTheWholeNameTheRunGivesItsFile) {
    prefix_ = "B";
    ShowFiles({"x.tar.gz", "y", "\xc3\xa9t\xc3\xa9.jpg"});
    start_ = "0001";
    increment_ = "2.5";
    list_.AddToRenlist(true);
    EXPECT_EQ(ToolTip(0), "B0001.tar.gz");
    EXPECT_EQ(ToolTip(1), "B03.5");
    EXPECT_EQ(ToolTip(2), "B0006.jpg");
    // Read afresh: a new prefix shows at once.
    prefix_ = "\xc3\xa9";
    EXPECT_EQ(ToolTip(0),
              "\xc3\xa9"
              "0001.tar.gz");
}

TEST_F(RenameListTest, EveryChangeRebuildsTheNumberColumnWhole) {
    // As a cleared and refilled list: the column's own current row and selection go.
    ShowFiles({"a", "b", "c"});
    list_.AddToRenlist(true);
    const auto pickInList1 = [this] {
        list1View_->setCurrentIndex(list_.list1Model()->index(1, 0));
        ASSERT_TRUE(list1View_->selectionModel()->hasSelection());
    };
    pickInList1();
    Select(nameSelection_, {0});
    list_.AddToRenlist(false);  // already there, still a rebuild
    EXPECT_FALSE(list1View_->currentIndex().isValid());
    EXPECT_FALSE(list1View_->selectionModel()->hasSelection());

    pickInList1();
    Select(*list_.renFilesSelection(), {2});
    list_.EraseFromRenlist(false);
    EXPECT_FALSE(list1View_->currentIndex().isValid());
    EXPECT_FALSE(list1View_->selectionModel()->hasSelection());
    EXPECT_EQ(Numbers(), (Names{" 1", " 2"}));
}

TEST_F(RenameListTest, ErasingRenumbersTheRowsBelow) {
    ShowFiles({"a", "b", "c", "d", "e"});
    list_.AddToRenlist(true);
    Select(*list_.renFilesSelection(), {1});
    list_.EraseFromRenlist(false);
    EXPECT_EQ(list_.entries(), (Names{"a", "c", "d", "e"}));
    EXPECT_EQ(Numbers(), (Names{" 1", " 2", " 3", " 4"}));

    Select(*list_.renFilesSelection(), {0, 2});
    list_.EraseFromRenlist(false);
    EXPECT_EQ(list_.entries(), (Names{"c", "e"}));
    EXPECT_EQ(Numbers(), (Names{" 1", " 2"}));
    // Erased names can come back.
    list_.AddToRenlist(true);
    EXPECT_EQ(list_.entries(), (Names{"c", "e", "a", "b", "d"}));
    EXPECT_EQ(enabled_.count(), 2);  // both additions; neither erase emptied the list
}

TEST_F(RenameListTest, EraseDisablesRenameOnlyWhenTheListIsEmpty) {
    ShowFiles({"a", "b"});
    list_.AddToRenlist(true);
    enabled_.clear();
    list_.EraseFromRenlist(false);  // nothing selected
    EXPECT_EQ(list_.entries().size(), 2u);
    EXPECT_EQ(enabled_.count(), 0);

    list_.EraseFromRenlist(true);
    EXPECT_TRUE(list_.entries().empty());
    EXPECT_TRUE(Numbers().empty());
    ASSERT_EQ(enabled_.count(), 1);
    EXPECT_FALSE(enabled_.back().front().toBool());
}

TEST_F(RenameListTest, ClearEmptiesBothListsAndLeavesTheButton) {
    ShowFiles({"a", "b"});
    list_.AddToRenlist(true);
    enabled_.clear();
    list_.Clear();
    EXPECT_TRUE(list_.entries().empty());
    EXPECT_TRUE(Numbers().empty());
    EXPECT_FALSE(list_.ExistentOnList2(0));
    EXPECT_EQ(enabled_.count(), 0);
}

// After a run that stopped part way the directory is read again and the rename list keeps its
// files under the names they have now.
TEST_F(RenameListTest, EntriesKeptAcrossAReadingComeBackAsOneChangeOfEachList) {
    ShowFiles({"a", "b", "c", "d"});
    list_.AddToRenlist(true);
    QSignalSpy renFilesResets(list_.renFilesModel(), &QAbstractItemModel::modelReset);
    QSignalSpy list1Resets(list_.list1Model(), &QAbstractItemModel::modelReset);
    QSignalSpy renFilesInserts(list_.renFilesModel(), &QAbstractItemModel::rowsInserted);

    list_.KeepAcrossReading({"P1", "P2", "c", "d"});
    ShowFiles({"P1", "P2", "c", "d"});
    list_.ListingRead();

    EXPECT_EQ(list_.entries(), (Names{"P1", "P2", "c", "d"}));
    EXPECT_EQ(Numbers(), (Names{" 1", " 2", " 3", " 4"}));
    EXPECT_EQ(renFilesResets.count(), 1);
    EXPECT_EQ(list1Resets.count(), 1);
    EXPECT_EQ(renFilesInserts.count(), 0);
    // The kept names are the new listing's: adding them again adds nothing.
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_TRUE(list_.ExistentOnList2(row)) << row;
    }
    list_.AddToRenlist(true);
    EXPECT_EQ(list_.entries().size(), 4u);

    // For that one reading only: the next empties both lists.
    list_.ListingRead();
    EXPECT_TRUE(list_.entries().empty());
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(RenameListTest, ListsLongerThanSixteenBitsWork) {
    Names names;
    for (int i = 0; i < 40000; ++i) {
        names.push_back("f" + std::to_string(i));
    }
    ShowFiles(names);
    list_.AddToRenlist(true);
    ASSERT_EQ(list_.entries().size(), 40000u);
    EXPECT_EQ(Numbers().size(), 40000u);
    EXPECT_EQ(Numbers().back(), " 40000");
    Select(nameSelection_, {39999});
    EXPECT_TRUE(list_.ExistentOnList2(39999));
    EXPECT_EQ(list_.Confere(), 40000);
}

}  // namespace
}  // namespace korvan
