// SPDX-License-Identifier: MIT
#include "filterpattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvan {
namespace {

struct FilterCase {
    const char* name;
    std::string pattern;
    std::string fileName;
    bool matches;
};

class FilterPatternTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterPatternTest, Matches) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(FilterPattern(c.pattern).Matches(c.fileName), c.matches)
        << '"' << c.pattern << "\" on \"" << c.fileName << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterPatternTest,
    testing::Values(FilterCase{"StarDotStarWithExtension", "*.*", "a.txt", true},
                    FilterCase{"StarDotStarWithoutDot", "*.*", "README", true},
                    FilterCase{"EmptyTextMeansEverything", "", "README", true},
                    FilterCase{"BlanksOnlyMeanEverything", " ; ", "x", true},
                    FilterCase{"StarAlone", "*", "a.b.c", true},
                    FilterCase{"Extension", "*.txt", "notes.txt", true},
                    FilterCase{"OtherExtension", "*.txt", "notes.doc", false},
                    FilterCase{"WholeNameOnly", "*.txt", "notes.txt.bak", false},
                    FilterCase{"CaseInsensitive", "*.JPG", "holiday.jpg", true},
                    FilterCase{"CaseInsensitivePatternLower", "img*", "IMG_0001.JPG", true},
                    FilterCase{"QuestionIsOneCharacter", "a?c", "abc", true},
                    FilterCase{"QuestionNeedsACharacter", "a?c", "ac", false},
                    FilterCase{"QuestionTakesAWholeUtf8Character", "?.txt", "\xc3\xa9.txt", true},
                    FilterCase{"QuestionTakesAnInvalidByte", "?.txt", "\xff.txt", true},
                    FilterCase{"NonAsciiLiteral", "\xc3\xa9*", "\xc3\xa9t\xc3\xa9", true},
                    FilterCase{"NonAsciiCaseInsensitive", "a\xc3\xa7\xc3\xa3o*",
                               "A\xc3\x87\xc3\x83O.txt", true},
                    FilterCase{"NonAsciiOtherLetter", "\xc3\xa9*", "\xc3\xa8t\xc3\xa9", false},
                    FilterCase{"OverlongBytesAreNotALetter", "a*", "\xe0\x81\x81.txt", false},
                    FilterCase{"InvalidBytesMatchThemselves", "\xff*", "\xff.txt", true},
                    FilterCase{"SecondOfSeveral", "*.txt;*.doc", "a.doc", true},
                    FilterCase{"BlanksAroundSeveral", " *.txt ; *.doc ", "a.doc", true},
                    FilterCase{"NoneOfSeveral", "*.txt;*.doc", "a.png", false},
                    FilterCase{"TrailingDotStarAcceptsNoDot", "IMG*.*", "IMG001", true},
                    FilterCase{"TrailingDotStarStillNeedsThePrefix", "IMG*.*", "DSC001", false},
                    FilterCase{"SlashMatchesNothing", "sub/*.txt", "sub/a.txt", false},
                    FilterCase{"SlashOnlyLeavesOthers", "*/*;*.txt", "a.txt", true},
                    FilterCase{"SlashPatternIsNotEmpty", "/", "a", false},
                    FilterCase{"StarsInTheMiddle", "a*b*c", "axxbyyc", true},
                    FilterCase{"StarsInTheMiddleMissing", "a*b*c", "axxcyyb", false},
                    FilterCase{"LiteralStarDotStarLater", "x;*.*", "anything", true},
                    FilterCase{"TabsAroundSeveral", "\t*.txt\t;\t*.doc\t", "a.doc", true},
                    FilterCase{"DoubleStarMatchesNothingToo", "a**", "a", true},
                    FilterCase{"DoubleStarStillNeedsThePrefix", "a**", "b", false},
                    // A dot before a wildcard also matches the end of the name, so "*1.*"
                    // lists "a.b1" as the file list always has.
                    FilterCase{"DotBeforeStarMatchesTheEnd", "*1.*", "a.b1", true},
                    FilterCase{"DotBeforeStarWithTheDigitElsewhere", "*1.*", "a1b.c", false},
                    FilterCase{"QuestionBeforeADotMayBeNone", "a?.txt", "a.txt", true},
                    FilterCase{"QuestionAtTheEndMayBeNone", "ab?", "ab", true},
                    FilterCase{"QuestionNeverTakesADot", "a?b", "a.b", false},
                    FilterCase{"QuestionRunEndsAtADot", "a??.txt", "ab.txt", true},
                    FilterCase{"QuestionRunStillNeedsTheDot", "a??txt", "ab.txt", false},
                    FilterCase{"NoExtensionNeedsNoDot", "*.", "photo.jpg", false},
                    FilterCase{"NoExtensionAnyCase", "READ*.", "readme", true},
                    FilterCase{"NoExtensionOfSeveral", "*.txt;*.", "Makefile", true},
                    // Names here may end in a dot or a blank, which the file list's own
                    // volumes never allowed; a final dot is then the name's own.
                    FilterCase{"NoExtensionTakesAFinalDot", "*.", "draft.", true},
                    FilterCase{"FinalDotOfTheName", "draft.", "draft.", true},
                    FilterCase{"FinalDotAlsoMeansNoExtension", "draft.", "draft", true},
                    FilterCase{"TwoFinalDotsNeedADot", "*..", "draft", false},
                    FilterCase{"TwoFinalDotsOnAFinalDot", "*..", "draft.", true},
                    FilterCase{"FinalBlankOfTheName", "* ", "draft ", true},
                    // "<", ">" and '"' are ordinary characters in names here.
                    FilterCase{"AngleBracketIsLiteral", "<.txt", "a.txt", false},
                    FilterCase{"QuoteIsLiteral", "a\"txt", "a.txt", false}),
    [](const testing::TestParamInfo<FilterCase>& row) { return std::string(row.param.name); });

