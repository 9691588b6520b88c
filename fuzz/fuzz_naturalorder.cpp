// The natural order of the file lists on names taken from the input: a strict weak order whose
// only equivalent names are identical ones, runs of digits compared by value however long,
// std::sort over it stays in bounds and sorts, and the sort keys give the same order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzcheck.h"
#include "naturalorder.h"

namespace {

using korvan::NaturalCompare;
using korvan::fuzz::Require;

constexpr std::size_t MaxNames = 24;
constexpr std::size_t MaxNameLength = 255;  // the longest file name Linux allows
constexpr std::size_t MaxTriples = 8;       // names taken into the cubic transitivity check

int Sign(int value) {
    return (value > 0) - (value < 0);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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

void CheckPairs(const std::vector<std::string_view>& names) {
    const korvan::NaturalLess less;
    for (const auto a : names) {
        Require(NaturalCompare(a, a) == 0 && !less(a, a), "a name is not equal to itself", a);
        for (const auto b : names) {
            const int ab = NaturalCompare(a, b);
            Require(Sign(ab) == -Sign(NaturalCompare(b, a)), "not antisymmetric", a, b);
            Require((ab == 0) == (a == b), "different names compare equal", a, b);
            const int byKey = korvan::NaturalSortKey(a).compare(korvan::NaturalSortKey(b));
            const int keyed = byKey != 0 ? byKey : a.compare(b);
            Require(Sign(keyed) == Sign(ab), "the sort keys order a pair otherwise", a, b);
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
// surroundings that do not extend the run, also beyond the range of any integer type.
void CheckDigitRuns(std::string_view before, std::string_view after) {
    if ((!before.empty() && IsDigit(before.back())) || (!after.empty() && IsDigit(after.front()))) {
        return;
    }
    constexpr std::size_t lengths[] = {1, 2, 9, 19, 20, 40};
    for (const std::size_t digits : lengths) {
        const std::string nines =
            std::string(before) + std::string(digits, '9') + std::string(after);
        const std::string power =
            std::string(before) + "1" + std::string(digits, '0') + std::string(after);
        Require(NaturalCompare(nines, power) < 0, "digit runs not compared by value", nines, power);
        const std::string padded =
            std::string(before) + "0" + std::string(digits, '9') + std::string(after);
        // Equal values tie, and the bytes put the leading zero first.
        Require(NaturalCompare(padded, nines) < 0 && NaturalCompare(padded, power) < 0,
                "leading zero misplaces a digit run", padded);
    }
}

void CheckSort(const std::vector<std::string_view>& names) {
    // Longer than the insertion-sort threshold, with repeats and names joined in pairs, so that
    // an inconsistent order would drive std::sort out of bounds.
    std::vector<std::string> items;
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            items.emplace_back(names[i]);
            items.push_back(std::string(names[i]) +
                            std::string(names[(i + round + 1) % names.size()]));
        }
    }
    std::vector<std::string> sorted = items;
    std::sort(sorted.begin(), sorted.end(), korvan::NaturalLess());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        Require(!korvan::NaturalLess()(sorted[i], sorted[i - 1]), "std::sort left names unsorted",
                sorted[i - 1], sorted[i]);
    }
    std::vector<std::string> keyed = items;
    korvan::SortNaturally(keyed);
    Require(keyed == sorted, "sorting by keys gives another order", "");
    std::sort(items.begin(), items.end());
    std::sort(sorted.begin(), sorted.end());
    Require(items == sorted, "std::sort lost or duplicated a name", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> names = SplitNames(input);
    CheckPairs(names);
    CheckDigitRuns(names.front(), names.size() > 1 ? names[1] : std::string_view());
    CheckSort(names);
    return 0;
}
