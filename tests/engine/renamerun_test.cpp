// SPDX-License-Identifier: MIT
// The rename run on real files in a temporary directory, through the real file-system adapter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "diskerror.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

// Taken from the message table, so the tests follow its wording. The optional is dereferenced
// unchecked before main runs, which requires that ErrFileExists keeps its entry in the table.
const std::string ExistsText = *DiskErrorText(ErrFileExists);

// Googletest builds a new fixture for each test, so directory, entry list and recorded messages
// start fresh. RenameOK lives outside the fixture and would carry the result of one test into the
// next, so SetUp sets it again.
class RenameRun : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
        // create or rename files without a valid temporary directory.
        ASSERT_TRUE(tmp_.valid());
        RenameOK = true;  // as the rename workflow sets it before a run
    }

    // Files whose content is their own first name, so that a test sees which file got which name.
    void Make(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The temporary stream is closed at the end of the statement, so the content is on
            // file before a run renames it.
            std::ofstream(dir_ + "/" + name) << name;
        }
    }

    // Every file below the directory, by relative path, with its content.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        // Directories are walked through but not listed themselves, so an empty subdirectory
        // leaves no trace in the result. A file in SUB appears as "SUB/X0001.txt".
        for (const auto& item : fs::recursive_directory_iterator(dir_)) {
            if (item.is_regular_file()) {
                std::string content(item.file_size(), '\0');
                std::ifstream(item.path())
                    .read(content.data(), static_cast<std::streamsize>(content.size()));
                files[fs::relative(item.path(), dir_).string()] = content;
            }
        }
        return files;
    }

    RenameOutcome Run(const std::vector<std::string>& entries, const std::string& prefix,
                      const std::string& start, const std::string& increment,
                      const std::string& rule, RenameProgress* progress = nullptr) {
        // The list is kept in the fixture, so what the job is built from outlives the call.
        // Neither the recorded messages nor RenameOK are reset here: a test that runs twice has to
        // do that itself where it matters.
        entries_ = entries;
        const RenameJob job{dir_, entries_, prefix, start, increment, rule};
        return RenameIt(job, fileSystem_, box_, progress);
    }

    test::TempDir tmp_;
    // Members are initialised in the order of their declaration, so tmp_ must stay above this
    // line.
    const std::string dir_ = tmp_.path();
    std::vector<std::string> entries_;
    PosixFileSystem fileSystem_;
    test::RecordingMessageBox box_;
};

// No entries means success with zero files, no message and an untouched flag.
// MissingDirectoryFailsAtTheFirstEntry uses the same missing directory with two entries and fails,
// which shows that the empty list is answered before the directory matters.
TEST_F(RenameRun, EmptyListDoesNothingAtAll) {
    // Opening this directory would fail.
    const RenameJob job{dir_ + "/missing", {}, "P", "1", "1", "*"};
    const RenameOutcome outcome = RenameIt(job, fileSystem_, box_);
    EXPECT_TRUE(outcome.renameOK);
    EXPECT_EQ(outcome.renamed, 0u);
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_TRUE(RenameOK);
}

