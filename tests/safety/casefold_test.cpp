// SPDX-License-Identifier: MIT
// A run on a case-insensitive, case-preserving volume. This machine cannot mount one (no vfat,
// no casefold support in its kernel), so the system calls below behave as the kernel does on
// such a volume, over a real directory.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "census.h"
#include "diskerror.h"
#include "faultysystemcalls.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

using Call = test::FaultySystemCalls::Call;
using test::Census;

// ASCII letters and the UTF-8 capitals U+00C0 to U+00DE (but for U+00D7) to lower case.
std::string Folded(std::string_view name) {
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte + 32);
        } else if (byte == 0xC3 && i + 1 < folded.size()) {
            const auto next = static_cast<unsigned char>(folded[++i]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) {
                folded[i] = static_cast<char>(next + 0x20);
            }
        }
    }
    return folded;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return Folded(a) == Folded(b);
}

// A name finds the entry whose name equals it but for letter case (ASCII and Latin-1 letters), and
// new entries keep the spelling they were given. As in the kernel, a rename whose target finds an
// entry counts as one onto an existing file even when that entry is the source itself:
// RENAME_NOREPLACE and link() refuse it with EEXIST, and a plain rename() succeeds without changing
// anything.
class CaseFoldingSystemCalls : public SystemCalls {
  public:
    // `refuseNoReplace`: renameat2 refuses RENAME_NOREPLACE with EINVAL, as some do.
    // `inodePerSpelling`: each spelling of a name has an inode number of its own, as FUSE drivers
    // give them, so that the numbers cannot tell two spellings of one file.
    explicit CaseFoldingSystemCalls(bool refuseNoReplace, bool inodePerSpelling = false)
        : refuseNoReplace_(refuseNoReplace), inodePerSpelling_(inodePerSpelling) {}

    int open(const char* path, int flags) override { return real_.open(path, flags); }
    int close(int fd) override { return real_.close(fd); }

    int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                  unsigned int flags) override {
        if (refuseNoReplace_ && (flags & RENAME_NOREPLACE) != 0) {
            errno = EINVAL;
            return -1;
        }
        const Lookup from = Find(olddirfd, oldpath);
        const Lookup to = Find(newdirfd, newpath);
        if (to.found) {
            if ((flags & RENAME_NOREPLACE) != 0) {
                errno = EEXIST;
                return -1;
            }
            if (from.path == to.path) {
                return 0;
            }
        }
        return real_.renameat2(olddirfd, from.path.c_str(), newdirfd, to.path.c_str(), flags);
    }
    int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
               int flags) override {
        if (Find(newdirfd, newpath).found) {
            errno = EEXIST;
            return -1;
        }
        return real_.linkat(olddirfd, Find(olddirfd, oldpath).path.c_str(), newdirfd,
                            Find(newdirfd, newpath).path.c_str(), flags);
    }
    int unlinkat(int dirfd, const char* path, int flags) override {
        return real_.unlinkat(dirfd, Find(dirfd, path).path.c_str(), flags);
    }
    int fstatat(int dirfd, const char* path, struct stat* st, int flags) override {
        const int result = real_.fstatat(dirfd, Find(dirfd, path).path.c_str(), st, flags);
        if (result == 0 && inodePerSpelling_) {
            st->st_ino = st->st_ino * 1000003 + std::hash<std::string_view>()(path);
        }
        return result;
    }
    int openat(int dirfd, const char* path, int flags, mode_t mode) override {
        const Lookup lookup = Find(dirfd, path);
        if (lookup.found && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
            errno = EEXIST;
            return -1;
        }
        return real_.openat(dirfd, lookup.path.c_str(), flags, mode);
    }
    int mknodat(int dirfd, const char* path, mode_t mode, dev_t dev) override {
        const Lookup lookup = Find(dirfd, path);
        if (lookup.found) {
            errno = EEXIST;
            return -1;
        }
        return real_.mknodat(dirfd, lookup.path.c_str(), mode, dev);
    }
    int readDirectory(int fd, std::vector<DirectoryRecord>* entries) override {
        return real_.readDirectory(fd, entries);
    }

  private:
    struct Lookup {
        std::string path;    // each component spelt as the entry it finds
        bool found = false;  // the last component names an entry
    };

    // Resolves `path` relative to `dirfd` one component at a time.
    static Lookup Find(int dirfd, std::string_view path) {
        Lookup lookup;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            std::string spelling(name);
            lookup.found = false;
            if (!name.empty() && name != "." && name != "..") {
                const std::string parent = lookup.path.empty() ? "." : lookup.path;
                const int fd = ::openat(dirfd, parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd)) {
                    while (const dirent* entry = ::readdir(dir)) {
                        if (EqualIgnoringCase(entry->d_name, name)) {
                            spelling = entry->d_name;
                            lookup.found = true;
                            break;
                        }
                    }
                    ::closedir(dir);
                } else if (fd >= 0) {
                    ::close(fd);
                }
            }
            lookup.path += spelling;
            if (slash != std::string_view::npos) {
                lookup.path += '/';
            }
        }
        return lookup;
    }

    SystemCalls& real_ = RealSystemCalls();
    bool refuseNoReplace_;
    bool inodePerSpelling_;
};

