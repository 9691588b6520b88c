// SPDX-License-Identifier: MIT
#include "sourcebrowser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "diskerror.h"
#include "displayname.h"
#include "heldvolume.h"
#include "modelcheck.h"
#include "naturalorder.h"
#include "recordingmessagebox.h"
#include "renamelist.h"
#include "tempdir.h"

namespace korvan {
namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// The stream is a temporary, so the byte is written and the file closed by the end of the
// statement. A missing parent directory goes unreported and leaves no file, so directories are
// created before the files in them.
void Touch(const std::string& path) {
    std::ofstream(path).put('x');
}

// Chooses Drive1 entry `index` and lets the change end, as the event loop of the window does:
// the busy pointer comes up meanwhile, and goes once the change has ended.
void ChooseDrive(SourceBrowser& browser, int index) {
    QSignalSpy waiting(&browser, &SourceBrowser::waitingForDriveChanged);
    browser.DriveChange(index);
    ASSERT_FALSE(waiting.empty());
    EXPECT_TRUE(waiting.back().front().toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !waiting.back().front().toBool(); }, 10000));
    EXPECT_FALSE(browser.waitingForDrive());
}

// A working directory and a second volume in a temporary directory:
//   work/  IMG10.jpg IMG2.jpg a.txt b.TXT .hidden link->a.txt dirlink->sub sub/ .cache/
//   work/sub/  inner.txt      work/sub/deep/
//   vol/   on-vol.txt   vol/x/
// Drive1: "/" (holds work), vol, and a volume whose mount point does not exist.
class SourceBrowserTest : public testing::Test {
  protected:
    // Builds the tree on disk but no browser, so a test can still alter the files or volumes_
    // before its first call of Browser().
    SourceBrowserTest() {
        root_ = tmp_.path();
        work_ = root_ + "/work";
        vol_ = root_ + "/vol";
        fs::create_directories(work_ + "/sub/deep");
        fs::create_directories(work_ + "/.cache");
        fs::create_directories(vol_ + "/x");
        for (const char* name : {"IMG10.jpg", "IMG2.jpg", "a.txt", "b.TXT", ".hidden"}) {
            Touch(work_ + "/" + name);
        }
        // Both targets are relative and so resolve inside work. The link to a file is listed among
        // the files, the link to a directory in Dir1. Once sub is removed, dirlink points nowhere
        // and counts as a file, which is why several tests then expect six files instead of five.
        fs::create_symlink("a.txt", work_ + "/link");
        fs::create_symlink("sub", work_ + "/dirlink");
        Touch(work_ + "/sub/inner.txt");
        Touch(vol_ + "/on-vol.txt");
        // The order matters, since tests choose a drive by its index: 0 is "/", 1 is vol, 2 is the
        // volume that cannot be entered. work lies only under "/", so drive 0 is current at the
        // start.
        volumes_ = {{"/", "/dev/root", "ext4"},
                    {vol_, "/dev/vol", "ext4"},
                    {root_ + "/gone", "/dev/gone", "vfat"}};
    }

    // Creates the browser on first use and returns the same one afterwards. A test that sets
    // browser_ itself, to start elsewhere or with another way of reading, gets that browser from
    // here, and so do Files() and Dir1Row().
    SourceBrowser& Browser() {
        if (!browser_) {
            browser_ = std::make_unique<SourceBrowser>(volumes_, work_, box_);
        }
        return *browser_;
    }

    // These are the names as bytes on disk. Rows() below gives the text that a view displays,
    // which differs for names that are not UTF-8.
    Names Files() { return Browser().nameListModel()->names(); }

    // Compares whole paths and returns -1 for one that Dir1 does not list. Rows shift whenever the
    // directory changes, so tests look the row up again before each use instead of keeping it.
    int Dir1Row(const std::string& path) {
        DirectoryListModel& dir1 = *Browser().dir1Model();
        for (std::size_t row = 0; row < dir1.size(); ++row) {
            if (dir1.path(row) == path) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    // Members are destroyed in reverse order: browser_ goes first, while the message box it was
    // given and the temporary directory still exist. Keep tmp_ first and browser_ after box_.
    test::TempDir tmp_;
    std::string root_;
    std::string work_;
    std::string vol_;
    std::vector<Volume> volumes_;
    test::RecordingMessageBox box_;
    std::unique_ptr<SourceBrowser> browser_;
};

// Also when the working directory is given with slashes doubled or at its end.
TEST_F(SourceBrowserTest, StartsInTheWorkingDirectory) {
    for (const std::string& given : {work_, work_ + "/", "/" + work_ + "//"}) {
        SCOPED_TRACE(given);
        SourceBrowser browser(volumes_, given, box_);
        EXPECT_EQ(browser.nameListModel()->names(),
                  (Names{"a.txt", "b.TXT", "IMG2.jpg", "IMG10.jpg", "link"}));
        EXPECT_EQ(browser.directoryPath(), work_);
        EXPECT_EQ(browser.currentDrive(), 0);
        // Ancestors down to work, then its visible subdirectories, the link to one among them.
        DirectoryListModel& dir1 = *browser.dir1Model();
        EXPECT_EQ(dir1.currentPath(), work_);
        EXPECT_EQ(dir1.path(0), "/");
        EXPECT_EQ(dir1.path(static_cast<std::size_t>(dir1.currentRow())), work_);
        ASSERT_EQ(dir1.size(), static_cast<std::size_t>(dir1.currentRow()) + 3);
        EXPECT_EQ(dir1.path(dir1.size() - 2), work_ + "/dirlink");
        EXPECT_EQ(dir1.path(dir1.size() - 1), work_ + "/sub");
    }
    EXPECT_TRUE(box_.shown.empty());
}

// Reads the display text of column 0 for each row, in row order, as a view would.
std::vector<QString> Rows(const QAbstractItemModel& model) {
    std::vector<QString> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.push_back(model.data(model.index(row, 0)).toString());
    }
    return rows;
}

// Names that a decoder would show alike: three lone bytes, a real replacement character, a
// real backslash before "xFF", and the same in UTF-8 and Latin-1. Every list shows each one
// differently, and the rows keep the bytes.
TEST_F(SourceBrowserTest, NamesThatDifferLookDifferentInEveryList) {
    // Clears away the visible files of the fixture so that the sets below can be compared exactly.
    // The hidden entries may stay, since no list shows them. Removing a symbolic link removes the
    // link itself and not its target.
    for (const char* name : {"IMG10.jpg", "IMG2.jpg", "a.txt", "b.TXT", "link"}) {
        fs::remove(work_ + "/" + name);
    }
    fs::remove_all(work_ + "/sub");
    fs::remove(work_ + "/dirlink");
    const Names names = {"x\xff.jpg",  "x\xfe.jpg", "x\xc3.jpg",  "x\xef\xbf\xbd.jpg",
                         "x\\xFF.jpg", "caf\xe9",   "caf\xc3\xa9"};
    for (const std::string& name : names) {
        Touch(work_ + "/" + name);
        // A file and a directory cannot share a name, so the directory gets ".d" appended. That
        // puts the same difficult bytes through Dir1 as well as through the file list.
        fs::create_directory(work_ + "/" + name + ".d");
    }
    SourceBrowser& browser = Browser();
    RenameList list(*browser.nameListModel(), *browser.nameListSelection(), box_);
    // Nothing has been selected in NameList; with true, its files are added all the same.
    list.AddToRenlist(true);

    // A byte that is not UTF-8 is shown as a backslash, "x" and two hex digits, and a real
    // backslash is doubled. So the byte FF gives x\xFF.jpg, while the name that really contains a
    // backslash gives x\\xFF.jpg. Without the doubling the two would look the same.
    const std::set<QString> expected = {
        QString::fromUtf8(R"(x\xFF.jpg)"),  QString::fromUtf8(R"(x\xFE.jpg)"),
        QString::fromUtf8(R"(x\xC3.jpg)"),  QString::fromUtf8("x\uFFFD.jpg"),
        QString::fromUtf8(R"(x\\xFF.jpg)"), QString::fromUtf8(R"(caf\xE9)"),
        QString::fromUtf8("caf\u00e9"),
    };
    const std::vector<QString> fileRows = Rows(*browser.nameListModel());
    // The seven expected texts are all different, so two names shown alike would leave the set one
    // short and fail here. The order of the rows is not tested by this.
    EXPECT_EQ(std::set<QString>(fileRows.begin(), fileRows.end()), expected);
    EXPECT_EQ(Rows(*list.renFilesModel()), fileRows);
    const Names files = Files();
    // Compares bytes, not display text: the escapes belong to the view only, and the model must
    // still hold the names that the file system knows.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
              std::set<std::string>(names.begin(), names.end()));

