// SPDX-License-Identifier: MIT
#pragma once
// The file-system adapter over POSIX calls.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "filesystem.h"

namespace korvan {

// The system calls the adapter makes, so that tests can make one of them fail with a chosen
// errno. Each returns 0 or -1 with errno set, like the call it stands for.
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;
    virtual int open(const char* path, int flags) = 0;
    virtual int close(int fd) = 0;
    virtual int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                          unsigned int flags) = 0;
    virtual int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                       int flags) = 0;
    virtual int unlinkat(int dirfd, const char* path, int flags) = 0;
    virtual int fstatat(int dirfd, const char* path, struct stat* st, int flags) = 0;
    // Opens, or with O_CREAT creates, a file relative to `dirfd`; the descriptor or -1.
    virtual int openat(int dirfd, const char* path, int flags, mode_t mode) = 0;
    // The names in the directory `path` relative to `dirfd`, "." and ".." left out.
    virtual int listNames(int dirfd, const char* path, std::vector<std::string>* names) = 0;
};

// The real calls.
SystemCalls& RealSystemCalls();

class PosixFileSystem : public FileSystem {
  public:
    explicit PosixFileSystem(SystemCalls& calls = RealSystemCalls());
    OpenedDirectory OpenForRename(const std::string& path) override;

  private:
    SystemCalls& calls_;
};

}  // namespace korvan
