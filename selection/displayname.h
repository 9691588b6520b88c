#pragma once
// How a file name's bytes are shown in the lists.

#include <QString>
#include <string_view>

namespace korvan {

// The name decoded from UTF-8, with invalid bytes and control characters shown as the
// replacement character (a glyph every font has), so a line break in a name keeps its row one
// line high and cannot pass for two names. The bytes themselves are never changed.
QString DisplayName(std::string_view bytes);

}  // namespace korvan