TEST(CaseInsensitiveVolume, NoFalseDuplicateWhenTheOnlyMatchIsTheSourceItself) {
    const std::string Exists = *DiskErrorText(ErrFileExists);
    struct Row {
        const char* name;
        std::vector<std::string> sources;
        Census others;  // files and directories that are not renamed
        const char* prefix;
        const char* start;
        std::size_t renamed;
        int number;  // ErrNone when the run succeeds
        Census after;
    };
    const Row rows[] = {
        {"only the letter case changes",
         {"a0001.txt", "a0002.txt"},
         {},
         "A",
         "0001",
         2,
         ErrNone,
         {{"A0001.txt", "first"}, {"A0002.txt", "second"}}},
        {"a letter beyond ASCII changes case",
         {"\xc3\xa9t\xc3\xa9-1.txt"},
         {},
         "\xc3\x89t\xc3\xa9-",
         "1",
         1,
         ErrNone,
         {{"\xc3\x89t\xc3\xa9-1.txt", "first"}}},
        {"a name that is not UTF-8 changes case",  // at both ends of the alphabet
         {"az\xe9-1.txt"},
         {},
         "AZ\xe9-",
         "1",
         1,
         ErrNone,
         {{"AZ\xe9-1.txt", "first"}}},
        // Beside a name that is not UTF-8 either, of the same length and other letters.
        {"a name that is not UTF-8 changes case beside another",
         {"az\xe9-1.txt"},
         {{"by\xe9-1.txt", "other"}},
         "AZ\xe9-",
         "1",
         1,
         ErrNone,
         {{"AZ\xe9-1.txt", "first"}, {"by\xe9-1.txt", "other"}}},
        {"the target is the next source under another case",
         {"a0001.txt", "a0002.txt"},
         {},
         "A",
         "0002",
         0,
         ErrFileExists,
         {{"a0001.txt", "first"}, {"a0002.txt", "second"}}},
        {"the target is another file under another case",
         {"x.txt"},
         {{"B1.txt", "other"}},
         "b",
         "1",
         0,
         ErrFileExists,
         {{"x.txt", "first"}, {"B1.txt", "other"}}},
        {"the target is the source, spelt the same",
         {"A1.txt"},
         {},
         "A",
         "1",
         1,
         ErrNone,
         {{"A1.txt", "first"}}},
        {"into a subdirectory spelt in another case",
         {"a.txt"},
         {{"Sub", "<dir>"}},
         "sub/x",
         "1",
         1,
         ErrNone,
         {{"Sub", "<dir>"}, {"Sub/x1.txt", "first"}}},
    };
    const std::string contents[] = {"first", "second"};
    for (const Row& row : rows) {
        for (const int volume : {0, 1, 2}) {
            const bool refuseNoReplace = volume == 1;
            const bool inodePerSpelling = volume == 2;
            SCOPED_TRACE(testing::Message()
                         << row.name << (refuseNoReplace ? ", link and unlink" : "")
                         << (inodePerSpelling ? ", an inode number per spelling" : ""));
            test::TempDir dir;
            ASSERT_TRUE(dir.valid());
            for (std::size_t i = 0; i < row.sources.size(); ++i) {
                ASSERT_TRUE(dir.Write(row.sources[i], contents[i]));
            }
            for (const auto& [name, content] : row.others) {
                if (content == "<dir>") {
                    ASSERT_EQ(::mkdir((dir / name).c_str(), 0755), 0);
                } else {
                    ASSERT_TRUE(dir.Write(name, content));
                }
            }
            CaseFoldingSystemCalls calls(refuseNoReplace, inodePerSpelling);
            PosixFileSystem fs(calls);
            test::RecordingMessageBox box;
            RenameOK = true;
            const RenameJob job{dir.path(), row.sources, row.prefix, row.start, "1", "*"};

            const RenameOutcome outcome = RenameIt(job, fs, box);

            EXPECT_EQ(outcome.renamed, row.renamed);
            EXPECT_EQ(outcome.errNumber, row.number);
            EXPECT_EQ(RenameOK, row.number == ErrNone);
            if (row.number == ErrFileExists) {
                ASSERT_EQ(box.shown.size(), 1u);
                EXPECT_EQ(box.shown[0].text, Exists);
            } else {
                EXPECT_TRUE(box.shown.empty());
            }
            EXPECT_EQ(test::TakeCensus(dir.path()), row.after);
        }
    }
}

