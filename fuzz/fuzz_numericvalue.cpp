// SPDX-License-Identifier: MIT
// NumericValue on arbitrary text: never a value that is not finite, reading stops where the
// number ends, a sign in front negates, and a text that is nothing but a number reads as the
// double nearest to it.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzzcheck.h"
#include "naming.h"

namespace {

using korvan::NumericValue;
using korvan::fuzz::Require;

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text with blanks, tabs and line feeds taken out and a leading "+" dropped, when what
// remains is a complete number: sign, digits with at most one point, optional exponent with
// digits. Nothing when anything else is left over.
std::optional<std::string> WholeNumber(std::string_view text) {
    std::string number;
    for (const char c : text) {
        if (!IsIgnored(c)) {
            number.push_back(c);
        }
    }
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < number.size(); ++i) {
        if (IsDigit(number[i])) {
            digits = true;
        } else if (number[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            ++i;
        }
        const std::size_t first = i;
        while (i < number.size() && IsDigit(number[i])) {
            ++i;
        }
        if (i == first) {
            return std::nullopt;
        }
    }
    if (i != number.size()) {
        return std::nullopt;
    }
    if (number.front() == '+') {
        number.erase(0, 1);
    }
    return number;
}

// Whether the number is an optional sign and one to fifteen digits.
bool IsShortInteger(std::string_view number) {
    const std::size_t first = !number.empty() && number.front() == '-' ? 1 : 0;
    const std::size_t count = number.size() - first;
    return count >= 1 && count <= 15 &&
           number.find_first_not_of("0123456789", first) == std::string_view::npos;
}

void CheckWholeNumber(std::string_view text, const std::string& number, double value) {
    const char* const end = number.data() + number.size();
    if (IsShortInteger(number)) {
        // Below 2^53: the integer converts to double exactly.
        std::int64_t integer = 0;
        const auto result = std::from_chars(number.data(), end, integer);
        Require(result.ec == std::errc() && result.ptr == end, "integer not read", text);
        Require(value == static_cast<double>(integer), "integer read wrongly", text, number);
    }
    double expected = 0.0;
    const auto result = std::from_chars(number.data(), end, expected, std::chars_format::general);
    Require(result.ptr == end, "number not read to its end", text, number);
    if (result.ec == std::errc()) {
        Require(value == expected, "number read wrongly", text, number);
    } else {
        // Out of range: the largest finite double of the sign, or zero.
        const double magnitude = std::fabs(value);
        Require(magnitude == 0.0 || magnitude == std::numeric_limits<double>::max(),
                "out-of-range number neither saturated nor zero", text, number);
        Require(magnitude == 0.0 || std::signbit(value) == (number.front() == '-'),
                "saturated to the wrong sign", text, number);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = NumericValue(text);
    Require(std::isfinite(value), "value not finite", text);

    // "x" never continues a number, so it cannot change the value.
    std::string longer(text);
    longer.push_back('x');
    Require(NumericValue(longer) == value, "characters after the number changed it", text);

    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first != std::string_view::npos && (IsDigit(text[first]) || text[first] == '.')) {
        Require(NumericValue("-" + std::string(text)) == -value, "minus sign does not negate",
                text);
    }

    if (const auto number = WholeNumber(text)) {
        CheckWholeNumber(text, *number, value);
    }
    return 0;
}
