// SPDX-License-Identifier: MIT
// Placing windows that no window manager frames: a frameless window under the offscreen platform
// stays unframed, as every window does on a display without a window manager.
#include "windowplacement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace korvan {
namespace {

class KeyCounter : public QWidget {
  public:
    KeyCounter() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    int keys = 0;

  protected:
    void keyPressEvent(QKeyEvent* /*event*/) override { ++keys; }
};

QRect Centred(QSize size) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.x() + (screen.width() - size.width()) / 2,
            screen.y() + (screen.height() - size.height()) / 2, size.width(), size.height()};
}

TEST(WindowPlacementTest, AnUnframedWindowIsCentredAndKeepsGettingItsEvents) {
    const QSize outer(300, 200);
    const std::pair<const char*, std::function<void(QWidget&)>> ways[] = {
        {"ShowCentred", [](QWidget& window) { ShowCentred(window); }},
        {"ShowAtOuterSize", [&](QWidget& window) { ShowAtOuterSize(window, outer); }},
    };
    for (const auto& [name, show] : ways) {
        SCOPED_TRACE(name);
        KeyCounter window;
        window.resize(outer);
        show(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.frameGeometry(), Centred(outer));
        // Nothing waits for a frame that never comes in the window's way.
        QTest::keyClick(&window, Qt::Key_A);
        QTest::keyClick(&window, Qt::Key_B);
        EXPECT_EQ(window.keys, 2);
        window.move(10, 10);
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 10));
    }
}

// The window a dialog is kept above, as its native window tells the window manager.
const QWindow* Owner(const QWidget& dialog) {
    return dialog.windowHandle() != nullptr ? dialog.windowHandle()->transientParent() : nullptr;
}

TEST(WindowPlacementTest, ADialogIsKeptAboveItsOwnerWhileTheOwnerIsOpen) {
    QWidget owner;
    QWidget dialog;
    owner.show();
    KeepAbove(dialog, owner);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Owner(dialog), owner.windowHandle()) << "shown";
    dialog.hide();
    dialog.show();
    EXPECT_EQ(Owner(dialog), owner.windowHandle()) << "shown again";

    owner.hide();  // closed by the program
    EXPECT_EQ(Owner(dialog), nullptr) << "owner closed";
    dialog.hide();
    dialog.show();
    EXPECT_EQ(Owner(dialog), nullptr) << "shown again after the owner closed";

    owner.show();
    dialog.hide();
    dialog.show();
    EXPECT_EQ(Owner(dialog), owner.windowHandle()) << "owner open again";
}

}  // namespace
}  // namespace korvan