// Two names of one file on a case-sensitive volume look like another spelling of the source;
// they are still two names, and the run must neither merge nor drop them.
TEST(CaseInsensitiveVolume, HardLinkUnderTheTargetNameIsStillAnExistingFile) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    ASSERT_TRUE(dir.Write("a1.txt", "shared"));
    ASSERT_EQ(::link((dir / "a1.txt").c_str(), (dir / "A1.txt").c_str()), 0);
    PosixFileSystem fs;
    test::RecordingMessageBox box;
    const std::vector<std::string> entries = {"a1.txt"};
    const RenameJob job{dir.path(), entries, "A", "1", "1", "*"};

    const RenameOutcome outcome = RenameIt(job, fs, box);

    EXPECT_EQ(outcome.errNumber, ErrFileExists);
    ASSERT_EQ(box.shown.size(), 1u);
    const Census after = {{"a1.txt", "shared"}, {"A1.txt", "shared"}};
    EXPECT_EQ(test::TakeCensus(dir.path()), after);
}

// A target that reaches the source through another path, not another letter case, names the
// file under the name it has: the same name, refused as a duplicate on either kind of volume.
TEST(CaseInsensitiveVolume, AnotherPathToTheSourceIsTheSameName) {
    const std::string Exists = *DiskErrorText(ErrFileExists);
    const Census before = {{"P1", "first"}, {"sub", "<dir>"}, {"here", "-> ."}};
    const char* const prefixes[] = {
        "./P", "sub/../P", "here/P", "./sub/.././P", "here/here/P", ".//P",
        "./p",  // another path and another case, which names another file on a case-sensitive
                // volume
    };
    const char* const volumes[] = {"case-sensitive", "case-folding", "case-folding, link"};
    for (const char* prefix : prefixes) {
        for (int volume = std::string_view(prefix) == "./p" ? 1 : 0; volume < 3; ++volume) {
            SCOPED_TRACE(testing::Message() << prefix << " on a " << volumes[volume] << " volume");
            test::TempDir dir;
            ASSERT_TRUE(dir.valid());
            test::Populate(dir, before);
            CaseFoldingSystemCalls folding(volume == 2);
            SystemCalls& calls = volume == 0 ? RealSystemCalls() : folding;
            PosixFileSystem fs(calls);
            test::RecordingMessageBox box;
            RenameOK = true;
            const std::vector<std::string> sources = {"P1"};
            const RenameJob job{dir.path(), sources, prefix, "1", "1", "*"};

            const RenameOutcome outcome = RenameIt(job, fs, box);

            EXPECT_EQ(outcome.renamed, 0u);
            EXPECT_EQ(outcome.errNumber, ErrFileExists);
            EXPECT_FALSE(RenameOK);
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.shown[0].title, DiskErrorTitle);
            EXPECT_EQ(box.shown[0].text, Exists);
            EXPECT_EQ(test::TakeCensus(dir.path()), before);
        }
    }
}

