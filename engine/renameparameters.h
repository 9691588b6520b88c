// SPDX-License-Identifier: MIT
#pragma once
// The parameters of a run as the user has typed them, read from the window's boxes at once: the
// number column, its tooltips and the run's job all work from one reading.

#include <string>

namespace korvan {

struct RenameParameters {
    std::string prefix;
    std::string startText;      // the starting number, as typed
    std::string incrementText;  // the increment, as typed
};

}  // namespace korvan
