// SPDX-License-Identifier: MIT
#include "errnomap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "diskerror.h"
#include "errornumbers.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

const std::string PathNotFound = "That path doesn't exist'.";
const std::string IllegalName = "That filename is illegal.";
const std::string TwoFilesOneName =
    "Renaming the file will result in two files with the same name on the same directory.  "
    "Please, change the prefix FILE NAME, STARTING NUMBER or INCREMENT VALUE to avoid TARGET "
    "FILES within the range of SOURCE FILES!";

// The failures a rename run can really meet here, as the user sees them: the disk-error box, or,
// for a failure the table has no text for, no box from the run and the system's own words
// passed on to the window. The fault tests make the others that can be made for real (a volume
// in use, a full disk, a read-only one, a move onto another file system).
TEST(ErrnoMapTest, RealRenameFailuresAreToldAsTheUserSeesThem) {
    struct Row {
        const char* name;
        std::string entry;
        std::string prefix;
        std::string shown;  // empty: passed on
        int systemError;
    };
    const Row rows[] = {
        {"target exists", "a.txt", "N", TwoFilesOneName, EEXIST},
        {"source gone", "gone.txt", "N", "", ENOENT},
        {"target directory missing", "a.txt", "nodir/N", PathNotFound, ENOENT},
        {"target directory is a file", "a.txt", "b.txt/N", PathNotFound, ENOTDIR},
        {"target name too long", "a.txt", std::string(256, 'N'), IllegalName, ENAMETOOLONG},
        {"directory moved into itself", "sub", "sub/N", IllegalName, EINVAL},
        {"target through a looping link", "a.txt", "loop/N", "", ELOOP},
    };
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    for (const char* name : {"a.txt", "b.txt", "N1.txt"}) {
        ASSERT_TRUE(dir.Touch(name));
    }
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
    PosixFileSystem fs;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::RecordingMessageBox box;
        const std::vector<std::string> entries{row.entry};
        RenameOK = true;
        const RenameOutcome outcome =
            RenameIt({dir.path(), entries, row.prefix, "1", "1", "*"}, fs, box);
        EXPECT_FALSE(outcome.renameOK);
        EXPECT_EQ(outcome.reason, std::strerror(row.systemError));
        if (row.shown.empty()) {
            EXPECT_TRUE(outcome.passedOn);
            EXPECT_TRUE(box.shown.empty());
        } else {
            EXPECT_FALSE(outcome.passedOn);
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.shown[0].title, DiskErrorTitle);
            EXPECT_EQ(box.shown[0].text, row.shown);
        }
        EXPECT_TRUE(dir.Exists("a.txt"));
    }
}

// No real failure of these can be made here: root is refused nothing, no device fails, no quota
// is set, a name change that never replaces meets neither a full directory nor a directory where
// a file should be, and the process does not run out of descriptors or memory.
TEST(ErrnoMapTest, FailuresThatCannotBeMadeHereGetTheirNumbers) {
    struct Case {
        int systemError;
        int listing;
        int rename;
        int renameSourceGone;
    };
    const Case cases[] = {
        {EACCES, ErrPermissionDenied, ErrPermissionDenied, ErrPermissionDenied},
        {EPERM, ErrPermissionDenied, ErrPermissionDenied, ErrPermissionDenied},
        {EIO, ErrDeviceIO, ErrDeviceIO, ErrDeviceIO},
        {ENOMEDIUM, ErrDiskNotReady, ErrDiskNotReady, ErrDiskNotReady},
        {ENXIO, ErrDeviceUnavailable, ErrDeviceUnavailable, ErrDeviceUnavailable},
        {ENODEV, ErrDeviceUnavailable, ErrDeviceUnavailable, ErrDeviceUnavailable},
        {ENOTEMPTY, ErrInternal, ErrFileExists, ErrFileExists},
        {EISDIR, ErrInternal, ErrBadFileMode, ErrBadFileMode},
        {EDQUOT, ErrInternal, ErrDiskFull, ErrDiskFull},
        {EMFILE, ErrInternal, ErrInternal, ErrInternal},
        {ENOMEM, ErrInternal, ErrInternal, ErrInternal},
        {0, ErrInternal, ErrInternal, ErrInternal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.systemError));
        EXPECT_EQ(ErrorNumberFor(c.systemError, FailedCall::Listing), c.listing);
        EXPECT_EQ(ErrorNumberFor(c.systemError, FailedCall::Rename), c.rename);
        EXPECT_EQ(ErrorNumberFor(c.systemError, FailedCall::RenameSourceGone), c.renameSourceGone);
    }
    // Nor does reading a directory meet the failures of a name change: there they have no number
    // of their own.
    for (const int systemError : {EEXIST, ENAMETOOLONG, EINVAL, EBUSY, ENOSPC, EROFS, EXDEV}) {
        SCOPED_TRACE(std::strerror(systemError));
        EXPECT_EQ(ErrorNumberFor(systemError, FailedCall::Listing), ErrInternal);
    }
}

}  // namespace
}  // namespace korvan
