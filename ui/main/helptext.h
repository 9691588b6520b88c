// SPDX-License-Identifier: MIT
#pragma once
// The footer's help texts, one for each control that explains itself there.

#include <string_view>

namespace korvan {

inline constexpr int HelpTextCount = 15;

// The rows of the table, by the control each one explains; row 0 is the empty text.
enum HelpRow : int {
    HelpDrive = 1,
    HelpDirectory = 2,
    HelpFiles = 3,
    HelpQuit = 4,
    HelpFilter = 5,
    HelpPrefix = 6,
    HelpStart = 7,
    HelpIncrement = 8,
    HelpSelect = 9,
    HelpUnselect = 10,
    HelpNumbers = 11,
    HelpRenameList = 12,
    HelpRename = 13,
    HelpFooter = 14,
};

// The help text of row `Index` (0 to 14; 0 is the empty text). Other indexes give the empty text.
std::string_view HelpText(int Index);

}  // namespace korvan
