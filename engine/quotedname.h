#pragma once
// File names and paths as they appear inside a message's text, and the one rule of which
// characters of a name are never shown as themselves, in messages as in the lists.

#include <string>
#include <string_view>

namespace korvan {

// True for the characters that would not show a name as it is: controls, line and paragraph
// separators, and the invisible format characters (bidirectional marks, embeddings, overrides
// and isolates, zero-width ones, the byte order mark, tags). Drawn as they are, they hide part
// of a name, reorder it ("photo<RLO>gnp.exe" reads "photoexe.png") or break its line.
bool IsHiddenCharacter(char32_t c);

// The name in double quotes, with line breaks, tabs and the other hidden characters spelled out
// ("\n", "\t", "\x1B", "\u202E", "\U000E0041"), so a name cannot break the message's lines,
// reorder its text or pass for another name. Other bytes stay as they are.
std::string QuotedName(std::string_view name);

}  // namespace korvan
