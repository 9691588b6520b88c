#include "filterpattern.h"

#include <cstddef>

namespace korvan {

namespace {

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the character at `at`: a whole UTF-8 sequence, or a single byte when the bytes
// there are not one.
std::size_t CharacterLength(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    if (at + length > s.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsContinuation(s[at + k])) {
            return 1;
        }
    }
    return length;
}

// Glob matching with `*` and `?`. On a mismatch only the most recent `*` takes one more
// character, which is enough because an earlier `*` could only shift what the later one
// already covers; so each `*` is tried at most once per character of the name.
bool GlobMatches(std::string_view pattern, std::string_view name) {
    constexpr std::size_t None = std::string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starPattern = None;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            n += CharacterLength(name, n);
            ++p;
        } else if (p < pattern.size() && pattern[p] == Folded(name[n])) {
            ++n;
            ++p;
        } else if (starPattern != None) {
            starName += CharacterLength(name, starName);
            n = starName;
            p = starPattern;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

FilterPattern::FilterPattern(std::string_view text) {
    bool anyPattern = false;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find(';', from);
        if (to == std::string_view::npos) {
            to = text.size();
        }
        std::string_view piece = text.substr(from, to - from);
        while (!piece.empty() && IsBlank(piece.front())) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && IsBlank(piece.back())) {
            piece.remove_suffix(1);
        }
        from = to + 1;
        if (piece.empty()) {
            continue;
        }
        anyPattern = true;
        if (piece.find('/') != std::string_view::npos) {
            continue;  // names in a directory never hold "/"
        }
        std::string folded;
        folded.reserve(piece.size());
        for (const char c : piece) {
            folded.push_back(Folded(c));
        }
        if (folded.find_first_not_of('*') == std::string::npos || folded == "*.*") {
            matchesEverything_ = true;
        }
        patterns_.push_back(std::move(folded));
    }
    if (!anyPattern) {
        matchesEverything_ = true;
    }
}

bool FilterPattern::Matches(std::string_view name) const {
    if (matchesEverything_) {
        return true;
    }
    for (const std::string& pattern : patterns_) {
        if (GlobMatches(pattern, name)) {
            return true;
        }
        // As users of wildcards expect, a final ".*" also accepts a name without any dot:
        // "IMG*.*" lists IMG001 as well as IMG001.JPG.
        const std::string_view view = pattern;
        if (view.size() >= 2 && view.ends_with(".*") && name.find('.') == std::string_view::npos &&
            GlobMatches(view.substr(0, view.size() - 2), name)) {
            return true;
        }
    }
    return false;
}

}  // namespace korvan
