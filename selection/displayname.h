#pragma once
// How a file name's bytes are shown in the lists.

#include <QString>
#include <string_view>

namespace korvan {

// The name decoded from UTF-8 (invalid bytes become replacement characters), with control
// characters shown as their visible symbols, so a line break in a name keeps its row one line
// high and cannot pass for two names.
QString DisplayName(std::string_view bytes);

}  // namespace korvan
