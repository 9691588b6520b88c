// SPDX-License-Identifier: MIT
#pragma once
// Reading a directory's entries as the bytes the file system holds.

#include <string>
#include <vector>

#include "filesystem.h"
#include "systemcalls.h"

namespace korvan {

struct DirectoryEntry {
    std::string name;               // exact bytes of the name, no directory part
    bool isDirectory;               // a real directory, not a symbolic link to one
    bool linksToDirectory = false;  // a symbolic link that leads, in the end, to a directory
};

struct Listing {
    std::vector<DirectoryEntry> entries;  // unsorted, without "." and ".."
    FsError error;  // set when the directory could not be read; `entries` is then empty
};

Listing ReadDirectoryEntries(const std::string& path);
// The same through `calls`, which tests can make fail.
Listing ReadDirectoryEntriesThrough(SystemCalls& calls, const std::string& path);
// What a reading gives that has not answered by its deadline: the error a network volume gives
// when its server has stopped answering (ETIMEDOUT).
Listing UnansweredListing();

}  // namespace korvan
