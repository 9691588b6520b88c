// SPDX-License-Identifier: MIT
#include "filterpattern.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

#include "foldedcharacter.h"

namespace korvan {

namespace {

using Kind = FilterPattern::Kind;
using Token = FilterPattern::Token;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::vector<Token> Compile(std::string_view piece) {
    std::vector<Token> tokens;
    for (std::size_t at = 0; at < piece.size();) {
        const FoldedCharacter c = FoldCharacterAt(piece, at);
        at += c.length;
        const bool last = at == piece.size();
        const char next = last ? '\0' : piece[at];
        if (c.folded == U'*') {
            // Before a dot that must match a dot the run cannot pass the last one anyway.
            const bool dotOrEnd = next == '.' && (at + 1 == piece.size() || piece[at + 1] == '*' ||
                                                  piece[at + 1] == '?');
            tokens.push_back({dotOrEnd ? Kind::RunToLastDot : Kind::AnyRun, 0, 0});
        } else if (c.folded == U'?') {
            tokens.push_back({Kind::OneOrNone, 0, 0});
        } else if (c.folded == U'.' && (last || next == '*' || next == '?')) {
            tokens.push_back({Kind::DotOrEnd, 0, 0});
        } else {
            tokens.push_back({Kind::Character, c.folded, 0});
        }
    }
    for (std::size_t end = tokens.size(); end > 0; --end) {
        Token& token = tokens[end - 1];
        if (token.kind == Kind::OneOrNone) {
            token.afterRun = end < tokens.size() && tokens[end].kind == Kind::OneOrNone
                                 ? tokens[end].afterRun
                                 : end;
        }
    }
    return tokens;
}

// A set of at most 64 pattern positions, one bit each: the common case, kept in a register.
class SmallStates {
  public:
    void Clear() { bits_ = 0; }
    void Add(std::size_t p) { bits_ |= std::uint64_t{1} << p; }
    bool Has(std::size_t p) const { return ((bits_ >> p) & 1u) != 0; }
    bool Empty() const { return bits_ == 0; }

    // Calls `visit` for each position in increasing order, also for those it adds beyond the
    // current one.
    template <typename Visit>
    void ForEach(Visit visit) {
        std::uint64_t done = 0;
        for (std::uint64_t bits = bits_; bits != 0; bits = bits_ & ~done) {
            const auto p = static_cast<std::size_t>(std::countr_zero(bits));
            done |= (std::uint64_t{2} << p) - 1;
            visit(p);
        }
    }

  private:
    std::uint64_t bits_ = 0;
};

// The same for a pattern of any length.
class LargeStates {
  public:
    explicit LargeStates(std::size_t size) : words_(size / 64 + 1) {}

    void Clear() { std::fill(words_.begin(), words_.end(), std::uint64_t{0}); }
    void Add(std::size_t p) { words_[p / 64] |= std::uint64_t{1} << (p % 64); }
    bool Has(std::size_t p) const { return ((words_[p / 64] >> (p % 64)) & 1u) != 0; }
    bool Empty() const {
        return std::all_of(words_.begin(), words_.end(), [](std::uint64_t w) { return w == 0; });
    }

    template <typename Visit>
    void ForEach(Visit visit) {
        for (std::size_t p = 0; p < words_.size() * 64; ++p) {
            if (Has(p)) {
                visit(p);
            }
        }
    }

