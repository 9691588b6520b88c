// SPDX-License-Identifier: MIT
#pragma once
// The rename of volumes that have neither no-replace renames nor hard links (exfat-fuse,
// fusefat): a plain rename into a name claimed first, between checks.

#include <sys/stat.h>

#include "filesystem.h"
#include "namelookup.h"
#include "systemcalls.h"

namespace korvan {

// A plain rename replaces whatever has the target's name, so the name is claimed first by
// making an empty file under it with mknod (or an O_EXCL create where mknod makes no files):
// that fails when the name is taken (in any letter case on these volumes) and when the driver
// cannot make the name at all, both without touching the source. mknod is as exclusive as the
// create and spares the close, a round trip to a FUSE driver. The rename then puts the file over
// the empty one, and afterwards the new name must hold the file and the old one must be gone.
//
// Just before the rename, a lookup makes sure the name still holds the empty claim, so that a
// file another program has written there or put in its place meanwhile is not replaced.
//
// What remains open: between that lookup and the rename, another program that deletes the empty
// file and puts its own under the exact name has it replaced. Without an atomic no-replace rename
// or hard links, an exclusive create is the only atomic claim of a name these volumes offer and a
// rename over it the only way to give the file that name, so the window cannot close; it is
// narrowed to two adjacent calls, and it needs a program that removes a file it did not make. A
// check by lookup alone would leave the same window to a program that merely creates a file
// under the name. A run killed between the claim and the rename leaves the empty file under the
// new name.
class GuardedPlainRename {
  public:
    GuardedPlainRename(SystemCalls& calls, int dirfd)
        : calls_(calls), fd_(dirfd), names_(calls, dirfd) {}

    // Paths relative to the directory, without a leading "/".
    FsError Rename(const char* source, const char* target);

  private:
    // Makes the empty file that claims `target`; 0, or the errno of the refusal.
    int Claim(const char* target);
    // Whether the target's name still holds the empty claim; if not, the failure, with the file
    // under its old name and whatever now has the new name left alone.
    FsError ClaimStillHeld(const char* source, const char* target);
    // Creating the claim failed with `error`.
    FsError ClaimFailure(int error, const char* source, const char* target);
    // Whether the target's directory has no room left for a name of the target's length.
    bool HasNoRoomFor(const char* target);
    FsError PlainRenameFailure(int error, const char* source, const char* target,
                               const struct stat& before);
    // Removes the empty file that claimed the target's name, if it is still that. Callers know
    // the file is not there: it kept its old name, or it is not the empty file (Holds).
    void RemoveClaim(const char* target);

    SystemCalls& calls_;
    int fd_;
    NameLookup names_;
    bool claimByNode_ = true;  // mknod makes the claims; false once it has been found not to
};

}  // namespace korvan