    std::set<QString> directoryRows;
    DirectoryListModel& dir1 = *browser.dir1Model();
    // Rows up to the current one are the ancestors and the directory itself, so its subdirectories
    // start one row further on.
    for (std::size_t row = static_cast<std::size_t>(dir1.currentRow()) + 1; row < dir1.size();
         ++row) {
        const QModelIndex index = dir1.index(static_cast<int>(row), 0);
        directoryRows.insert(dir1.data(index).toString());
        // The tooltip holds the full path, escaped in the same way as the row, so a directory with
        // odd bytes can be told apart there too.
        EXPECT_EQ(dir1.data(index, Qt::ToolTipRole).toString(),
                  DisplayName(work_) + "/" + dir1.data(index).toString());
    }
    std::set<QString> expectedDirectories;
    for (const QString& file : expected) {
        expectedDirectories.insert(file + ".d");
    }
    EXPECT_EQ(directoryRows, expectedDirectories);
}

// What the browser shows the user: Dir1's rows and current row, and NameList's directory and
// files.
struct Shown {
    std::vector<QString> dir1Rows;
    int dir1Current;
    std::string nameListDirectory;
    std::vector<QString> files;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << "Dir1 row " << shown.dir1Current << " of";
    for (const QString& row : shown.dir1Rows) {
        *out << " " << row.toStdString();
    }
    *out << "; NameList of " << shown.nameListDirectory << ":";
    for (const QString& file : shown.files) {
        *out << " " << file.toStdString();
    }
}

Shown WhatIsShown(SourceBrowser& browser) {
    return {Rows(*browser.dir1Model()), browser.dir1Model()->currentRow(), browser.directoryPath(),
            Rows(*browser.nameListModel())};
}

// The file list and the directory list of one directory as the user sees them, read under a
// collation locale.
struct LocaleRows {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; hence "CUtf8" for C.UTF-8. It must be unique within the suite.
    const char* name;
    const char* locale;
    std::vector<QString> files;
    std::vector<QString> directories;
};

class ListingOrderTest : public testing::TestWithParam<LocaleRows> {};

TEST_P(ListingOrderTest, ListsInTheLocalesOrder) {
    const test::TempDir tmp;
    // Some literals are split because a hex escape takes every hex digit that follows it: "\xbc"
    // directly before "ber" would swallow the b and the e. "\x96l" needs no split, since l is not
    // a hex digit. The names are given unsorted so that the order has to come from the browser.
    for (const char* name : {"Zebra", "\xc3\x96l", "b10", "apfel",
                             "\xc3\xbc"
                             "ber",
                             "b2",
                             "Stra\xc3\x9f"
                             "e",
                             "x\xff.jpg", "\xc3\x84pfel", "b1", "Apfel", "b3"}) {
        Touch(tmp.path() + "/" + name);
    }
    for (const char* name : {"Ordner", "\xc3\x84ste", "bilder"}) {
        fs::create_directory(tmp.path() + "/" + name);
    }
    test::RecordingMessageBox box;
    // The order is passed in explicitly, so the result follows the locale of the test row and not
    // that of the user running the tests.
    SourceBrowser browser({{"/", "/dev/root", "ext4"}}, tmp.path(), box,
                          NaturalOrder(GetParam().locale));

    EXPECT_EQ(Rows(*browser.nameListModel()), GetParam().files);
    std::vector<QString> directories;
    const DirectoryListModel& dir1 = *browser.dir1Model();
    for (auto row = static_cast<std::size_t>(dir1.currentRow()) + 1; row < dir1.size(); ++row) {
        directories.push_back(dir1.data(dir1.index(static_cast<int>(row), 0)).toString());
    }
    EXPECT_EQ(directories, GetParam().directories);
}

