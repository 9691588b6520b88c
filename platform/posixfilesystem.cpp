// SPDX-License-Identifier: MIT
#include "posixfilesystem.h"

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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errnomap.h"
#include "guardedplainrename.h"
#include "namelookup.h"
#include "pathnames.h"

namespace korvan {

namespace {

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

class PosixRenameDirectory : public RenameDirectory {
  public:
    PosixRenameDirectory(SystemCalls& calls, int fd)
        : calls_(calls), fd_(fd), names_(calls, fd), guardedPlain_(calls, fd) {}
    ~PosixRenameDirectory() override { calls_.close(fd_); }
    PosixRenameDirectory(const PosixRenameDirectory&) = delete;
    PosixRenameDirectory& operator=(const PosixRenameDirectory&) = delete;

    FsError Rename(const std::string& source, const std::string& target) override {
        const char* from = RelativeToDirectory(source);
        const char* to = RelativeToDirectory(target);
        // The calls would end the name at a NUL and rename to a shorter name than asked for.
        if (NamesNoFile(to) || source.find('\0') != std::string::npos ||
            target.find('\0') != std::string::npos) {
            return NumberedFailure(ErrBadFileName, EINVAL);
        }
        // The file has the name asked for already: nothing to do, once it is known to be there.
        if (std::strcmp(from, to) == 0) {
            struct stat st {};
            return calls_.fstatat(fd_, from, &st, AT_SYMLINK_NOFOLLOW) == 0
                       ? FsError{}
                       : names_.RenameFailure(errno, from);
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
                return guardedPlain_.Rename(from, to);
        }
        if (calls_.renameat2(fd_, from, fd_, to, RENAME_NOREPLACE) == 0) {
            return {};
        }
        const int error = errno;
        if (error != EINVAL && error != ENOSYS) {
            return names_.RenameFailure(error, from);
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
               (names_.AreOneFile(source, target) || IsTheOnlyMatch(source, target));
    }

    // Where inode numbers cannot tell (FUSE drivers give each spelling a number of its own): the
    // target's directory has exactly one entry that the target's name finds, and it is spelt as
    // the source.
    bool IsTheOnlyMatch(const char* source, const char* target) {
        const int directory = calls_.openat(fd_, DirectoryPart(target).c_str(),
                                            O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (directory < 0) {
            return false;
        }
        std::vector<DirectoryRecord> entries;
        const bool read = calls_.readDirectory(directory, &entries) == 0;
        calls_.close(directory);
        if (!read) {
            return false;
        }
        const std::string_view wanted = LastComponent(target);
        const std::string_view spelling = LastComponent(source);
        int matches = 0;
        bool isSource = false;
        for (const DirectoryRecord& entry : entries) {
            const std::string& name = entry.name;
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

    // A rename that cannot replace: link fails when the target exists. `renameError` is the
    // errno of the renameat2 that sent us here, 0 when the flag is known to be unsupported.
    FsError RenameByLink(const char* source, const char* target, int renameError) {
        if (calls_.linkat(fd_, source, fd_, target, 0) != 0) {
            const int error = errno;
            const bool cannotLink = error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
            if (cannotLink && renameError != 0) {
                // A directory cannot be linked anywhere, and renameat2's own answer says more.
                if (names_.IsDirectory(source)) {
                    return SystemFailure(renameError, FailedCall::Rename);
                }
                // The volume has neither the flag nor hard links (exfat-fuse, fusefat).
                way_ = Way::GuardedPlain;
                return guardedPlain_.Rename(source, target);
            }
            return names_.RenameFailure(error, source);
        }
        if (calls_.unlinkat(fd_, source, 0) != 0) {
            const int error = errno;
            FsError failure = SystemFailure(error, FailedCall::Rename);
            // Leave the file under its old name only, unless another program has taken that
            // name away meanwhile and the new name is the only one the file has left.
            if (!names_.AreOneFile(source, target)) {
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
    NameLookup names_;
    GuardedPlainRename guardedPlain_;
    Way way_ = Way::NoReplace;
    unsigned steps_ = 0;  // free names used by RenameInTwoSteps
};

}  // namespace

PosixFileSystem::PosixFileSystem(SystemCalls& calls) : calls_(calls) {}

OpenedDirectory PosixFileSystem::OpenForRename(const std::string& path) {
    const int fd = calls_.open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {nullptr, SystemFailure(errno, FailedCall::Rename)};
    }
    return {std::make_unique<PosixRenameDirectory>(calls_, fd), {}};
}

}  // namespace korvan
