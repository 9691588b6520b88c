// SPDX-License-Identifier: MIT
// Another program changes the directory between the listing and the run, or during the run:
// each ends in the right message, and nothing is lost or replaced.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "census.h"
#include "directorylisting.h"
#include "diskerror.h"
#include "faultysystemcalls.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

using test::Census;

// The adapter over `calls`, with an outside action before the k-th rename (k counted from 1), or
// before the directory is opened when k is 0.
class MeddlingFileSystem : public FileSystem {
  public:
    MeddlingFileSystem(SystemCalls& calls, std::size_t k, std::function<void()> action)
        : real_(calls), k_(k), action_(std::move(action)) {}

    OpenedDirectory OpenForRename(const std::string& path) override {
        if (k_ == 0) {
            action_();
        }
        OpenedDirectory opened = real_.OpenForRename(path);
        if (opened.directory) {
            opened.directory =
                std::make_unique<Directory>(std::move(opened.directory), k_, action_);
        }
        return opened;
    }

  private:
    class Directory : public RenameDirectory {
      public:
        Directory(std::unique_ptr<RenameDirectory> real, std::size_t k,
                  const std::function<void()>& action)
            : real_(std::move(real)), k_(k), action_(action) {}
        FsError Rename(const std::string& source, const std::string& target) override {
            if (++renames_ == k_) {
                action_();
            }
            return real_->Rename(source, target);
        }

      private:
        std::unique_ptr<RenameDirectory> real_;
        std::size_t k_;
        const std::function<void()>& action_;
        std::size_t renames_ = 0;
    };

    PosixFileSystem real_;
    std::size_t k_;
    std::function<void()> action_;
};

std::string Target(std::size_t entry) {
    return "N" + std::to_string(entry + 1) + ".txt";
}

