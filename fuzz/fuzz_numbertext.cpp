// SPDX-License-Identifier: MIT
// NumberText and PadNumber on doubles of every kind (whole, fractional, huge, tiny, infinite,
// NaN) and on an arbitrary previous number text, stepped a few times as a run steps them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "fuzzcheck.h"
#include "naming.h"

namespace {

using korvan::fuzz::Require;

// Reads eight bytes as a double, in one of four ways chosen by `mode`, so that whole numbers
// and short fractions are as common as arbitrary bit patterns.
double DoubleFrom(const std::uint8_t* bytes, std::uint8_t mode) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    std::int64_t integer = 0;
    std::memcpy(&integer, bytes, sizeof integer);
    const int shift = (mode >> 2) & 63;
    switch (mode & 3) {
        case 0: {
            double value = 0.0;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1:
            return static_cast<double>(integer >> shift);
        case 2:
            return std::ldexp(static_cast<double>(integer >> 32), -(shift & 15));
        default:
            return static_cast<double>(static_cast<std::int16_t>(integer));
    }
}

// Length in characters: UTF-8 continuation bytes do not count.
std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

bool HasNoInfinityOrNaN(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower.find("inf") == std::string::npos && lower.find("nan") == std::string::npos;
}

void CheckNumberText(double value) {
    const std::string text = korvan::NumberText(value);
    Require(text.size() >= 2, "number text without digits", text);
    Require(HasNoInfinityOrNaN(text), "number text names infinity or NaN", text);
    const bool negative = !std::isnan(value) && value < 0.0;
    Require(text.front() == (negative ? '-' : ' '), "wrong sign position", text);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const bool exponentSign = (c == '+' || c == '-') && text[i - 1] == 'e';
        Require((c >= '0' && c <= '9') || c == '.' || c == 'e' || exponentSign,
                "number text is not a plain decimal", text);
    }
    if (!std::isfinite(value)) {
        return;
    }
    const double back = korvan::NumericValue(text);
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        Require(text.find_first_not_of("0123456789", 1) == std::string::npos,
                "whole number not written as plain digits", text);
        Require(back == value, "whole number does not read back exactly", text);
    } else if (std::isnormal(value)) {
        // Fifteen significant digits keep the value within a few parts in 10^15.
        Require(std::fabs(back - value) <= 1e-14 * std::fabs(value),
                "number text does not read back as its value", text);
    }
}

void CheckPadNumber(double value, const std::string& previous, const std::string& text) {
    // The sign is never written; the "-" of an exponent such as "1e-05" is not a sign.
    for (std::size_t i = text.find('-'); i != std::string::npos; i = text.find('-', i + 1)) {
        Require(i > 0 && text[i - 1] == 'e', "sign in a padded number", text, previous);
    }
    Require(HasNoInfinityOrNaN(text), "padded number names infinity or NaN", text, previous);
    // The number text without its sign position, with zeros in front up to the previous width.
    const std::string digits = korvan::NumberText(value).substr(1);
    const std::size_t width = Characters(previous);
    Require(text.size() == std::max(width, digits.size()), "padded to the wrong width", text,
            previous);
    Require(Characters(text) >= width, "width shrank", text, previous);
    const std::string_view front(text.data(), text.size() - digits.size());
    Require(text.ends_with(digits) && front.find_first_not_of('0') == std::string_view::npos,
            "padding is not zeros in front of the digits", text, previous);
}

}  // namespace

// Input: a mode byte and eight bytes for the start value, the same for the increment, then the
// start text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t head = 18;
    if (size < head) {
        return 0;
    }
    double value = DoubleFrom(data + 1, data[0]);
    const double increment = DoubleFrom(data + 10, data[9]);
    std::string previous(reinterpret_cast<const char*>(data + head), size - head);

    CheckNumberText(value);
    CheckNumberText(increment);
    for (int step = 0; step < 4; ++step) {
        value += increment;
        CheckNumberText(value);
        std::string text = korvan::PadNumber(value, previous);
        CheckPadNumber(value, previous, text);
        previous = std::move(text);
    }
    return 0;
}
