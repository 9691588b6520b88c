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
#include <string>
#include <string_view>
#include <vector>

#include "census.h"
#include "diskerror.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

using test::Census;

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// A name finds the entry whose name equals it but for ASCII letter case, and new entries keep
// the spelling they were given. As in the kernel, a rename whose target finds an entry counts as
// one onto an existing file even when that entry is the source itself: RENAME_NOREPLACE and
// link() refuse it with EEXIST, and a plain rename() succeeds without changing anything.
class CaseFoldingSystemCalls : public SystemCalls {
  public:
    // `refuseNoReplace`: renameat2 refuses RENAME_NOREPLACE with EINVAL, as some do.
    explicit CaseFoldingSystemCalls(bool refuseNoReplace) : refuseNoReplace_(refuseNoReplace) {}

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
        return real_.fstatat(dirfd, Find(dirfd, path).path.c_str(), st, flags);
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
         0,
         ErrFileExists,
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
        for (const bool refuseNoReplace : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << row.name << (refuseNoReplace ? ", link and unlink" : ""));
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
            CaseFoldingSystemCalls calls(refuseNoReplace);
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

}  // namespace
}  // namespace korvan
