// SPDX-License-Identifier: MIT
// The naming rules: number reading and writing, padding, extensions, target names, the preview
// column and the last target number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "naming.h"

namespace korvan {
namespace {

// Text too large for a double is expected to read as this value, not as infinity: 1e999 gives
// Largest and -1e999 gives -Largest. NumericValue must stay finite, because the runs below go on
// adding to what it returns.
constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(NumericValue, ReadsTheNumberAtTheStartOfTheText) {
    struct Row {
        const char* text;
        double value;
    };
    // One followed by 400 zeros is 1e400, well past the largest double of about 1.8e308. It stays
    // too large even with the exponent of the next string, since 1e395 is still out of range.
    const std::string fourHundredZeros = "1" + std::string(400, '0');
    // 1e395 with letters after the exponent, which must not count as exponent digits.
    const std::string tailAfterExponent = fourHundredZeros + "e-5xx";
    // 1e-400, too small, though its exponent is positive: every digit stands after the point.
    const std::string pointFirst = "." + std::string(400, '0') + "1e1";
    // 1e400, too large, though its exponent is negative: the digits before the point outweigh it.
    const std::string negativeExponent = "1" + std::string(1000, '0') + "e-600";
    // Some rows hold c_str() pointers into the strings above, so those strings must be declared
    // first and stay unchanged until the loop has ended. The rows with inner blanks show that
    // blanks are skipped within a number too: "1 2" reads as 12 and "1 e 2" as 100. A letter, or a
    // second point, ends the number instead.
    const Row rows[] = {
        {"0001", 1},
        {"+1", 1},
        {"-2", -2},
        {"2.5", 2.5},
        {"12abc", 12},
        {"1 2", 12},
        {" \t\n-\t3 ", -3},
        {"- 4.5", -4.5},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1,5", 1},  // "." is the only separator, whatever the locale
        {"1e3", 1000},
        {"1E+3", 1000},
        {"2.5e-1", 0.25},
        {"1 e 2", 100},
        {"2e + 3", 2000},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"e5", 0},
        {"0x10", 0},
        {"\r5", 0},  // only blanks, tabs and line feeds are skipped
        {"1e999", Largest},
        {"-1e999", -Largest},
        {"1e99999999999999999999", Largest},
        {"1e-999", 0},
        {"0e999999", 0},
        {"0.000e5", 0},
        {fourHundredZeros.c_str(), Largest},
        {tailAfterExponent.c_str(), Largest},
        {pointFirst.c_str(), 0},
        {negativeExponent.c_str(), Largest},
    };
    for (const Row& row : rows) {
        // In a buffer of its own length, so that a read past the end shows under the sanitizers.
        const std::string_view text = row.text;
        const std::vector<char> exact(text.begin(), text.end());
        // The copy has no terminating zero, so the length of the view is the one thing that ends
        // the text. For the row "" the view has length 0 and its pointer may be null.
        const double value = NumericValue(std::string_view(exact.data(), exact.size()));
        EXPECT_EQ(value, row.value) << '"' << row.text << '"';
        EXPECT_TRUE(std::isfinite(value)) << '"' << row.text << '"';
    }
    // Minus zero compares equal to zero, so the EXPECT_EQ in the loop would accept it. The sign
    // has to be asked for separately, here for a written "-0" and below for a negative number too
    // small to be held.
    EXPECT_FALSE(std::signbit(NumericValue("-0"))) << "minus zero would be written with a sign";
    EXPECT_FALSE(std::signbit(NumericValue("-1e-999")));
}

// A value exactly between two integers goes to the even one, so 2.5 gives 2 but 3.5 gives 4.
// 0.49999999999999994 is the largest double below one half: adding 0.5 and cutting off the
// fraction would wrongly give 1. 1e300 must come back unchanged, which rules out a detour through
// an integer type.
TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
    const double rows[][2] = {
        {2.5, 2}, {3.5, 4}, {-0.5, 0},  {-1.5, -2}, {-2.5, -2},     {0.5, 0},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {-0.4, 0},  {1e300, 1e300}, {0.49999999999999994, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RoundHalfEven(row[0]), row[1]) << row[0];
    }
    // The row for -0.5 would also pass with minus zero, as the two compare equal, hence the extra
    // look at the sign.
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.5)));
}

