#include "quotedname.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "utf8.h"

namespace korvan {

namespace {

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

void AppendHex(std::string& out, char32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += Hex[(value >> shift) & 0xFu];
    }
}

}  // namespace

bool IsHiddenCharacter(char32_t c) {
    const auto* range = std::upper_bound(std::begin(HiddenRanges), std::end(HiddenRanges), c,
                                         [](char32_t v, const Range& r) { return v < r.first; });
    return range != std::begin(HiddenRanges) && c <= std::prev(range)->last;
}

std::string QuotedName(std::string_view name) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Character d = DecodeUtf8At(name, at);
        if (d.length == 0 || !IsHiddenCharacter(d.value)) {
            const std::size_t length = d.length == 0 ? 1 : d.length;
            quoted.append(name.substr(at, length));
            at += length;
            continue;
        }
        at += d.length;
        if (d.value == '\n') {
            quoted += "\\n";
        } else if (d.value == '\r') {
            quoted += "\\r";
        } else if (d.value == '\t') {
            quoted += "\\t";
        } else if (d.value < 0x80) {
            quoted += "\\x";
            AppendHex(quoted, d.value, 2);
        } else if (d.value <= 0xFFFF) {
            quoted += "\\u";
            AppendHex(quoted, d.value, 4);
        } else {
            quoted += "\\U";
            AppendHex(quoted, d.value, 8);
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace korvan
