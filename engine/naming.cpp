// SPDX-License-Identifier: MIT
#include "naming.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace korvan {

namespace {

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Room for the sign position and the longest text of a finite double written with 15 significant
// digits, "-1.23456789012345e-308".
constexpr std::size_t NumberBufferSize = 32;

// Writes `value` by the number-text rule into `buffer` and returns its length. A value that is
// not finite never reaches a name: infinities are written as the largest finite double of
// their sign, NaN as zero.
std::size_t WriteNumber(double value, char* buffer) {
    if (std::isnan(value)) {
        value = 0.0;
    } else if (std::isinf(value)) {
        value = std::copysign(std::numeric_limits<double>::max(), value);
    }
    if (value == 0.0) {
        value = 0.0;  // -0 reads as zero, so it gets the blank, not "-"
    }
    char* out = buffer;
    if (!std::signbit(value)) {
        *out++ = ' ';
    }
    char* const end = buffer + NumberBufferSize;
    // Whole numbers below 10^15, the usual case of every run, take the cheap integer path.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        return static_cast<std::size_t>(
            std::to_chars(out, end, static_cast<std::int64_t>(value)).ptr - buffer);
    }
    // At most 15 significant digits, trailing zeros dropped: whole numbers from 10^15 on and
    // fractions come out as "1e+20", "3.5" or "1e-05".
    return static_cast<std::size_t>(
        std::to_chars(out, end, value, std::chars_format::general, 15).ptr - buffer);
}

// The decimal exponent of the leading significant digit of `mantissa` times 10^exponent, for
// telling an overflow from an underflow. `mantissa` holds digits and at most one ".", with at
// least one nonzero digit.
long long LeadingExponent(std::string_view mantissa, long long exponent) {
    const std::size_t point = mantissa.find('.');
    const std::size_t integerDigits = point == std::string_view::npos ? mantissa.size() : point;
    const std::size_t first = mantissa.find_first_not_of("0.");
    const long long position =
        first < integerDigits
            ? static_cast<long long>(integerDigits - first) - 1
            : static_cast<long long>(integerDigits) - static_cast<long long>(first);
    return position + exponent;
}

}  // namespace

double NumericValue(std::string_view text) {
    // Gather the number with the ignored characters taken out, then let from_chars, which never
    // looks at the locale, read it.
    std::string number;
    number.reserve(text.size());
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && IsIgnored(text[i])) {
            ++i;
        }
    };
    bool negative = false;
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool point = false;
    bool digits = false;
    bool nonzero = false;
    for (skip(); i < text.size(); ++i, skip()) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            nonzero = nonzero || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(c);
    }
    if (!digits) {
        return 0.0;
    }
    const std::size_t mantissaSize = number.size();

    // The exponent counts only when at least one digit follows the letter and its sign.
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        const auto skipFrom = [&] {
            while (j < text.size() && IsIgnored(text[j])) {
                ++j;
            }
        };
        skipFrom();
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        skipFrom();
        if (j < text.size() && IsDigit(text[j])) {
            number.push_back('e');
            if (exponentNegative) {
                number.push_back('-');
            }
            for (; j < text.size() && IsDigit(text[j]); ++j, skipFrom()) {
                number.push_back(text[j]);
                if (exponent < 1'000'000'000) {
                    exponent = exponent * 10 + (text[j] - '0');
                }
            }
            if (exponentNegative) {
                exponent = -exponent;
            }
        }
    }
    if (!nonzero) {
        return 0.0;
    }

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large saturates to the largest finite double, too small gives zero, so that no
        // text ever yields a value that is not finite.
        const bool overflow =
            LeadingExponent(std::string_view(number).substr(0, mantissaSize), exponent) > 0;
        value = overflow ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative && value != 0.0 ? -value : value;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    // Independent of the floating-point rounding mode; the difference to the floor is exact.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) {
        return lower + 1.0;
    }
    if (fraction < 0.5) {
        return lower == 0.0 ? 0.0 : lower;
    }
    const double result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    return result == 0.0 ? 0.0 : result;
}

std::string NumberText(double value) {
    char buffer[NumberBufferSize];
    return std::string(buffer, WriteNumber(value, buffer));
}

std::string PadNumber(double Number, std::string_view Previous) {
    const std::string number = NumberText(Number);
    // The first character is the sign position and is never written.
    const std::string_view digits = std::string_view(number).substr(1);

    // Width in characters: UTF-8 continuation bytes do not count.
    std::size_t width = 0;
    for (const char c : Previous) {
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    std::string text;
    if (digits.size() < width) {
        text.reserve(width);
        text.append(width - digits.size(), '0');
    }
    text.append(digits);
    return text;
}

std::string_view ExtractExtension(std::string_view Value) {
    const std::size_t dot = Value.find('.');
    return dot == std::string_view::npos ? std::string_view() : Value.substr(dot + 1);
}

std::string_view TargetExtension(std::string_view sourceName, std::string_view rule) {
    return rule == "*" ? ExtractExtension(sourceName) : rule;
}

void AppendTargetName(std::string& out, std::string_view prefix, std::string_view numberText,
                      std::string_view extension) {
    out.append(prefix);
    out.append(numberText);
    if (!extension.empty()) {
        out.push_back('.');
        out.append(extension);
    }
}

NumberValues::NumberValues(double start, double increment)
    : increment_(increment), kept_{start}, value_(start) {}

NumberValues::NumberValues(std::string_view startText, std::string_view incrementText)
    : NumberValues(NumericValue(startText), NumericValue(incrementText)) {}

double NumberValues::At(std::size_t entry) {
    // Go on from the entry last worked out when it lies on the way, else from the nearest kept
    // value below.
    const std::size_t nearest = std::min(entry / Every, kept_.size() - 1);
    if (entry_ > entry || entry_ < nearest * Every) {
        entry_ = nearest * Every;
        value_ = kept_[nearest];
    }
    while (entry_ < entry) {
        value_ += increment_;
        ++entry_;
        if (entry_ % Every == 0 && entry_ / Every == kept_.size()) {
            kept_.push_back(value_);
        }
    }
    return value_;
}

TargetNames::TargetNames(std::string_view prefix, std::string_view startText,
                         std::string_view incrementText, std::string_view extensionRule)
    : prefix_(prefix),
      extensionRule_(extensionRule),
      values_(startText, incrementText),
      numberText_(startText) {}

void TargetNames::Skip(std::size_t entries) {
    for (; entries > 0; --entries) {
        NextNumberText();
    }
}

void TargetNames::NextNumberText() {
    if (entry_ > 0) {
        numberText_ = PadNumber(values_.At(entry_), numberText_);
    }
    ++entry_;
}

void TargetNames::Next(std::string_view entry, std::string& out) {
    NextNumberText();
    out.clear();
    AppendTargetName(out, prefix_, numberText_, TargetExtension(entry, extensionRule_));
}

std::string TargetNames::Next(std::string_view entry) {
    std::string name;
    Next(entry, name);
    return name;
}

std::int64_t Confere(std::string_view startText, std::string_view incrementText,
                     std::size_t count) {
    const double last =
        NumericValue(startText) + (static_cast<double>(count) - 1.0) * NumericValue(incrementText);
    const double rounded = RoundHalfEven(last);
    // 2^63 is exact as a double; everything in [-2^63, 2^63) converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace korvan