TEST_F(RenameRun, RenamesEveryEntryInOrder) {
    struct Row {
        const char* name;
        std::vector<std::string> sources;
        const char* prefix;
        const char* start;
        const char* increment;
        const char* rule;
        std::map<std::string, std::string> files;
    };
    // In the last row the names are split into two literals because a hexadecimal escape runs on
    // as long as hexadecimal digits follow: written in one piece, the digit 1 or 2 would be taken
    // into the escape. The row with the empty start shows a first target without a number, "P.x",
    // followed by "P1.x".
    const Row rows[] = {
        {"extensions kept",
         {"a.jpg", "b.JPG", "c"},
         "UNTITLED",
         "0001",
         "+1",
         "*",
         {{"UNTITLED0001.jpg", "a.jpg"}, {"UNTITLED0002.JPG", "b.JPG"}, {"UNTITLED0003", "c"}}},
        {"first dot counts, no dot gives no extension",
         {"archive.tar.gz", "README"},
         "X",
         "01",
         "1",
         "*",
         {{"X01.tar.gz", "archive.tar.gz"}, {"X02", "README"}}},
        {"empty rule: no extension, no trailing dot",
         {"a.jpg", "archive.tar.gz"},
         "P",
         "1",
         "1",
         "",
         {{"P1", "a.jpg"}, {"P2", "archive.tar.gz"}}},
        {"rule taken verbatim", {"a.jpg"}, "A", "0001", "1", ".txt", {{"A0001..txt", "a.jpg"}}},
        {"unrounded increment",
         {"a", "b", "c"},
         "N",
         "0001",
         "2.5",
         "*",
         {{"N0001", "a"}, {"N03.5", "b"}, {"N0006", "c"}}},
        {"empty start", {"a.x", "b.x"}, "P", "", "1", "*", {{"P.x", "a.x"}, {"P1.x", "b.x"}}},
        {"bytes that are not UTF-8",
         {"\xFF\xFE.bin", "b.bin"},
         "\xE9t\xE9",
         "1",
         "1",
         "*",
         {{"\xE9t\xE9"
           "1.bin",
           "\xFF\xFE.bin"},
          {"\xE9t\xE9"
           "2.bin",
           "b.bin"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one fixture, so the files of the row before are removed; otherwise they
        // would show up in Files() or block a target name such as "P1". The message box is not
        // cleared, which is harmless as long as each row expects it to be empty.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        Make(row.sources);
        const RenameOutcome outcome =
            Run(row.sources, row.prefix, row.start, row.increment, row.rule);
        EXPECT_TRUE(outcome.renameOK);
        EXPECT_EQ(outcome.renamed, row.sources.size());
        EXPECT_EQ(Files(), row.files);
        EXPECT_TRUE(box_.shown.empty());
        EXPECT_TRUE(RenameOK);
    }
}

// The outcome tells how this run went, while the global flag is written on failure alone. A caller
// who reads the flag must therefore set it to true before the run, or an earlier failure still
// shows.
TEST_F(RenameRun, SuccessLeavesTheFlagAsTheCallerSetIt) {
    Make({"a"});
    RenameOK = false;
    const RenameOutcome outcome = Run({"a"}, "P", "1", "1", "*");
    EXPECT_TRUE(outcome.renameOK);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"P1", "a"}}));
    EXPECT_FALSE(RenameOK) << "only a failure writes the flag";
}