TEST(Races, OutsideChangesEndInTheRightMessageAndLoseNothing) {
    using Action = std::function<void(const std::string& dir, const std::string& source,
                                      const std::string& target)>;
    // What the outside action leaves in the census of the directory.
    using Outcome =
        std::function<void(Census&, const std::string& source, const std::string& target)>;
    const std::string Exists = *DiskErrorText(ErrFileExists);
    const std::string NoPath = *DiskErrorText(ErrPathNotFound);
    const std::string Foreign = "made by another program\n";
    const std::string Inner = "inside the new directory\n";

    const Action remove = [](const std::string& dir, const std::string& source,
                             const std::string&) {
        ASSERT_EQ(::unlink((dir + "/" + source).c_str()), 0);
    };
    const Outcome removed = [](Census& census, const std::string& source, const std::string&) {
        census.erase(source);
    };
    const Action createTarget = [&](const std::string& dir, const std::string&,
                                    const std::string& target) {
        ASSERT_TRUE(test::WriteWhole(dir + "/" + target, Foreign));
    };
    const Outcome created = [&](Census& census, const std::string&, const std::string& target) {
        census[target] = Foreign;
    };
    const Action replaceByDirectory = [&](const std::string& dir, const std::string& source,
                                          const std::string&) {
        ASSERT_EQ(::rename((dir + "/" + source).c_str(), (dir + "/moved away").c_str()), 0);
        ASSERT_EQ(::mkdir((dir + "/" + source).c_str(), 0755), 0);
        ASSERT_TRUE(test::WriteWhole(dir + "/" + source + "/inner", Inner));
    };
    const Outcome replaced = [&](Census& census, const std::string& source, const std::string&) {
        census["moved away"] = census[source];
        census[source] = "<dir>";
        census[source + "/inner"] = Inner;
    };
    const Action moveDirectory = [](const std::string& dir, const std::string&,
                                    const std::string&) {
        ASSERT_EQ(::rename(dir.c_str(), (dir + "-moved").c_str()), 0);
    };
    const Outcome unchanged = [](Census&, const std::string&, const std::string&) {};

    struct Row {
        const char* name;
        std::size_t k;         // 0: between the listing and the run; else before the k-th rename
        const Action& action;  // on the source of that rename (entry 0 for k = 0) and its target
        const Outcome& outside;
        std::size_t renamed;
        int number;         // ErrNone when the run succeeds
        std::string text;   // the box shown; empty for none
        const char* where;  // the directory's name in the end
        // Where link and unlink do the work and this entry cannot be linked: its number (the
        // run stops there) and box, else -1.
        int linkNumber = -1;
        std::string linkText = {};
    };
    const Row rows[] = {
        {"source deleted before the run", 0, remove, removed, 0, ErrFileNotFound, "", "files"},
        {"source deleted during the run", 3, remove, removed, 2, ErrFileNotFound, "", "files"},
        {"target created before the run", 0, createTarget, created, 0, ErrFileExists, Exists,
         "files"},
        {"target created during the run", 3, createTarget, created, 2, ErrFileExists, Exists,
         "files"},
        // A directory under the source's name is renamed like the file was going to be, with
        // what is in it; the file it displaced is untouched.
        // A directory cannot be linked: the fallback refuses it, with renameat2's EINVAL at the
        // first rename and with link's EPERM once the flag is known to be refused.
        {"source replaced by a directory before the run", 0, replaceByDirectory, replaced, 4,
         ErrNone, "", "files", ErrBadFileName, *DiskErrorText(ErrBadFileName)},
        {"source replaced by a directory during the run", 3, replaceByDirectory, replaced, 4,
         ErrNone, "", "files", ErrPermissionDenied, ""},
        // The path the list was read from is gone, so the run cannot start.
        {"directory renamed before the run", 0, moveDirectory, unchanged, 0, ErrPathNotFound,
         NoPath, "files-moved"},
        // The run holds the directory open: the remaining renames happen in it, under its new
        // path, and none strays into a new directory at the old path.
        {"directory renamed during the run", 3, moveDirectory, unchanged, 4, ErrNone, "",
         "files-moved"},
    };
    for (const Row& row : rows) {
        for (const bool flagRefused : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << row.name << (flagRefused ? ", link and unlink" : ""));
            const bool unlinkable = flagRefused && row.linkNumber >= 0;
            const std::size_t renamed = unlinkable ? (row.k == 0 ? 0 : row.k - 1) : row.renamed;
            const int number = unlinkable ? row.linkNumber : row.number;
            const std::string& text = unlinkable ? row.linkText : row.text;
            test::TempDir parent;
            ASSERT_TRUE(parent.valid());
            const std::string dir = parent / "files";
            ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
            for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
                ASSERT_TRUE(test::WriteWhole(dir + "/" + name, std::string("content of ") + name));
            }
            std::vector<std::string> entries;
            for (const DirectoryEntry& entry : ReadDirectoryEntries(dir).entries) {
                entries.push_back(entry.name);
            }
            std::sort(entries.begin(), entries.end());
            ASSERT_EQ(entries.size(), 4u);
            Census expected = test::TakeCensus(dir);

            const std::size_t entry = row.k == 0 ? 0 : row.k - 1;
            test::FaultySystemCalls calls;
            if (flagRefused) {
                calls.FailOn(test::FaultySystemCalls::Call::Renameat2, 0, EINVAL);
            }
            MeddlingFileSystem fs(calls, row.k,
                                  [&] { row.action(dir, entries[entry], Target(entry)); });
            test::RecordingMessageBox box;
            RenameOK = true;
            const RenameJob job{dir, entries, "N", "1", "1", "*"};

            const RenameOutcome outcome = RenameIt(job, fs, box);

            EXPECT_EQ(outcome.renamed, renamed);
            EXPECT_EQ(outcome.renameOK, number == ErrNone);
            EXPECT_EQ(RenameOK, number == ErrNone);
            EXPECT_EQ(outcome.errNumber, number);
            if (number != ErrNone) {
                EXPECT_EQ(outcome.failedEntry, renamed);
                EXPECT_EQ(outcome.failedName, entries[renamed]);
                EXPECT_EQ(outcome.passedOn, text.empty());
            }
            if (text.empty()) {
                EXPECT_TRUE(box.shown.empty());
            } else {
                ASSERT_EQ(box.shown.size(), 1u);
                EXPECT_EQ(box.shown[0].title, DiskErrorTitle);
                EXPECT_EQ(box.shown[0].text, text);
            }
            row.outside(expected, entries[entry], Target(entry));
            std::vector<std::pair<std::string, std::string>> moves;
            for (std::size_t i = 0; i < renamed; ++i) {
                moves.emplace_back(entries[i], Target(i));
            }
            EXPECT_EQ(test::TakeCensus(parent.path()),
                      test::Within(row.where, test::Renamed(expected, moves)));
        }
    }
}

}  // namespace
}  // namespace korvan