// The long-name results of Wine's test_FindFirstFile_wildcards (dlls/kernel32/tests/file.c),
// recorded on Windows: for each pattern, the files of this set it lists. Left out:
// - the entries "." and "..", which the file list never shows;
// - names Windows lists only through their 8.3 short names (".a" is "A~1" there, which "*."
//   matches), and there are no short names here;
// - the rows whose patterns begin with a blank or end in a run of dots and blanks: Windows strips
//   such a run because its names cannot end in one, and here they can, while blanks around a
//   pattern are always dropped (so "*.txt; *.doc" works);
// - the rows with "<", ">" and '"', which Windows reads as wildcards and which are ordinary
//   characters of names here.
// Plus, from ReactOS's FsRtlExpression.c, the rows of "F0_*.*" (which Windows hands on as the
// expression F0_<"*): the names ending in a dot that the volumes there could hold.
TEST(FilterPattern, ListsWhatTheWindowsFileListLists) {
    const std::vector<std::string> files = {"..a",  "..a.a", ".a",   ".a..a", ".a.a",
                                            ".aaa", "a",     "a..a", "a.a",   "a.a.a",
                                            "aa",   "aaa",   "aaaa", " .a"};
    const std::vector<std::string> all = files;
    const std::vector<std::string> leadingDot = {"..a", "..a.a", ".a", ".a..a", ".a.a", ".aaa"};
    const std::vector<std::string> noDot = {"a", "aa", "aaa", "aaaa"};
    struct Row {
        const char* pattern;
        std::vector<std::string> listed;
    };
    const Row rows[] = {
        {"*.*.*", all},
        {"*.*.", all},
        {".*.*", leadingDot},
        {"*.*", all},
        {".*", leadingDot},
        {". *", {}},
        {"*.", noDot},
        {"*", all},
        {"*..*", {"..a", "..a.a", ".a..a", "a..a"}},
        {".*.", {".a", ".aaa"}},
        {"..*", {"..a", "..a.a"}},
        {"**", all},
        {"**.", all},
        {"* . *", {}},
        {"..* ", {"..a", "..a.a"}},
        {"* .*.", {" .a"}},
        {"a*.", noDot},
        {"*a ", all},
        {"*aa*", {".aaa", "aa", "aaa", "aaaa"}},
        {"aa*.", {"aa", "aaa", "aaaa"}},
        {"aa.*", {"aa"}},
        {"a a*.*", {}},
        {"aa*.*", {"aa", "aaa", "aaaa"}},
        {"a ?.*", {}},
        {"? a.*", {}},
        {"a* a", {}},
        {"* *", {" .a"}},
        {"* .a", {" .a"}},
        {"** .a", {" .a"}},
        {"aa? ", {"aa", "aaa"}},
        {"*.a", {"..a", "..a.a", ".a", ".a..a", ".a.a", "a..a", "a.a", "a.a.a", " .a"}},
        {"?", {"a"}},
        {"?.", {"a"}},
        {"?. ", {"a"}},
        {"? .*", {}},
        {"??.", {"a", "aa"}},
        {"??. ", {"a", "aa"}},
        {"???.", {"a", "aa", "aaa"}},
        {"?.??.", {".a", "a", "a.a", " .a"}},
        {". ?", {}},
    };
    for (const Row& row : rows) {
        const FilterPattern pattern(row.pattern);
        std::vector<std::string> listed;
        for (const std::string& file : files) {
            if (pattern.Matches(file)) {
                listed.push_back(file);
            }
        }
        std::vector<std::string> expected;  // in the order of `files`
        for (const std::string& file : files) {
            if (std::find(row.listed.begin(), row.listed.end(), file) != row.listed.end()) {
                expected.push_back(file);
            }
        }
        EXPECT_EQ(listed, expected) << '"' << row.pattern << '"';
    }

    const FilterPattern f0("F0_*.*");
    for (const char* name : {"F0_", "F0_.", "F0_001", "F0_001.", "F0_001.txt", "f0_001.txt"}) {
        EXPECT_TRUE(f0.Matches(name)) << name;
    }
    for (const char* name : {"SETUP.EXE", ".", ".."}) {
        EXPECT_FALSE(f0.Matches(name)) << name;
    }
}

