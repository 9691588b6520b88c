// SPDX-License-Identifier: MIT
#include "quotedname.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "utf8.h"

namespace korvan {

namespace {

// Turns a name's bytes into printable text in one pass from left to right. Each step decodes one
// character, looks it up in a sorted table of hidden ranges, and either copies its bytes or
// appends an escape. Bytes that do not decode are escaped one at a time. No state outlives a call.
struct Range {
    char32_t first;
    char32_t last;
};

// Controls (Cc), format characters (Cf), line (Zl) and paragraph (Zp) separators, as of
// Unicode 15.1.
constexpr Range HiddenRanges[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

constexpr char Hex[] = "0123456789ABCDEF";

// Leading zeros are kept: the fixed width shows where an escape ends when the name goes on with a
// hex digit.
void AppendHex(std::string& out, char32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += Hex[(value >> shift) & 0xFu];
    }
}

}  // namespace

bool IsHiddenCharacter(char32_t c) {
    // Finds the first range starting after `c`, so only the one before it can hold `c`. This needs
    // the table ascending and without overlaps. U+200D lands on 0x2028, and the range before,
    // 0x200B to 0x200F, contains it.
    const auto* range = std::upper_bound(std::begin(HiddenRanges), std::end(HiddenRanges), c,
                                         [](char32_t v, const Range& r) { return v < r.first; });
    return range != std::begin(HiddenRanges) && c <= std::prev(range)->last;
}

std::string SpelledName(std::string_view name) {
    std::string spelled;
    spelled.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Character d = DecodeUtf8At(name, at);
        if (d.length == 0) {
            // Always 0x80 or above, so never the spelling of a character: "\x00" to "\x7F" are.
            spelled += "\\x";
            AppendHex(spelled, static_cast<unsigned char>(name[at]), 2);
            // Only one byte is passed over, so a valid character right after a broken sequence is
            // still decoded.
            ++at;
            continue;
        }
        if (d.value == '\\') {
            spelled += "\\\\";
        } else if (!IsHiddenCharacter(d.value)) {
            spelled.append(name.substr(at, d.length));
        } else if (d.value == '\n') {
            spelled += "\\n";
        } else if (d.value == '\r') {
            spelled += "\\r";
        } else if (d.value == '\t') {
            spelled += "\\t";
        } else if (d.value < 0x80) {
            // U+0080 to U+009F take the four-digit form below, which leaves "\x80" and up to stray
            // bytes.
            spelled += "\\x";
            AppendHex(spelled, d.value, 2);
        } else if (d.value <= 0xFFFF) {
            spelled += "\\u";
            AppendHex(spelled, d.value, 4);
        } else {
            spelled += "\\U";
            AppendHex(spelled, d.value, 8);
        }
        at += d.length;
    }
    return spelled;
}

std::string QuotedName(std::string_view name) {
    return '"' + SpelledName(name) + '"';
}

}  // namespace korvan
