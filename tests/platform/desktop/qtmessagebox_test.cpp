// SPDX-License-Identifier: MIT
#include "qtmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <string>

#include "quitonsignal.h"

namespace korvan {
namespace {

TEST(QtMessageBoxTest, BuildsAWarningWithOneOkButton) {
    struct Case {
        const char* name;
        std::string_view title;
        std::string_view text;
        QString shownTitle;
        QString shownText;
    };
    const Case cases[] = {
        {"blanks and bare CRs kept", "          INVALID", "    ERROR\r\r    change it!   ",
         "          INVALID", "    ERROR\r\r    change it!   "},
        {"UTF-8 and markup as text", "DISK ERROR", "caf\xc3\xa9 <b>bold</b>", "DISK ERROR",
         QString::fromUtf8("caf\xc3\xa9 <b>bold</b>")},
        {"invalid UTF-8 shown replaced", "T", "a\xff", "T", QStringLiteral("a\uFFFD")},
    };
    QWidget parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QMessageBox> box = BuildWarning(&parent, c.title, c.text);
        EXPECT_EQ(box->windowTitle(), c.shownTitle);
        EXPECT_EQ(box->text(), c.shownText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->parentWidget(), &parent);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
    }
}

// A window manager's frame shows the title in a bold title font beside its buttons: the box is
// wide enough for the whole title and three buttons of the title's height at least. A short title
// leaves the box as wide as its text makes it.
TEST(QtMessageBoxTest, TheBoxIsWideEnoughForItsWholeTitleInTheFrame) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const auto shownWidth = [](QMessageBox& box) {
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        const int width = box.width();
        box.hide();
        return width;
    };
    for (const char* longTitle : {"          INVALID INCREMENT VALUE", "DISK ERROR",
                                  "A TITLE FAR LONGER THAN THE TEXT OF ITS BOX"}) {
        SCOPED_TRACE(longTitle);
        const std::unique_ptr<QMessageBox> box = BuildWarning(nullptr, longTitle, "Disk is full.");
        EXPECT_GE(shownWidth(*box),
                  title.horizontalAdvance(QString::fromLatin1(longTitle)) + 3 * title.height());
    }
    const char* longText = "The text of this box is a good deal longer than its title.";
    QMessageBox plain(QMessageBox::Warning, QStringLiteral("T"), QString::fromLatin1(longText),
                      QMessageBox::Ok);
    const std::unique_ptr<QMessageBox> box = BuildWarning(nullptr, "T", longText);
    EXPECT_EQ(shownWidth(*box), shownWidth(plain));
}

// The box shows the texts as they are, so a bare CR has to break the line by itself.
TEST(QtMessageBoxTest, BareCarriageReturnBreaksTheLine) {
    const auto labelHeight = [](std::string_view text) {
        const std::unique_ptr<QMessageBox> box = BuildWarning(nullptr, "T", text);
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        return label == nullptr ? -1 : label->sizeHint().height();
    };
    const int oneLine = labelHeight("first second");
    ASSERT_GT(oneLine, 0);
    EXPECT_EQ(labelHeight("first\rsecond"), labelHeight("first\nsecond"));
    EXPECT_GT(labelHeight("first\rsecond"), oneLine);
    EXPECT_EQ(labelHeight("first\r\rsecond"), labelHeight("first\n\nsecond"));
}

TEST(QtMessageBoxTest, WarnReturnsHoweverTheBoxIsClosed) {
    const std::pair<const char*, std::function<void(QWidget*)>> closers[] = {
        {"OK clicked",
         [](QWidget* box) {
             if (auto* ok = box->findChild<QPushButton*>()) {
                 ok->click();
             }
         }},
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"Esc", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"window closed", [](QWidget* box) { box->close(); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        bool closedByUs = false;
        bool outlived = false;
        QPointer<QWidget> shown;
        // A box still open 5 s after it was closed fails the row; it is then hidden, so that Warn
        // returns and the next row runs.
        QTimer rescue;
        rescue.setSingleShot(true);
        rescue.setInterval(5000);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            if (shown) {
                outlived = true;
                shown->hide();
            }
        });
        // Closes the box once, as soon as it is up.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&, closeBox = close] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                closer.stop();
                shown = box;
                closedByUs = true;
                closeBox(box);
                rescue.start();
            }
        });
        closer.start();
        QtMessageBox box;
        box.Warn("DISK ERROR", "Disk is full.");
        closer.stop();
        rescue.stop();
        EXPECT_TRUE(closedByUs);
        EXPECT_FALSE(outlived) << "the box stayed open when it was closed";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A stop signal ends every event loop: the box open at the signal goes at once, a box after it
// never shows, the program's loop ends with 0, and what both boxes had to say is on the
// standard error for the session's log.
TEST(QtMessageBoxTest, AStopSignalClosesTheOpenBoxAndWritesItsTextToStandardError) {
    QWidget window;
    window.show();
    QtMessageBox box(&window);
    QuitOnSignal quitOnSignal;
    int boxesSeen = 0;
    bool raised = false;
    bool secondBegun = false;
    QTimer watcher;
    watcher.setInterval(10);
    // The first box may still be up at the next tick, until the signal has been taken from the
    // event loop: it counts once.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            open != nullptr && open->isVisible()) {
            if (!secondBegun && !raised) {
                raised = true;
                ++boxesSeen;
                std::raise(SIGTERM);
            } else if (secondBegun) {
                ++boxesSeen;
                open->close();
            }
        }
    });
    watcher.start();
    QTimer giveUp;  // never hang the suite
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(5000);
    bool firstReturned = false;
    QTimer::singleShot(0, &window, [&] {
        box.Warn("DISK ERROR", "first\rline");
        firstReturned = true;
        secondBegun = true;
        box.Warn("RENAME ERROR", "second");
    });

    testing::internal::CaptureStderr();
    const int status = QApplication::exec();
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(firstReturned);
    EXPECT_EQ(boxesSeen, 1) << "only the box open at the signal showed";
    EXPECT_NE(written.find("Korvan: DISK ERROR\nfirst\nline\nKorvan: RENAME ERROR\nsecond\n"),
              std::string::npos)
        << written;
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace korvan
