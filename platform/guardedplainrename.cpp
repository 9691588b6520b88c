// SPDX-License-Identifier: MIT
#include "guardedplainrename.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "errnomap.h"
#include "pathnames.h"

namespace korvan {

FsError GuardedPlainRename::Rename(const char* source, const char* target) {
    // Such names are refused before any call: fusefat deletes the source when a plain rename to
    // one of them fails.
    if (FatFamilyForbids(LastComponent(target))) {
        return NumberedFailure(ErrBadFileName, EINVAL);
    }
    // Its size tells the file from the empty claim afterwards: inode numbers cannot.
    struct stat before {};
    if (calls_.fstatat(fd_, source, &before, AT_SYMLINK_NOFOLLOW) != 0) {
        return names_.RenameFailure(errno, source);
    }
    if (S_ISDIR(before.st_mode)) {  // no file can claim a directory's new name
        return SystemFailure(EISDIR, FailedCall::Rename);
    }
    if (const int error = Claim(target); error != 0) {
        return ClaimFailure(error, source, target);
    }
    if (const FsError taken = ClaimStillHeld(source, target)) {
        return taken;
    }
    if (calls_.renameat2(fd_, source, fd_, target, 0) != 0) {
        return PlainRenameFailure(errno, source, target, before);
    }
    // A file with content under the new name is the file, not the empty claim: the old name can
    // no longer be the file's (the rename removed it, or the volume would show the file twice,
    // which none of these volumes can). An empty file looks like the claim it replaced, so only
    // the old name gone tells that the rename was done.
    const bool holds = names_.Holds(target, before);
    if (holds && before.st_size > 0) {
        return {};
    }
    const bool sourceThere = names_.Exists(source);
    if (!sourceThere && holds) {
        return {};
    }
    // The volume said the rename was done but shows otherwise.
    FsError failure = NumberedFailure(ErrDeviceIO, EIO);
    RemoveClaim(target);
    failure.nameless = !sourceThere;
    return failure;
}

int GuardedPlainRename::Claim(const char* target) {
    if (claimByNode_) {
        if (calls_.mknodat(fd_, target, S_IFREG | 0600, 0) == 0) {
            return 0;
        }
        const int error = errno;
        // mknod answers EPERM, too, where the volume makes no nodes of that kind; the exclusive
        // create tells that from a name the driver refuses.
        if (error != EPERM && error != ENOSYS && error != EOPNOTSUPP) {
            return error;
        }
    }
    const int claim =
        calls_.openat(fd_, target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0) {
        return errno;
    }
    calls_.close(claim);
    claimByNode_ = false;
    return 0;
}

FsError GuardedPlainRename::ClaimStillHeld(const char* source, const char* target) {
    struct stat st {};
    if (calls_.fstatat(fd_, target, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return S_ISREG(st.st_mode) && st.st_size == 0 ? FsError{}
                                                      : NumberedFailure(ErrFileExists, EEXIST);
    }
    const int error = errno;
    if (error == ENOENT) {  // taken away again: the name is free, the rename may have it
        return {};
    }
    return names_.RenameFailure(error, source);
}

// EPERM, EINVAL and ENOENT, with the source and the target's directory both there, are the
// drivers' answers to a name they cannot hold.
FsError GuardedPlainRename::ClaimFailure(int error, const char* source, const char* target) {
    if (error == EEXIST) {
        return NumberedFailure(ErrFileExists, EEXIST);
    }
    if (error != EPERM && error != EINVAL && error != ENOENT) {
        return names_.RenameFailure(error, source);
    }
    if (!names_.Exists(source)) {
        return NumberedFailure(ErrFileNotFound, ENOENT);
    }
    if (!names_.IsDirectory(DirectoryPart(target).c_str())) {
        return NumberedFailure(ErrPathNotFound, ENOENT);
    }
    // fusefat answers EPERM, too, when the directory has no free entry left (the root of FAT12
    // and FAT16 has a fixed number of them).
    if (error == EPERM && HasNoRoomFor(target)) {
        return NumberedFailure(ErrDiskFull, ENOSPC);
    }
    return NumberedFailure(ErrBadFileName, error);
}

// A fresh name of the target's length in plain letters and digits, which every driver here can
// hold, needs no fewer free entries than the target (FAT spends one on each 13 characters of a
// long name): when it is refused too, the directory is full. The probe is removed at once.
bool GuardedPlainRename::HasNoRoomFor(const char* target) {
    const std::string_view path = target;
    const std::size_t length = LastComponent(path).size();
    if (length > NAME_MAX) {  // longer than the FAT family holds: the name is to blame
        return false;
    }
    const std::string_view directory = path.substr(0, path.size() - length);
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = "k" + std::to_string(::getpid()) + "p" + std::to_string(attempt);
        name = name.size() > length ? name.substr(name.size() - length)
                                    : std::string(length - name.size(), 'k') + name;
        const std::string probe = std::string(directory) + name;
        const int error = Claim(probe.c_str());
        if (error == 0) {
            RemoveClaim(probe.c_str());
            return false;
        }
        if (error != EEXIST) {
            return error == EPERM;
        }
    }
    return false;
}

FsError GuardedPlainRename::PlainRenameFailure(int error, const char* source, const char* target,
                                               const struct stat& before) {
    if (names_.Exists(source)) {
        RemoveClaim(target);
        return names_.RenameFailure(error, source);
    }
    if (error == ENOENT) {  // another program removed the source before the rename
        RemoveClaim(target);
        return NumberedFailure(ErrFileNotFound, ENOENT);
    }
    // The driver let go of the old name all the same (fusefat does, for names it cannot make).
    FsError failure = SystemFailure(error, FailedCall::Rename);
    if (names_.Holds(target, before)) {
        failure.namesNow = {target};
    } else {
        RemoveClaim(target);
        failure.nameless = true;
    }
    return failure;
}

void GuardedPlainRename::RemoveClaim(const char* target) {
    if (names_.IsEmptyFile(target)) {
        calls_.unlinkat(fd_, target, 0);
    }
}

}  // namespace korvan
