// SPDX-License-Identifier: MIT
#include "namelookup.h"

#include <fcntl.h>

#include <cerrno>

#include "errnomap.h"

namespace korvan {

// Each question goes afresh to fstatat, relative to fd_, so an answer can be out of date by the
// next call. A symbolic link is judged as itself, not as its target, unless the path ends in "/".
bool NameLookup::Exists(const char* path) const {
    struct stat st {};
    return calls_.fstatat(fd_, path, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

bool NameLookup::IsDirectory(const char* path) const {
    struct stat st {};
    return calls_.fstatat(fd_, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool NameLookup::AreOneFile(const char* first, const char* second) const {
    struct stat a {};
    struct stat b {};
    return calls_.fstatat(fd_, first, &a, AT_SYMLINK_NOFOLLOW) == 0 &&
           calls_.fstatat(fd_, second, &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Inode numbers are not compared, since a driver may change them with the name. Two empty files
// therefore match, 0 bytes against 0.
bool NameLookup::Holds(const char* path, const struct stat& before) const {
    struct stat st {};
    return calls_.fstatat(fd_, path, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           (st.st_mode & S_IFMT) == (before.st_mode & S_IFMT) && st.st_size == before.st_size;
}

bool NameLookup::IsEmptyFile(const char* path) const {
    struct stat st {};
    return calls_.fstatat(fd_, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_size == 0;
}

FsError NameLookup::RenameFailure(int error, const char* source) const {
    struct stat st {};
    // Only ENOENT needs this lookup: a found source gives ErrPathNotFound, a failed lookup
    // ErrFileNotFound.
    const bool sourceExists =
        error != ENOENT || calls_.fstatat(fd_, source, &st, AT_SYMLINK_NOFOLLOW) == 0;
    return SystemFailure(error, sourceExists ? FailedCall::Rename : FailedCall::RenameSourceGone);
}

}  // namespace korvan
