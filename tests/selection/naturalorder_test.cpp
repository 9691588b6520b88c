// SPDX-License-Identifier: MIT
#include "naturalorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "naturalcompare.h"

namespace korvan {
namespace {

using test::NaturalCompare;

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Two names as the lists order them: by their keys, then by their bytes.
int Compare(const NaturalOrder& order, std::string_view a, std::string_view b) {
    const int byKey = Sign(order.SortKey(a).compare(order.SortKey(b)));
    return byKey != 0 ? byKey : Sign(a.compare(b));
}

const NaturalOrder& CodePointOrder() {
    static const NaturalOrder order("C");
    return order;
}

struct OrderCase {
    const char* name;
    std::string less;
    std::string greater;
};

class NaturalOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrderTest, OrdersThePairByCodePoint) {
    const OrderCase& c = GetParam();
    EXPECT_LT(Compare(CodePointOrder(), c.less, c.greater), 0);
    EXPECT_GT(Compare(CodePointOrder(), c.greater, c.less), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NaturalOrderTest,
    testing::Values(
        OrderCase{"DigitsByValue", "IMG2.jpg", "IMG10.jpg"},
        OrderCase{"DigitsByValueInTheMiddle", "a9b", "a10a"},
        OrderCase{"ValueBeforeLetters", "x2", "X10"},
        OrderCase{"CaseFoldedBeforeLaterLetters", "apple", "Banana"},
        OrderCase{"UpperBeforeLowerOnATie", "ABC", "abc"},
        OrderCase{"PrefixFirst", "file", "file1"},
        OrderCase{"LeadingZerosTieBrokenByBytes", "a01", "a1"},
        OrderCase{"LeadingZerosAfterTheLowerValue", "a1b", "a01c"},
        OrderCase{"LaterCharactersBeforeLeadingZeros", "a01b", "a1c"},
        OrderCase{"LongRunsWithoutOverflow", "n99999999999999999999998",
                  "n99999999999999999999999"},
        OrderCase{"ManyDigitsAfterFew", "n9", "n00000000000000000000010"},
        OrderCase{"PunctuationBeforeDigits", "a-b", "a1"},
        OrderCase{"DigitsBeforeLetters", "a1", "aa"},
        OrderCase{"NonAsciiAfterAscii", "zeta", "\xc3\xa9t\xc3\xa9"},
        // \xc3\x89 is the capital of \xc3\xa9: "\xc3\xa9cole" before "\xc3\x89mile".
        OrderCase{"NonAsciiCaseFolded",
                  "\xc3\xa9"
                  "cole",
                  "\xc3\x89mile"},
        OrderCase{"NonAsciiUpperBeforeLowerOnATie", "\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9"},
        // An overlong spelling of "a" is not "a", nor any other character.
        OrderCase{"OverlongBytesAreNotACharacter", "b", "\xe0\x81\xa1"},
        // U+0800 before U+1F600: a four-byte character is read whole.
        OrderCase{"FourByteCharacterAfterThreeByte", "\xe0\xa0\x80", "\xf0\x9f\x98\x80"},
        OrderCase{"ZeroBeforeOne", "0", "1"}),
    [](const testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

TEST(NaturalOrder, LooksOnlyAtTheViewsItIsGiven) {
    // The bytes after a view's end are no part of its name.
    const std::string_view ab = std::string_view("abz").substr(0, 2);
    for (const NaturalOrder& order : {NaturalOrder("C"), NaturalOrder("de_DE.UTF-8")}) {
        EXPECT_EQ(order.SortKey(ab), order.SortKey("ab"));
        EXPECT_LT(Compare(order, ab, "abd"), 0);
    }
}

// Names built from a few letters, digits with leading zeros and bytes that are not UTF-8, so
// that ties on value and case are common.
std::vector<std::string> RandomNames(std::size_t count) {
    static const char alphabet[] = {'a', 'A', 'b', 'B', '0', '0',    '1',
                                    '2', '9', '.', '-', ' ', '\x80', '\xff'};
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> length(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 1);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        for (std::size_t n = length(random); n > 0; --n) {
            name.push_back(alphabet[pick(random)]);
        }
        names.push_back(name);
    }
    return names;
}

// The comparisons the keys are held to are strict weak orders in which only identical names
// are equal, or the agreement below would prove nothing.
TEST(NaturalOrder, TheComparisonsAreStrictWeakOrders) {
    const std::vector<std::string> names = RandomNames(120);
    const QCollator german = test::NumericCollator("de_DE");
    const std::function<int(std::string_view, std::string_view)> comparisons[] = {
        NaturalCompare, [&german](std::string_view a, std::string_view b) {
            return test::CollatedCompare(german, a, b);
        }};
    for (const auto& compare : comparisons) {
        for (const std::string& a : names) {
            for (const std::string& b : names) {
                const int ab = compare(a, b);
                ASSERT_EQ(ab, -compare(b, a)) << a << " / " << b;
                ASSERT_EQ(ab == 0, a == b) << a << " / " << b;
                if (ab >= 0) {
                    continue;
                }
                for (const std::string& c : names) {
                    if (compare(b, c) < 0) {
                        ASSERT_LT(compare(a, c), 0) << a << " / " << b << " / " << c;
                    }
                }
            }
        }
    }
}

TEST(NaturalOrder, SortsAListingByCodePoint) {
    std::vector<std::string> names = {"img10.png", "IMG2.png", "img1.png", "Img02.png",
                                      "a.txt",     "B.txt",    "readme"};
    CodePointOrder().Sort(names);
    const std::vector<std::string> expected = {"a.txt",     "B.txt",     "img1.png", "IMG2.png",
                                               "Img02.png", "img10.png", "readme"};
    EXPECT_EQ(names, expected);
}

// Names glued from pieces where the two orders could part: case pairs, characters that fold to
// ASCII letters (KELVIN SIGN to "k", LONG S to "s"), characters whose folded value needs two,
// three or four bytes (Tibetan, two of them a last byte apart, Thai with the same first byte, and
// CJK among them), bytes that are not UTF-8 (a lone continuation byte, a truncated lead, an
// overlong form, a surrogate, a value past U+10FFFF), a NUL, the bytes on either side of the
// digits, and digit runs with leading zeros, of every width up to one past 255 digits.
std::vector<std::string> HardNames(std::size_t count, unsigned seed) {
    static const std::vector<std::string> pieces = {"a",
                                                    "A",
                                                    "k",
                                                    "K",
                                                    "\xe2\x84\xaa",
                                                    "s",
                                                    "S",
                                                    "\xc5\xbf",
                                                    "\xc3\xa9",
                                                    "\xc3\x89",
                                                    "\xce\xa3",
                                                    "\xcf\x83",
                                                    "\xcf\x82",
                                                    "\xc3\x9f",
                                                    "\xe1\xba\x9e",
                                                    "\xe0\xbd\x80",
                                                    "\xe0\xbd\x81",
                                                    "\xe0\xb8\x81",
                                                    "\xe4\xb8\x80",
                                                    "\xf0\x9f\x93\xb7",
                                                    "\x80",
                                                    "\xc3",
                                                    "\xc0\xaf",
                                                    "\xed\xa0\x80",
                                                    "\xf4\x90\x80\x80",
                                                    "\xff",
                                                    std::string(1, '\0'),
                                                    "/",
                                                    ":",
                                                    ".",
                                                    " ",
                                                    "_",
                                                    "0",
                                                    "00",
                                                    "1",
                                                    "01",
                                                    "9",
                                                    "10",
                                                    "007",
                                                    "99",
                                                    std::string(254, '9'),
                                                    std::string(255, '9'),
                                                    "1" + std::string(255, '0'),
                                                    std::string(300, '0') + "5"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> length(0, 5);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        for (std::size_t n = length(random); n > 0; --n) {
            name += pieces[pick(random)];
        }
        names.push_back(name);
    }
    return names;
}

// The orders the lists can be in, each with the comparison that states it.
struct Locale {
    const char* name;
    const char* locale;
};

class NaturalOrderLocaleTest : public testing::TestWithParam<Locale> {
  protected:
    NaturalOrderLocaleTest()
        : order_(GetParam().locale), collator_(test::NumericCollator(GetParam().locale)) {}

    int Expected(std::string_view a, std::string_view b) const {
        return codePoints_ ? Sign(NaturalCompare(a, b))
                           : Sign(test::CollatedCompare(collator_, a, b));
    }

    const NaturalOrder order_;
    const QCollator collator_;
    const bool codePoints_ = collator_.locale().language() == QLocale::C;
};

// The sort of the listings folds every name once into a key; the key and then the bytes must
// order every pair as the comparison does.
TEST_P(NaturalOrderLocaleTest, SortKeysOrderEveryPairAsTheComparison) {
    std::vector<std::string> names = HardNames(400, 7);
    const std::vector<std::string> random = RandomNames(200);
    names.insert(names.end(), random.begin(), random.end());
    // Characters a code point apart where the lower bits roll over (U+063F/U+0640,
    // U+0FFF/U+1000, U+4E3F/U+4E40, U+1F63F/U+1F640, U+1FFFF/U+20000, U+3FFFF/U+40000): the key
    // byte that takes the carry must decide. U+FFFF/U+10000, the first character that takes two
    // UTF-16 units, also inside a name beside the names it must not fall in with.
    for (const char* rollover :
         {"\xd8\xbf", "\xd9\x80", "\xe0\xbf\xbf", "\xe1\x80\x80", "\xe4\xb8\xbf", "\xe4\xb9\x80",
          "\xf0\x9f\x98\xbf", "\xf0\x9f\x99\x80", "\xf0\x9f\xbf\xbf", "\xf0\xa0\x80\x80",
          "\xf0\xbf\xbf\xbf", "\xf1\x80\x80\x80", "\xef\xbf\xbf", "\xf0\x90\x80\x80",
          "a\xf0\x90\x80\x80.txt", "aa.txt", "a.txt"}) {
        names.emplace_back(rollover);
    }
    // Letters, accents and case where the collated order parts from the code points.
    for (const char* word : {"apfel", "Apfel", "\xc3\x84pfel", "\xc3\xa4pfel", "Zebra", "\xc3\x96l",
                             "Stra\xc3\x9f"
                             "e",
                             "Strasse",
                             "\xc3\xbc"
                             "ber",
                             "cafe\xcc\x81", "caf\xc3\xa9", "ABC1x", "abc1a", "b2", "b10", "b02"}) {
        names.emplace_back(word);
    }
    std::vector<std::string> keys;
    for (const std::string& name : names) {
        keys.push_back(order_.SortKey(name));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < names.size(); ++j) {
            const int byKey = Sign(keys[i].compare(keys[j]));
            const int got = byKey != 0 ? byKey : Sign(names[i].compare(names[j]));
            ASSERT_EQ(got, Expected(names[i], names[j]))
                << testing::PrintToString(names[i]) << " / " << testing::PrintToString(names[j]);
        }
    }
}

TEST_P(NaturalOrderLocaleTest, SortGivesTheComparisonsOrder) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::vector<std::string> names = HardNames(3000, seed);
        names.push_back(names.front());  // a name twice
        std::vector<std::string> expected = names;
        std::sort(
            expected.begin(), expected.end(),
            [this](const std::string& a, const std::string& b) { return Expected(a, b) < 0; });
        order_.Sort(names);
        ASSERT_EQ(names, expected) << "seed " << seed;
    }
    std::vector<std::string> none;
    order_.Sort(none);
    EXPECT_TRUE(none.empty());
}

INSTANTIATE_TEST_SUITE_P(Locales, NaturalOrderLocaleTest,
                         testing::Values(Locale{"C", "C"}, Locale{"German", "de_DE.UTF-8"},
                                         Locale{"Swedish", "sv_SE.UTF-8"},
                                         Locale{"Japanese", "ja_JP.UTF-8"}),
                         [](const testing::TestParamInfo<Locale>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace korvan
