// SPDX-License-Identifier: MIT
// Start-up: the splash alone on the screen until its timer, then the main window alone.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "aboutwindow.h"
#include "form1.h"
#include "windowsfixture.h"

namespace korvan::test {
namespace {

using namespace std::chrono_literals;

std::vector<QWidget*> VisibleWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            windows.push_back(window);
        }
    }
    return windows;
}

// How many pixels of the outermost ring of `image` are not black.
int NotBlackOnTheRim(const QImage& image) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const bool rim = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            count += rim && image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
        }
    }
    return count;
}

class StartupTest : public WindowsTest {};

TEST_F(StartupTest, TheSplashIgnoresClicksKeysAndCloseUntilItsTimer) {
    ASSERT_TRUE(dir_.valid());
    int timeUp = 0;
    auto* splash = new Form1(1h);
    // A theme's light text colour leaves the border black.
    QPalette light = splash->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    splash->setPalette(light);
    QObject::connect(splash, &Form1::timeUp, [&] { ++timeUp; });
    const QPointer<Form1> alive = splash;
    splash->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));

    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->frameGeometry(), CentredOnScreen(Form1::ClientSize + QSize(2, 2)));
    auto* picture = splash->findChild<QLabel*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(QPoint(1, 1), Form1::ClientSize));
    EXPECT_EQ(picture->pixmap().deviceIndependentSize(), QSizeF(300, 200));
    EXPECT_EQ(NotBlackOnTheRim(splash->grab().toImage()), 0) << "the thin black border";
    // The artwork is in browns, red over green over blue, its ground to every edge of the
    // picture: no pixel of another colour shows.
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int notBrown = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel(shown.pixel(x, y));
            notBrown += !(pixel.red() > pixel.green() && pixel.green() > pixel.blue());
        }
    }
    EXPECT_EQ(notBrown, 0) << "of " << shown.width() * shown.height();

    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::mouseDClick(splash, Qt::LeftButton);
    QTest::mouseClick(picture, Qt::RightButton);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(splash, key);
    }
    QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(splash->close());
    QCoreApplication::processEvents();

    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(timeUp, 0);
    EXPECT_EQ(VisibleWindows(), std::vector<QWidget*>{splash});
}

TEST_F(StartupTest, ItsTimerLeavesTheCentredMainWindowAsTheOnlyWindow) {
    ASSERT_TRUE(dir_.valid());
    SelectForm* made = nullptr;
    int timeUp = 0;
    std::vector<QWidget*> visibleAtTimeUp{nullptr};
    auto* splash = new Form1(10ms);
    // The main window comes up as the program brings it up.
    QObject::connect(splash, &Form1::timeUp, [&] {
        ++timeUp;
        visibleAtTimeUp = VisibleWindows();
        made = new SelectForm(Services());
        made->ShowCentred();
        OpenDialogsOn(*made);
    });
    const QPointer<Form1> alive = splash;
    splash->Start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return made != nullptr && alive.isNull(); }));
    // The splash has gone from the screen before it hands over, and, deleted, hands over once.
    EXPECT_EQ(visibleAtTimeUp, std::vector<QWidget*>{});
    EXPECT_EQ(timeUp, 1);

    EXPECT_EQ(VisibleWindows(), std::vector<QWidget*>{made});
    EXPECT_EQ(made->frameGeometry(), CentredOnScreen(made->frameGeometry().size()));
    // The dialogs are wired on it.
    QTest::mouseClick(Button(made, "About"), Qt::LeftButton);
    EXPECT_EQ(VisibleWindows().size(), 2u);
    EXPECT_NE(made->findChild<DialogOpener*>(), nullptr);
}

}  // namespace
}  // namespace korvan::test
