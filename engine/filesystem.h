// SPDX-License-Identifier: MIT
#pragma once
// What the rename run needs of the file system. The real adapter lives in platform/.

#include <memory>
#include <string>
#include <vector>

#include "errornumbers.h"

namespace korvan {

struct FsError {
    int number = ErrNone;  // program error number; ErrNone on success
    int systemError = 0;   // the errno behind it, 0 when there is none
    std::string reason;    // the system's own description of the failure
    // Where the file is after the failure, when that is not simply under its old name: the
    // names it now has, relative to the directory. Empty when it kept its old name alone.
    std::vector<std::string> namesNow;
    // The file has no name in the directory any more: the volume let go of the old name without
    // giving the new one.
    bool nameless = false;

    explicit operator bool() const { return number != ErrNone; }
};

// A directory held open for a run, so that every rename of the run happens in the same
// directory even if its path changes meanwhile.
class RenameDirectory {
  public:
    virtual ~RenameDirectory() = default;

    // Gives `source` the name `target`; both are byte strings relative to the directory, where
    // a leading "/" does not lead out of it. Any other "/" is a path: `target` may lead into a
    // subdirectory, and through ".." out of the directory. Never replaces an existing file. A
    // target that is the source's own entry, byte for byte once the leading "/" is gone, is a
    // rename already done: it succeeds without touching the file, which must be there. Another
    // path to that entry ("./a", "sub/../a") is an existing file like any other. On a volume that
    // ignores letter case, a target that differs from the source in case alone gives the file the
    // new spelling. Where the volume can neither refuse to replace nor link (exfat-fuse,
    // fusefat), a target the FAT family cannot hold is refused as a bad file name before anything
    // is tried.
    virtual FsError Rename(const std::string& source, const std::string& target) = 0;
};

struct OpenedDirectory {
    std::unique_ptr<RenameDirectory> directory;  // null when opening failed
    FsError error;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual OpenedDirectory OpenForRename(const std::string& path) = 0;
};

}  // namespace korvan
