#include "quotedname.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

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

// The code point of the UTF-8 sequence at `at`, with its length; length 0 where the bytes there
// are not a valid sequence.
struct Decoded {
    char32_t value;
    std::size_t length;
};

Decoded DecodeAt(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return {lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 0};
    }
    if (s.size() - at < length) {
        return {0, 0};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(s[at + k]);
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
            return {0, 0};
        }
        value = (value << 6) | (byte & 0x3Fu);
    }
    return {value, length};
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
        const Decoded d = DecodeAt(name, at);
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
