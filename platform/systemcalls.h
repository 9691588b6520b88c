// SPDX-License-Identifier: MIT
#pragma once
// The one seam between the adapters and the kernel: every call they make on a volume goes
// through SystemCalls, so that tests can make any of them fail with a chosen errno.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace korvan {

// One entry of a directory as readdir gives it.
struct DirectoryRecord {
    std::string name;
    unsigned char type;  // DT_REG, DT_DIR, DT_LNK, ...; DT_UNKNOWN where the volume does not say
};

// Each returns 0 (or a descriptor) or -1 with errno set, like the call it stands for.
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
    // Makes a node relative to `dirfd`; fails with EEXIST when the name is taken, whatever has it
    // (a dangling link included).
    virtual int mknodat(int dirfd, const char* path, mode_t mode, dev_t dev) = 0;
    // Appends the entries of the directory open at `fd`, which stays open, in readdir's order,
    // "." and ".." left out. A reading that fails part way appends what it read and fails.
    virtual int readDirectory(int fd, std::vector<DirectoryRecord>* entries) = 0;
};

// The real calls.
SystemCalls& RealSystemCalls();

}  // namespace korvan
