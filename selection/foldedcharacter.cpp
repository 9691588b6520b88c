// SPDX-License-Identifier: MIT
#include "foldedcharacter.h"

#include <QChar>

#include "utf8.h"

namespace korvan {

// Decodes and case-folds the sequence at a position; a failed decode still takes one byte, so
// scans advance.
FoldedCharacter FoldNonAscii(std::string_view s, std::size_t at) {
    const Utf8Character c = DecodeUtf8At(s, at);
    if (c.length == 0) {
        return {NotACharacter + static_cast<unsigned char>(s[at]), 1};
    }
    return {QChar::toCaseFolded(c.value), c.length};
}

}  // namespace korvan
