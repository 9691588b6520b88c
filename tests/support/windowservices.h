// SPDX-License-Identifier: MIT
#pragma once
// The main window's services as the window tests give them.

#include <string>

#include "messagebox.h"
#include "selectform.h"

namespace korvan::test {

// A window over `directory`: `fs` (a file system with Confine, such as ConfinedFileSystem) runs
// renames there and below it only, `box` is the test's, and the drive list holds the root alone,
// followed by nothing.
template <class ConfinableFileSystem>
SelectFormServices ServicesOver(const std::string& directory, ConfinableFileSystem& fs,
                                MessageBox& box) {
    fs.Confine(directory);
    return SelectFormServices(fs, box, {{"/", "rootfs", "ext4"}}, directory);
}

}  // namespace korvan::test
