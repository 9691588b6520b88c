// SPDX-License-Identifier: MIT
// Windows the user has minimised: pressing their button again, and closing the main window,
// brings them back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <ostream>

#include "aboutwindow.h"
#include "windowsfixture.h"

namespace korvan::test {
namespace {

// Both helpers act on form_, so a test calls Start before either of them.
class MinimisedTest : public WindowsTest {
  protected:
    QWidget* PressAbout() {
        QTest::mouseClick(Button(form_, "About"), Qt::LeftButton);
        return ShownWindow("AboutWindow");
    }

    // Minimised as from the taskbar, the main window active again.
    void Minimise(QWidget* window) {
        window->showMinimized();
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(window->isMinimized());
        // With the main window active, a later focus check on the other window can pass only if
        // something activated it again.
        QApplication::setActiveWindow(form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }
};

struct ButtonCase {
    const char* name;
    bool rename;  // RENAME, or ABOUT
    // Size with the window frame included, since it is compared with frameGeometry().
    QSize outer;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ButtonCase& row, std::ostream* out) {
    *out << row.name;
}

class PressAgainTest : public MinimisedTest, public testing::WithParamInterface<ButtonCase> {
  protected:
    QWidget* Press() {
        return GetParam().rename ? static_cast<QWidget*>(PressRename()) : PressAbout();
    }
};

TEST_P(PressAgainTest, TheButtonBringsTheSameWindowBackCentredAndActive) {
    Start({"a.txt"});
    Select({"a.txt"});
    // QPointer turns null if the window is deleted, so a window closed and built anew fails the
    // comparison below, even at the same address.
    const QPointer<QWidget> first = Press();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitForFocus(first));
    Minimise(first);

    QWidget* const window = Press();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window, first.data());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(WaitForFocus(window));
    EXPECT_EQ(window->frameGeometry(), CentredOnScreen(GetParam().outer));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressAgainTest,
                         testing::Values(ButtonCase{"Rename", true, Extension::OuterSize},
                                         ButtonCase{"About", false, AboutWindow::OuterSize}),
                         [](const testing::TestParamInfo<ButtonCase>& row) {
                             // Becomes the test's suffix, as in "/Rename", so names must be unique
                             // and hold only letters, digits and underscores.
                             return row.param.name;
                         });

TEST_F(MinimisedTest, ClosingTheMainWindowBringsThemBackAndTheProgramEndsWithThem) {
    Start({"a.txt"});
    Select({"a.txt"});
    QPointer<QWidget> dialog = PressRename();
    QPointer<QWidget> about = PressAbout();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(about, nullptr);
    Minimise(dialog);
    Minimise(about);

    QTest::mouseClick(Button(form_, "Cancelar"), Qt::LeftButton);  // QUIT
    // The main window has to be gone first; the checks below then show that both windows outlive
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return formAlive_.isNull(); }));

    for (QWidget* window : {dialog.data(), about.data()}) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized()) << window->windowTitle().toStdString();
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::keyClick(about, Qt::Key_Escape);
    // topLevelWidgets() lists hidden widgets too, so Escape must lead to both windows being
    // deleted, not merely hidden.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); }));
}

}  // namespace
}  // namespace korvan::test
