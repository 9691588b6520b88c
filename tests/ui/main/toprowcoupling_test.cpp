// SPDX-License-Identifier: MIT
#include "toprowcoupling.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QListView>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "namelistmodel.h"
#include "numberlistmodel.h"

namespace korvan {
namespace {

int TopRow(const QListView& view) {
    return view.indexAt(QPoint(1, 1)).row();
}

// List1 and RenFiles with 200 rows each, a few of them visible, coupled as the window couples
// them.
class TopRowCouplingTest : public testing::Test {
  protected:
    TopRowCouplingTest() {
        std::vector<std::string> names;
        for (int i = 0; i < 200; ++i) {
            names.push_back("file" + std::to_string(i));
        }
        renFiles_.setNames(names);
        list1_.Redraw("1", "1", names.size());
        auto* layout = new QHBoxLayout(&window_);
        for (QListView* view : {&renFilesView_, &list1View_}) {
            view->setUniformItemSizes(true);
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
            layout->addWidget(view);
        }
        renFilesView_.setModel(&renFiles_);
        list1View_.setModel(&list1_);
        coupling_ = std::make_unique<TopRowCoupling>(&list1View_, &renFilesView_);
        window_.resize(300, 120);
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    NameListModel renFiles_;
    NumberListModel list1_;
    QWidget window_;
    QListView renFilesView_;
    QListView list1View_;
    std::unique_ptr<TopRowCoupling> coupling_;
};

TEST_F(TopRowCouplingTest, ClickAlignsTheOtherListAndCopiesNothingElse) {
    renFilesView_.scrollTo(renFiles_.index(80), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(TopRow(renFilesView_), 80);
    ASSERT_EQ(TopRow(list1View_), 0);

    const QRect row = renFilesView_.visualRect(renFiles_.index(81));
    QTest::mouseClick(renFilesView_.viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(TopRow(list1View_), 80);
    EXPECT_FALSE(list1View_.currentIndex().isValid());
    EXPECT_FALSE(list1View_.selectionModel()->hasSelection());

    list1View_.scrollTo(list1_.index(10), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(TopRow(renFilesView_), 80);  // scrolling alone passes nothing
    const QRect other = list1View_.visualRect(list1_.index(11));
    QTest::mouseClick(list1View_.viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(TopRow(renFilesView_), 10);
    EXPECT_EQ(renFilesView_.currentIndex().row(), 81);
}

TEST_F(TopRowCouplingTest, RebuiltNumberColumnShowsItsTopRowsUntilTheNextClick) {
    const QRect row = renFilesView_.visualRect(renFiles_.index(0));
    renFilesView_.scrollTo(renFiles_.index(80), QAbstractItemView::PositionAtTop);
    QTest::mouseClick(renFilesView_.viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(TopRow(list1View_), 80);

    renFiles_.appendNames({"file200"});
    list1_.Redraw("1", "1", 201);
    QCoreApplication::processEvents();  // the views lay their rows out again
    EXPECT_EQ(TopRow(list1View_), 0);
    EXPECT_EQ(TopRow(renFilesView_), 80);

    QTest::mouseClick(renFilesView_.viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(TopRow(list1View_), 80);
}

TEST_F(TopRowCouplingTest, KeysThatMoveTheCurrentRowAlign) {
    list1View_.setCurrentIndex(list1_.index(0));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&list1View_, Qt::Key_PageDown);
    }
    ASSERT_GT(TopRow(list1View_), 0);
    EXPECT_EQ(TopRow(renFilesView_), TopRow(list1View_));

    renFilesView_.setCurrentIndex(renFiles_.index(150));  // the program moving it: no key
    EXPECT_NE(TopRow(list1View_), TopRow(renFilesView_));
    QTest::keyClick(&renFilesView_, Qt::Key_Down);
    EXPECT_EQ(TopRow(list1View_), TopRow(renFilesView_));
    EXPECT_FALSE(list1View_.selectionModel()->isSelected(list1_.index(151)));
}

// Rows are one height in both views, tall enough for the larger of their fonts, also when a font
// changes later: scrolled to the end and aligned by a click, the rows under every line of the two
// viewports are the same.
TEST_F(TopRowCouplingTest, RowsStayInStepWhateverTheFonts) {
    QFont large = window_.font();
    large.setPointSizeF(large.pointSizeF() * 2.5);
    struct Case {
        const char* what;
        QListView* enlargedBefore;  // given the large font before the coupling exists
        QListView* enlargedAfter;   // given it afterwards
    };
    const Case cases[] = {
        {"numbers larger", &list1View_, nullptr},
        {"files larger", &renFilesView_, nullptr},
        {"files larger later", nullptr, &renFilesView_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coupling_.reset();
        for (QListView* view : {&renFilesView_, &list1View_}) {
            view->setFont(window_.font());
            view->scrollToTop();
        }
        if (c.enlargedBefore != nullptr) {
            c.enlargedBefore->setFont(large);
        }
        coupling_ = std::make_unique<TopRowCoupling>(&list1View_, &renFilesView_);
        if (c.enlargedAfter != nullptr) {
            c.enlargedAfter->setFont(large);
        }
        QCoreApplication::processEvents();

        renFilesView_.scrollToBottom();
        const QRect last = renFilesView_.visualRect(renFiles_.index(199));
        ASSERT_TRUE(renFilesView_.viewport()->rect().contains(last));
        QTest::mouseClick(renFilesView_.viewport(), Qt::LeftButton, {}, last.center());
        ASSERT_EQ(TopRow(list1View_), TopRow(renFilesView_));
        ASSERT_EQ(list1View_.viewport()->height(), renFilesView_.viewport()->height());
        int differing = 0;
        for (int y = 0; y < list1View_.viewport()->height(); ++y) {
            differing +=
                list1View_.indexAt(QPoint(1, y)).row() != renFilesView_.indexAt(QPoint(1, y)).row();
        }
        EXPECT_EQ(differing, 0);
        // And the rows have grown to the larger font rather than cut its letters.
        EXPECT_GE(last.height(), QFontMetrics(large).height());
    }
}

// A style that scrolls item views by the pixel, as some desktops' styles do.
class PixelScrolling : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ItemView_ScrollMode) {
            return QAbstractItemView::ScrollPerPixel;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Whatever the style, the lists scroll by whole rows: a scroll bar dragged anywhere and a click
// leave every number beside its file, never half a row apart.
TEST_F(TopRowCouplingTest, RowsStayInStepUnderAStyleThatScrollsByThePixel) {
    PixelScrolling style;
    coupling_.reset();
    for (QListView* view : {&renFilesView_, &list1View_}) {
        view->setStyle(&style);
    }
    coupling_ = std::make_unique<TopRowCoupling>(&list1View_, &renFilesView_);
    QCoreApplication::processEvents();

    QScrollBar* bar = renFilesView_.verticalScrollBar();
    bar->setValue(bar->maximum() / 3 + 1);  // where a dragged thumb might stop
    const QRect row = renFilesView_.visualRect(renFilesView_.indexAt(QPoint(1, 30)));
    QTest::mouseClick(renFilesView_.viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_GT(TopRow(list1View_), 0);
    int differing = 0;
    for (int y = 0; y < list1View_.viewport()->height(); ++y) {
        differing +=
            list1View_.indexAt(QPoint(1, y)).row() != renFilesView_.indexAt(QPoint(1, y)).row();
    }
    EXPECT_EQ(differing, 0);
    for (QListView* view : {&renFilesView_, &list1View_}) {
        view->setStyle(nullptr);
    }
}

// One row a line, the whole width of the list, also in a view that was set to wrap its rows
// into columns before it was coupled.
TEST_F(TopRowCouplingTest, EachRowTakesALineOfItsOwn) {
    coupling_.reset();
    list1View_.setWrapping(true);
    coupling_ = std::make_unique<TopRowCoupling>(&list1View_, &renFilesView_);
    QCoreApplication::processEvents();
    for (QListView* view : {&list1View_, &renFilesView_}) {
        for (int row = 1; row < 5; ++row) {
            const QRect above = view->visualRect(view->model()->index(row - 1, 0));
            const QRect here = view->visualRect(view->model()->index(row, 0));
            EXPECT_EQ(here.top(), above.bottom() + 1) << row;
            EXPECT_EQ(here.left(), 0) << row;
            EXPECT_EQ(here.width(), view->viewport()->width()) << row;
        }
    }
}

}  // namespace
}  // namespace korvan
