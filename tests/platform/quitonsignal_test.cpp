// SPDX-License-Identifier: MIT
// The session's stop signals end the event loop with status 0 and leave the windows alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "quitonsignal.h"

namespace korvan {
namespace {

// Raises SIGTERM, SIGINT and SIGHUP in turn at the test process itself, from inside a running
// event loop and with a QuitOnSignal alive only in the inner scope. Exit status 0 tells a quit by
// signal from the timeout's 99. Once the scope has ended, the signal's disposition is read back.
class QuitOnSignalTest : public testing::TestWithParam<int> {};

TEST_P(QuitOnSignalTest, LeavesTheEventLoopWithoutClosingWindows) {
    QWidget window;
    window.show();
    const int signal = GetParam();
    {
        QuitOnSignal quitOnSignal;
        // Queued, not raised here: the signal has to arrive once exec() is running, or there would
        // be no loop to leave.
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // never hang the suite
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_TRUE(window.isVisible());

    struct sigaction current = {};
    ASSERT_EQ(sigaction(signal, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << "the handler outlived its object";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignalTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& param) {
                             switch (param.param) {
                                 case SIGTERM:
                                     return "SIGTERM";
                                 case SIGINT:
                                     return "SIGINT";
                                 default:
                                     return "SIGHUP";
                             }
                         });

}  // namespace
}  // namespace korvan
