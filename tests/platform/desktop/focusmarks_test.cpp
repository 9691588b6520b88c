// SPDX-License-Identifier: MIT
// The focus marks of a window of real buttons under the offscreen platform.
#include "focusmarks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "focusmark.h"

namespace korvan {
namespace {

// A window of two buttons.
struct TwoButtons {
    TwoButtons() {
        first->setGeometry(10, 10, 100, 30);
        second->setGeometry(10, 50, 100, 30);
        first->setAccessibleName(QStringLiteral("first"));
        second->setAccessibleName(QStringLiteral("second"));
        window.resize(120, 90);
    }

    // Shown and active; false if it never became active.
    bool ShowActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    QWidget window;
    QPushButton* first = new QPushButton(QStringLiteral("One"), &window);
    QPushButton* second = new QPushButton(QStringLiteral("Two"), &window);
};

TEST(FocusMarksTest, UnmarkedTheFocusMovedByTheProgramIsNotShown) {
    // What the marks are for: the style hides the focus until a key moves it.
    TwoButtons buttons;
    ASSERT_TRUE(buttons.ShowActive());
    EXPECT_EQ(test::ControlsThatHideTheFocus(&buttons.window), "first\nsecond");
}

TEST(FocusMarksTest, MarkedBeforeShowingOrWhileShownTheFocusShowsAtEveryShowing) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "marked before showing" : "marked while shown");
        TwoButtons buttons;
        if (before) {
            MarkFocusFromTheStart(buttons.window);
        }
        ASSERT_TRUE(buttons.ShowActive());
        if (!before) {
            MarkFocusFromTheStart(buttons.window);
        }
        EXPECT_EQ(test::ControlsThatHideTheFocus(&buttons.window), "");
        buttons.window.hide();
        ASSERT_TRUE(buttons.ShowActive());
        EXPECT_EQ(test::ControlsThatHideTheFocus(&buttons.window), "") << "shown again";
    }
}

}  // namespace
}  // namespace korvan