TEST(FilterPattern, ManyStarsDoNotBacktrackWithoutEnd) {
    // Exponential backtracking would not finish this in a lifetime.
    const std::string name(10000, 'a');
    const FilterPattern pattern("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b");
    EXPECT_FALSE(pattern.Matches(name));
    EXPECT_TRUE(pattern.Matches(name + "b"));
    // The same with the wildcards that stop at dots, on a name of dots.
    const std::string dots(10000, '.');
    const FilterPattern dotted("*.*.?*.?*.?*.?*.?*.?*.?*.?*.?*.?*.?*.?*.?*.?*.x");
    EXPECT_FALSE(dotted.Matches(dots));
    EXPECT_TRUE(dotted.Matches(dots + "x"));
}

TEST(FilterPattern, LongPatternsFollowTheSameRules) {
    const FilterPattern jokers(std::string(100, '?') + ".x");  // more positions than a word holds
    EXPECT_TRUE(jokers.Matches("a.x"));
    EXPECT_TRUE(jokers.Matches(std::string(100, 'a') + ".X"));
    EXPECT_FALSE(jokers.Matches(std::string(101, 'a') + ".x"));
    EXPECT_FALSE(jokers.Matches("a.b.x"));
    // The only ways left after the "x" stand first in each word of the set: the star's and the
    // "?"'s at position 64; the "?" may take nothing at the end.
    const FilterPattern wordStarts("*" + std::string(62, 'b') + "x?");
    EXPECT_TRUE(wordStarts.Matches(std::string(62, 'b') + "x"));
}

TEST(FilterPattern, SaysWhenItMatchesEverything) {
    EXPECT_TRUE(FilterPattern("*.*").MatchesEverything());
    EXPECT_TRUE(FilterPattern("").MatchesEverything());
    EXPECT_TRUE(FilterPattern("*.txt;*").MatchesEverything());
    EXPECT_FALSE(FilterPattern("*.txt").MatchesEverything());
    EXPECT_FALSE(FilterPattern("a/b").MatchesEverything());
}

}  // namespace
}  // namespace korvan
