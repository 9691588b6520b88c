#include "foldedcharacter.h"

#include <QChar>

namespace korvan {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

FoldedCharacter FoldNonAscii(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const FoldedCharacter lone{NotACharacter + lead, 1};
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
        return lone;
    }
    if (s.size() - at < length) {
        return lone;
    }
    const auto second = static_cast<unsigned char>(s[at + 1]);
    if (second < low || second > high) {
        return lone;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(s[at + k]);
        if (!IsContinuation(byte)) {
            return lone;
        }
        value = (value << 6) | (byte & 0x3Fu);
    }
    return {QChar::toCaseFolded(value), length};
}

}  // namespace korvan
