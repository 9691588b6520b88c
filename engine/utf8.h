// SPDX-License-Identifier: MIT
#pragma once
// Reading names, which are bytes, as UTF-8 one character at a time.

#include <cstddef>
#include <string_view>

namespace korvan {

struct Utf8Character {
    char32_t value;
    std::size_t length;  // bytes of the sequence; 0 where the bytes are not a valid one
};

// The character whose sequence begins at `at` (< s.size()). Decodes strictly: overlong forms,
// surrogates, values past U+10FFFF and cut-off sequences are not valid. Inline because the
// natural order and the filter read every character of up to a million names.
inline Utf8Character DecodeUtf8At(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The range the second byte must lie in keeps out overlong forms, surrogates and values past
    // U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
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

}  // namespace korvan
