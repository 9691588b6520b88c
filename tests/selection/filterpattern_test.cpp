#include "filterpattern.h"

#include <gtest/gtest.h>

#include <string>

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
                    FilterCase{"LiteralStarDotStarLater", "x;*.*", "anything", true}),
    [](const testing::TestParamInfo<FilterCase>& row) { return std::string(row.param.name); });

TEST(FilterPattern, ManyStarsDoNotBacktrackWithoutEnd) {
    // Exponential backtracking would not finish this in a lifetime.
    const std::string name(10000, 'a');
    const FilterPattern pattern("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b");
    EXPECT_FALSE(pattern.Matches(name));
    EXPECT_TRUE(pattern.Matches(name + "b"));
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
