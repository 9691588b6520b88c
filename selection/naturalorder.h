#pragma once
// The order of the file and directory lists: the same under every locale.

#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// Compares two byte names: runs of ASCII digits by their value, everything else character by
// character, case-folded (bytes that are not UTF-8 after every character). Names that are still
// equal, such as "a01" and "a1" or "ABC" and "abc", are ordered by their bytes, so the result is
// 0 only for identical names. Negative, zero or positive, as strcmp.
int NaturalCompare(std::string_view a, std::string_view b);

// A strict weak order for std::sort: NaturalCompare(a, b) < 0.
struct NaturalLess {
    bool operator()(std::string_view a, std::string_view b) const {
        return NaturalCompare(a, b) < 0;
    }
};

// The first level of NaturalCompare as a byte string: for any names a and b, comparing
// NaturalSortKey(a) with NaturalSortKey(b) bytewise (as unsigned char) gives the sign of
// NaturalCompare(a, b) whenever that is decided before the tie on the names' own bytes. Each
// digit run is written as '0', its length without leading zeros and those digits; every other
// character as its folded value in an order-keeping variable-length form.
std::string NaturalSortKey(std::string_view name);

// Sorts by NaturalLess, folding each name once instead of in every comparison.
void SortNaturally(std::vector<std::string>& names);

}  // namespace korvan
