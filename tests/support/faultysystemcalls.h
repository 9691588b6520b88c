// SPDX-License-Identifier: MIT
#pragma once
// System calls that pass through to the real ones (or to another double), except where a test
// asks one of them to fail with a chosen errno. Counts every call.

#include <cerrno>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "posixfilesystem.h"

namespace korvan::test {

class FaultySystemCalls : public SystemCalls {
  public:
    enum class Call {
        Open,
        Close,
        Renameat2,
        Linkat,
        Unlinkat,
        Fstatat,
        Openat,
        Mknodat,
        ReadDirectory
    };

    explicit FaultySystemCalls(SystemCalls& under = RealSystemCalls()) : real_(under) {}

    // The `k`-th call of `call` (counted from 1) fails with `error`; k = 0 makes every call
    // from now on fail.
    void FailOn(Call call, int k, int error) { faults_[call] = {k, error, false}; }
    // The `k`-th call of `call` and every one after it fail with `error`.
    void FailFrom(Call call, int k, int error) { faults_[call] = {k, error, true}; }
    void Heal(Call call) { faults_.erase(call); }

    int count(Call call) const {
        const auto found = counts_.find(call);
        return found == counts_.end() ? 0 : found->second;
    }

    int open(const char* path, int flags) override {
        return Fails(Call::Open) ? -1 : real_.open(path, flags);
    }
    int close(int fd) override { return Fails(Call::Close) ? -1 : real_.close(fd); }
    int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                  unsigned int flags) override {
        return Fails(Call::Renameat2)
                   ? -1
                   : real_.renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    }
    int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
               int flags) override {
        return Fails(Call::Linkat) ? -1 : real_.linkat(olddirfd, oldpath, newdirfd, newpath, flags);
    }
    int unlinkat(int dirfd, const char* path, int flags) override {
        return Fails(Call::Unlinkat) ? -1 : real_.unlinkat(dirfd, path, flags);
    }
    int fstatat(int dirfd, const char* path, struct stat* st, int flags) override {
        return Fails(Call::Fstatat) ? -1 : real_.fstatat(dirfd, path, st, flags);
    }
    int openat(int dirfd, const char* path, int flags, mode_t mode) override {
        return Fails(Call::Openat) ? -1 : real_.openat(dirfd, path, flags, mode);
    }
    int mknodat(int dirfd, const char* path, mode_t mode, dev_t dev) override {
        return Fails(Call::Mknodat) ? -1 : real_.mknodat(dirfd, path, mode, dev);
    }
    // A reading that fails does so part way: after what the real one reads.
    int readDirectory(int fd, std::vector<DirectoryRecord>* entries) override {
        const bool fails = Fails(Call::ReadDirectory);
        const int error = errno;
        const int result = real_.readDirectory(fd, entries);
        if (fails) {
            errno = error;
            return -1;
        }
        return result;
    }

  private:
    struct Fault {
        int k;
        int error;
        bool onward;
    };

    bool Fails(Call call) {
        const int n = ++counts_[call];
        const auto fault = faults_.find(call);
        if (fault == faults_.end()) {
            return false;
        }
        const Fault& f = fault->second;
        if (f.onward ? n < f.k : f.k != 0 && f.k != n) {
            return false;
        }
        errno = fault->second.error;
        return true;
    }

    SystemCalls& real_;
    std::map<Call, Fault> faults_;
    std::map<Call, int> counts_;
};

}  // namespace korvan::test
