#include "naturalorder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foldedcharacter.h"

namespace korvan {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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

// Below every byte a folded character can begin with other than '0'..'9', which only digit runs
// begin with: no character folds to a digit.
constexpr char DigitRunMark = '0';

// Lengths below 0xFF take one byte; longer ones 0xFF and eight bytes, most significant first.
// Shorter lengths give smaller keys and no length is the start of another.
void AppendLength(std::string& key, std::size_t length) {
    if (length < 0xFF) {
        key.push_back(static_cast<char>(length));
        return;
    }
    key.push_back(static_cast<char>(0xFF));
    for (int shift = 56; shift >= 0; shift -= 8) {
        key.push_back(static_cast<char>((static_cast<std::uint64_t>(length) >> shift) & 0xFFu));
    }
}

// The UTF-8 layout, widened to the 21 bits a lone byte's value needs: bytewise order is the
// order of the values, and no value's bytes are the start of another's.
void AppendFolded(std::string& key, char32_t folded) {
    const auto value = static_cast<std::uint32_t>(folded);
    if (value < 0x80) {
        key.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        key.push_back(static_cast<char>(0xC0 | (value >> 6)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        key.push_back(static_cast<char>(0xE0 | (value >> 12)));
        key.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        key.push_back(static_cast<char>(0xF0 | (value >> 18)));
        key.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

void AppendKey(std::string& key, std::string_view name) {
    std::size_t i = 0;
    while (i < name.size()) {
        if (IsDigit(name[i])) {
            const std::size_t end = RunEnd(name, i);
            const std::size_t start = SignificantStart(name, i, end);
            key.push_back(DigitRunMark);
            AppendLength(key, end - start);
            key.append(name.substr(start, end - start));
            i = end;
            continue;
        }
        const FoldedCharacter c = FoldCharacterAt(name, i);
        AppendFolded(key, c.folded);
        i += c.length;
    }
}

// A name's key in the shared buffer, with its first eight bytes as a number so that most
// comparisons are one integer comparison.
struct KeyedName {
    std::uint64_t head;
    std::size_t offset;
    std::uint32_t length;
    std::uint32_t index;
};

}  // namespace

std::string NaturalSortKey(std::string_view name) {
    std::string key;
    key.reserve(name.size() + 4);
    AppendKey(key, name);
    return key;
}

void SortNaturally(std::vector<std::string>& names) {
    if (names.size() < 2) {
        return;
    }
    std::string keys;
    std::size_t total = 0;
    for (const std::string& name : names) {
        total += name.size() + 2;
    }
    keys.reserve(total);
    std::vector<KeyedName> keyed(names.size());
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::size_t offset = keys.size();
        AppendKey(keys, names[n]);
        keyed[n] = {0, offset, static_cast<std::uint32_t>(keys.size() - offset),
                    static_cast<std::uint32_t>(n)};
    }
    for (KeyedName& k : keyed) {
        // Missing bytes count as zero; equal heads are settled on the whole keys below.
        std::uint64_t head = 0;
        for (std::uint32_t b = 0; b < 8; ++b) {
            const std::uint64_t byte =
                b < k.length ? static_cast<unsigned char>(keys[k.offset + b]) : 0u;
            head = (head << 8) | byte;
        }
        k.head = head;
    }
    const std::string_view all(keys);
    std::sort(keyed.begin(), keyed.end(), [&](const KeyedName& a, const KeyedName& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        const int byKey = all.substr(a.offset, a.length).compare(all.substr(b.offset, b.length));
        if (byKey != 0) {
            return byKey < 0;
        }
        return names[a.index] < names[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const KeyedName& k : keyed) {
        sorted.push_back(std::move(names[k.index]));
    }
    names = std::move(sorted);
}

int NaturalCompare(std::string_view a, std::string_view b) {
    // Two levels: digit runs by value and the other characters case-folded; on a tie, the bytes.
    // Each level is a lexicographic order on a key, so together they are a strict weak order.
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
            i = endA;
            j = endB;
            continue;
        }
        // A digit against another character: no folded character lies in '0'..'9', so comparing
        // the first digit of the run orders it the same way as the whole run.
        const FoldedCharacter ca = FoldCharacterAt(a, i);
        const FoldedCharacter cb = FoldCharacterAt(b, j);
        if (ca.folded != cb.folded) {
            return ca.folded < cb.folded ? -1 : 1;
        }
        i += ca.length;
        j += cb.length;
    }
    if (i < a.size()) {
        return 1;
    }
    if (j < b.size()) {
        return -1;
    }
    return Sign(a.compare(b));
}

}  // namespace korvan