TEST_F(RenameRun, TargetThatIsALaterSourceStopsTheRunAtOnce) {
    Make({"A0001.TXT", "A0002.TXT"});
    // The first target is A0002.TXT, which is still the name of the second source. The run does
    // not look ahead and rename the second file first, nor does it overwrite: it stops at entry 0,
    // and both files keep name and content.
    const RenameOutcome outcome = Run({"A0001.TXT", "A0002.TXT"}, "A", "0002", "+1", "*");
    EXPECT_FALSE(outcome.renameOK);
    EXPECT_FALSE(outcome.passedOn);
    EXPECT_EQ(outcome.errNumber, ErrFileExists);
    EXPECT_EQ(outcome.renamed, 0u);
    EXPECT_TRUE(outcome.entriesNow.empty()) << "nothing renamed: the lists stay as they were";
    EXPECT_EQ(outcome.failedEntry, 0u);
    EXPECT_EQ(outcome.failedName, "A0001.TXT");
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "DISK ERROR");
    EXPECT_EQ(box_.shown[0].text, ExistsText);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"A0001.TXT", "A0001.TXT"},
                                                           {"A0002.TXT", "A0002.TXT"}}));
    EXPECT_FALSE(RenameOK);

    // The box and the flag still hold the result of the failed run. Starting at 0003 gives the
    // targets 0003 and 0004, neither of which is in use.
    box_.shown.clear();
    RenameOK = true;
    const RenameOutcome again = Run({"A0001.TXT", "A0002.TXT"}, "A", "0003", "+1", "*");
    EXPECT_TRUE(again.renameOK);
    EXPECT_EQ(again.renamed, 2u);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"A0003.TXT", "A0001.TXT"},
                                                           {"A0004.TXT", "A0002.TXT"}}));
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(RenameRun, SignDropRepeatsANameAndTheEarlierFilesKeepTheirNewNames) {
    Make({"a", "b", "c"});
    // The values are -3, -1 and 1. The first is the start text as typed, "N-3"; the second loses
    // its sign and is padded to two characters, "N01"; the third gives "N01" again and finds it
    // taken by the second file.
    const RenameOutcome outcome = Run({"a", "b", "c"}, "N", "-3", "+2", "");
    EXPECT_FALSE(outcome.renameOK);
    EXPECT_EQ(outcome.renamed, 2u);
    EXPECT_EQ(outcome.failedEntry, 2u);
    EXPECT_EQ(outcome.failedName, "c");
    EXPECT_EQ(outcome.errNumber, ErrFileExists);
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, ExistsText);
    EXPECT_EQ(Files(),
              (std::map<std::string, std::string>{{"N-3", "a"}, {"N01", "b"}, {"c", "c"}}));
    // After a partial run the list mixes new and old names in the original order, and the entry
    // that failed keeps its place, since its file is still there.
    EXPECT_EQ(outcome.entriesNow, (std::vector<std::string>{"N-3", "N01", "c"}));
}

// A source that has vanished is handled unlike a taken target: passedOn is set and the box stays
// empty, so the outcome is where the caller learns of it. The run still ends at once, leaving "c"
// unrenamed, and the file renamed before it keeps its new name.
TEST_F(RenameRun, MissingSourceIsPassedOnWithoutAMessage) {
    Make({"a", "c"});
    const RenameOutcome outcome = Run({"a", "gone", "c"}, "P", "1", "1", "*");
    EXPECT_FALSE(outcome.renameOK);
    EXPECT_TRUE(outcome.passedOn);
    EXPECT_EQ(outcome.errNumber, ErrFileNotFound);
    EXPECT_EQ(outcome.renamed, 1u);
    EXPECT_EQ(outcome.failedEntry, 1u);
    EXPECT_EQ(outcome.failedName, "gone");
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_FALSE(RenameOK);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"P1", "a"}, {"c", "c"}}));
    // The file that is gone has no row to keep.
    EXPECT_EQ(outcome.entriesNow, (std::vector<std::string>{"P1", "c"}));
}

// Records what the run reports and asks it to stop once the given number of files is done. With a
// limit of 2, Continue answers true after the first file and false after the second.
class StopAfter : public RenameProgress {
  public:
    explicit StopAfter(std::size_t files) : files_(files) {}
    void Starting(std::size_t index) override { started.push_back(index); }
    // Called after a rename, with done counting the finished files from 1, whereas Starting gets
    // an index counted from 0.
    bool Continue(std::size_t done, std::size_t total) override {
        calls.emplace_back(done, total);
        // Each file is announced before its rename, and only then.
        EXPECT_EQ(started.size(), done);
        return done < files_;
    }
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    std::vector<std::size_t> started;  // the entries announced by Starting, in order

  private:
    std::size_t files_;
};

