// Test entry point for tests that mount file systems: enters a private mount namespace first,
// then runs the tests with widgets under the offscreen platform.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <QApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "privatemounts.h"

namespace korvan::test {

namespace {

std::string refusal = "not entered";

// A new namespace is only half private while "/" is shared: mounts under it would still
// propagate back to the machine's table.
std::string EnterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("unshare: ") + std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("making / private: ") + std::strerror(errno);
    }
    return {};
}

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
