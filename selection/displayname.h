// SPDX-License-Identifier: MIT
#pragma once
// How a file name's bytes are shown in the lists.

#include <QString>
#include <string_view>

namespace korvan {

// The name as the messages spell it (SpelledName): characters that never show as themselves
// (controls, line separators, bidirectional and other invisible format characters) and bytes
// that are not UTF-8 spelled out ("\n", "\u202E", "\xFF"), a backslash doubled. So a line break
// keeps a row one line high, an override cannot turn "photo.exe" into "photoexe.png", and two
// names never look the same. The bytes themselves are never changed.
QString DisplayName(std::string_view bytes);

}  // namespace korvan
