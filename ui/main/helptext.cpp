// SPDX-License-Identifier: MIT
#include "helptext.h"

#include <array>
#include <cstddef>

namespace korvan {

namespace {

// The runs of blanks inside the texts belong to them.
constexpr std::array<std::string_view, HelpTextCount> HelpTexts = {
    "",
    "Choose the disk drive... Use arrow keys or mouse",
    "Choose the directory... Double click on directory or use arrows to move and space to select.",
    "Click or double-click on file(s) to select (multiple selections allowed using SHIFT or "
    "CONTROL).  Use arrows with SHIFT for multiple selections using the keyboard.",
    "Click here to quit.",
    "use filter parameters to see only matching file(s)...   Click on the box to type a pattern "
    "and click again to process",
    "Fill with a name to be used as a prefix on the target file(s)...",
    "What is the starting number for the target file(s)...  After changing this number click on "
    "the TARGET FILES or TARGET NUMBER window to update the TARGET NUMBER LIST.",
    "Numbers will grow or decay?  Fill here with the increment factor (positive or negative)...  "
    "After changing this number click on the TARGET FILES or TARGET NUMBER window to update the "
    "TARGET NUMBER LIST.",
    "Click here to select the file(s) to rename...  Use SHIFT click to select all.",
    "Click here to unselect the file(s) to rename...  Use SHIFT click to unselect all.",
    "Here you see the number assigned to the target file(s).  When scrolling this window, click on "
    "an item to update the TARGET FILES WINDOW",
    "In this column you see the file(s) to rename.  When scrolling this window, click on an item "
    "to update the TARGET NUMBER WINDOW",
    "Click here to start renaming",
    "Here you see a quick help about everything in this program; just place the mouse above the "
    "item",
};

}  // namespace

// The view points into string literals, so it stays valid for the whole run and the caller owns
// nothing. Rows are found by position alone: a text inserted in the middle of the table moves each
// later one, and the HelpRow values must move with it.
std::string_view HelpText(int Index) {
    // Tested while still signed: -1 and 15 are both turned away here, whereas -1 cast to size_t
    // would become a huge index.
    if (Index < 0 || Index >= HelpTextCount) {
        // This view has a null data pointer, unlike row 0, so test for no text with empty().
        return {};
    }
    // The subscript does no range check of its own and relies on the test above.
    return HelpTexts[static_cast<std::size_t>(Index)];
}

}  // namespace korvan
