#pragma once
// How a file name's bytes are shown in the lists.

#include <QString>
#include <string_view>

namespace korvan {

// The name decoded from UTF-8, with invalid bytes and the characters that never show as
// themselves (IsHiddenCharacter: controls, line separators, bidirectional and other invisible
// format characters) drawn as the replacement character, a glyph every font has. So a line
// break keeps a row one line high, a name cannot pass for two names, and an override cannot
// turn "photo.exe" into "photoexe.png". The bytes themselves are never changed.
QString DisplayName(std::string_view bytes);

}  // namespace korvan
