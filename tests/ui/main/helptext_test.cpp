// SPDX-License-Identifier: MIT
#include "helptext.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

namespace korvan {
namespace {

// Runs of exactly `length` blanks.
std::size_t BlankRuns(std::string_view text, std::size_t length) {
    // Blanks are counted up in run and judged when the next other character arrives. In "a  b" the
    // run is 2 when b comes, so length 2 finds one run and length 1 finds none.
    std::size_t runs = 0;
    std::size_t run = 0;
    // The added letter closes a run that reaches the end of the text, which would otherwise go
    // uncounted.
    for (const char c : std::string(text) + "x") {
        if (c == ' ') {
            ++run;
            continue;
        }
        // A length of 0 would count the characters that follow no blank, so callers pass 1 or
        // more.
        runs += run == length ? 1 : 0;
        run = 0;
    }
    return runs;
}

TEST(HelpTextTest, TextsKeepTheirRunsOfBlanks) {
    struct Case {
        int index;
        std::size_t length;
        std::size_t doubleBlanks;
        std::size_t tripleBlanks;
    };
    // Row 5 has a triple run and no double one, because a run has to match the length exactly.
    const Case table[] = {
        {0, 0, 0, 0},   {1, 48, 0, 0},   {2, 92, 0, 0},   {3, 163, 1, 0}, {4, 19, 0, 0},
        {5, 117, 0, 1}, {6, 64, 0, 0},   {7, 165, 1, 0},  {8, 202, 2, 0}, {9, 77, 1, 0},
        {10, 81, 1, 0}, {11, 135, 1, 0}, {12, 126, 1, 0}, {13, 28, 0, 0}, {14, 95, 0, 0},
    };
    for (const Case& c : table) {
        const std::string_view text = HelpText(c.index);
        EXPECT_EQ(text.size(), c.length) << c.index;
        EXPECT_EQ(BlankRuns(text, 2), c.doubleBlanks) << c.index;
        EXPECT_EQ(BlankRuns(text, 3), c.tripleBlanks) << c.index;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos) << c.index;
    }
    EXPECT_EQ(HelpText(1), "Choose the disk drive... Use arrow keys or mouse");
    EXPECT_EQ(HelpText(4), "Click here to quit.");
}

// Adjacent literals join with nothing between them, so a blank at the end of a piece belongs to
// the text.
TEST(HelpTextTest, EachIndexGivesItsTextByteForByte) {
    const std::string_view texts[] = {
        "",
        "Choose the disk drive... Use arrow keys or mouse",
        "Choose the directory... Double click on directory or use arrows to move and space to "
        "select.",
        "Click or double-click on file(s) to select (multiple selections allowed using SHIFT or "
        "CONTROL).  Use arrows with SHIFT for multiple selections using the keyboard.",
        "Click here to quit.",
        "use filter parameters to see only matching file(s)...   Click on the box to type a "
        "pattern and click again to process",
        "Fill with a name to be used as a prefix on the target file(s)...",
        "What is the starting number for the target file(s)...  After changing this number click "
        "on the TARGET FILES or TARGET NUMBER window to update the TARGET NUMBER LIST.",
        "Numbers will grow or decay?  Fill here with the increment factor (positive or "
        "negative)...  After changing this number click on the TARGET FILES or TARGET NUMBER "
        "window to update the TARGET NUMBER LIST.",
        "Click here to select the file(s) to rename...  Use SHIFT click to select all.",
        "Click here to unselect the file(s) to rename...  Use SHIFT click to unselect all.",
        "Here you see the number assigned to the target file(s).  When scrolling this window, "
        "click on an item to update the TARGET FILES WINDOW",
        "In this column you see the file(s) to rename.  When scrolling this window, click on an "
        "item to update the TARGET NUMBER WINDOW",
        "Click here to start renaming",
        "Here you see a quick help about everything in this program; just place the mouse above "
        "the item",
    };
    // The sizes must agree before the loop, which reads texts up to HelpTextCount and would
    // otherwise run past the array.
    ASSERT_EQ(std::size(texts), static_cast<std::size_t>(HelpTextCount));
    for (int index = 0; index < HelpTextCount; ++index) {
        EXPECT_EQ(HelpText(index), texts[index]) << index;
    }
}

TEST(HelpTextTest, IndexOutsideTheTableGivesTheEmptyText) {
    // The table has 15 entries, 0 to 14, so -1 and 15 are the nearest indexes outside it; the
    // other two lie far off on either side.
    for (const int index : {-1, 15, 32767, -32768}) {
        EXPECT_TRUE(HelpText(index).empty()) << index;
    }
}

}  // namespace
}  // namespace korvan
