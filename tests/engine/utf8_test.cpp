// SPDX-License-Identifier: MIT
#include "utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace korvan {
namespace {

// The edges of each range of lead and second bytes, from both sides.
TEST(Utf8Test, ReadsValidSequencesWholeAndNothingElse) {
    struct Case {
        std::string_view bytes;
        char32_t value;
        std::size_t length;  // 0: not a character
    };
    const Case cases[] = {
        {std::string_view("\x00", 1), 0x00, 1},
        {"\x7f", 0x7F, 1},
        {"\x80\x80", 0, 0},  // a continuation byte cannot lead
        {"\xc1\xbf", 0, 0},  // overlong two-byte form
        {"\xc2\x80", 0x80, 2},
        {"\xdf\xbf", 0x7FF, 2},
        {"\xe0\x9f\xbf", 0, 0},  // overlong three-byte form
        {"\xe0\xa0\x80", 0x800, 3},
        {"\xed\x9f\xbf", 0xD7FF, 3},
        {"\xed\xa0\x80", 0, 0},  // a surrogate
        {"\xee\x80\x80", 0xE000, 3},
        {"\xef\xbf\xbf", 0xFFFF, 3},
        {"\xf0\x8f\xbf\xbf", 0, 0},  // overlong four-byte form
        {"\xf0\x90\x80\x80", 0x10000, 4},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
        {"\xf4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xf5\x80\x80\x80", 0, 0},
        {"\xff", 0, 0},
        {"\xe2\x82", 0, 0},          // cut off at the end
        {"\xe2\x28\xa1", 0, 0},      // second byte not a continuation
        {"\xf0\x9f\x98\x41", 0, 0},  // last byte not a continuation
        {"\xe2\x82\xc0", 0, 0},      // last byte past the continuations
        {"\xe2\x82\xac"
         "x",
         0x20AC, 3},  // what follows is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const Utf8Character decoded = DecodeUtf8At(c.bytes, 0);
        EXPECT_EQ(decoded.length, c.length);
        if (c.length != 0) {
            EXPECT_EQ(decoded.value, c.value);
        }
    }
}

// A sequence is cut off by the end of the view, not by the bytes that lie beyond it.
TEST(Utf8Test, ReadsNothingPastTheEndOfTheView) {
    const std::string_view name = "a\xe2\x82\xac";
    EXPECT_EQ(DecodeUtf8At(name.substr(0, 3), 1).length, 0u);
    EXPECT_EQ(DecodeUtf8At(name, 1).length, 3u);
}

}  // namespace
}  // namespace korvan
