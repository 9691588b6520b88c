// SPDX-License-Identifier: MIT
#include "directorylisting.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errnomap.h"

namespace korvan {

namespace {

// Reads a directory in one pass into a Listing, taking each entry's type from readdir and asking
// fstatat only about links and unknown types. A failed open, fdopendir or readdir ends in an error
// and no entries; UnansweredListing builds such an error without touching the disk.
FsError ListingError(int systemError) {
    return {ErrorNumberFor(systemError, FailedCall::Listing),
            systemError,
            std::strerror(systemError),
            {}};
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

Listing ReadDirectoryEntries(const std::string& path) {
    Listing listing;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        listing.error = ListingError(errno);
        return listing;
    }
    // On success the stream owns fd: closedir closes it, and until then fstatat resolves names
    // against it.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // errno is read before close, which could overwrite it.
        listing.error = ListingError(errno);
        ::close(fd);
        return listing;
    }
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) {
                // A half-read directory would show a list that is not what is there.
                listing.error = ListingError(errno);
                listing.entries.clear();
            }
            break;
        }
        if (IsDotOrDotDot(entry->d_name)) {
            continue;
        }
        bool isDirectory = entry->d_type == DT_DIR;
        bool isLink = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            // Any failure but ENOENT keeps the entry, listed as a file.
            if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) {
                    continue;  // gone since readdir saw it
                }
            } else {
                isDirectory = S_ISDIR(st.st_mode);
                isLink = S_ISLNK(st.st_mode);
            }
        }
        // A dangling link, a loop or a link to a file stays what it is: a file.
        struct stat target {};
        // Flags of 0 follow the link to its end, so a link to a link to a directory counts.
        const bool linksToDirectory =
            isLink && ::fstatat(fd, entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        listing.entries.push_back({entry->d_name, isDirectory, linksToDirectory});
    }
    ::closedir(dir);
    return listing;
}

Listing UnansweredListing() {
    Listing listing;
    listing.error = ListingError(ETIMEDOUT);
    return listing;
}

}  // namespace korvan
