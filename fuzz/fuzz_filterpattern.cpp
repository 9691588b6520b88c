// SPDX-License-Identifier: MIT
// The filter of the file list on a pattern text and a name from the input (split at the first
// line feed): never crashes, never slow (libFuzzer's timeout), and agrees with what the filter
// promises: "*" and "*.*" match everything, a name matches itself in any letter case and any
// "*" or "?" spelling of it, "*." lists just the names without an extension, ";" is a union, and
// a pattern holding "/" matches nothing.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "filterpattern.h"
#include "fuzzcheck.h"

namespace {

using korvan::FilterPattern;
using korvan::fuzz::Require;

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Where the character after the one at `at` starts: past the following continuation bytes.
// One past the end at the end.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

std::string ChangeCase(std::string_view text, bool upper) {
    std::string changed(text);
    for (char& c : changed) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return changed;
}

// Whether one of the ";"-separated parts is a pattern that can match a name: something besides
// blanks, and no "/".
bool HasUsablePattern(std::string_view text) {
    for (;;) {
        const std::size_t semicolon = text.find(';');
        const std::string_view part = text.substr(0, semicolon);
        bool blank = true;
        for (const char c : part) {
            blank = blank && IsBlank(c);
        }
        if (!blank && part.find('/') == std::string_view::npos) {
            return true;
        }
        if (semicolon == std::string_view::npos) {
            return false;
        }
        text.remove_prefix(semicolon + 1);
    }
}

bool Matches(std::string_view pattern, std::string_view name) {
    return FilterPattern(pattern).Matches(name);
}

void CheckPattern(std::string_view pattern, std::string_view name) {
    const FilterPattern filter(pattern);
    const bool matches = filter.Matches(name);
    Require(!filter.MatchesEverything() || matches, "matches everything but not this name", pattern,
            name);

    const std::size_t semicolon = pattern.find(';');
    if (semicolon == std::string_view::npos) {
        Require(pattern.find('/') == std::string_view::npos || !matches,
                "a pattern with \"/\" matched", pattern, name);
        return;
    }
    const std::string_view first = pattern.substr(0, semicolon);
    const std::string_view rest = pattern.substr(semicolon + 1);
    const bool either = Matches(first, name) || Matches(rest, name);
    Require(!matches || either, "the patterns matched together but neither alone", pattern, name);
    if (HasUsablePattern(first) && HasUsablePattern(rest)) {
        Require(matches || !either, "one pattern matched alone but not with the others", pattern,
                name);
    }
}

// Patterns spelled from the name itself must match it. Long names are left to the other
// checks: this one builds a pattern per character.
void CheckSpellings(std::string_view name) {
    constexpr std::size_t longest = 64;
    if (name.empty() || name.size() > longest || IsBlank(name.front()) || IsBlank(name.back()) ||
        name.find_first_of("*?;/") != std::string_view::npos) {
        return;
    }
    Require(Matches(name, name), "a name does not match itself", name);
    Require(Matches(ChangeCase(name, true), name), "upper case does not match", name);
    Require(Matches(ChangeCase(name, false), ChangeCase(name, true)), "lower case does not match",
            name);
    // Cuts only between characters: a UTF-8 sequence is one character for "*" as for "?".
    for (std::size_t cut = 0; cut <= name.size(); cut = NextCharacter(name, cut)) {
        const std::string head = std::string(name.substr(0, cut)) + "*";
        const std::string tail = "*" + std::string(name.substr(cut));
        Require(Matches(head, name) && Matches(tail, name), "a \"*\" spelling does not match", name,
                cut < name.size() / 2 ? head : tail);
        if (cut < name.size()) {
            const std::string joker = std::string(name.substr(0, cut)) + "*" +
                                      std::string(name.substr(NextCharacter(name, cut)));
            Require(Matches(joker, name), "\"*\" for one character does not match", name, joker);
        }
    }
    if (IsAscii(name)) {
        // "?" takes any character but a dot, and may take none at the end.
        std::string jokers(name);
        for (char& c : jokers) {
            c = c == '.' ? '.' : '?';
        }
        Require(Matches(jokers, name), "one \"?\" per character does not match", name, jokers);
        Require(Matches(jokers + "?", name), "a last \"?\" does not match nothing", name, jokers);
        const std::size_t first = jokers.find('?');
        if (first != std::string::npos) {
            const std::string fewer = jokers.substr(0, first) + jokers.substr(first + 1);
            // An empty text is no pattern at all and would list everything.
            Require(fewer.empty() || !Matches(fewer, name), "one \"?\" too few matched", name,
                    fewer);
        }
    }
}

// "*." lists the names without an extension: those without a dot, never one with a dot inside.
void CheckNoExtension(std::string_view name) {
    static const FilterPattern noExtension("*.");
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        Require(noExtension.Matches(name), "\"*.\" left out a name without a dot", name);
    } else if (name.back() != '.') {
        Require(!noExtension.Matches(name), "\"*.\" listed a name with an extension", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FilterPattern every("*.*");
    static const FilterPattern star("*");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view name =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    Require(every.Matches(name) && star.Matches(name), "\"*.*\" or \"*\" left out a name", name);
    CheckPattern(pattern, name);
    CheckSpellings(name);
    CheckNoExtension(name);
    return 0;
}
