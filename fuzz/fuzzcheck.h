// SPDX-License-Identifier: MIT
#pragma once
// The check of a fuzz target: a broken property aborts, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace korvan::fuzz {

// Prints what failed with the texts involved, escaped, then aborts.
inline void Fail(const char* what, std::string_view first, std::string_view second = {}) {
    const auto print = [](std::string_view text) {
        std::fputc('"', stderr);
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
                std::fprintf(stderr, "\\x%02X", static_cast<unsigned>(byte));
            } else {
                std::fputc(c, stderr);
            }
        }
        std::fputc('"', stderr);
    };
    std::fprintf(stderr, "\nproperty broken: %s\n  ", what);
    print(first);
    std::fputs("\n  ", stderr);
    print(second);
    std::fputc('\n', stderr);
    std::abort();
}

inline void Require(bool condition, const char* what, std::string_view first,
                    std::string_view second = {}) {
    if (!condition) {
        Fail(what, first, second);
    }
}

}  // namespace korvan::fuzz
