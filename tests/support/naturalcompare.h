// SPDX-License-Identifier: MIT
#pragma once
// The lists' orders stated one comparison at a time, apart from the sort keys the program
// uses: the tests and the fuzzer hold NaturalOrder to them.

#include <QCollator>
#include <string_view>

namespace korvan::test {

// The code-point order: runs of ASCII digits by their value, every other character case-folded
// (bytes that are not UTF-8 after every character), and names still equal by their bytes.
// Negative, zero or positive, as strcmp.
int NaturalCompare(std::string_view a, std::string_view b);

// The order of `collator` in numeric mode, as QCollator compares two texts: names that are not
// UTF-8 after the others and among themselves by NaturalCompare, names still equal by their
// bytes.
int CollatedCompare(const QCollator& collator, std::string_view a, std::string_view b);

// The collator CollatedCompare expects for the locale `locale` ("de_DE.UTF-8").
QCollator NumericCollator(std::string_view locale);

}  // namespace korvan::test