// The code-point order of C, C.UTF-8 and POSIX: letters folded to lower case, then by code
// point, a byte that is not UTF-8 after every character, "Apfel" and "apfel" by their bytes.
const std::vector<QString> CodePointFiles = {"Apfel",
                                             "apfel",
                                             "b1",
                                             "b2",
                                             "b3",
                                             "b10",
                                             QString::fromUtf8("Stra\u00dfe"),
                                             QString::fromUtf8(R"(x\xFF.jpg)"),
                                             "Zebra",
                                             QString::fromUtf8("\u00c4pfel"),
                                             QString::fromUtf8("\u00d6l"),
                                             QString::fromUtf8("\u00fcber")};
// "Ordner" compares as "ordner" and so follows "bilder"; by raw code point its capital O would put
// it first. The A with dots lies beyond z in either case, so that name comes last.
const std::vector<QString> CodePointDirectories = {"bilder", "Ordner",
                                                   QString::fromUtf8("\u00c4ste")};

// Runs the test once per row, under names such as
// Locales/ListingOrderTest.ListsInTheLocalesOrder/German. The three code-point locales share one
// expectation, so a difference between them shows up as a failure of just one row.
INSTANTIATE_TEST_SUITE_P(
    Locales, ListingOrderTest,
    testing::Values(
        // Accents beside their base letters, case after both; names that are not UTF-8 last.
        LocaleRows{"German",
                   "de_DE.UTF-8",
                   {"apfel", "Apfel", QString::fromUtf8("\u00c4pfel"), "b1", "b2", "b3", "b10",
                    QString::fromUtf8("\u00d6l"), QString::fromUtf8("Stra\u00dfe"),
                    QString::fromUtf8("\u00fcber"), "Zebra", QString::fromUtf8(R"(x\xFF.jpg)")},
                   {QString::fromUtf8("\u00c4ste"), "bilder", "Ordner"}},
        // Swedish has its own letters after Z, and reads "\u00fc" as "y".
        LocaleRows{"Swedish",
                   "sv_SE.UTF-8",
                   {"apfel", "Apfel", "b1", "b2", "b3", "b10", QString::fromUtf8("Stra\u00dfe"),
                    QString::fromUtf8("\u00fcber"), "Zebra", QString::fromUtf8("\u00c4pfel"),
                    QString::fromUtf8("\u00d6l"), QString::fromUtf8(R"(x\xFF.jpg)")},
                   {"bilder", "Ordner", QString::fromUtf8("\u00c4ste")}},
        LocaleRows{"C", "C", CodePointFiles, CodePointDirectories},
        LocaleRows{"CUtf8", "C.UTF-8", CodePointFiles, CodePointDirectories},
        LocaleRows{"Posix", "POSIX", CodePointFiles, CodePointDirectories}),
    [](const testing::TestParamInfo<LocaleRows>& row) { return std::string(row.param.name); });

TEST_F(SourceBrowserTest, FinalDotListsTheFilesWithoutExtension) {
    // One name without a dot and one that ends in a dot: "*." has to match both, along with the
    // fixture's "link".
    Touch(work_ + "/Makefile");
    Touch(work_ + "/draft.");
    QString filter = "*.";
    // The lambda captures the variable by reference, so assigning to filter changes what the
    // browser gets the next time it asks. The variable has to outlive the reads that use it.
    Browser().setFilterSource([&filter] { return filter; });
    Browser().ReadDirectory();
    EXPECT_EQ(Files(), (Names{"draft.", "link", "Makefile"}));

    // Two patterns separated by a semicolon; a name needs to match only one. In "IMG?.*" the "?"
    // takes the 2 of IMG2.jpg and the dot follows. For IMG10.jpg it takes the 1 and then meets 0
    // instead of the dot.
    filter = "IMG?.*;?.";
    Browser().ReadDirectory();
    EXPECT_EQ(Files(), (Names{"IMG2.jpg"}));  // "?" takes no dot, and the names are longer
}

TEST_F(SourceBrowserTest, FilterTakesEffectOnlyWhenTheDirectoryIsRead) {
    SourceBrowser& browser = Browser();
    NameListModel& names = *browser.nameListModel();
    // Watches the model from here on, so it is created before the reads that change the rows. What
    // it finds is looked up through Failures() at the end.
    const test::ModelCheck check(&names);
    RenameList list(names, *browser.nameListSelection(), box_);
    // Couples the two objects by signal: each listing read empties the rename list, which keeps it
    // from holding files of an earlier listing. An empty list therefore also serves as evidence
    // that a read took place.
    QObject::connect(&browser, &SourceBrowser::listingRead, &list, &RenameList::Clear);
    list.AddToRenlist(true);
    ASSERT_FALSE(list.entries().empty());

    QString filter = "*.TXT";
    browser.setFilterSource([&filter] { return filter; });
    EXPECT_EQ(Files().size(), 5u);  // typing alone changes nothing
    EXPECT_FALSE(list.entries().empty());

    browser.ReadDirectory();
    // The pattern is in capitals, yet a.txt matches as well: filters ignore case.
    EXPECT_EQ(Files(), (Names{"a.txt", "b.TXT"}));
    EXPECT_TRUE(list.entries().empty());
    EXPECT_EQ(list.list1Model()->rowCount(), 0);

    // The new filter and the new file are both in place before the read, and one read picks up
    // both. IMG1.jpg sorts by its number, before 2 and 10.
    filter = "IMG*;link";
    Touch(work_ + "/IMG1.jpg");
    browser.ReadDirectory();
    EXPECT_EQ(Files(), (Names{"IMG1.jpg", "IMG2.jpg", "IMG10.jpg", "link"}));
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_TRUE(test::ModelCheck::Failures().empty());
}

