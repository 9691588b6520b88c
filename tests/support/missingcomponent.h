// SPDX-License-Identifier: MIT
#pragma once
// A test whose real component (a mount namespace, a loop device, a second file system) is missing
// here. In CI (CI=true) that is a failure, so that a run cannot pass without the checks that need
// it; elsewhere the test is skipped, saying why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace korvan::test {

// Whether the tests run in CI, where a missing real component is a failure.
inline bool InContinuousIntegration() {
    const char* const ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace korvan::test

// Skips the test because `why` (a real component is missing); in CI, fails it instead. Like
// GTEST_SKIP and FAIL it returns from the function it is in only: a test that calls a helper
// using it ends itself, `ASSERT_NO_FATAL_FAILURE(Helper()); if (IsSkipped()) return;`.
#define KORVAN_MISSING_COMPONENT(why)                  \
    do {                                               \
        if (korvan::test::InContinuousIntegration()) { \
            FAIL() << "missing in CI: " << (why);      \
        }                                              \
        GTEST_SKIP() << (why);                         \
    } while (false)