  private:
    std::vector<std::uint64_t> words_;
};

// Glob matching for patterns of characters and plain `*` alone, the most common kind ("*.jpg",
// "IMG*"). On a mismatch only the most recent `*` takes one more character, which is enough
// because an earlier `*` could only shift what the later one already covers; so each `*` is
// tried at most once per character of the name.
bool GlobMatches(std::span<const Token> tokens, std::string_view name) {
    constexpr std::size_t None = std::string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starToken = None;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < tokens.size() && tokens[p].kind == Kind::AnyRun) {
            starToken = ++p;
            starName = n;
            continue;
        }
        const FoldedCharacter c = FoldCharacterAt(name, n);
        if (p < tokens.size() && tokens[p].folded == c.folded) {
            n += c.length;
            ++p;
        } else if (starToken != None) {
            starName += FoldCharacterAt(name, starName).length;
            n = starName;
            p = starToken;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Kind::AnyRun) {
        ++p;
    }
    return p == tokens.size();
}

// Adds the states reachable without taking a character, at a point of the name that is at a dot
// (`atDot`) or at its end (`atEnd`). Every such step moves forward, so one pass in order suffices.
template <typename States>
void Close(std::span<const Token> tokens, States& states, bool atDot, bool atEnd) {
    states.ForEach([&](std::size_t p) {
        if (p == tokens.size()) {
            return;
        }
        switch (tokens[p].kind) {
            case Kind::AnyRun:
            case Kind::RunToLastDot:
                states.Add(p + 1);
                break;
            case Kind::OneOrNone:
                if (atDot || atEnd) {
                    states.Add(tokens[p].afterRun);
                }
                break;
            case Kind::DotOrEnd:
                if (atEnd) {
                    states.Add(p + 1);
                }
                break;
            case Kind::Character:
                break;
        }
    });
}

// Runs all ways of matching side by side: position p is in the set when the first p tokens can
// match the part of the name read so far.
template <typename States>
bool MatchesTokens(std::span<const Token> tokens, std::string_view name, States states,
                   States next) {
    const std::size_t lastDot = name.rfind('.');
    states.Add(0);  // both sets come in empty
    Close(tokens, states, !name.empty() && name[0] == '.', name.empty());
    for (std::size_t n = 0; n < name.size();) {
        const FoldedCharacter c = FoldCharacterAt(name, n);
        const bool isDot = c.folded == U'.';
        next.Clear();
        states.ForEach([&](std::size_t p) {
            if (p == tokens.size()) {
                return;
            }
            switch (tokens[p].kind) {
                case Kind::Character:
                    if (tokens[p].folded == c.folded) {
                        next.Add(p + 1);
                    }
                    break;
                case Kind::AnyRun:
                    next.Add(p);
                    break;
                case Kind::RunToLastDot:
                    if (n != lastDot) {  // the dot after the run takes the last one
                        next.Add(p);
                    }
                    break;
                case Kind::OneOrNone:
                    if (!isDot) {
                        next.Add(p + 1);
                    }
                    break;
                case Kind::DotOrEnd:
                    if (isDot) {
                        next.Add(p + 1);
                    }
                    break;
            }
        });
        if (next.Empty()) {
            return false;
        }
        n += c.length;
        Close(tokens, next, n < name.size() && name[n] == '.', n == name.size());
        std::swap(states, next);
    }
    return states.Has(tokens.size());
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
        if (piece.find_first_not_of('*') == std::string_view::npos || piece == "*.*") {
            matchesEverything_ = true;
        }
        Compiled compiled{Compile(piece), true};
        for (const Token& token : compiled.tokens) {
            compiled.plain =
                compiled.plain && (token.kind == Kind::Character || token.kind == Kind::AnyRun);
        }
        patterns_.push_back(std::move(compiled));
    }
    if (!anyPattern) {
        matchesEverything_ = true;
    }
}

bool FilterPattern::Matches(std::string_view name) const {
    if (matchesEverything_) {
        return true;
    }
    for (const Compiled& pattern : patterns_) {
        const std::span<const Token> tokens = pattern.tokens;
        bool matches = false;
        if (pattern.plain) {
            matches = GlobMatches(tokens, name);
        } else if (tokens.size() < 64) {
            matches = MatchesTokens(tokens, name, SmallStates(), SmallStates());
        } else {
            matches = MatchesTokens(tokens, name, LargeStates(tokens.size() + 1),
                                    LargeStates(tokens.size() + 1));
        }
        if (matches) {
            return true;
        }
    }
    return false;
}

}  // namespace korvan