TEST_F(SourceBrowserTest, DoubleClickAndSpaceChangeTheDirectory) {
    SourceBrowser& browser = Browser();
    QSignalSpy read(&browser, &SourceBrowser::listingRead);
    QSignalSpy changed(&browser, &SourceBrowser::directoryChanged);

    browser.ActivateDirectory(Dir1Row(work_));  // already current: nothing happens
    EXPECT_EQ(read.count(), 0);

    browser.ActivateDirectory(Dir1Row(work_ + "/sub"));
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_ + "/sub");
    EXPECT_EQ(browser.directoryPath(), work_ + "/sub");
    EXPECT_EQ(Files(), Names{"inner.txt"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(read.count(), 1);

    Touch(work_ + "/sub/new.txt");
    browser.SpaceInDir1(browser.dir1Model()->currentRow());  // Space on the current one re-reads
    EXPECT_EQ(Files(), (Names{"inner.txt", "new.txt"}));
    EXPECT_EQ(read.count(), 2);

    browser.SpaceInDir1(Dir1Row(work_));  // Space on another one reads it once
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_EQ(Files().size(), 5u);
    EXPECT_EQ(read.count(), 3);
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(SourceBrowserTest, VanishedDirectoryShowsItsNearestExistingAncestor) {
    SourceBrowser& browser = Browser();
    browser.ActivateDirectory(Dir1Row(work_ + "/sub"));
    browser.ActivateDirectory(Dir1Row(work_ + "/sub/deep"));
    ASSERT_EQ(browser.dir1Model()->currentPath(), work_ + "/sub/deep");
    QSignalSpy read(&browser, &SourceBrowser::listingRead);
    fs::remove_all(work_ + "/sub");

    browser.ReadDirectory();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, DiskErrorTitle);
    EXPECT_EQ(box_.shown[0].text, "The directory \"" + work_ + "/sub/deep\" no longer exists.\r" +
                                      "Showing \"" + work_ + "\" instead.");
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_EQ(browser.directoryPath(), work_);
    EXPECT_EQ(Files().size(), 6u);  // dirlink now dangles: listed as a file again
    EXPECT_EQ(Dir1Row(work_ + "/sub"), -1);
    EXPECT_EQ(read.count(), 1);
}

TEST_F(SourceBrowserTest, AVanishedDirectoryWithALineBreakInItsNameKeepsTheMessageWhole) {
    fs::create_directory(work_ + "/two\nlines");
    SourceBrowser& browser = Browser();
    browser.ActivateDirectory(Dir1Row(work_ + "/two\nlines"));
    ASSERT_EQ(browser.dir1Model()->currentPath(), work_ + "/two\nlines");
    fs::remove(work_ + "/two\nlines");

    browser.ReadDirectory();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_NE(box_.shown[0].text.find("/two\\nlines\""), std::string::npos) << box_.shown[0].text;
    EXPECT_EQ(box_.shown[0].text.find('\n'), std::string::npos);
}

TEST_F(SourceBrowserTest, SpaceOnAVanishedEntryWarnsOnce) {
    SourceBrowser& browser = Browser();
    fs::remove_all(work_ + "/sub");
    browser.SpaceInDir1(Dir1Row(work_ + "/sub"));
    EXPECT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_EQ(Files().size(), 6u);  // dirlink dangles now: a file
}

// A directory that cannot be read, reached each way the user can: it is reported once, the browser
// goes on showing the last directory read, and the rename list is emptied as by any reading.
TEST_F(SourceBrowserTest, ADirectoryThatCannotBeReadLeavesTheLastOneReadShown) {
    struct Case {
        const char* name;
        bool enteredBefore;  // it was read as the current directory before it became unreadable
        std::function<void(SourceBrowser&, int row)> action;
    };
    const Case cases[] = {
        {"double-click on it", false, [](SourceBrowser& b, int row) { b.ActivateDirectory(row); }},
        {"Space on it", false, [](SourceBrowser& b, int row) { b.SpaceInDir1(row); }},
        {"read again while current", true, [](SourceBrowser& b, int) { b.ReadDirectory(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work_ + "/sub");
        fs::create_directories(work_ + "/sub/deep");
        Touch(work_ + "/sub/inner.txt");
        browser_.reset();
        box_.shown.clear();
        SourceBrowser& browser = Browser();
        if (c.enteredBefore) {
            browser.ActivateDirectory(Dir1Row(work_ + "/sub"));
        }
        const int row = Dir1Row(work_ + "/sub");
        RenameList list(*browser.nameListModel(), *browser.nameListSelection(), box_);
        QObject::connect(&browser, &SourceBrowser::listingRead, &list, &RenameList::ListingRead);
        list.AddToRenlist(true);
        ASSERT_FALSE(list.entries().empty());
        const Shown before = WhatIsShown(browser);
        QSignalSpy read(&browser, &SourceBrowser::listingRead);
        QSignalSpy changed(&browser, &SourceBrowser::directoryChanged);
        QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);

        // Still listed, but now a symbolic link to itself (ELOOP, even for root).
        fs::remove_all(work_ + "/sub");
        fs::create_symlink("sub", work_ + "/sub");
        c.action(browser, row);

        ASSERT_EQ(box_.shown.size(), 1u);
        EXPECT_EQ(box_.shown[0].title, DiskErrorTitle);
        EXPECT_EQ(box_.shown[0].text, "Cannot read the directory \"" + work_ + "/sub\":\r" +
                                          std::strerror(ELOOP) + ".");
        EXPECT_EQ(WhatIsShown(browser), before);
        EXPECT_TRUE(list.entries().empty());
        EXPECT_EQ(list.list1Model()->rowCount(), 0);
        EXPECT_EQ(read.count(), 1);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(drive.count(), 0);
        EXPECT_EQ(browser.currentDrive(), 0);
    }
}

TEST_F(SourceBrowserTest, UnreadableDirectoryIsShownEmpty) {
    // A symbolic link to itself cannot be opened (ELOOP), not even by root.
    fs::create_symlink("loop", root_ + "/loop");
    browser_ = std::make_unique<SourceBrowser>(volumes_, root_ + "/loop", box_);
    EXPECT_TRUE(box_.shown.empty());  // nothing is shown at start
    EXPECT_TRUE(Files().empty());

    browser_->ReadDirectory();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text,
              "Cannot read the directory \"" + root_ + "/loop\":\r" + std::strerror(ELOOP) + ".");
    EXPECT_EQ(browser_->dir1Model()->currentPath(), root_ + "/loop");
    EXPECT_TRUE(Files().empty());
}

TEST_F(SourceBrowserTest, EachVolumeKeepsItsCurrentDirectory) {
    SourceBrowser& browser = Browser();
    QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);
    ChooseDrive(browser, 1);
    EXPECT_EQ(browser.dir1Model()->currentPath(), vol_);
    EXPECT_EQ(Files(), Names{"on-vol.txt"});
    EXPECT_EQ(browser.currentDrive(), 1);
    ASSERT_EQ(drive.count(), 1);
    EXPECT_EQ(drive.back().front().toInt(), 1);

    browser.ActivateDirectory(Dir1Row(vol_ + "/x"));
    ChooseDrive(browser, 0);
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    ChooseDrive(browser, 1);
    EXPECT_EQ(browser.dir1Model()->currentPath(), vol_ + "/x");

    // Leaving the volume through Dir1 moves Drive1 along.
    browser.ActivateDirectory(Dir1Row(root_));
    EXPECT_EQ(browser.currentDrive(), 0);
    EXPECT_EQ(drive.back().front().toInt(), 0);

    // A directory the volume was left in that has gone: back to its top, without a message.
    fs::remove_all(vol_ + "/x");
    ChooseDrive(browser, 1);
    EXPECT_EQ(browser.dir1Model()->currentPath(), vol_);
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(SourceBrowserTest, TheVolumeAlreadyShownIsReadAgainWithTheFilter) {
    SourceBrowser& browser = Browser();
    RenameList list(*browser.nameListModel(), *browser.nameListSelection(), box_);
    QObject::connect(&browser, &SourceBrowser::listingRead, &list, &RenameList::Clear);
    list.AddToRenlist(true);
    browser.setFilterSource([] { return QString("*.txt"); });
    Touch(work_ + "/new.txt");
    fs::create_directory(work_ + "/made");

    ChooseDrive(browser, browser.currentDrive());
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_GE(Dir1Row(work_ + "/made"), 0);
    EXPECT_EQ(Files(), (Names{"a.txt", "b.TXT", "new.txt"}));
    EXPECT_TRUE(list.entries().empty());
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(SourceBrowserTest, AChoiceOfNoEntryChangesNothing) {
    SourceBrowser& browser = Browser();
    RenameList list(*browser.nameListModel(), *browser.nameListSelection(), box_);
    QObject::connect(&browser, &SourceBrowser::listingRead, &list, &RenameList::Clear);
    list.AddToRenlist(true);
    QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);
    for (const int index : {-1, static_cast<int>(volumes_.size())}) {
        SCOPED_TRACE(index);
        browser.DriveChange(index);
        EXPECT_FALSE(browser.waitingForDrive());
        QCoreApplication::processEvents();
        EXPECT_EQ(browser.currentDrive(), 0);
        EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
        EXPECT_EQ(Files().size(), 5u);
        EXPECT_EQ(list.entries().size(), 5u);
    }
    EXPECT_EQ(drive.count(), 0);
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(SourceBrowserTest, NoDriveIsCurrentOutsideEveryVolume) {
    // Replaced before the browser is created. With vol as the only volume, work belongs to none,
    // so no entry of Drive1 fits and the index is -1.
    volumes_ = {{vol_, "/dev/vol", "ext4"}};
    SourceBrowser& browser = Browser();
    EXPECT_EQ(browser.currentDrive(), -1);
    QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);
    ChooseDrive(browser, 0);
    EXPECT_EQ(browser.currentDrive(), 0);
    browser.ActivateDirectory(Dir1Row(root_));
    EXPECT_EQ(browser.currentDrive(), -1);
    ASSERT_EQ(drive.count(), 2);
    EXPECT_EQ(drive.back().front().toInt(), -1);
}

TEST_F(SourceBrowserTest, TheShownVolumeGoneWithNoVolumeLeftUnderItGoesToTheRoot) {
    volumes_ = {{vol_, "/dev/vol", "ext4"}};
    SourceBrowser& browser = Browser();
    ChooseDrive(browser, 0);
    ASSERT_EQ(browser.dir1Model()->currentPath(), vol_);
    browser.VolumesChanged({});
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, *DiskErrorText(ErrDiskNotReady));
    EXPECT_EQ(browser.dir1Model()->currentPath(), "/");
    EXPECT_EQ(browser.directoryPath(), "/");
    EXPECT_EQ(browser.currentDrive(), -1);
}

