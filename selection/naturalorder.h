#pragma once
// The order of the file and directory lists: the same under every locale.

#include <string_view>

namespace korvan {

// Compares two byte names: runs of ASCII digits by their value, everything else byte by byte
// with ASCII letters folded to lower case. Of two runs with the same value the shorter one
// (fewer leading zeros) comes first. Names that are still equal are ordered by their bytes, so
// the result is 0 only for identical names. Negative, zero or positive, as strcmp.
int NaturalCompare(std::string_view a, std::string_view b);

// A strict weak order for std::sort: NaturalCompare(a, b) < 0.
struct NaturalLess {
    bool operator()(std::string_view a, std::string_view b) const {
        return NaturalCompare(a, b) < 0;
    }
};

}  // namespace korvan