// A number that is not negative starts with a blank where the minus sign would stand. At most 15
// significant digits are written, which turns 0.1 + 0.2 into 0.3 and cuts one third after 15
// threes. 999999999999999 still fits in 15 digits, while 1e15 needs 16 and switches to an
// exponent. Infinities are written as the largest double with their sign, and a NaN as 0.
TEST(NumberText, WritesSignPositionAndShortestDigits) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {7, " 7"},
        {0, " 0"},
        {-0.0, " 0"},
        {-3, "-3"},
        {-32769, "-32769"},
        {3.5, " 3.5"},
        {-0.25, "-0.25"},
        {0.1 + 0.2, " 0.3"},
        {1.0 / 3.0, " 0.333333333333333"},
        {123456.5, " 123456.5"},
        {999999999999999, " 999999999999999"},
        {1e15, " 1e+15"},
        {123456789012345678.0, " 1.23456789012346e+17"},
        {1e20, " 1e+20"},
        {-1e20, "-1e+20"},
        {0.00001, " 1e-05"},
        {Inf, " 1.79769313486232e+308"},
        {-Inf, "-1.79769313486232e+308"},
        {std::numeric_limits<double>::quiet_NaN(), " 0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NumberText(row.value), row.text) << row.value;
    }
}

// The number texts of successive targets, as a run gives them.
std::vector<std::string> RunTexts(const std::string& start, const std::string& increment,
                                  std::size_t count) {
    // The first target carries the start text exactly as typed, whatever number it reads as.
    // Padding begins with the second target, so a count of 0 or 1 gives just the start text.
    std::vector<std::string> texts{start};
    double value = NumericValue(start);
    const double step = NumericValue(increment);
    while (texts.size() < count) {
        // The running value keeps its sign and fraction, and only the text loses the sign.
        // Counting from 2 by -1 the value reaches -1 while the text says "1". Reading the value
        // back from the text would make the run turn round at zero.
        value += step;
        // The width comes from the text just before, not from the start text, so a width once
        // reached is kept: from 10000 by -9998 the next text is "00002".
        texts.push_back(PadNumber(value, texts.back()));
    }
    return texts;
}

