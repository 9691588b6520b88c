// SPDX-License-Identifier: MIT
// The About window on its own: its look, and every way of closing it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>

#include "aboutwindow.h"
#include "focusmark.h"
#include "windowsfixture.h"

namespace korvan {
namespace {

using test::Button;

// Checks the About window's layout, colours, fonts and focus against fixed values, then closes it
// in each supported way and expects the object to be deleted. The tests create the window with new
// and open it; those that do not close it delete it themselves, while the closing tests watch it
// through a QPointer, which turns null on deletion. The last test goes through the main window
// instead, to show that one About window is reused and that none is left when the program quits.
TEST(AboutWindowTest, OpensCentredWithItsPanelTitleAndOkButton) {
    auto* about = new AboutWindow;
    about->Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));

    EXPECT_EQ(about->frameGeometry(), test::CentredOnScreen({640, 480}));
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(128, 128, 128));

    auto* panel = about->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(32, 105, 569, 289));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0, 128, 128));
    // On the screen: the teal panel on the grey window.
    const QImage shown = about->grab().toImage();
    // The grabbed image is in device pixels, so positions are scaled: at a ratio of 2, (16, 200)
    // reads pixel (32, 400).
    const auto at = [&](QPoint point) {
        return QColor(shown.pixel(point * shown.devicePixelRatio()));
    };
    EXPECT_EQ(at(panel->geometry().center()), QColor(0, 128, 128));
    // The panel starts at x = 32, so x = 16 falls on the window's own background.
    EXPECT_EQ(at(QPoint(16, 200)), QColor(128, 128, 128));

    auto* title = about->findChild<QLabel*>(QStringLiteral("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("KORVAN - 1.31"));
    EXPECT_EQ(title->geometry(), QRect(8, 8, 617, 25));
    // QFont reports the family that was asked for, so this holds on machines without that font.
    EXPECT_EQ(title->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(title->font().bold());
    // 13.5, like 9.75 below, is exact in binary, so plain equality works.
    EXPECT_EQ(title->font().pointSizeF(), 13.5);

    auto* ok = about->findChild<QPushButton*>(QStringLiteral("Quit"));
    ASSERT_NE(ok, nullptr);
    // The ampersand makes Alt+O the button's shortcut, which the AltO case below relies on.
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok->geometry(), QRect(536, 408, 65, 33));
    EXPECT_EQ(ok->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(ok->font().bold());
    EXPECT_EQ(ok->font().pointSizeF(), 9.75);
    // Focus arrives through the event loop, so it is polled for rather than read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->hasFocus(); }));
    delete about;
}

TEST(AboutWindowTest, TheOkButtonShowsTheFocusFromTheStart) {
    auto* about = new AboutWindow;
    about->Open();
    ASSERT_TRUE(test::WaitForFocus(about));
    EXPECT_EQ(test::ControlsThatHideTheFocus(about), "");
    delete about;
}

// One way of closing the window; `name` becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct CloseCase {
    const char* name;
    std::function<void(AboutWindow&)> close;
};
// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const CloseCase& row, std::ostream* out) {
    *out << row.name;
}

class AboutWindowCloseTest : public testing::TestWithParam<CloseCase> {};

TEST_P(AboutWindowCloseTest, ClosingDeletesTheWindow) {
    // Must be a QPointer: a plain pointer would dangle after the close and could not show the
    // deletion.
    QPointer<AboutWindow> about = new AboutWindow;
    about->Open();
    ASSERT_TRUE(test::WaitForFocus(about));

    GetParam().close(*about);

    // Deleted, not hidden: nothing of it can keep the program running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutWindowCloseTest,
    testing::Values(
        CloseCase{"OkClicked",
                  [](AboutWindow& w) {
                      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Quit")),
                                        Qt::LeftButton);
                  }},
        CloseCase{"AltO", [](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier); }},
        CloseCase{"Enter", [](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_Return); }},
        CloseCase{"Escape", [](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        CloseCase{"CloseBox", [](AboutWindow& w) { w.close(); }}),
    [](const testing::TestParamInfo<CloseCase>& row) { return row.param.name; });

class AboutFromTheMainWindowTest : public test::WindowsTest {};

TEST_F(AboutFromTheMainWindowTest, AboutAgainReusesTheWindowAndNothingOutlivesTheProgram) {
    Start({"a.txt", "b.txt"});
    Select({"b.txt"});
    // Taken after the selection, so the comparison at the end also covers what was selected.
    const Lists before = ListsNow();

    QTest::mouseClick(Button(form_, "About"), Qt::LeftButton);
    QPointer<AboutWindow> about = test::ShownWindow<AboutWindow>("AboutWindow");
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    // Moved off centre so that the second click has something to undo; otherwise the position
    // check below would pass without any recentring.
    about->move(0, 0);
    QTest::mouseClick(Button(form_, "About"), Qt::LeftButton);

    EXPECT_EQ(test::ShownWindow<AboutWindow>("AboutWindow"), about.data());
    EXPECT_EQ(about->frameGeometry(), test::CentredOnScreen(AboutWindow::OuterSize));
    // Counts hidden windows too, so it also proves that this one is still listed exactly once.
    EXPECT_EQ(QApplication::topLevelWidgets().count(about.data()), 1);

    QTest::keyClick(about, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(ListsNow(), before);

    // QUIT: no window of the program is left, hidden or not, so the program ends.
    QTest::mouseClick(Button(form_, "Cancelar"), Qt::LeftButton);
    // Needs the About window to be deleted by now, since a merely hidden one would still be in
    // this list.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); }));
}

}  // namespace
}  // namespace korvan
