// SPDX-License-Identifier: MIT
#pragma once
// The wildcard filter of the file list.

#include <cstddef>
#include <string_view>
#include <vector>

namespace korvan {

// Built from the text of the filter box: one or more patterns separated by ";", blanks and tabs
// around each ignored. Letters match case-insensitively; a character is one UTF-8 sequence, or
// one byte that is not valid UTF-8. The wildcards follow the file list's long-standing
// convention, which treats the dot before an extension specially:
// - `*` stands for any run of characters. Followed by a dot it never takes the name's last dot,
//   which is left to that dot ("*." lists no name with an extension).
// - `?` stands for one character other than a dot, or for none where the name has a dot or
//   ends: "??." lists "a" and "ab", "a?" lists "a" and "ab".
// - A dot followed by a wildcard, or at the end of the pattern, also matches the end of the
//   name: "name.*" lists "name" too, and "*." lists the names without an extension.
// "*.*" matches every name. A text without any pattern means "*.*". A pattern containing "/"
// can never name a file of the directory and matches nothing.
class FilterPattern {
  public:
    explicit FilterPattern(std::string_view text);

    // True when some pattern matches the whole name. Takes time proportional to the name's
    // length times the pattern's, whatever the pattern: nothing is ever tried twice.
    bool Matches(std::string_view name) const;

    // True when every name matches, so callers may skip matching.
    bool MatchesEverything() const { return matchesEverything_; }

    enum class Kind : unsigned char {
        Character,     // one character, case-folded
        AnyRun,        // `*`
        RunToLastDot,  // `*` before a dot that may match the end: never takes the last dot
        OneOrNone,     // `?`
        DotOrEnd,      // a dot before a wildcard or at the end
    };

    struct Token {
        Kind kind;
        char32_t folded;       // for Character
        std::size_t afterRun;  // for OneOrNone: the index past its run of `?`
    };

  private:
    struct Compiled {
        std::vector<Token> tokens;
        bool plain;  // characters and plain `*` only
    };

    std::vector<Compiled> patterns_;  // without empty ones or ones with "/"
    bool matchesEverything_ = false;
};

}  // namespace korvan
