#include "filterpattern.h"

#include <cstddef>

#include "foldedcharacter.h"

namespace korvan {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Glob matching with `*` and `?` on folded characters. On a mismatch only the most recent `*`
// takes one more character, which is enough because an earlier `*` could only shift what the
// later one already covers; so each `*` is tried at most once per character of the name.
bool GlobMatches(std::u32string_view pattern, std::string_view name) {
    constexpr std::size_t None = std::u32string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starPattern = None;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starPattern = ++p;
            starName = n;
            continue;
        }
        const FoldedCharacter c = FoldCharacterAt(name, n);
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == c.folded)) {
            n += c.length;
            ++p;
        } else if (starPattern != None) {
            starName += FoldCharacterAt(name, starName).length;
            n = starName;
            p = starPattern;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') {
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
        std::u32string folded;
        for (std::size_t at = 0; at < piece.size();) {
            const FoldedCharacter c = FoldCharacterAt(piece, at);
            folded.push_back(c.folded);
            at += c.length;
        }
        if (folded.find_first_not_of(U'*') == std::u32string::npos || folded == U"*.*") {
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
    for (const std::u32string& pattern : patterns_) {
        if (GlobMatches(pattern, name)) {
            return true;
        }
        // As users of wildcards expect, a final ".*" also accepts a name without any dot:
        // "IMG*.*" lists IMG001 as well as IMG001.JPG.
        const std::u32string_view view = pattern;
        if (view.size() >= 2 && view.ends_with(U".*") && name.find('.') == std::string_view::npos &&
            GlobMatches(view.substr(0, view.size() - 2), name)) {
            return true;
        }
    }
    return false;
}

}  // namespace korvan
