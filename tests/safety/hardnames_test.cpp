// SPDX-License-Identifier: MIT
// Names that break careless code, on real files, from the file list through the rename list to
// the run, by renameat2 and by the link fallback: each is listed, selected and renamed (or
// refused with the right message), and nothing else in the directory is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QItemSelectionModel>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "census.h"
#include "diskerror.h"
#include "faultysystemcalls.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamelist.h"
#include "renamerun.h"
#include "sourcebrowser.h"
#include "tempdir.h"

namespace korvan {
namespace {

using test::Census;

// Each row runs twice in a directory of its own. The browser lists the source, the selection feeds
// the rename list, and the list's entries go into the job, so a name damaged at one stage shows in
// a later check.
TEST(HardNames, ListedSelectedAndRenamedWithNothingElseTouched) {
    const std::string longest = std::string(251, 'n') + ".txt";  // 255 bytes
    // The two spellings look alike but are 5 and 6 bytes long. Code that normalised names would
    // take one twin for the other.
    const std::string nfc = "caf\xc3\xa9";                       // "café", composed
    const std::string nfd = "cafe\xcc\x81";                      // the same, decomposed
    struct Row {
        const char* name;
        // Census form, so a row can ask for links and directories as well as files.
        Census files;        // the directory besides bystander.txt, the source among them
        std::string source;  // the file renamed
        std::string prefix;
        std::string rule;
        std::string target;  // empty when the run refuses
        // Rows that rename put 0 here, and it is not checked for them.
        int number;          // the refusal's error number
    };
    // The target is the prefix, the number 1 and the extension: rule "*" keeps the old extension,
    // an empty rule leaves none, dot included. With ".txt", 250 + 1 + 4 = 255 bytes still fits,
    // while 251 + 1 + 4 = 256 is refused. The "\xff" target is written as two literals because a
    // hex escape takes in the hex digits after it, so the 1 would become part of the escape.
    const Row rows[] = {
        {"blank in front", {{" lead.txt", "1"}}, " lead.txt", "P", "*", "P1.txt", 0},
        {"blank behind", {{"trail.txt ", "1"}}, "trail.txt ", "P", "*", "P1.txt ", 0},
        {"newline", {{"new\nline.txt", "1"}}, "new\nline.txt", "P", "*", "P1.txt", 0},
        {"backslash", {{"back\\slash.txt", "1"}}, "back\\slash.txt", "B\\", "*", "B\\1.txt", 0},
        {"quotes", {{"it's \"q\".txt", "1"}}, "it's \"q\".txt", "'\"", "*", "'\"1.txt", 0},
        {"leading dash", {{"-rf.txt", "1"}}, "-rf.txt", "-", "*", "-1.txt", 0},
        {"leading tilde", {{"~home.txt", "1"}}, "~home.txt", "~", "*", "~1.txt", 0},
        {"star and question mark", {{"wh*t?.txt", "1"}}, "wh*t?.txt", "*?", "*", "*?1.txt", 0},
        {"not UTF-8",
         {{"caf\xe9.txt", "1"}},
         "caf\xe9.txt",
         "\xff",
         "*",
         "\xff"
         "1.txt",
         0},
        {"composed beside its decomposed twin",
         {{nfc + ".txt", "1"}, {nfd + ".txt", "twin"}},
         nfc + ".txt",
         "P",
         "*",
         "P1.txt",
         0},
        {"composed target beside the decomposed name",
         {{"x.txt", "1"}, {nfd + "1.txt", "twin"}},
         "x.txt",
         nfc,
         "*",
         nfc + "1.txt",
         0},
        {"255-byte name", {{longest, "1"}}, longest, "P", "*", "P1.txt", 0},
        {"255-byte target",
         {{"a.txt", "1"}},
         "a.txt",
         std::string(250, 'p'),
         "*",
         std::string(250, 'p') + "1.txt",
         0},
        {"256-byte target",
         {{"a.txt", "1"}},
         "a.txt",
         std::string(251, 'p'),
         "*",
         "",
         ErrBadFileName},
        {"255-byte name, longer target",
         {{longest, "1"}},
         longest,
         std::string(200, 'p'),
         "",
         std::string(200, 'p') + "1",
         0},
        {"255-byte name, target past 255 bytes",
         {{longest, "1"}},
         longest,
         std::string(251, 'p'),
         "*",
         "",
         ErrBadFileName},
        {"symbolic link",
         {{"link.txt", "-> linked.dat"}, {"linked.dat", "target"}},
         "link.txt",
         "P",
         "*",
         "P1.txt",
         0},
        {"dangling symbolic link",
         {{"dangling.txt", "-> nowhere"}},
         "dangling.txt",
         "P",
         "*",
         "P1.txt",
         0},
        {"into an existing subdirectory",
         {{"a.txt", "1"}, {"sub", "<dir>"}},
         "a.txt",
         "sub/P",
         "*",
         "sub/P1.txt",
         0},
        {"into a missing subdirectory",
         {{"a.txt", "1"}},
         "a.txt",
         "nosub/P",
         "*",
         "",
         ErrPathNotFound},
        // A C string would end at the NUL and name another file than the one asked for.
        {"NUL in the prefix",
         {{"a.txt", "1"}},
         "a.txt",
         std::string("P\0Q", 3),
         "*",
         "",
         ErrBadFileName},
        {"NUL in the extension",
         {{"a.txt", "1"}},
         "a.txt",
         "P",
         std::string("t\0xt", 4),
         "",
         ErrBadFileName},
    };
    // The directory's own path is hard too.
    test::TempDir outer;
    ASSERT_TRUE(outer.valid());
    // Blanks at both ends, a newline and a byte that is not valid UTF-8.
    const std::string parent = outer / " odd\n\xff dir ";
    ASSERT_EQ(::mkdir(parent.c_str(), 0755), 0);
    for (const Row& row : rows) {
        for (const bool flagRefused : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << row.name << (flagRefused ? ", link and unlink" : ""));
            test::TempDir dir(parent);
            ASSERT_TRUE(dir.valid());
            Census before = row.files;
            // No row names this file, so a change to it can only be a side effect.
            before["bystander.txt"] = "bystander";
            test::Populate(dir, before);
            // Had the file system altered or merged names, as it might the composed and decomposed
            // twins, the row would stop here and not blame the rename.
            ASSERT_EQ(test::TakeCensus(dir.path()), before);

            // The browser, the rename list and the run share this box, so a stray message from one
            // of them upsets the counts below.
            test::RecordingMessageBox box;
            SourceBrowser browser({{"/", "/dev/root", "ext4"}}, dir.path(), box);
            NameListModel& nameList = *browser.nameListModel();
            const std::vector<std::string>& listed = nameList.names();
            const auto found = std::find(listed.begin(), listed.end(), row.source);
            // Must stop the test: the end iterator would give an index one past the last row.
            ASSERT_NE(found, listed.end());
            EXPECT_EQ(std::count(listed.begin(), listed.end(), row.source), 1);
            // Selected by position, so the name is not converted on the way to the selection.
            browser.nameListSelection()->select(
                nameList.index(static_cast<int>(found - listed.begin())),
                QItemSelectionModel::Select);
            RenameList renameList(nameList, *browser.nameListSelection(), box);
            // The row's own prefix and rule go straight into the job below, not through the list.
            renameList.setParameterSource([] { return RenameParameters{"", "1", "1"}; });
            renameList.AddToRenlist(false);
            ASSERT_EQ(renameList.entries(), std::vector<std::string>{row.source});

            test::FaultySystemCalls calls;
            if (flagRefused) {
                // EINVAL is the answer to an unsupported flag, and it sends the adapter to link
                // and unlink.
                calls.FailOn(test::FaultySystemCalls::Call::Renameat2, 0, EINVAL);
            }
            PosixFileSystem fs(calls);
            // A global that a refused row leaves false, so it is set again before each run.
            RenameOK = true;
            // The job takes its directory from the browser, so the odd bytes of the parent's name
            // must have come through unchanged.
            EXPECT_EQ(browser.directoryPath(), dir.path());
            const RenameJob job{
                browser.directoryPath(), renameList.entries(), row.prefix, "1", "1", row.rule};
            const RenameOutcome outcome = RenameIt(job, fs, box);

            if (row.target.empty()) {
                EXPECT_FALSE(RenameOK);
                EXPECT_EQ(outcome.errNumber, row.number);
                ASSERT_EQ(box.shown.size(), 1u);
                // The whole text is compared: these refusals show the table's message alone, with
                // no file name below it.
                EXPECT_EQ(box.shown[0].text, *DiskErrorText(row.number));
                EXPECT_EQ(test::TakeCensus(dir.path()), before);
            } else {
                EXPECT_TRUE(RenameOK) << outcome.reason;
                EXPECT_TRUE(box.shown.empty());
                // The source's content must turn up under the target name. For "link.txt" that
                // content is "-> linked.dat", which proves that the link itself moved and
                // "linked.dat" stayed.
                EXPECT_EQ(test::TakeCensus(dir.path()),
                          test::Renamed(before, {{row.source, row.target}}));
            }
        }
    }
}

}  // namespace
}  // namespace korvan
