// SPDX-License-Identifier: MIT
#include "posixfilesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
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
    int openat(int dirfd, const char* path, int flags, mode_t mode) override {
        return ::openat(dirfd, path, flags, mode);
    }
    int listNames(int dirfd, const char* path, std::vector<std::string>* names) override {
        const int fd = ::openat(dirfd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (dir == nullptr) {
            const int error = errno;
            if (fd >= 0) {
                ::close(fd);
            }
            errno = error;
            return -1;
        }
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names->emplace_back(name);
            }
        }
        const int error = errno;
        ::closedir(dir);
        errno = error;
        return error == 0 ? 0 : -1;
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

std::string_view LastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The directory part of a path relative to the run's directory, "." for the directory itself.
std::string DirectoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string(".")
                                           : std::string(path.substr(0, slash + 1));
}

// What the FAT family (FAT12/16/32 and exFAT) cannot hold in a name: the characters
// < > : " \ | ? * and the control characters, and a last character that is a dot or a blank
// (which Windows drops, so that the file cannot be reached there). Drivers that plainly rename
// answer such a name with EPERM or ENOENT, and fusefat deletes the source on the way.
// The device names CON, PRN, AUX, NUL, COM1-9 and LPT1-9 are allowed: they are Windows' own
// device namespace, not the volume's, and every driver here stores and reads them as files.
bool FatFamilyForbids(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("<>:\"\\|?*").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return !name.empty() && (name.back() == '.' || name.back() == ' ');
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
        FsError error = RenameOnce(from, to);
        if (error.systemError == EEXIST && IsOtherSpellingOfSource(from, to)) {
            return RenameInTwoSteps(from, to);
        }
        // A failure without a number of its own, for a name longer than any volume here holds,
        // is the name's: sshfs, for one, passes the server's refusal on as EBADMSG.
        if (error.number == ErrInternal && error.namesNow.empty() && !error.nameless &&
            LastComponent(to).size() > NAME_MAX) {
            error.number = ErrBadFileName;
        }
        return error;
    }

  private:
    enum class Way {
        NoReplace,     // renameat2 with RENAME_NOREPLACE
        LinkUnlink,    // the flag is refused; link + unlink
        GuardedPlain,  // neither the flag nor hard links: a plain rename between checks
    };

    FsError RenameOnce(const char* from, const char* to) {
        switch (way_) {
            case Way::NoReplace:
                break;
            case Way::LinkUnlink:
                return RenameByLink(from, to, 0);
            case Way::GuardedPlain:
                return GuardedPlainRename(from, to);
        }
        if (calls_.renameat2(fd_, from, fd_, to, RENAME_NOREPLACE) == 0) {
            return {};
        }
        const int error = errno;
        if (error != EINVAL && error != ENOSYS) {
            return RenameFailure(error, from);
        }
        // EINVAL also stands for a rename that is invalid in itself (a directory into itself, a
        // name the file system refuses); only a working fallback proves that the flag was the
        // reason.
        const FsError fallback = RenameByLink(from, to, error);
        if (!fallback && way_ == Way::NoReplace) {
            way_ = Way::LinkUnlink;
        }
        return fallback;
    }

    // On a case-insensitive volume another spelling of the source's name finds the source
    // itself, which is refused as an existing file (and a plain rename would leave it as it
    // is). Only a change of letter case is a new spelling: "./a", "sub/../a" or a path through
    // a link name the file under the name it has. Two names of one file are told apart by the
    // second step failing.
    bool IsOtherSpellingOfSource(const char* source, const char* target) {
        return DifferInLetterCaseAlone(source, target) &&
               (AreOneFile(source, target) || IsTheOnlyMatch(source, target));
    }

    bool AreOneFile(const char* first, const char* second) {
        struct stat a {};
        struct stat b {};
        return calls_.fstatat(fd_, first, &a, AT_SYMLINK_NOFOLLOW) == 0 &&
               calls_.fstatat(fd_, second, &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
               a.st_ino == b.st_ino;
    }

    // Where inode numbers cannot tell (FUSE drivers give each spelling a number of its own): the
    // target's directory has exactly one entry that the target's name finds, and it is spelt as
    // the source.
    bool IsTheOnlyMatch(const char* source, const char* target) {
        std::vector<std::string> names;
        if (calls_.listNames(fd_, DirectoryPart(target).c_str(), &names) != 0) {
            return false;
        }
        const std::string_view wanted = LastComponent(target);
        const std::string_view spelling = LastComponent(source);
        int matches = 0;
        bool isSource = false;
        for (const std::string& name : names) {
            if (name == wanted || DifferInLetterCaseAlone(name, wanted)) {
                ++matches;
                isSource = name == spelling;
            }
        }
        return matches == 1 && isSource;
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
        struct stat st {};
        const bool sourceExists =
            error != ENOENT || calls_.fstatat(fd_, source, &st, AT_SYMLINK_NOFOLLOW) == 0;
        return Failure(
            ErrorNumberFor(error, sourceExists ? FailedCall::Rename : FailedCall::RenameSourceGone),
            error);
    }

    // A name lookup that fails for any reason but a missing name counts as one that exists.
    bool Exists(const char* path) {
        struct stat st {};
        return calls_.fstatat(fd_, path, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    }

    bool IsDirectory(const char* path) {
        struct stat st {};
        return calls_.fstatat(fd_, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }

    // A rename that cannot replace: link fails when the target exists. `renameError` is the
    // errno of the renameat2 that sent us here, 0 when the flag is known to be unsupported.
    FsError RenameByLink(const char* source, const char* target, int renameError) {
        if (calls_.linkat(fd_, source, fd_, target, 0) != 0) {
            const int error = errno;
            const bool cannotLink = error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
            if (cannotLink && renameError != 0) {
                // A directory cannot be linked anywhere, and renameat2's own answer says more.
                if (IsDirectory(source)) {
                    return Failure(ErrorNumberFor(renameError, FailedCall::Rename), renameError);
                }
                // The volume has neither the flag nor hard links (exfat-fuse, fusefat).
                way_ = Way::GuardedPlain;
                return GuardedPlainRename(source, target);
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

    // A plain rename replaces whatever has the target's name, so the name is claimed first by
    // creating an empty file under it with O_EXCL: that fails when the name is taken (in any
    // letter case on these volumes) and when the driver cannot make the name at all, both
    // without touching the source. The rename then puts the file over the empty one, and
    // afterwards the new name must hold the file and the old one must be gone.
    //
    // Just before the rename, a lookup makes sure the name still holds the empty claim, so that
    // a file another program has written there or put in its place meanwhile is not replaced.
    //
    // What remains open: between that lookup and the rename, another program that deletes the
    // empty file and puts its own under the exact name has it replaced. Without an atomic
    // no-replace rename or hard links, an exclusive create is the only atomic claim of a name
    // these volumes offer and a rename over it the only way to give the file that name, so the
    // window cannot close; it is narrowed to two adjacent calls, and it needs a program that
    // removes a file it did not make. A check by lookup alone would leave the same window to a
    // program that merely creates a file under the name. A run killed between the claim and the
    // rename leaves the empty file under the new name.
    FsError GuardedPlainRename(const char* source, const char* target) {
        // Such names are refused before any call: fusefat deletes the source when a plain
        // rename to one of them fails.
        if (FatFamilyForbids(LastComponent(target))) {
            return Failure(ErrBadFileName, EINVAL);
        }
        // Its size tells the file from the empty claim afterwards: inode numbers cannot.
        struct stat before {};
        if (calls_.fstatat(fd_, source, &before, AT_SYMLINK_NOFOLLOW) != 0) {
            return RenameFailure(errno, source);
        }
        if (S_ISDIR(before.st_mode)) {  // no file can claim a directory's new name
            return Failure(ErrorNumberFor(EISDIR, FailedCall::Rename), EISDIR);
        }
        const int claim =
            calls_.openat(fd_, target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (claim < 0) {
            return ClaimFailure(errno, source, target);
        }
        calls_.close(claim);
        if (const FsError taken = ClaimStillHeld(source, target)) {
            return taken;
        }
        if (calls_.renameat2(fd_, source, fd_, target, 0) != 0) {
            return PlainRenameFailure(errno, source, target, before);
        }
        const bool sourceThere = Exists(source);
        if (!sourceThere && Holds(target, before)) {
            return {};
        }
        // The volume said the rename was done but shows otherwise.
        FsError failure = Failure(ErrDeviceIO, EIO);
        RemoveClaim(target);
        failure.nameless = !sourceThere;
        return failure;
    }

    // Whether `path` can be the file that had the status `before`: a regular file of its size.
    bool Holds(const char* path, const struct stat& before) {
        struct stat st {};
        return calls_.fstatat(fd_, path, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
               (st.st_mode & S_IFMT) == (before.st_mode & S_IFMT) && st.st_size == before.st_size;
    }

    // Whether the target's name still holds the empty claim; if not, the failure, with the file
    // under its old name and whatever now has the new name left alone.
    FsError ClaimStillHeld(const char* source, const char* target) {
        struct stat st {};
        if (calls_.fstatat(fd_, target, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            return S_ISREG(st.st_mode) && st.st_size == 0 ? FsError{}
                                                          : Failure(ErrFileExists, EEXIST);
        }
        const int error = errno;
        if (error == ENOENT) {  // taken away again: the name is free, the rename may have it
            return {};
        }
        return RenameFailure(error, source);
    }

    // Creating the claim failed. EPERM, EINVAL and ENOENT, with the source and the target's
    // directory both there, are the drivers' answers to a name they cannot hold.
    FsError ClaimFailure(int error, const char* source, const char* target) {
        if (error == EEXIST) {
            return Failure(ErrFileExists, EEXIST);
        }
        if (error != EPERM && error != EINVAL && error != ENOENT) {
            return RenameFailure(error, source);
        }
        if (!Exists(source)) {
            return Failure(ErrFileNotFound, ENOENT);
        }
        if (!IsDirectory(DirectoryPart(target).c_str())) {
            return Failure(ErrPathNotFound, ENOENT);
        }
        return Failure(ErrBadFileName, error);
    }

    FsError PlainRenameFailure(int error, const char* source, const char* target,
                               const struct stat& before) {
        if (Exists(source)) {
            RemoveClaim(target);
            return RenameFailure(error, source);
        }
        if (error == ENOENT) {  // another program removed the source before the rename
            RemoveClaim(target);
            return Failure(ErrFileNotFound, ENOENT);
        }
        // The driver let go of the old name all the same (fusefat does, for names it cannot
        // make).
        FsError failure = Failure(ErrorNumberFor(error, FailedCall::Rename), error);
        if (Holds(target, before)) {
            failure.namesNow = {target};
        } else {
            RemoveClaim(target);
            failure.nameless = true;
        }
        return failure;
    }

    // Removes the empty file that claimed the target's name, if it is still that. Callers know
    // the file is not there: it kept its old name, or it is not the empty file (Holds).
    void RemoveClaim(const char* target) {
        struct stat st {};
        if (calls_.fstatat(fd_, target, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_size == 0) {
            calls_.unlinkat(fd_, target, 0);
        }
    }

    SystemCalls& calls_;
    int fd_;
    Way way_ = Way::NoReplace;
    unsigned steps_ = 0;  // free names used by RenameInTwoSteps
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
