// SPDX-License-Identifier: MIT
#pragma once
// The program's own numbering of file and disk failures.

namespace korvan {

enum ErrorNumber : int {
    ErrNone = 0,
    ErrInternal = 51,  // any failure without a number of its own
    ErrBadFileNameOrNumber = 52,
    ErrFileNotFound = 53,  // the source is gone
    ErrBadFileMode = 54,
    ErrFileAlreadyOpen = 55,
    ErrDeviceIO = 57,
    ErrFileExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrBadFileName = 64,
    ErrDeviceUnavailable = 68,
    ErrPermissionDenied = 70,
    ErrDiskNotReady = 71,
    ErrRenameAcrossDisks = 74,
    ErrPathNotFound = 76,
};

}  // namespace korvan
