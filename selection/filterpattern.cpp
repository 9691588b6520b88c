#include "filterpattern.h"

#include <array>
#include <cstring>
#include <span>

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
            tokens.push_back({next == '.' ? Kind::RunToLastDot : Kind::AnyRun, 0, 0});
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

// Adds the states reachable without taking a character, at a point of the name that is at a dot
// (`atDot`) or at its end (`atEnd`). Every such step moves forward, so one pass in order suffices.
void Close(std::span<const Token> tokens, std::span<unsigned char> states, bool atDot, bool atEnd) {
    for (std::size_t p = 0; p < tokens.size(); ++p) {
        if (!states[p]) {
            continue;
        }
        switch (tokens[p].kind) {
            case Kind::AnyRun:
            case Kind::RunToLastDot:
                states[p + 1] = 1;
                break;
            case Kind::OneOrNone:
                if (atDot || atEnd) {
                    states[tokens[p].afterRun] = 1;
                }
                break;
            case Kind::DotOrEnd:
                if (atEnd) {
                    states[p + 1] = 1;
                }
                break;
            case Kind::Character:
                break;
        }
    }
}

// Runs all ways of matching side by side: states[p] says that the first p tokens can match the
// part of the name read so far.
bool MatchesTokens(std::span<const Token> tokens, std::string_view name,
                   std::span<unsigned char> states, std::span<unsigned char> next) {
    const std::size_t lastDot = name.rfind('.');
    std::memset(states.data(), 0, states.size());
    states[0] = 1;
    Close(tokens, states, !name.empty() && name[0] == '.', name.empty());
    for (std::size_t n = 0; n < name.size();) {
        const FoldedCharacter c = FoldCharacterAt(name, n);
        const bool isDot = c.folded == U'.';
        std::memset(next.data(), 0, next.size());
        bool any = false;
        for (std::size_t p = 0; p < tokens.size(); ++p) {
            if (!states[p]) {
                continue;
            }
            std::size_t to = p + 1;
            switch (tokens[p].kind) {
                case Kind::Character:
                    if (tokens[p].folded != c.folded) {
                        continue;
                    }
                    break;
                case Kind::AnyRun:
                    to = p;
                    break;
                case Kind::RunToLastDot:
                    if (n != lastDot) {
                        to = p;
                    }
                    break;
                case Kind::OneOrNone:
                    if (isDot) {
                        continue;
                    }
                    break;
                case Kind::DotOrEnd:
                    if (!isDot) {
                        continue;
                    }
                    break;
            }
            next[to] = 1;
            any = true;
        }
        if (!any) {
            return false;
        }
        n += c.length;
        Close(tokens, next, n < name.size() && name[n] == '.', n == name.size());
        std::swap(states, next);
    }
    return states[tokens.size()] != 0;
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
        patterns_.push_back(Compile(piece));
    }
    if (!anyPattern) {
        matchesEverything_ = true;
    }
}

bool FilterPattern::Matches(std::string_view name) const {
    if (matchesEverything_) {
        return true;
    }
    // Patterns are short; only a long one needs its state sets on the heap.
    constexpr std::size_t Inline = 128;
    std::array<unsigned char, 2 * Inline> inlineStates;
    std::vector<unsigned char> heapStates;
    for (const std::vector<Token>& tokens : patterns_) {
        const std::size_t size = tokens.size() + 1;
        std::span<unsigned char> all(inlineStates);
        if (size > Inline) {
            heapStates.resize(2 * size);
            all = heapStates;
        }
        if (MatchesTokens(tokens, name, all.subspan(0, size), all.subspan(size, size))) {
            return true;
        }
    }
    return false;
}

}  // namespace korvan
