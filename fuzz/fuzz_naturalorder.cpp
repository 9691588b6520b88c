// SPDX-License-Identifier: MIT
// The lists' orders on names taken from the input, in the code-point order and in German: the
// comparisons that state them are strict weak orders whose only equivalent names are identical
// ones, runs of digits compare by value however long, std::sort over them stays in bounds and
// sorts, and the sort keys NaturalOrder sorts by give the same order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzcheck.h"
#include "naturalcompare.h"
#include "naturalorder.h"

namespace {

using korvan::NaturalOrder;
using korvan::fuzz::Require;

constexpr std::size_t MaxNames = 24;
constexpr std::size_t MaxNameLength = 255;  // the longest file name Linux allows
constexpr std::size_t MaxTriples = 8;       // names taken into the cubic transitivity check

using Comparison = std::function<int(std::string_view, std::string_view)>;

// An order as the program has it, beside the comparison that states it.
struct Order {
    const NaturalOrder& order;
    Comparison compare;
    bool collated;
};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsPlainAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
}

// A file name never holds "/", so it separates the names of the input; each name is cut to the
// length a file name can have.
std::vector<std::string_view> SplitNames(std::string_view input) {
    std::vector<std::string_view> names;
    while (names.size() < MaxNames) {
        const std::size_t slash = input.find('/');
        names.push_back(input.substr(0, std::min(slash, MaxNameLength)));
        if (slash == std::string_view::npos) {
            break;
        }
        input.remove_prefix(slash + 1);
    }
    return names;
}

// By the keys, then by the bytes, as NaturalOrder::Sort orders.
int KeyCompare(const NaturalOrder& order, std::string_view a, std::string_view b) {
    const int byKey = Sign(order.SortKey(a).compare(order.SortKey(b)));
    return byKey != 0 ? byKey : Sign(a.compare(b));
}

void CheckPairs(const Order& o, const std::vector<std::string_view>& names) {
    const auto less = [&o](std::string_view a, std::string_view b) { return o.compare(a, b) < 0; };
    for (const auto a : names) {
        Require(o.compare(a, a) == 0, "a name is not equal to itself", a);
        for (const auto b : names) {
            const int ab = Sign(o.compare(a, b));
            Require(ab == -Sign(o.compare(b, a)), "not antisymmetric", a, b);
            Require((ab == 0) == (a == b), "different names compare equal", a, b);
            Require(KeyCompare(o.order, a, b) == ab, "the sort keys order a pair otherwise", a, b);
        }
    }
    const std::size_t n = std::min(names.size(), MaxTriples);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (!less(names[i], names[j])) {
                continue;
            }
            for (std::size_t k = 0; k < n; ++k) {
                // Either a < c, or c sits between them: a < c whenever c is not below a.
                if (less(names[j], names[k])) {
                    Require(less(names[i], names[k]), "less is not transitive", names[i], names[k]);
                }
                if (!less(names[k], names[i]) && !less(names[i], names[k])) {
                    Require(less(names[k], names[j]), "equivalence is not transitive", names[k],
                            names[j]);
                }
            }
        }
    }
}

// The digit run 99...9 of `digits` nines sorts before 100...0, one digit longer, in any
// surroundings that do not extend the run, also beyond the range of any integer type. A
// collation reads digits of every script, so there the surroundings are plain ASCII.
void CheckDigitRuns(const Order& o, std::string_view before, std::string_view after) {
    if ((!before.empty() && IsDigit(before.back())) || (!after.empty() && IsDigit(after.front()))) {
        return;
    }
    if (o.collated && !(IsPlainAscii(before) && IsPlainAscii(after))) {
        return;
    }
    constexpr std::size_t lengths[] = {1, 2, 9, 19, 20, 40};
    for (const std::size_t digits : lengths) {
        const std::string nines =
            std::string(before) + std::string(digits, '9') + std::string(after);
        const std::string power =
            std::string(before) + "1" + std::string(digits, '0') + std::string(after);
        Require(KeyCompare(o.order, nines, power) < 0, "digit runs not compared by value", nines,
                power);
        const std::string padded =
            std::string(before) + "0" + std::string(digits, '9') + std::string(after);
        // Equal values tie, and the bytes put the leading zero first.
        Require(KeyCompare(o.order, padded, nines) < 0 && KeyCompare(o.order, padded, power) < 0,
                "leading zero misplaces a digit run", padded);
    }
}

void CheckSort(const Order& o, const std::vector<std::string_view>& names) {
    // Longer than the insertion-sort threshold, with repeats and names joined in pairs, so that
    // an inconsistent order would drive std::sort out of bounds.
    const auto less = [&o](const std::string& a, const std::string& b) {
        return o.compare(a, b) < 0;
    };
    std::vector<std::string> items;
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            items.emplace_back(names[i]);
            items.push_back(std::string(names[i]) +
                            std::string(names[(i + round + 1) % names.size()]));
        }
    }
    std::vector<std::string> sorted = items;
    std::sort(sorted.begin(), sorted.end(), less);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        Require(!less(sorted[i], sorted[i - 1]), "std::sort left names unsorted", sorted[i - 1],
                sorted[i]);
    }
    std::vector<std::string> keyed = items;
    o.order.Sort(keyed);
    Require(keyed == sorted, "sorting by keys gives another order", "");
    std::sort(items.begin(), items.end());
    std::sort(sorted.begin(), sorted.end());
    Require(items == sorted, "std::sort lost or duplicated a name", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const NaturalOrder codePoints("C");
    static const NaturalOrder german("de_DE.UTF-8");
    static const QCollator collator = korvan::test::NumericCollator("de_DE.UTF-8");
    static const Order orders[] = {
        {codePoints, korvan::test::NaturalCompare, false},
        {german,
         [](std::string_view a, std::string_view b) {
             return korvan::test::CollatedCompare(collator, a, b);
         },
         true},
    };
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> names = SplitNames(input);
    for (const Order& o : orders) {
        CheckPairs(o, names);
        CheckDigitRuns(o, names.front(), names.size() > 1 ? names[1] : std::string_view());
        CheckSort(o, names);
    }
    return 0;
}