// The prefix is simply put before the number, so a slash in it makes the target a path: "SUB/X"
// and "0001" give SUB/X0001.txt. The subdirectory must already exist, as
// PrefixIntoAMissingSubdirectoryShowsThePathMessage shows.
TEST_F(RenameRun, PrefixWithASubdirectoryMovesTheFilesThere) {
    Make({"a.txt", "b.txt"});
    fs::create_directory(dir_ + "/SUB");
    const RenameOutcome outcome = Run({"a.txt", "b.txt"}, "SUB/X", "0001", "1", "*");
    EXPECT_TRUE(outcome.renameOK);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"SUB/X0001.txt", "a.txt"},
                                                           {"SUB/X0002.txt", "b.txt"}}));
    EXPECT_TRUE(outcome.entriesNow.empty())
        << "a run that went well leaves the lists to the re-reading";

    // Stopped part way, the moved file is named by its path from the directory.
    Make({"c.txt", "d.txt"});
    // The files of the first run are still in SUB, so this run uses another prefix to keep its
    // targets free.
    StopAfter stop(1);
    const RenameOutcome stopped = Run({"c.txt", "d.txt"}, "SUB/Y", "0001", "1", "*", &stop);
    EXPECT_EQ(stopped.entriesNow, (std::vector<std::string>{"SUB/Y0001.txt", "d.txt"}));
}

// After a stop the list holds the renamed files under their new names; the same job again gives
// those the names they have and goes on with the rest, in the one numbering.
TEST_F(RenameRun, TheSameJobAgainAfterAStopFinishesIt) {
    Make({"a.txt", "b.txt", "c.txt", "d.txt"});
    fs::create_directory(dir_ + "/SUB");
    for (const std::string prefix : {"P", "SUB/P", "/P"}) {
        SCOPED_TRACE(prefix);
        StopAfter stop(2);
        const RenameOutcome stopped =
            Run({"a.txt", "b.txt", "c.txt", "d.txt"}, prefix, "0001", "1", "*", &stop);
        ASSERT_TRUE(stopped.stopped);
        // A stopped run leaves the flag false, so it is set again as before any other run.
        RenameOK = true;
        // The list now starts with two files that already bear their target names. Renaming a file
        // to its own name must count as done and not as a name already taken, or the run would
        // fail at entry 0; this is why four files are counted below and not two.
        const RenameOutcome again = Run(stopped.entriesNow, prefix, "0001", "1", "*");
        EXPECT_TRUE(again.renameOK);
        EXPECT_EQ(again.renamed, 4u);
        EXPECT_TRUE(box_.shown.empty());
        // A leading slash in the prefix does not lead out of the directory, so "/P" ends in the
        // same names as "P".
        const std::string at = prefix == "SUB/P" ? "SUB/P" : "P";
        EXPECT_EQ(Files(), (std::map<std::string, std::string>{{at + "0001.txt", "a.txt"},
                                                               {at + "0002.txt", "b.txt"},
                                                               {at + "0003.txt", "c.txt"},
                                                               {at + "0004.txt", "d.txt"}}));
        // The content of a file is its first name, so this puts the four files back for the next
        // prefix. Files() returns a finished copy, so renaming does not disturb the loop.
        for (const auto& [name, content] : Files()) {
            fs::rename(dir_ + "/" + name, dir_ + "/" + content);
        }
    }
}

TEST_F(RenameRun, PrefixIntoAMissingSubdirectoryShowsThePathMessage) {
    Make({"a.txt", "b.txt"});
    // The run does not create the missing subdirectory. It fails at the first file, and both files
    // stay where they were.
    const RenameOutcome outcome = Run({"a.txt", "b.txt"}, "NONE/X", "0001", "1", "*");
    EXPECT_FALSE(outcome.renameOK);
    EXPECT_EQ(outcome.errNumber, ErrPathNotFound);
    EXPECT_EQ(outcome.renamed, 0u);
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, "That path doesn't exist'.");
    EXPECT_EQ(Files(),
              (std::map<std::string, std::string>{{"a.txt", "a.txt"}, {"b.txt", "b.txt"}}));
}

TEST_F(RenameRun, PrefixBeginningWithASlashStaysInTheDirectory) {
    Make({"a"});
    // The prefix is the directory's own absolute path. Read from the directory, it names a copy
    // of that path laid out below it; read from the root, it would name the directory itself.
    // Either way the file stays in the test's directory, and its name shows which way was taken.
    const std::string prefix = dir_ + "/P";
    // Dropping the leading slashes turns a path such as /tmp/x into tmp/x, so the directory
    // created next is /tmp/x/tmp/x. It must exist beforehand, because the run creates none.
    const std::string below = dir_.substr(dir_.find_first_not_of('/'));
    ASSERT_TRUE(fs::create_directories(dir_ + "/" + below));
    const RenameOutcome outcome = Run({"a"}, prefix, "1", "1", "*");
    EXPECT_TRUE(outcome.renameOK);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{below + "/P1", "a"}}));
}

