// SPDX-License-Identifier: MIT
#pragma once
// The one map from an errno onto the program's error numbers.

namespace korvan {

// The call that met the errno: the same errno stands for a different failure in each.
enum class FailedCall {
    Listing,           // opening or reading a directory the user browsed to
    Rename,            // a rename whose source is still there
    RenameSourceGone,  // a rename whose source has gone
};

int ErrorNumberFor(int systemError, FailedCall call);

}  // namespace korvan