// Each text is padded with zeros to the width of the previous one, and the point of a fraction
// counts as a character: 0001 plus 2.5 gives "03.5", then "0006". Width is counted in characters
// and not in bytes: the two-letter start text of four bytes gives "01". A start without a number
// reads as 0 but still sets the width, so "abc" is followed by "001".
TEST(PadNumber, CarriesTheWidthFromTargetToTarget) {
    struct Row {
        const char* name;
        const char* start;
        const char* increment;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {"leading zeros kept", "0001", "+1", {"0001", "0002", "0003"}},
        {"width grows", "8", "1", {"8", "9", "10", "11"}},
        {"width grows past zeros", "098", "1", {"098", "099", "100", "101"}},
        {"counting down", "10", "-3", {"10", "07", "04", "01"}},
        {"sign dropped", "2", "-1", {"2", "1", "0", "1"}},
        {"text start", "abc", "1", {"abc", "001", "002"}},
        {"empty start", "", "1", {"", "1", "2"}},
        {"blank start kept", " 5", "1", {" 5", "06"}},
        {"unrounded increment", "0001", "2.5", {"0001", "03.5", "0006"}},
        {"width never shrinks", "10000", "-9998", {"10000", "00002"}},
        {"wide values", "99999", "40000", {"99999", "139999", "179999"}},
        {"width in characters", "\xC3\xA4\xC3\xA4", "1", {"\xC3\xA4\xC3\xA4", "01"}},
        {"huge value", "1e20", "1", {"1e20", "1e+20"}},
        {"overflow saturates", "1e999", "1e999", {"1e999", "1.79769313486232e+308"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RunTexts(row.start, row.increment, row.texts.size()), row.texts) << row.name;
    }
}

// The text at index k belongs to the number k + 1, so index 9998 holds "9999" and index 9999 is
// the first with five digits. The run goes on to 10010 to show that the new width stays.
TEST(PadNumber, CarriesFrom9999To10000AndKeepsFiveDigits) {
    const std::vector<std::string> texts = RunTexts("0001", "+1", 10010);
    EXPECT_EQ(texts[8], "0009");
    EXPECT_EQ(texts[9], "0010");
    EXPECT_EQ(texts[9998], "9999");
    EXPECT_EQ(texts[9999], "10000");
    EXPECT_EQ(texts[10000], "10001");
    EXPECT_EQ(texts[10009], "10010");
}

// The extension is what follows the first dot, so "archive.tar.gz" gives "tar.gz" and ".profile"
// gives "profile". A rule that is not exactly "*" is itself the extension, character for
// character: "**" and "* " are no wildcards, and ".txt" keeps its dot.
TEST(Extensions, FirstDotCountsAndTheRuleStarKeepsIt) {
    struct Row {
        const char* name;
        const char* rule;
        const char* extension;
    };
    const Row rows[] = {
        {"letter.doc", "*", "doc"},
        {"archive.tar.gz", "*", "tar.gz"},
        {".profile", "*", "profile"},
        {"README", "*", ""},
        {"notes.", "*", ""},
        {"a..b", "*", ".b"},
        {"a.jpg", "", ""},
        {"a.jpg", " ", " "},
        {"a.jpg", ".txt", ".txt"},
        {"a.jpg", "**", "**"},
        {"a.jpg", "* ", "* "},
        {"README", "txt", "txt"},
    };
    for (const Row& row : rows) {
        // ExtractExtension takes no rule, so its result can be compared with the expected column
        // only in the rows whose rule keeps the file's own extension.
        if (std::string_view(row.rule) == "*") {
            EXPECT_EQ(ExtractExtension(row.name), row.extension) << row.name;
        }
        EXPECT_EQ(TargetExtension(row.name, row.rule), row.extension)
            << row.name << " with rule \"" << row.rule << '"';
    }
}

// The target name on its own, through the run's appending call.
std::string TargetName(std::string_view prefix, std::string_view numberText,
                       std::string_view extension) {
    // AppendTargetName adds to what the string already holds, so each call here starts from an
    // empty one.
    std::string name;
    AppendTargetName(name, prefix, numberText, extension);
    return name;
}

TEST(TargetName, NothingBetweenPrefixAndNumberNoDotWithoutExtension) {
    EXPECT_EQ(TargetName("P", "", "txt"), "P.txt");
    // A dot is put before an extension that is not empty, even if the extension brings its own,
    // which gives two dots here.
    EXPECT_EQ(TargetName("A", "01", ".txt"), "A01..txt");
    EXPECT_EQ(TargetName("A", "01", ""), "A01");
    EXPECT_EQ(TargetName("", "", ""), "");
    // The buffer of the previous file is added to, not replaced: the run clears it.
    std::string buffer = "A01.txt";
    AppendTargetName(buffer, "B", "02", "");
    EXPECT_EQ(buffer, "A01.txtB02");

    // The whole chain: the case of a kept extension is unchanged and an entry without
    // extension gives a name without a trailing dot.
    const std::vector<std::string> entries{"a.jpg", "b.JPG", "c"};
    std::vector<std::string> targets;
    std::string number = "0001";
    double value = NumericValue(number);
    // The name is built before the value moves on, so the first entry gets the start text
    // untouched. Each later number is padded to the one before it: the value 2 after "0001"
    // becomes "0002".
    for (const std::string& entry : entries) {
        targets.push_back(TargetName("UNTITLED", number, TargetExtension(entry, "*")));
        value += NumericValue("+1");
        number = PadNumber(value, number);
    }
    EXPECT_EQ(targets,
              (std::vector<std::string>{"UNTITLED0001.jpg", "UNTITLED0002.JPG", "UNTITLED0003"}));
}

// The number column shows these values, written by NumberText.
TEST(NumberValues, StepByTheUnroundedIncrementAsTheRunDoes) {
    struct Row {
        const char* name;
        const char* start;
        const char* increment;
        std::vector<std::string> numbers;
    };
    // Unlike the numbers in the target names, these are neither padded nor stripped of their sign:
    // 2 counted down by 1 ends in "-1" here, where PadNumber gives "1". In the last row the second
    // value overflows to infinity, which NumberText writes like the largest double.
    const Row rows[] = {
        {"counting up", "0001", "+1", {" 1", " 2", " 3"}},
        {"counting down", "10", "-3", {" 10", " 7", " 4", " 1"}},
        {"below zero", "2", "-1", {" 2", " 1", " 0", "-1"}},
        {"a fraction is not rounded", "0001", "2.5", {" 1", " 3.5", " 6"}},
        {"no number reads as 0", "abc", "x", {" 0", " 0"}},
        {"beyond 16 bits", "99999", "40000", {" 99999", " 139999", " 179999"}},
        {"below -32768", "-32768", "-1", {"-32768", "-32769"}},
        {"non-finite", "1e999", "1e999", {" 1.79769313486232e+308", " 1.79769313486232e+308"}},
    };
    for (const Row& row : rows) {
        NumberValues values(row.start, row.increment);
        std::vector<std::string> numbers;
        for (std::size_t k = 0; k < row.numbers.size(); ++k) {
            numbers.push_back(NumberText(values.At(k)));
        }
        EXPECT_EQ(numbers, row.numbers) << row.name;
    }
}

TEST(NumberValues, AnyOrderOfAskingGivesTheRepeatedAdditionsOfTheRun) {
    // 0.1 is inexact: only repeated addition, never start + k * increment, gives the run's values.
    constexpr std::size_t Count = 5000;
    std::vector<double> added(Count);
    double x = 0.1;
    for (double& value : added) {
        // The value is stored before the step is added, so added[0] is the start itself and
        // added[k] has seen k additions.
        value = x;
        x += 0.1;
    }
    // If start plus k times the increment happened to give the same double, the checks below could
    // not tell the two ways of computing apart. This makes sure that they differ at the last
    // index.
    ASSERT_NE(added[Count - 1], 0.1 + static_cast<double>(Count - 1) * 0.1);
    NumberValues values("0.1", "0.1");
    // The indices jump from the far end to 0, then forward and back again on one and the same
    // object. An earlier question must not change a later answer, which values that merely step
    // forward would get wrong.
    for (const std::size_t k : {Count - 1, std::size_t{0}, std::size_t{130}, std::size_t{63},
                                std::size_t{64}, Count / 2, std::size_t{129}, Count - 2}) {
        EXPECT_EQ(values.At(k), added[k]) << k;
    }
    // The index is unsigned, so it is tested before it is lowered: the body sees 4999 down to 0
    // and the loop ends without wrapping into it. ASSERT_EQ ends the test at the first difference
    // instead of reporting thousands.
    for (std::size_t k = Count; k-- > 0;) {
        ASSERT_EQ(values.At(k), added[k]) << k;
    }
}

TEST(TargetNames, EntryAfterEntryAsTheRunNamesThem) {
    struct Row {
        const char* name;
        const char* prefix;
        const char* start;
        const char* increment;
        const char* rule;
        std::vector<std::string> sources;
        std::vector<std::string> targets;
    };
    const Row rows[] = {
        {"own extensions",
         "UNTITLED",
         "0001",
         "+1",
         "*",
         {"a.jpg", "b.JPG", "c", "d.tar.gz"},
         {"UNTITLED0001.jpg", "UNTITLED0002.JPG", "UNTITLED0003", "UNTITLED0004.tar.gz"}},
        {"a fraction carries the width",
         "B",
         "0001",
         "2.5",
         "*",
         {"x.txt", "y.txt", "z.txt"},
         {"B0001.txt", "B03.5.txt", "B0006.txt"}},
        {"start text verbatim",
         "P",
         "abc",
         "1",
         "",
         {"x.txt", "y.txt", "z.txt"},
         {"Pabc", "P001", "P002"}},
        {"one extension for all", "", "9", "1", "png", {"x", "y.txt"}, {"9.png", "10.png"}},
    };
    for (const Row& row : rows) {
        // The object carries the running number from one call of Next to the following one, so
        // each row needs its own, and the sources must be passed in list order.
        TargetNames names(row.prefix, row.start, row.increment, row.rule);
        std::vector<std::string> targets;
        for (const std::string& source : row.sources) {
            targets.push_back(names.Next(source));
        }
        EXPECT_EQ(targets, row.targets) << row.name;
    }
}

// The result is start + (count - 1) * increment, rounded half to even: 5 counted down by 1 over
// seven entries gives 5 - 6 = -1. With no entries the factor is -1, so start 1 and increment 2
// also give -1. The unsigned count must therefore not wrap round when 1 is taken from it.
TEST(Confere, LastTargetNumberWithTheRightSign) {
    // Max has no exact double and would round up to 2^63. The last two rows stand on either side
    // of that limit: 2^63 saturates, while 9223372036854774784, the nearest double below it, comes
    // through unchanged. Converting a double outside the integer's range is undefined in C++, so
    // the limits have to be applied before the conversion.
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    struct Row {
        const char* name;
        const char* start;
        const char* increment;
        std::size_t count;
        std::int64_t last;
    };
    const Row rows[] = {
        {"ten up", "0001", "+1", 10, 10},
        {"seven down", "5", "-1", 7, -1},
        {"no entries", "1", "2", 0, -1},
        {"no entries, no increment", "0", "0", 0, 0},
        {"unrounded increment", "1", "0.5", 2, 2},  // 1.5 rounds to 2
        {"half to even", "1", "0.5", 4, 2},         // 2.5 rounds to 2
        {"beyond 16 bits", "99999", "40000", 2, 139999},
        {"below -32768", "-32768", "-1", 3, -32770},
        {"saturates up", "1e999", "1", 1, Max},
        {"saturates down", "-1e999", "1", 1, Min},
        {"overflowing product", "1", "1e308", 100, Max},
        {"overflowing product down", "1", "-1e308", 100, Min},
        {"just inside", "-9223372036854775808", "0", 1, Min},
        {"exactly 2^63", "9223372036854775808", "0", 1, Max},
        {"just below 2^63", "9223372036854774784", "0", 1, 9223372036854774784},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Confere(row.start, row.increment, row.count), row.last) << row.name;
    }
}

}  // namespace
}  // namespace korvan
