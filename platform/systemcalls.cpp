// SPDX-License-Identifier: MIT
#include "systemcalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace korvan {

namespace {

// Passes each call to the global function of the same name and hands back its result with errno
// untouched; without the leading :: a method would call itself. Only readDirectory combines
// several calls, and it reports failure the same way, as -1 with errno set. The class holds no
// state, so the one instance from RealSystemCalls serves every caller.
class PosixSystemCalls : public SystemCalls {
  public:
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int close(int fd) override { return ::close(fd); }
    int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                  unsigned int flags) override {
        return ::renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    }
    int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
               int flags) override {
        return ::linkat(olddirfd, oldpath, newdirfd, newpath, flags);
    }
    int unlinkat(int dirfd, const char* path, int flags) override {
        return ::unlinkat(dirfd, path, flags);
    }
    int fstatat(int dirfd, const char* path, struct stat* st, int flags) override {
        return ::fstatat(dirfd, path, st, flags);
    }
    int openat(int dirfd, const char* path, int flags, mode_t mode) override {
        return ::openat(dirfd, path, flags, mode);
    }
    int mknodat(int dirfd, const char* path, mode_t mode, dev_t dev) override {
        return ::mknodat(dirfd, path, mode, dev);
    }
    int readDirectory(int fd, std::vector<DirectoryRecord>* entries) override {
        // A descriptor of its own for the stream, which closes it; the caller's stays open.
        const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
        // Either step may have failed. fdopendir takes over the descriptor only on success, so
        // after its failure `own` must still be closed here, and that close could overwrite errno.
        if (dir == nullptr) {
            const int error = errno;
            if (own >= 0) {
                ::close(own);
            }
            errno = error;
            return -1;
        }
        ::rewinddir(dir);  // the two descriptors share one position
        for (;;) {
            // readdir returns null both at the end and on an error, and sets errno only for the
            // error, so it is cleared before each call.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                break;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                // The name is copied because the next readdir may overwrite the entry.
                entries->push_back({std::string(name), entry->d_type});
            }
        }
        const int error = errno;
        ::closedir(dir);
        errno = error;
        return error == 0 ? 0 : -1;
    }
};

}  // namespace

SystemCalls& RealSystemCalls() {
    // Built on the first call and kept until the program exits, so adapters can hold the
    // reference.
    static PosixSystemCalls calls;
    return calls;
}

}  // namespace korvan
