#include "posixfilesystem.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "errnomap.h"

namespace korvan {

namespace {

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
};

FsError Failure(int number, int systemError) {
    return {number, systemError, std::strerror(systemError), {}};
}

// A name is joined to the directory's path as path + "/" + name, where repeated slashes count
// as one: a leading "/" must not lead out of the directory.
const char* RelativeToDirectory(const std::string& name) {
    const std::size_t start = name.find_first_not_of('/');
    return name.c_str() + (start == std::string::npos ? name.size() : start);
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// Case-folding volumes fold Unicode letters too; names that are not UTF-8 fold in ASCII only.
bool DifferInLetterCaseAlone(std::string_view a, std::string_view b) {
    if (a == b) {
        return false;
    }
    QStringDecoder fromA(QStringDecoder::Utf8);
    QStringDecoder fromB(QStringDecoder::Utf8);
    const QString textA = fromA(QByteArrayView(a.data(), static_cast<qsizetype>(a.size())));
    const QString textB = fromB(QByteArrayView(b.data(), static_cast<qsizetype>(b.size())));
    if (fromA.hasError() || fromB.hasError()) {
        return EqualIgnoringAsciiCase(a, b);
    }
    return textA.compare(textB, Qt::CaseInsensitive) == 0;
}

// "", "." and ".." as the last component name no file; the kernel would answer EEXIST or
// ENOENT for some of them.
bool NamesNoFile(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return last.empty() || last == "." || last == "..";
}

class PosixRenameDirectory : public RenameDirectory {
  public:
    PosixRenameDirectory(SystemCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~PosixRenameDirectory() override { calls_.close(fd_); }
    PosixRenameDirectory(const PosixRenameDirectory&) = delete;
    PosixRenameDirectory& operator=(const PosixRenameDirectory&) = delete;

    FsError Rename(const std::string& source, const std::string& target) override {
        const char* from = RelativeToDirectory(source);
        const char* to = RelativeToDirectory(target);
        // The calls would end the name at a NUL and rename to a shorter name than asked for.
        if (NamesNoFile(to) || source.find('\0') != std::string::npos ||
            target.find('\0') != std::string::npos) {
            return Failure(ErrBadFileName, EINVAL);
        }
        const FsError error = RenameOnce(from, to);
        if (error.systemError == EEXIST && IsOtherSpellingOfSource(from, to)) {
            return RenameInTwoSteps(from, to);
        }
        return error;
    }

  private:
    FsError RenameOnce(const char* from, const char* to) {
        if (!noReplaceUnsupported_) {
            if (calls_.renameat2(fd_, from, fd_, to, RENAME_NOREPLACE) == 0) {
                return {};
            }
            const int error = errno;
            if (error != EINVAL && error != ENOSYS) {
                return RenameFailure(error, from);
            }
            // EINVAL also stands for a rename that is invalid in itself (a directory into
            // itself, a name the file system refuses); only a working fallback proves that
            // the flag was the reason.
            const FsError fallback = RenameByLink(from, to, error);
            if (!fallback) {
                noReplaceUnsupported_ = true;
            }
            return fallback;
        }
        return RenameByLink(from, to, 0);
    }

    // On a case-insensitive volume another spelling of the source's name finds the source
    // itself, which is refused as an existing file (and a plain rename would leave it as it
    // is). Only a change of letter case is a new spelling: "./a", "sub/../a" or a path through
    // a link name the file under the name it has. Two names of one file are told apart by the
    // second step failing.
    bool IsOtherSpellingOfSource(const char* source, const char* target) {
        return DifferInLetterCaseAlone(source, target) && AreOneFile(source, target);
    }

    bool AreOneFile(const char* first, const char* second) {
        struct stat a {};
        struct stat b {};
        return calls_.fstatat(fd_, first, &a, AT_SYMLINK_NOFOLLOW) == 0 &&
               calls_.fstatat(fd_, second, &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
               a.st_ino == b.st_ino;
    }

    // The new spelling through a free name. When the second step fails the file goes back to
    // its old name; when that fails too, the error says where the file is. The free name is not
    // hidden, so that a file left there is seen.
    FsError RenameInTwoSteps(const char* source, const char* target) {
        const std::string spare =
            "korvan-" + std::to_string(::getpid()) + "-" + std::to_string(++steps_) + ".renaming";
        if (FsError first = RenameOnce(source, spare.c_str())) {
            return first;
        }
        FsError error = RenameOnce(spare.c_str(), target);
        if (error && error.namesNow.empty()) {
            if (const FsError back = RenameOnce(spare.c_str(), source)) {
                error.namesNow =
                    back.namesNow.empty() ? std::vector<std::string>{spare} : back.namesNow;
            }
        }
        return error;
    }

    FsError RenameFailure(int error, const char* source) {
        bool sourceExists = true;
        if (error == ENOENT) {
            struct stat st {};
            sourceExists = calls_.fstatat(fd_, source, &st, AT_SYMLINK_NOFOLLOW) == 0;
        }
        return Failure(
            ErrorNumberFor(error, sourceExists ? FailedCall::Rename : FailedCall::RenameSourceGone),
            error);
    }

    // A rename that cannot replace: link fails when the target exists. `renameError` is the
    // errno of the renameat2 that sent us here, 0 when the flag is known to be unsupported.
    FsError RenameByLink(const char* source, const char* target, int renameError) {
        if (calls_.linkat(fd_, source, fd_, target, 0) != 0) {
            const int error = errno;
            // The source is a directory or the file system has no hard links: no safe way
            // to rename is left, and renameat2's own answer says more.
            const bool cannotLink = error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
            if (cannotLink && renameError != 0) {
                return Failure(ErrorNumberFor(renameError, FailedCall::Rename), renameError);
            }
            return RenameFailure(error, source);
        }
        if (calls_.unlinkat(fd_, source, 0) != 0) {
            const int error = errno;
            FsError failure = Failure(ErrorNumberFor(error, FailedCall::Rename), error);
            // Leave the file under its old name only, unless another program has taken that
            // name away meanwhile and the new name is the only one the file has left.
            if (!AreOneFile(source, target)) {
                failure.namesNow = {target};
            } else if (calls_.unlinkat(fd_, target, 0) != 0) {
                failure.namesNow = {source, target};
            }
            return failure;
        }
        return {};
    }

    SystemCalls& calls_;
    int fd_;
    bool noReplaceUnsupported_ = false;  // renameat2 refused the flag and link + unlink worked
    unsigned steps_ = 0;                 // free names used by RenameInTwoSteps
};

}  // namespace

SystemCalls& RealSystemCalls() {
    static PosixSystemCalls calls;
    return calls;
}

PosixFileSystem::PosixFileSystem(SystemCalls& calls) : calls_(calls) {}

OpenedDirectory PosixFileSystem::OpenForRename(const std::string& path) {
    const int fd = calls_.open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {nullptr, Failure(ErrorNumberFor(error, FailedCall::Rename), error)};
    }
    return {std::make_unique<PosixRenameDirectory>(calls_, fd), {}};
}

}  // namespace korvan
