// SPDX-License-Identifier: MIT
#include "errnomap.h"

#include <cerrno>
#include <cstring>

#include "errornumbers.h"

namespace korvan {

int ErrorNumberFor(int systemError, FailedCall call) {
    switch (systemError) {
        case ENOENT:
            return call == FailedCall::RenameSourceGone ? ErrFileNotFound : ErrPathNotFound;
        case ENOTDIR:
            return ErrPathNotFound;
        case EACCES:
        case EPERM:
            return ErrPermissionDenied;
        case EIO:
            return ErrDeviceIO;
        case ENXIO:
        case ENODEV:
            return ErrDeviceUnavailable;
        case ENOMEDIUM:
            return ErrDiskNotReady;
        default:
            break;
    }
    // The failures below belong to changing a name; met while reading they have no number of
    // their own.
    if (call == FailedCall::Listing) {
        return ErrInternal;
    }
    switch (systemError) {
        case EEXIST:
        case ENOTEMPTY:
            return ErrFileExists;
        case ENAMETOOLONG:
        case EINVAL:
            return ErrBadFileName;
        case EBUSY:  // a mount point, or a file the system holds in use
            return ErrFileAlreadyOpen;
        case EISDIR:  // the name is a directory where the call needs a file
            return ErrBadFileMode;
        case ENOSPC:
        case EDQUOT:
            return ErrDiskFull;
        case EROFS:
            return ErrPermissionDenied;
        case EXDEV:
            return ErrRenameAcrossDisks;
        default:
            return ErrInternal;
    }
}

FsError SystemFailure(int systemError, FailedCall call) {
    return NumberedFailure(ErrorNumberFor(systemError, call), systemError);
}

FsError NumberedFailure(int number, int systemError) {
    return {number, systemError, std::strerror(systemError), {}};
}

}  // namespace korvan