TEST_F(SourceBrowserTest, MissingVolumeWarnsOnceAndPutsDrive1Back) {
    SourceBrowser& browser = Browser();
    NameListModel& names = *browser.nameListModel();
    RenameList list(names, *browser.nameListSelection(), box_);
    QObject::connect(&browser, &SourceBrowser::listingRead, &list, &RenameList::Clear);
    list.AddToRenlist(true);
    QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);

    ChooseDrive(browser, 2);
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, DiskErrorTitle);
    EXPECT_EQ(box_.shown[0].text, *DiskErrorText(ErrDeviceUnavailable));
    ASSERT_EQ(drive.count(), 1);
    EXPECT_EQ(drive.back().front().toInt(), 0);
    EXPECT_EQ(browser.currentDrive(), 0);
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_EQ(Files().size(), 5u);
    EXPECT_TRUE(list.entries().empty());
}

// The mount table as it changes while the window is open: volumes are given as the watcher
// would read them, over real directories.
class VolumeChangeTest : public SourceBrowserTest {
  protected:
    VolumeChangeTest() {
        other_ = root_ + "/other";
        fs::create_directories(other_ + "/y");
        fs::create_directories(root_ + "/a-stick");
        // FilledRenameList() expects entries, so the directory shown when the volume goes needs at
        // least one file.
        Touch(vol_ + "/x/in-x.txt");
        rootVolume_ = volumes_[0];
        volVolume_ = volumes_[1];
        otherVolume_ = {other_, "/dev/other", "nfs4"};
        // The entries are copied above before the list is replaced. From here on the indexes
        // differ from the base fixture: other is 1 and vol is 2, and the volume without a
        // directory is gone.
        volumes_ = {rootVolume_, otherVolume_, volVolume_};
    }

    // A rename list coupled to the browser, filled from NameList.
    RenameList& FilledRenameList() {
        // Goes through Browser(), so it fills the list from the directory shown at the time of the
        // call. A test therefore moves to the directory it wants first.
        renameList_ = std::make_unique<RenameList>(*Browser().nameListModel(),
                                                   *Browser().nameListSelection(), box_);
        QObject::connect(&Browser(), &SourceBrowser::listingRead, renameList_.get(),
                         &RenameList::Clear);
        renameList_->AddToRenlist(true);
        EXPECT_FALSE(renameList_->entries().empty());
        return *renameList_;
    }

    std::string other_;
    Volume rootVolume_;
    Volume volVolume_;
    Volume otherVolume_;
    std::unique_ptr<RenameList> renameList_;
};

