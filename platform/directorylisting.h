#pragma once
// Reading a directory's entries as the bytes the file system holds.

#include <string>
#include <vector>

#include "filesystem.h"

namespace korvan {

struct DirectoryEntry {
    std::string name;  // exact bytes of the name, no directory part
    bool isDirectory;  // a real directory; a symbolic link counts as a file, whatever it points to
};

struct Listing {
    std::vector<DirectoryEntry> entries;  // unsorted, without "." and ".."
    FsError error;  // set when the directory could not be read; `entries` is then empty
};

Listing ReadDirectoryEntries(const std::string& path);

// The program's error number for an errno met while reading a directory.
int ErrorNumberForListing(int systemError);

}  // namespace korvan
