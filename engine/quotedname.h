#pragma once
// File names and paths as they appear inside a message's text.

#include <string>
#include <string_view>

namespace korvan {

// The name in double quotes, with line breaks, tabs and other control characters spelled out
// ("\n", "\t", "\x1B"), so a name cannot break the message's lines or pass for two names.
std::string QuotedName(std::string_view name);

}  // namespace korvan
