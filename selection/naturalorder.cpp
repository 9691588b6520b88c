#include "naturalorder.h"

#include <cstddef>

namespace korvan {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

unsigned char Folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

std::size_t RunEnd(std::string_view s, std::size_t from) {
    while (from < s.size() && IsDigit(s[from])) {
        ++from;
    }
    return from;
}

// First digit of the run [from, end) that is not a leading zero; the last digit when all are.
std::size_t SignificantStart(std::string_view s, std::size_t from, std::size_t end) {
    while (from + 1 < end && s[from] == '0') {
        ++from;
    }
    return from;
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b) {
    // Three levels, each deciding only when the ones before tie: values and folded characters,
    // then the length of the first pair of equal-valued runs that differ in leading zeros,
    // then the bytes. That makes it a lexicographic order on a key, hence a strict weak order.
    int zeros = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t endA = RunEnd(a, i);
            const std::size_t endB = RunEnd(b, j);
            const std::size_t startA = SignificantStart(a, i, endA);
            const std::size_t startB = SignificantStart(b, j, endB);
            const std::size_t lengthA = endA - startA;
            const std::size_t lengthB = endB - startB;
            if (lengthA != lengthB) {
                return lengthA < lengthB ? -1 : 1;
            }
            const int digits = a.substr(startA, lengthA).compare(b.substr(startB, lengthB));
            if (digits != 0) {
                return Sign(digits);
            }
            if (zeros == 0 && endA - i != endB - j) {
                zeros = endA - i < endB - j ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        // A digit against another character: every folded non-digit lies outside '0'..'9', so
        // comparing the first digit of the run orders it the same way as the whole run.
        const unsigned char ca = Folded(a[i]);
        const unsigned char cb = Folded(b[j]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) {
        return 1;
    }
    if (j < b.size()) {
        return -1;
    }
    if (zeros != 0) {
        return zeros;
    }
    return Sign(a.compare(b));
}

}  // namespace korvan
