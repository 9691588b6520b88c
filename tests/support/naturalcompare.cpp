// SPDX-License-Identifier: MIT
#include "naturalcompare.h"

#include <QLocale>
#include <QString>
#include <cstddef>

#include "foldedcharacter.h"
#include "utf8.h"

namespace korvan::test {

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

bool IsUtf8(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Character c = DecodeUtf8At(name, at);
        if (c.length == 0) {
            return false;
        }
        at += c.length;
    }
    return true;
}

QString Text(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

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

int CollatedCompare(const QCollator& collator, std::string_view a, std::string_view b) {
    const bool textA = IsUtf8(a);
    const bool textB = IsUtf8(b);
    if (textA != textB) {
        return textA ? -1 : 1;
    }
    if (!textA) {
        return NaturalCompare(a, b);
    }
    const int collated = Sign(collator.compare(Text(a), Text(b)));
    return collated != 0 ? collated : Sign(a.compare(b));
}

QCollator NumericCollator(std::string_view locale) {
    QCollator collator{
        QLocale(QString::fromUtf8(locale.data(), static_cast<qsizetype>(locale.size())))};
    collator.setNumericMode(true);
    return collator;
}

}  // namespace korvan::test