TEST_F(VolumeChangeTest, ChangesElsewhereLeaveTheListingAndKeepTheDriveShown) {
    SourceBrowser& browser = Browser();
    ChooseDrive(browser, 2);
    browser.ActivateDirectory(Dir1Row(vol_ + "/x"));
    RenameList& list = FilledRenameList();
    QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);
    QSignalSpy read(&browser, &SourceBrowser::listingRead);
    QSignalSpy reset(browser.drive1Model(), &QAbstractItemModel::modelReset);
    const test::ModelCheck check(browser.drive1Model());

    // A stick comes in before the shown volume, another volume goes.
    const Volume stick{root_ + "/a-stick", "/dev/sdb1", "vfat"};
    browser.VolumesChanged({rootVolume_, stick, volVolume_});
    EXPECT_EQ(browser.drive1Model()->volumes(),
              (std::vector<Volume>{rootVolume_, stick, volVolume_}));
    EXPECT_EQ(browser.currentDrive(), 2);
    ASSERT_EQ(drive.count(), 1);
    EXPECT_EQ(drive.back().front().toInt(), 2);
    EXPECT_EQ(browser.dir1Model()->currentPath(), vol_ + "/x");
    EXPECT_EQ(read.count(), 0);
    EXPECT_FALSE(list.entries().empty());

    // Nothing the list shows has changed: nothing happens.
    browser.VolumesChanged({rootVolume_, stick, volVolume_});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(drive.count(), 1);

    // Each volume still there kept its current directory.
    ChooseDrive(browser, 0);
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    ChooseDrive(browser, 2);
    EXPECT_EQ(browser.dir1Model()->currentPath(), vol_ + "/x");
    ChooseDrive(browser, 1);
    EXPECT_EQ(browser.dir1Model()->currentPath(), root_ + "/a-stick");
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_TRUE(test::ModelCheck::Failures().empty());
}

TEST_F(VolumeChangeTest, ShownVolumeThatGoesIsReportedOnceAndTheBrowserGoesBack) {
    struct Case {
        const char* name;
        bool otherGoesToo;     // the volume the user came from goes at the same time
        bool cameFromRemoved;  // the directory the user came from has been removed
        std::string back;      // where Dir1 goes
        int drive;             // Drive1's entry afterwards
    };
    const Case cases[] = {
        {"back to the volume the user came from", false, false, root_ + "/other/y", 1},
        {"that volume went too: the directory of the volume under the mount point", true, false,
         work_ + "/sub", 0},
        {"the directory came from has gone: its nearest ancestor", false, true, other_, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(other_ + "/y");
        browser_.reset();
        box_.shown.clear();
        SourceBrowser& browser = Browser();
        browser.ActivateDirectory(Dir1Row(work_ + "/sub"));
        ChooseDrive(browser, 1);
        browser.ActivateDirectory(Dir1Row(other_ + "/y"));
        ChooseDrive(browser, 2);
        browser.ActivateDirectory(Dir1Row(vol_ + "/x"));
        RenameList& list = FilledRenameList();
        if (c.cameFromRemoved) {
            fs::remove_all(other_ + "/y");
        }
        QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);
        QSignalSpy read(&browser, &SourceBrowser::listingRead);

        std::vector<Volume> left = {rootVolume_};
        if (!c.otherGoesToo) {
            left.push_back(otherVolume_);
        }
        browser.VolumesChanged(left);

        ASSERT_EQ(box_.shown.size(), 1u);
        EXPECT_EQ(box_.shown[0].title, DiskErrorTitle);
        EXPECT_EQ(box_.shown[0].text, *DiskErrorText(ErrDiskNotReady));
        EXPECT_EQ(browser.dir1Model()->currentPath(), c.back);
        EXPECT_EQ(browser.directoryPath(), c.back);
        EXPECT_EQ(browser.currentDrive(), c.drive);
        ASSERT_GE(drive.count(), 1);
        EXPECT_EQ(drive.back().front().toInt(), c.drive);
        EXPECT_EQ(read.count(), 1);
        EXPECT_TRUE(list.entries().empty());
        EXPECT_EQ(browser.drive1Model()->volumes(), left);

        browser.VolumesChanged(left);  // told again: said once only
        EXPECT_EQ(box_.shown.size(), 1u);
    }
}

// A modal box lets events in: a change of the mount table can arrive while a message is up.
class AnsweringBox : public test::RecordingMessageBox {
  public:
    void Warn(std::string_view title, std::string_view text) override {
        RecordingMessageBox::Warn(title, text);
        if (whileShown) {
            // Empties the member before calling what it held. The call can bring up a further
            // message, and that nested Warn must find nothing to run, or the action would repeat.
            std::exchange(whileShown, nullptr)();
        }
    }
    std::function<void()> whileShown;
};

TEST_F(VolumeChangeTest, ChangeArrivingWhileAMessageIsUpIsTakenUpAfterIt) {
    AnsweringBox box;
    SourceBrowser browser(volumes_, work_, box);
    ChooseDrive(browser, 2);
    browser.ActivateDirectory(1 + browser.dir1Model()->currentRow());
    ASSERT_EQ(browser.dir1Model()->currentPath(), vol_ + "/x");

    // The directory shown has gone; while that is said, its volume goes.
    fs::remove_all(vol_ + "/x");
    box.whileShown = [&] { browser.VolumesChanged({rootVolume_, otherVolume_}); };
    browser.ReadDirectory();
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_NE(box.shown[0].text.find("no longer exists"), std::string::npos);
    EXPECT_EQ(box.shown[1].text, *DiskErrorText(ErrDiskNotReady));
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_EQ(browser.currentDrive(), 0);

    // While that loss is said, the volume gone back to goes as well.
    ChooseDrive(browser, 1);
    browser.VolumesChanged({rootVolume_, otherVolume_, volVolume_});
    ChooseDrive(browser, 2);
    box.whileShown = [&] { browser.VolumesChanged({rootVolume_}); };
    browser.VolumesChanged({rootVolume_, otherVolume_});
    ASSERT_EQ(box.shown.size(), 4u);
    EXPECT_EQ(box.shown[3].text, *DiskErrorText(ErrDiskNotReady));
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_EQ(browser.drive1Model()->volumes(), std::vector<Volume>{rootVolume_});
}

// Deadlines of drive changes that pass only when the test says so.
class HeldDeadlines {
  public:
    DeadlineTimer timer() {
        return [this](QObject* context, std::chrono::milliseconds, std::function<void()> passed) {
            set_.push_back({context, std::move(passed)});
        };
    }
    // Every deadline set so far passes, as its timer would from the event loop.
    void PassAll() {
        for (auto& [context, passed] : std::exchange(set_, {})) {
            if (context) {
                passed();
            }
        }
    }
    std::size_t set() const { return set_.size(); }

