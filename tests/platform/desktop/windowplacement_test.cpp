// Centring on a screen too small for the window: the window stays inside the screen, its
// title bar and left edge in reach, and is centred along each direction where it fits.
#include "windowplacement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <ostream>

// Readable failure messages for rectangles.
void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace korvan {
namespace {

TEST(WindowPlacementTest, CentresWhereTheWindowFitsAndKeepsItsCornerOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area, QRect(150, 60, 533, 400)) << "the small screen of the entry point";
    struct Case {
        const char* name;
        QSize size;  // the frame's
        QPoint topLeft;
    };
    const Case cases[] = {
        {"larger both ways, as the main window", {632, 448}, {150, 60}},
        {"wider only, as the extension dialog", {639, 309}, {150, 60 + (400 - 309) / 2}},
        {"taller only", {300, 420}, {150 + (533 - 300) / 2, 60}},
        {"fits: centred", {299, 200}, {150 + (533 - 299) / 2, 60 + (400 - 200) / 2}},
        {"exactly the area", {533, 400}, {150, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window(nullptr, FixedDialogFlags);
        ShowAtOuterSize(window, c.size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The offscreen platform draws a frame here: the frame is the window as placed.
        ASSERT_NE(window.frameGeometry().size(), window.size());
        EXPECT_EQ(window.frameGeometry(), QRect(c.topLeft, c.size));
    }
}

}  // namespace
}  // namespace korvan
