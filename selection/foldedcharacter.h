// SPDX-License-Identifier: MIT
#pragma once
// Characters of byte names, folded so that letters compare without regard to case.

#include <cstddef>
#include <string_view>

namespace korvan {

// One character of a name: a whole UTF-8 sequence, or a single byte that does not begin one.
struct FoldedCharacter {
    // The simple case folding of the character; a lone byte b gives NotACharacter + b, which is
    // no character's, so bytes that are not UTF-8 only ever equal themselves.
    char32_t folded;
    std::size_t length;  // bytes taken from the name
};

inline constexpr char32_t NotACharacter = 0x110000;

// Decodes strictly: overlong forms, surrogates and values past U+10FFFF are lone bytes.
FoldedCharacter FoldNonAscii(std::string_view s, std::size_t at);

// The character that begins at `at` (< s.size()). ASCII, the common case, stays inline.
inline FoldedCharacter FoldCharacterAt(std::string_view s, std::size_t at) {
    const auto byte = static_cast<unsigned char>(s[at]);
    if (byte < 0x80) {
        return {byte >= 'A' && byte <= 'Z' ? char32_t{byte} + ('a' - 'A') : char32_t{byte}, 1};
    }
    return FoldNonAscii(s, at);
}

}  // namespace korvan
