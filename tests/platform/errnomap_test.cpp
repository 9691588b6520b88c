#include "errnomap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "errornumbers.h"

namespace korvan {
namespace {

// Root cannot be refused a directory or meet a failing device here, and a listing cannot meet
// the failures of a name change; the adapters' own tests make the failures that can be made.
TEST(ErrnoMapTest, EachCallGetsItsOwnNumber) {
    struct Case {
        int systemError;
        int listing;
        int rename;
        int renameSourceGone;
    };
    const Case cases[] = {
        {ENOENT, ErrPathNotFound, ErrPathNotFound, ErrFileNotFound},
        {ENOTDIR, ErrPathNotFound, ErrPathNotFound, ErrPathNotFound},
        {EACCES, ErrPermissionDenied, ErrPermissionDenied, ErrPermissionDenied},
        {EPERM, ErrPermissionDenied, ErrPermissionDenied, ErrPermissionDenied},
        {EIO, ErrDeviceIO, ErrDeviceIO, ErrDeviceIO},
        {ENOMEDIUM, ErrDiskNotReady, ErrDiskNotReady, ErrDiskNotReady},
        {ENXIO, ErrDeviceUnavailable, ErrDeviceUnavailable, ErrDeviceUnavailable},
        {ENODEV, ErrDeviceUnavailable, ErrDeviceUnavailable, ErrDeviceUnavailable},
        {EEXIST, ErrInternal, ErrFileExists, ErrFileExists},
        {ENOTEMPTY, ErrInternal, ErrFileExists, ErrFileExists},
        {ENAMETOOLONG, ErrInternal, ErrBadFileName, ErrBadFileName},
        {EINVAL, ErrInternal, ErrBadFileName, ErrBadFileName},
        {EBUSY, ErrInternal, ErrFileAlreadyOpen, ErrFileAlreadyOpen},
        {EISDIR, ErrInternal, ErrBadFileMode, ErrBadFileMode},
        {ENOSPC, ErrInternal, ErrDiskFull, ErrDiskFull},
        {EDQUOT, ErrInternal, ErrDiskFull, ErrDiskFull},
        {EROFS, ErrInternal, ErrPermissionDenied, ErrPermissionDenied},
        {EXDEV, ErrInternal, ErrRenameAcrossDisks, ErrRenameAcrossDisks},
        {EMFILE, ErrInternal, ErrInternal, ErrInternal},
        {ENOMEM, ErrInternal, ErrInternal, ErrInternal},
        {ELOOP, ErrInternal, ErrInternal, ErrInternal},
        {0, ErrInternal, ErrInternal, ErrInternal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.systemError));
        EXPECT_EQ(ErrorNumberFor(c.systemError, FailedCall::Listing), c.listing);
        EXPECT_EQ(ErrorNumberFor(c.systemError, FailedCall::Rename), c.rename);
        EXPECT_EQ(ErrorNumberFor(c.systemError, FailedCall::RenameSourceGone), c.renameSourceGone);
    }
}

}  // namespace
}  // namespace korvan
