// SPDX-License-Identifier: MIT
#pragma once
// The one map from an errno onto the program's error numbers.

#include "filesystem.h"

namespace korvan {

// The call that met the errno: the same errno stands for a different failure in each.
enum class FailedCall {
    Listing,           // opening or reading a directory the user browsed to
    Rename,            // a rename whose source is still there
    RenameSourceGone,  // a rename whose source has gone
};

int ErrorNumberFor(int systemError, FailedCall call);

// The failure an errno stands for in `call`: its number, the errno and the system's words.
FsError SystemFailure(int systemError, FailedCall call);
// A failure whose number the adapter knows better than the map: the errno is the one behind it.
FsError NumberedFailure(int number, int systemError);

}  // namespace korvan
