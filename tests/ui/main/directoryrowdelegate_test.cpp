// SPDX-License-Identifier: MIT
#include "directoryrowdelegate.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontMetrics>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>

#include "directorylistmodel.h"

namespace korvan {
namespace {

// The directory list of "/x/x" with a subdirectory "x": rows "/", "x", "x" (current), "x", at
// depths 0 to 3, open down to the current one.
class DirectoryRowDelegateTest : public testing::Test {
  protected:
    DirectoryRowDelegateTest() {
        model_.setDirectory("/x/x", {"x"});
        view_.setModel(&model_);
        view_.setItemDelegate(new DirectoryRowDelegate(&view_));
        view_.setCurrentIndex(model_.index(model_.currentRow(), 0));
        view_.resize(200, 120);
        view_.show();
    }

    QImage Row(int row) {
        const QImage shown = view_.viewport()->grab().toImage();
        const QRect rect = view_.visualRect(model_.index(row, 0));
        return shown.copy(
            rect.intersected(QRect(QPoint(0, 0), shown.size() / shown.devicePixelRatio())));
    }

    // The column just right of the last pixel that differs from the row's background.
    static int InkEnd(const QImage& row) {
        const QRgb background = row.pixel(row.width() - 1, row.height() / 2);
        for (int x = row.width() - 1; x >= 0; --x) {
            for (int y = 0; y < row.height(); ++y) {
                if (row.pixel(x, y) != background) {
                    return x + 1;
                }
            }
        }
        return 0;
    }

    DirectoryListModel model_;
    QListView view_;
};

TEST_F(DirectoryRowDelegateTest, NamesAreIndentedTwoBlanksALevelAndReadBare) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    // Rows 1 and 3 show the same name, neither highlighted, two levels apart.
    const int fourBlanks = 4 * view_.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    ASSERT_GT(fourBlanks, 0);
    EXPECT_EQ(InkEnd(Row(3)) - InkEnd(Row(1)), fourBlanks);

    // A screen reader gets the name without the indentation.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view_);
    ASSERT_NE(list, nullptr);
    for (int row = 1; row < 4; ++row) {
        QAccessibleInterface* cell = list->child(row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("x")) << row;
    }
}

TEST_F(DirectoryRowDelegateTest, OpenAndClosedFoldersShowTheStylesTwoIcons) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    const QStyle* style = view_.style();
    const auto picture = [style](QStyle::StandardPixmap which) {
        return style->standardIcon(which).pixmap(16).toImage();
    };
    ASSERT_NE(picture(QStyle::SP_DirOpenIcon), picture(QStyle::SP_DirClosedIcon));
    // The icon stands at the row's left, before any indentation: the same place at every depth.
    const int iconArea = style->pixelMetric(QStyle::PM_SmallIconSize) +
                         style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const auto icon = [&](int row) { return Row(row).copy(0, 0, iconArea, Row(row).height()); };
    EXPECT_FALSE(icon(1).isNull());
    EXPECT_NE(icon(1), icon(3));  // the path down is open, the subdirectory closed
    model_.setDirectory("/x/x/x/x", {});
    view_.setCurrentIndex(model_.index(model_.currentRow(), 0));
    EXPECT_EQ(icon(1), icon(3));  // both on the path down now
}

// A style of the list's own, whose folders are plain squares: red open, blue closed.
class SquareFolders : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which != SP_DirOpenIcon && which != SP_DirClosedIcon) {
            return QProxyStyle::standardIcon(which, option, widget);
        }
        QPixmap square(16, 16);
        square.fill(which == SP_DirOpenIcon ? Qt::red : Qt::blue);
        return QIcon(square);
    }
};

// How many pixels of `row` are exactly `colour`.
int Pixels(const QImage& row, QColor colour) {
    int count = 0;
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x) {
            count += QColor(row.pixel(x, y)) == colour;
        }
    }
    return count;
}

TEST_F(DirectoryRowDelegateTest, TheIconsComeFromTheListsOwnStyle) {
    SquareFolders style;
    view_.setStyle(&style);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    EXPECT_GT(Pixels(Row(1), Qt::red), 0);  // on the path down
    EXPECT_EQ(Pixels(Row(1), Qt::blue), 0);
    EXPECT_GT(Pixels(Row(3), Qt::blue), 0);  // the subdirectory
    EXPECT_EQ(Pixels(Row(3), Qt::red), 0);
    view_.setStyle(nullptr);
}

}  // namespace
}  // namespace korvan
