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

// The preview column: one number text for each of `count` entries, stepping by the increment
// rounded to a whole number.
std::vector<std::string> RedrawNumbers(std::string_view startText, std::string_view incrementText,
                                       std::size_t count);

// Grows `numbers`, the preview column of the same texts, to `count` rows; rows already there are
// kept. Lets a long column take a few more rows without writing the others again.
void ExtendNumbers(std::vector<std::string>& numbers, std::string_view startText,
                   std::string_view incrementText, std::size_t count);

// The last target number of `count` entries, start + (count - 1) * increment, rounded half to
// even. Callers use only its sign; it is wider than 16 bits and saturates instead of wrapping.
std::int64_t Confere(std::string_view startText, std::string_view incrementText, std::size_t count);

}  // namespace korvan
