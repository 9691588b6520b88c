// SPDX-License-Identifier: MIT
// Test entry point for tests that mount file systems: enters a private mount namespace first,
// then runs the tests with widgets under the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "privatemounts.h"

namespace korvan::test {

namespace {

std::string refusal = "not entered";

}  // namespace

const std::string& PrivateMountsRefusal() {
    return refusal;
}

}  // namespace korvan::test

int main(int argc, char** argv) {
    // Before QApplication, whose threads would stay in the machine's namespace.
    korvan::test::refusal = korvan::test::EnterPrivateMounts();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
