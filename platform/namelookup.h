// SPDX-License-Identifier: MIT
#pragma once
// What a name in the run's directory finds, asked through the system calls; the rename
// strategies share these lookups.

#include <sys/stat.h>

#include "filesystem.h"
#include "systemcalls.h"

namespace korvan {

class NameLookup {
  public:
    NameLookup(SystemCalls& calls, int dirfd) : calls_(calls), fd_(dirfd) {}

    // A name lookup that fails for any reason but a missing name counts as one that exists.
    bool Exists(const char* path) const;
    bool IsDirectory(const char* path) const;
    bool AreOneFile(const char* first, const char* second) const;
    // Whether `path` can be the file that had the status `before`: a regular file of its size.
    bool Holds(const char* path, const struct stat& before) const;
    // Whether `path` is an empty regular file, as a claim of a name is.
    bool IsEmptyFile(const char* path) const;

    // The failure of a rename of `source` that met `error`: ENOENT stands for the source gone
    // when the source is not there, for the target's directory missing otherwise.
    FsError RenameFailure(int error, const char* source) const;

  private:
    SystemCalls& calls_;
    int fd_;
};

}  // namespace korvan