  private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> set_;
};

// vol is a share whose server has stopped answering: every reading of it waits until released.
// The deadlines of drive changes and of directories' readings pass when the test says so.
class SilentVolumeTest : public SourceBrowserTest {
  protected:
    // Short, so that the tests need not wait long, yet they allow several times as much when they
    // check that nothing more happens.
    static constexpr std::chrono::milliseconds Deadline{300};

    SourceBrowser& SilentBrowser() {
        VolumeReading reading;
        reading.read = [held = share_.handle(), vol = vol_](const std::string& path) {
            if (path.starts_with(vol)) {
                held.Wait();
            }
            return ReadDirectoryEntries(path);
        };
        reading.deadline = Deadline;
        reading.driveDeadline = deadlines_.timer();
        reading.directoryDeadline = readingDeadlines_.timer();
        browser_ = std::make_unique<SourceBrowser>(volumes_, work_, box_, NaturalOrder::ForUser(),
                                                   std::move(reading));
        return *browser_;
    }

    RenameList& FilledRenameList(SourceBrowser& browser) {
        list_ = std::make_unique<RenameList>(*browser.nameListModel(), *browser.nameListSelection(),
                                             box_);
        QObject::connect(&browser, &SourceBrowser::listingRead, list_.get(), &RenameList::Clear);
        list_->AddToRenlist(true);
        EXPECT_FALSE(list_->entries().empty());
        return *list_;
    }

    test::HeldVolume share_;
    HeldDeadlines deadlines_;
    HeldDeadlines readingDeadlines_;
    std::unique_ptr<RenameList> list_;
};

TEST_F(SilentVolumeTest, ChosenItIsReportedAtTheDeadlineAndWorksOnceItAnswersAgain) {
    SourceBrowser& browser = SilentBrowser();
    RenameList& list = FilledRenameList(browser);
    QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);
    QSignalSpy waiting(&browser, &SourceBrowser::waitingForDriveChanged);  // the busy pointer

    browser.DriveChange(1);
    ASSERT_EQ(waiting.count(), 1);
    EXPECT_TRUE(waiting.back().front().toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return share_.calls() == 1; }));
    QCoreApplication::processEvents();
    // Meanwhile nothing moves: the browser shows what it showed.
    EXPECT_TRUE(browser.waitingForDrive());
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_FALSE(list.entries().empty());
    EXPECT_EQ(drive.count(), 0);
    EXPECT_TRUE(box_.shown.empty());

    ASSERT_EQ(deadlines_.set(), 1u);
    deadlines_.PassAll();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "DISK ERROR");
    EXPECT_EQ(box_.shown[0].text, "That device appears unavailable.");
    EXPECT_FALSE(browser.waitingForDrive());
    ASSERT_EQ(waiting.count(), 2);
    EXPECT_FALSE(waiting.back().front().toBool());
    ASSERT_EQ(drive.count(), 1);
    EXPECT_EQ(drive.back().front().toInt(), 0);  // Drive1 back on the volume shown
    EXPECT_EQ(browser.currentDrive(), 0);
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    EXPECT_EQ(Files().size(), 5u);
    EXPECT_TRUE(list.entries().empty());
    EXPECT_EQ(share_.returned(), 0);  // not waited for

    // The server answers again: the late answer is dropped, and the volume works as any other.
    share_.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return share_.returned() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return share_.threadsEnded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
    ChooseDrive(browser, 1);
    EXPECT_EQ(browser.dir1Model()->currentPath(), vol_);
    EXPECT_EQ(Files(), Names{"on-vol.txt"});
    EXPECT_EQ(box_.shown.size(), 1u);
}

// The reading of a directory that does not answer ends from the event loop: timers fire and the
// mount table's changes wait meanwhile, the lists show the last directory read until the deadline
// reports it, and its answer, once it comes, changes nothing.
TEST_F(SilentVolumeTest, ADirectoryEnteredThatDoesNotAnswerLeavesTheLastOneReadShown) {
    Touch(root_ + "/r.txt");
    SourceBrowser& browser = SilentBrowser();
    browser.ActivateDirectory(Dir1Row(root_));  // vol among its subdirectories
    RenameList& list = FilledRenameList(browser);
    const Shown before = WhatIsShown(browser);
    ASSERT_EQ(before.files, std::vector<QString>{"r.txt"});
    QSignalSpy waiting(&browser, &SourceBrowser::waitingForReadingChanged);  // the busy pointer
    QSignalSpy ended(&browser, &SourceBrowser::readingEnded);

    browser.ActivateDirectory(Dir1Row(vol_));
    ASSERT_TRUE(browser.waitingForReading());
    ASSERT_EQ(waiting.count(), 1);
    EXPECT_TRUE(waiting.back().front().toBool());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    browser.VolumesChanged({volumes_[0], volumes_[1]});  // the third volume goes meanwhile
    EXPECT_EQ(browser.drive1Model()->volumes().size(), 3u);
    EXPECT_EQ(WhatIsShown(browser), before);
    EXPECT_FALSE(list.entries().empty());
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(ended.count(), 0);

    ASSERT_EQ(readingDeadlines_.set(), 1u);
    readingDeadlines_.PassAll();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text,
              "Cannot read the directory \"" + vol_ + "\":\r" + std::strerror(ETIMEDOUT) + ".");
    EXPECT_EQ(WhatIsShown(browser), before);
    EXPECT_TRUE(list.entries().empty());
    EXPECT_EQ(browser.currentDrive(), 0);
    EXPECT_FALSE(browser.waitingForReading());
    ASSERT_EQ(waiting.count(), 2);
    EXPECT_FALSE(waiting.back().front().toBool());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(browser.drive1Model()->volumes().size(), 2u);  // taken up once the reading ended
    EXPECT_EQ(share_.returned(), 0);                         // not waited for

    share_.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return share_.threadsEnded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(WhatIsShown(browser), before);
    EXPECT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(ended.count(), 1);
}

