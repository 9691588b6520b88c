// SPDX-License-Identifier: MIT
#pragma once
// File names and paths as they appear in the lists and inside a message's text: one spelling,
// under which two different names never look the same.

#include <string>
#include <string_view>

namespace korvan {

// True for the characters that would not show a name as it is: controls, line and paragraph
// separators, and the invisible format characters (bidirectional marks, embeddings, overrides
// and isolates, zero-width ones, the byte order mark, tags). Drawn as they are, they hide part
// of a name, reorder it ("photo<RLO>gnp.exe" reads "photoexe.png") or break its line.
bool IsHiddenCharacter(char32_t c);

// The name as text that shows it whole and tells it from every other name: line breaks, tabs
// and the other hidden characters spelled out ("\n", "\t", "\x1B", "\u202E", "\U000E0041"), each
// byte that is not part of a UTF-8 character as "\xFF" (always 0x80 to 0xFF, which no character
// is spelled as), and a backslash doubled ("\\"), so that a real "\xFF" in a name reads "\\xFF".
// Other characters stay as they are. The result is valid UTF-8, and different names always give
// different results.
std::string SpelledName(std::string_view name);

// SpelledName in double quotes, as the messages show a name.
std::string QuotedName(std::string_view name);

}  // namespace korvan
