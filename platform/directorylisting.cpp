// SPDX-License-Identifier: MIT
#include "directorylisting.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "errnomap.h"

namespace korvan {

namespace {

FsError ListingError(int systemError) {
    return SystemFailure(systemError, FailedCall::Listing);
}

}  // namespace

Listing ReadDirectoryEntries(const std::string& path) {
    return ReadDirectoryEntriesThrough(RealSystemCalls(), path);
}

Listing ReadDirectoryEntriesThrough(SystemCalls& calls, const std::string& path) {
    Listing listing;
    const int fd = calls.open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        listing.error = ListingError(errno);
        return listing;
    }
    std::vector<DirectoryRecord> records;
    if (calls.readDirectory(fd, &records) != 0) {
        // A half-read directory would show a list that is not what is there.
        listing.error = ListingError(errno);
        calls.close(fd);
        return listing;
    }
    listing.entries.reserve(records.size());
    for (DirectoryRecord& record : records) {
        bool isDirectory = record.type == DT_DIR;
        bool isLink = record.type == DT_LNK;
        if (record.type == DT_UNKNOWN) {
            struct stat st {};
            if (calls.fstatat(fd, record.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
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
        const bool linksToDirectory = isLink &&
                                      calls.fstatat(fd, record.name.c_str(), &target, 0) == 0 &&
                                      S_ISDIR(target.st_mode);
        listing.entries.push_back({std::move(record.name), isDirectory, linksToDirectory});
    }
    calls.close(fd);
    return listing;
}

Listing UnansweredListing() {
    Listing listing;
    listing.error = ListingError(ETIMEDOUT);
    return listing;
}

}  // namespace korvan
