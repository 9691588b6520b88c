#pragma once
// The footer's help texts, one for each control that explains itself there.

#include <string_view>

namespace korvan {

inline constexpr int HelpTextCount = 15;

// The help text of row `Index` (0 to 14; 0 is the empty text). Other indexes give the empty text.
std::string_view HelpText(int Index);

}  // namespace korvan
