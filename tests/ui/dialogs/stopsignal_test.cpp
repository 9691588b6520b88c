// SPDX-License-Identifier: MIT
// The session's stop signals during a run, as the program takes them: the run stops after the
// file under way, as by Stop, and the program's event loop then ends with status 0.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ostream>
#include <string>

#include "quitonsignal.h"
#include "windowsfixture.h"

namespace korvan::test {
namespace {

using namespace std::chrono_literals;

bool ProgressWindowShown() {
    return ProgressWindow() != nullptr;
}

struct SignalCase {
    const char* name;
    int signal;
    bool progressWindow;  // the run has brought up its window, which lets events in
};
void PrintTo(const SignalCase& row, std::ostream* out) {
    *out << row.name;
}

class StopSignalTest : public WindowsTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(StopSignalTest, StopsTheRunAfterTheFileUnderWayAndEndsTheProgram) {
    constexpr int FileCount = 10;
    constexpr int SignalAt = 4;  // the signal comes in as the fourth file is being renamed
    QStringList files;
    for (int i = 0; i < FileCount; ++i) {
        files << QStringLiteral("f%1.txt").arg(i);
    }
    Start(files, GetParam().progressWindow ? 0ms : 1h);
    QTest::mouseClick(Button(form_, "Accept"), Qt::LeftButton, Qt::ShiftModifier);  // every file
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    QuitOnSignal quitOnSignal;
    std::atomic<int> renames = 0;
    fs_.beforeRename = [&, held = held_.handle()](const std::string&) {
        if (++renames == SignalAt) {
            held.Wait();
        }
    };
    QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }));
    if (GetParam().progressWindow) {
        ASSERT_TRUE(QTest::qWaitFor([] { return ProgressWindowShown(); }));
    }
    const bool windowAtSignal = ProgressWindowShown();
    std::raise(GetParam().signal);
    held_.Release();
    QTimer giveUp;  // never hang the suite
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(10000);

    EXPECT_EQ(QApplication::exec(), 0);
    // The run ends on its own thread once the file under way is back.
    ASSERT_TRUE(Unloaded(dialog));

    EXPECT_EQ(windowAtSignal, GetParam().progressWindow);
    EXPECT_EQ(renames, SignalAt);
    QStringList expected;
    for (int i = 0; i < FileCount; ++i) {
        expected << (i < SignalAt ? QStringLiteral("UNTITLED%1.txt").arg(i + 1, 4, 10, QChar('0'))
                                  : files[i]);
    }
    expected.sort();
    EXPECT_EQ(FilesOnDisk(), expected);
    EXPECT_FALSE(RenameOK);
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_TRUE(form_->isVisible()) << "the main window stays until the program ends";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignalTest,
    testing::Values(SignalCase{"SIGTERMBeforeTheProgressWindow", SIGTERM, false},
                    SignalCase{"SIGTERMWithTheProgressWindow", SIGTERM, true},
                    SignalCase{"SIGINT", SIGINT, false}, SignalCase{"SIGHUP", SIGHUP, true}),
    [](const testing::TestParamInfo<SignalCase>& row) { return row.param.name; });

}  // namespace
}  // namespace korvan::test
