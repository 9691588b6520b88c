#pragma once
// The order of the file and directory lists: the same under every locale.

#include <string_view>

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

}  // namespace korvan