// The directory itself cannot be opened, so no entry is ever tried, yet the failure is reported
// against entry 0 and its name. The caller thus gets a failed entry here as with a failure during
// a rename.
TEST_F(RenameRun, MissingDirectoryFailsAtTheFirstEntry) {
    const std::vector<std::string> entries{"a", "b"};
    const RenameJob job{dir_ + "/missing", entries, "P", "1", "1", "*"};
    const RenameOutcome outcome = RenameIt(job, fileSystem_, box_);
    EXPECT_FALSE(outcome.renameOK);
    EXPECT_EQ(outcome.renamed, 0u);
    EXPECT_EQ(outcome.failedEntry, 0u);
    EXPECT_EQ(outcome.failedName, "a");
    EXPECT_EQ(outcome.errNumber, ErrPathNotFound);
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, "That path doesn't exist'.");
    EXPECT_FALSE(RenameOK);
}

// An adapter that cannot open the directory and gives no error number for it.
class NumberlessFailure : public FileSystem {
  public:
    // Only the reason is filled in; the rest of the result keeps its default values, so the run
    // has neither an opened directory nor an error number to go by.
    OpenedDirectory OpenForRename(const std::string&) override {
        OpenedDirectory opened;
        opened.error.reason = "broken adapter";
        return opened;
    }
};

TEST_F(RenameRun, AFailureWithoutANumberStillFailsAndIsPassedOn) {
    Make({"a"});
    NumberlessFailure broken;
    const std::vector<std::string> entries{"a"};
    const RenameOutcome outcome = RenameIt({dir_, entries, "P", "1", "1", "*"}, broken, box_);
    EXPECT_FALSE(outcome.renameOK);
    EXPECT_TRUE(outcome.passedOn);
    // The run puts in a number of its own, so that a failure is not mistaken for success because
    // its number was left out. The adapter's reason is kept, and no message is shown.
    EXPECT_EQ(outcome.errNumber, ErrInternal);
    EXPECT_EQ(outcome.reason, "broken adapter");
    EXPECT_FALSE(RenameOK);
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"a", "a"}}));
}

TEST_F(RenameRun, ProgressCanStopTheRun) {
    Make({"a", "b", "c"});
    StopAfter stop(2);
    const RenameOutcome outcome = Run({"a", "b", "c"}, "P", "1", "1", "*", &stop);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.renameOK);
    EXPECT_EQ(outcome.renamed, 2u);
    // The question comes after each finished file with the total of 3, and the answer after the
    // second ends the run. The third file is never announced, so Starting has seen the entries 0
    // and 1 only.
    EXPECT_EQ(stop.calls, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(stop.started, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(box_.shown.empty());
    // A stop writes the global flag just as a failure does, though no message is shown. Callers
    // tell the two apart by outcome.stopped.
    EXPECT_FALSE(RenameOK);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"P1", "a"}, {"P2", "b"}, {"c", "c"}}));
    EXPECT_EQ(outcome.entriesNow, (std::vector<std::string>{"P1", "P2", "c"}));

    // A stop asked for with the last file comes too late to stop anything.
    RenameOK = true;
    // The list has a single file, so the limit of 1 is reached exactly when nothing is left to do.
    // The run then counts as complete, and the flag set above stays true.
    StopAfter late(1);
    const RenameOutcome complete = Run({"c"}, "Q", "1", "1", "*", &late);
    EXPECT_FALSE(complete.stopped);
    EXPECT_TRUE(complete.renameOK);
    EXPECT_TRUE(RenameOK);
}

}  // namespace
}  // namespace korvan
