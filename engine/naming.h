// SPDX-License-Identifier: MIT
#pragma once
// The rules that turn the user's parameters into target numbers and names.
// Plain functions over values: they show nothing and touch no file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// Numeric value of a start or increment text: blanks, tabs and line feeds are ignored anywhere,
// then an optional sign, digits with at most one ".", an optional exponent; the rest is ignored.
// A text without digits reads as 0. Locale-independent. Never infinite: a value too large for a
// double saturates to the largest finite one of its sign, one too small reads as 0.
double NumericValue(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// A number written as text: "-" in front of negative values, one blank in front of zero and
// positive ones; whole numbers below 10^15 as plain digits, other values in their shortest
// form of at most 15 significant digits, such as "3.5" or "1e+20". A value that is not finite
// is written as the largest finite double of its sign, NaN as zero.
std::string NumberText(double value);

// Number text of the next target: the value without its sign position, padded with "0" in
// front to the width of the previous target's number text.
std::string PadNumber(double Number, std::string_view Previous);

// Everything after the first "." of a bare file name, as a view into `Value`; empty when the name
// has no ".".
std::string_view ExtractExtension(std::string_view Value);

// Extension of a target: the source's own when the rule is exactly "*", the rule text otherwise;
// a view into `sourceName` or `rule`.
std::string_view TargetExtension(std::string_view sourceName, std::string_view rule);

// Appends the bare target name to `out`: prefix + number text, then "." + extension unless the
// extension is empty. A run reuses one buffer for every file.
void AppendTargetName(std::string& out, std::string_view prefix, std::string_view numberText,
                      std::string_view extension);

// The number values of a run's targets: entry k gets the start value with the increment added
// k times, by repeated double-precision addition, as the run adds them. Values are worked out
// when first asked for, and every 64th is kept: any entry then costs at most 63 additions beyond
// those already made, and walking the entries in order costs one addition each.
class NumberValues {
  public:
    NumberValues() : NumberValues(0.0, 0.0) {}
    NumberValues(double start, double increment);
    // The values of the start and increment texts (rule of NumericValue).
    NumberValues(std::string_view startText, std::string_view incrementText);

    double At(std::size_t entry);

  private:
    static constexpr std::size_t Every = 64;

    double increment_;
    std::vector<double> kept_;  // kept_[j] is the value of entry j * Every
    std::size_t entry_ = 0;     // the entry last worked out, and its value
    double value_;
};

// The target names of a run, entry after entry: prefix + number text + extension, where the
// first number text is the start text verbatim and each further one PadNumber of the next value
// and the text before it, and the extension follows the rule ("*" keeps the source's own).
class TargetNames {
  public:
    TargetNames(std::string_view prefix, std::string_view startText, std::string_view incrementText,
                std::string_view extensionRule);

    // Replaces the content of `out` with the next entry's target name, `entry` being its source.
    void Next(std::string_view entry, std::string& out);
    std::string Next(std::string_view entry);
    // Passes over `entries` entries without naming them.
    void Skip(std::size_t entries);

  private:
    void NextNumberText();  // the number text of the next entry into numberText_

    std::string prefix_;
    std::string extensionRule_;
    NumberValues values_;
    std::string numberText_;
    std::size_t entry_ = 0;  // entries named so far
};

// The last target number of `count` entries, start + (count - 1) * increment, rounded half to
// even. Callers use only its sign; it is wider than 16 bits and saturates instead of wrapping.
std::int64_t Confere(std::string_view startText, std::string_view incrementText, std::size_t count);

}  // namespace korvan