// A change of letter case goes through a spare name. When the second step fails, the file goes
// back to its old name; when that fails too, the user is told which name it has now.
TEST(CaseInsensitiveVolume, AFailedSecondStepSaysWhereTheFileIs) {
    const std::string spare = "korvan-" + std::to_string(::getpid()) + "-1.renaming";
    const std::string Illegal = *DiskErrorText(ErrBadFileName);
    const std::string InternalError = *DiskErrorText(ErrDeviceIO) +
                                      "\r\rCould not rename the file \"a1.txt\".\r"
                                      "Files renamed before it: 0.";
    struct Row {
        const char* name;
        // The renameat2 calls that fail, counted from 1: the first tries the new spelling, the
        // second the spare name, the third the new spelling from it, the fourth the old name.
        int call;
        bool onward;  // every call from that one on
        int error;
        std::vector<std::string> boxes;  // titles and texts, in turn
        int number;
        Census after;
    };
    const std::string whereabouts =
        "The file \"a1.txt\" no longer has its old name.\rIt is now named \"" + spare + "\".";
    const Row rows[] = {
        {"the spare name cannot be given",
         2,
         true,
         EIO,
         {std::string(DiskErrorTitle), InternalError},
         ErrDeviceIO,
         {{"a1.txt", "first"}}},
        {"the old name comes back",
         3,
         false,
         ENAMETOOLONG,
         {std::string(DiskErrorTitle), Illegal},
         ErrBadFileName,
         {{"a1.txt", "first"}}},
        {"the old name cannot come back",
         3,
         true,
         EIO,
         {std::string(DiskErrorTitle), InternalError, std::string(RenameFailedTitle), whereabouts},
         ErrDeviceIO,
         {{spare, "first"}}},
        {"the old name cannot come back, failure passed on",
         3,
         true,
         EACCES,
         {},
         ErrPermissionDenied,
         {{spare, "first"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        ASSERT_TRUE(dir.valid());
        ASSERT_TRUE(dir.Write("a1.txt", "first"));
        CaseFoldingSystemCalls folding(false);
        test::FaultySystemCalls calls(folding);
        if (row.onward) {
            calls.FailFrom(Call::Renameat2, row.call, row.error);
        } else {
            calls.FailOn(Call::Renameat2, row.call, row.error);
        }
        PosixFileSystem fs(calls);
        test::RecordingMessageBox box;
        RenameOK = true;
        const std::vector<std::string> sources = {"a1.txt"};
        const RenameJob job{dir.path(), sources, "A", "1", "1", "*"};

        const RenameOutcome outcome = RenameIt(job, fs, box);

        EXPECT_EQ(outcome.renamed, 0u);
        EXPECT_EQ(outcome.errNumber, row.number);
        EXPECT_FALSE(RenameOK);
        std::vector<std::string> shown;
        for (const test::ShownBox& b : box.shown) {
            shown.push_back(b.title);
            shown.push_back(b.text);
        }
        EXPECT_EQ(shown, row.boxes);
        const Census after = test::TakeCensus(dir.path());
        EXPECT_EQ(after, row.after);
        // Whatever the box says, the outcome names every name the file has other than its old.
        std::vector<std::string> namesNow;
        for (const auto& [name, content] : after) {
            if (name != "a1.txt") {
                namesNow.push_back(name);
            }
        }
        EXPECT_EQ(outcome.failedNamesNow, namesNow);
    }
}

}  // namespace
}  // namespace korvan