// A reading still waited for gives way to whatever comes next; its answer, or its deadline, when
// they come, change nothing.
TEST_F(SilentVolumeTest, WhatTheUserDoesWhileADirectoryIsReadGoesAheadOfIt) {
    struct Case {
        const char* name;
        std::function<void(SourceBrowser&)> action;
        std::string shown;  // Dir1's directory afterwards
    };
    const Case cases[] = {
        {"the directory shown read again", [](SourceBrowser& b) { b.ReadDirectory(); }, root_},
        {"another directory entered",
         [this](SourceBrowser& b) { b.ActivateDirectory(Dir1Row(work_)); }, work_},
        {"the drive shown chosen again", [](SourceBrowser& b) { ChooseDrive(b, 0); }, root_},
        {"a run", [](SourceBrowser& b) { b.AbandonReading(); }, root_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box_.shown.clear();
        SourceBrowser& browser = SilentBrowser();
        browser.ActivateDirectory(Dir1Row(root_));
        browser.ActivateDirectory(Dir1Row(vol_));
        ASSERT_TRUE(browser.waitingForReading());
        QSignalSpy ended(&browser, &SourceBrowser::readingEnded);
        QSignalSpy waiting(&browser, &SourceBrowser::waitingForReadingChanged);

        c.action(browser);
        EXPECT_FALSE(browser.waitingForReading());
        ASSERT_GE(waiting.count(), 1);
        EXPECT_FALSE(waiting.front().front().toBool());
        EXPECT_GE(ended.count(), 1);
        EXPECT_EQ(browser.dir1Model()->currentPath(), c.shown);
        const Shown shown = WhatIsShown(browser);

        readingDeadlines_.PassAll();  // no word of it past its deadline
        share_.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return share_.threadsEnded(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(box_.shown.empty());
        EXPECT_EQ(WhatIsShown(browser), shown);
        share_.Hold();
    }
}

// The shown volume goes while the directory to go back to does not answer: the loss is told once,
// when that reading ends or when another goes ahead of it.
TEST_F(SilentVolumeTest, AVolumeLostWhileTheWayBackDoesNotAnswerIsToldOnce) {
    struct Case {
        const char* name;
        std::function<void(SourceBrowser&)> next;
        std::string shown;  // Dir1's directory afterwards
    };
    const Case cases[] = {
        {"the way back reaches its deadline",
         [this](SourceBrowser&) { readingDeadlines_.PassAll(); }, vol_},
        {"the directory shown read again", [](SourceBrowser& b) { b.ReadDirectory(); }, work_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box_.shown.clear();
        share_.Release();
        SourceBrowser& browser = SilentBrowser();
        ChooseDrive(browser, 1);
        ChooseDrive(browser, 0);  // came from vol
        share_.Hold();
        QSignalSpy read(&browser, &SourceBrowser::listingRead);

        browser.VolumesChanged({volumes_[1]});  // "/" goes: back to vol, which does not answer
        ASSERT_TRUE(browser.waitingForReading());
        EXPECT_TRUE(box_.shown.empty());
        EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
        EXPECT_EQ(read.count(), 0);

        c.next(browser);
        EXPECT_FALSE(browser.waitingForReading());
        ASSERT_EQ(box_.shown.size(), 1u);
        EXPECT_EQ(box_.shown[0].text, *DiskErrorText(ErrDiskNotReady));
        EXPECT_EQ(browser.dir1Model()->currentPath(), c.shown);
        EXPECT_GE(read.count(), 1);
        readingDeadlines_.PassAll();
        EXPECT_EQ(box_.shown.size(), 1u);
    }
}

TEST_F(SilentVolumeTest, WhatTheUserDoesMeanwhileGoesAheadOfIt) {
    struct Case {
        const char* name;
        std::function<void(SourceBrowser&)> action;
        bool putsDrive1Back;  // where the user did not choose it in Drive1 again
    };
    const Case cases[] = {
        {"the volume shown chosen again", [](SourceBrowser& b) { ChooseDrive(b, 0); }, false},
        {"the directory read again", [](SourceBrowser& b) { b.ReadDirectory(); }, true},
        {"a directory entered",
         [this](SourceBrowser& b) { b.ActivateDirectory(Dir1Row(work_ + "/sub")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box_.shown.clear();
        SourceBrowser& browser = SilentBrowser();
        QSignalSpy drive(&browser, &SourceBrowser::currentDriveChanged);
        browser.DriveChange(1);
        c.action(browser);
        EXPECT_FALSE(browser.waitingForDrive());
        EXPECT_EQ(browser.currentDrive(), 0);
        if (c.putsDrive1Back) {
            ASSERT_EQ(drive.count(), 1);
            EXPECT_EQ(drive.back().front().toInt(), 0);
        }
        const std::string shown = browser.dir1Model()->currentPath();
        deadlines_.PassAll();  // no word of it past its deadline
        QCoreApplication::processEvents();
        EXPECT_TRUE(box_.shown.empty());
        EXPECT_EQ(browser.dir1Model()->currentPath(), shown);
    }
    EXPECT_EQ(share_.returned(), 0);
}

TEST_F(SilentVolumeTest, AnAnswerThatComesDuringARunIsTakenUpWhenTheRunEnds) {
    share_.Release();
    SourceBrowser& browser = SilentBrowser();
    {
        const auto run = browser.HoldChanges();
        browser.DriveChange(1);
        // Its thread has ended, so its answer is in the event loop's queue, and taken there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return share_.returned() == 1; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return share_.threadsEnded(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(browser.dir1Model()->currentPath(), work_);
        EXPECT_TRUE(browser.waitingForDrive());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.dir1Model()->currentPath() == vol_; }));
    EXPECT_FALSE(browser.waitingForDrive());
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(SilentVolumeTest, ARunThatThrowsLetsTheChangesThroughAllTheSame) {
    SourceBrowser& browser = Browser();
    try {
        // Declared inside the try block, so the exception destroys it before the handler is
        // entered. Releasing the hold depends on that and needs no code in the handler.
        const auto run = browser.HoldChanges();
        browser.VolumesChanged({volumes_[0], volumes_[1]});
        // Three entries, not the two just passed in: the new table is held back.
        EXPECT_EQ(browser.drive1Model()->volumes().size(), 3u);
        throw std::runtime_error("the run gave up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.drive1Model()->volumes().size() == 2u; }));
    // Nothing holds the changes back any more: the next is taken at once.
    browser.VolumesChanged({volumes_[0]});
    // Checked without running the event loop, unlike the change before it. The volume shown, "/",
    // is in both new tables, so no loss is reported.
    EXPECT_EQ(browser.drive1Model()->volumes().size(), 1u);
    EXPECT_TRUE(box_.shown.empty());
}

}  // namespace
}  // namespace korvan
