// SPDX-License-Identifier: MIT
#include "diskerror.h"

#include <array>

#include "errornumbers.h"

namespace korvan {

namespace {

// Maps error numbers to fixed messages through a constant table and shows them in a warning box.
// ReportDiskError asks DiskErrorText first and touches the box only when a row matches; its result
// tells the caller whether the failure still has to be reported.
struct DiskErrorRow {
    int number;
    std::string_view text;
};

// Compared in this order; 64 and 52 share their text.
constexpr std::array<DiskErrorRow, 11> DiskErrors{{
    {ErrDeviceUnavailable, "That device appears unavailable."},
    {ErrDiskNotReady, "Insert a disk in the drive and close the door."},
    {ErrDeviceIO, "Internal disk error."},
    {ErrDiskFull, "Disk is full."},
    {ErrBadFileName, "That filename is illegal."},
    {ErrBadFileNameOrNumber, "That filename is illegal."},
    {ErrPathNotFound, "That path doesn't exist'."},
    {ErrBadFileMode, "Can't open your file for that type of access."},
    {ErrFileAlreadyOpen, "This file is already open."},
    // The pieces are joined as they stand: each continuation brings its own blank.
    {ErrFileExists,
     "Renaming the file will result in two files with the same"
     " name on the same directory.  Please, change the"
     " prefix FILE NAME, STARTING NUMBER or INCREMENT VALUE to"
     " avoid TARGET FILES within the range of SOURCE FILES!"},
    // Joined without blanks, as the message has always read.
    {ErrInputPastEnd,
     "This file has a nonstandard end-of-file marker,"
     "or an attempt was made to read beyond"
     "the end-of-file marker"},
}};

}  // namespace

std::optional<std::string> DiskErrorText(int number) {
    for (const DiskErrorRow& row : DiskErrors) {
        if (row.number == number) {
            // The copy lets ReportDiskError append details without touching the constant table.
            return std::string(row.text);
        }
    }
    // Numbers such as 53 (ErrFileNotFound) and 70 (ErrPermissionDenied) have no row and end here.
    return std::nullopt;
}

DiskErrorResult ReportDiskError(int number, MessageBox& box, std::string_view details) {
    std::optional<std::string> text = DiskErrorText(number);
    // Leaves before the box is used, so the user doesn't get an empty warning; any `details` are
    // dropped too.
    if (!text) {
        return DiskErrorResult::NotInTable;
    }
    // The first CR ends the table's text and the second makes the blank line; empty details add
    // neither.
    if (!details.empty()) {
        *text += "\r\r";
        *text += details;
    }
    box.Warn(DiskErrorTitle, *text);
    return DiskErrorResult::Shown;
}

}  // namespace korvan
