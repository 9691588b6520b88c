#pragma once
// The wildcard filter of the file list.

#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// Built from the text of the filter box: one or more patterns separated by ";", blanks around
// each ignored. `*` stands for any run of characters, `?` for exactly one character (one UTF-8
// sequence, or one byte that is not valid UTF-8); letters match case-insensitively.
// "*.*" matches every name, also one without a dot. A text without any pattern means "*.*".
// A pattern containing "/" can never name a file of the directory and matches nothing.
class FilterPattern {
  public:
    explicit FilterPattern(std::string_view text);

    // True when some pattern matches the whole name. Never backtracks more than once per
    // character of the name for each `*`, so no pattern makes it slow.
    bool Matches(std::string_view name) const;

    // True when every name matches, so callers may skip matching.
    bool MatchesEverything() const { return matchesEverything_; }

  private:
    std::vector<std::u32string> patterns_;  // case-folded, without empty ones or ones with "/"
    bool matchesEverything_ = false;
};

}  // namespace korvan
