// SPDX-License-Identifier: MIT
// The whole job from the windows: files chosen in the main window, RENAME, the extension dialog,
// Proceed, and the refreshed file list; and every way the dialog ends without renaming.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "focusmark.h"
#include "renamerun.h"
#include "windowsfixture.h"

namespace korvan::test {
namespace {

using namespace std::chrono_literals;

// Three different extensions, so targets with the same number still differ. The names are already
// in sorted order, so tests compare the directory with this list directly.
const QStringList ThreeFiles{"a.txt", "b.doc", "c.png"};

// The file list shows exactly the files on disk.
QStringList Sorted(QStringList names) {
    // The parameter is a copy, so the caller's list keeps its own order. Tests rely on this when
    // they compare `now` sorted with the disk and unsorted with the rename list.
    names.sort();
    return names;
}

// Reads the cursor of the window itself, the same property that WatchPointer records during a run,
// so the two checks together show the busy pointer set and then taken away.
bool PointerRestored(const QWidget* window) {
    return window->cursor().shape() == Qt::ArrowCursor;
}

// The next control that Tab moves to.
QWidget* NextTabStop(QWidget* control) {
    // Qt's focus chain also runs through widgets that Tab skips, such as labels, so those are
    // passed over. The chain is a ring: with no other tab stop the walk comes back to `control`
    // and returns it, instead of looping for ever.
    QWidget* next = control->nextInFocusChain();
    while (next != control && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

class ExtensionTest : public WindowsTest {
  protected:
    // The rename list and the number column show their first rows, `entries` beside `numbers`.
    void ExpectShownBesideTheirNumbers(const QStringList& entries, const QStringList& numbers) {
        // Only the rows in view are compared, and with the start of `entries`, so a list scrolled
        // away from its top fails. The number column must show the same count of rows from its own
        // top, which keeps each entry beside its number.
        const QStringList shownEntries = RowsOnScreen(ListView(form_, "RenFiles"));
        // An empty view would match any empty prefix and prove nothing. A failed ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_GT(shownEntries.size(), 1);
        EXPECT_EQ(shownEntries, entries.mid(0, shownEntries.size()));
        EXPECT_EQ(RowsOnScreen(ListView(form_, "List1")), numbers.mid(0, shownEntries.size()));
    }

    // Records the main window's pointer at every rename, as the window's thread sees it while
    // the rename waits.
    void WatchPointer() {
        fs_.beforeRename = [this](const std::string&) {
            QMetaObject::invokeMethod(
                form_, [this] { pointers_.push_back(form_->cursor().shape()); },
                Qt::BlockingQueuedConnection);
        };
    }

    std::vector<Qt::CursorShape> pointers_;
};

// Compares the freshly opened dialog with a table of texts, positions and fonts, then checks the
// tab order and what the first typed letters do. The typing comes last because it changes the box.
TEST_F(ExtensionTest, OpensAsTheTableDescribesIt) {
    Start(ThreeFiles);
    Select({"a.txt"});
    Extension* dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitForFocus(dialog));

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("EXTENSION FILE NAME"));
    EXPECT_EQ(dialog->parentWidget(), nullptr);  // must outlive the main window
    EXPECT_EQ(dialog->frameGeometry(), CentredOnScreen(Extension::OuterSize));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(192, 192, 192));

    // One row for each named control. The geometry is relative to the control's parent, and the
    // text keeps its `&`, which marks the Alt letter: F for Command2 and P for Command1.
    struct Control {
        const char* name;
        QString text;
        QRect geometry;
        double points;  // 0: the dialog's own font
        bool bold;
    };
    const Control controls[] = {
        {"Command2", "&forget it!", {280, 168, 137, 33}, 9.75, false},
        {"Command1", "&Proceed", {96, 168, 137, 33}, 9.75, true},
        {"ChangeString", "*", {32, 88, 433, 25}, 0, false},
        {"Label1",
         "Rename the selected files sequentially using the following string as the extension for "
         "that file(s).   [up to 255 characters long]",
         {32, 48, 433, 33},
         9.75,
         true},
        {"Label5", "What To Do ?", {128, 8, 257, 25}, 18, true},
        {"ChangeNote1",
         "Fill this box with an asterisk if you want to keep the file(s) extension(s) untouched.  "
         "Leaving it blank will generate target file(s) with no extension.",
         {32, 120, 433, 33},
         9,
         false},
    };
    for (const Control& control : controls) {
        // Adds the control's name to failure messages, since the checks below are the same lines
        // for each row.
        SCOPED_TRACE(control.name);
        auto* widget = dialog->findChild<QWidget*>(QLatin1String(control.name));
        ASSERT_NE(widget, nullptr);
        // QWidget has no common text property, so the class decides where the text is read. A
        // control of some other class leaves this empty and fails the comparison, as no row
        // expects an empty text.
        QString text;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            text = box->text();
        }
        EXPECT_EQ(text, control.text);
        EXPECT_EQ(widget->geometry(), control.geometry);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The long texts wrap instead of running past the right edge.
            EXPECT_LE(label->minimumSizeHint().width(), label->width());
        }
        // ChangeString has 0 here and skips the font checks, because its font is not fixed by the
        // table.
        if (control.points > 0) {
            EXPECT_EQ(widget->font().family(), QStringLiteral("Arial"));
            EXPECT_EQ(widget->font().pointSizeF(), control.points);
            EXPECT_EQ(widget->font().bold(), control.bold);
        }
    }

    // Tab order from the box, which has the focus.
    EXPECT_TRUE(QTest::qWaitFor([&] { return RuleBox(dialog)->hasFocus(); }));
    // The three steps close a ring: box, Proceed, forget it, and the box again. A further tab stop
    // between any two of them would break one of these lines.
    EXPECT_EQ(NextTabStop(RuleBox(dialog)), Button(dialog, "Command1"));
    EXPECT_EQ(NextTabStop(Button(dialog, "Command1")), Button(dialog, "Command2"));
    EXPECT_EQ(NextTabStop(Button(dialog, "Command2")), RuleBox(dialog));
    EXPECT_TRUE(Button(dialog, "Command1")->isDefault());

    // The star is selected: what the user types first replaces it.
    QTest::keyClicks(RuleBox(dialog), QStringLiteral("jpg"));
    // An exact match: a star that was not selected would have stayed beside the typed letters.
    EXPECT_EQ(RuleBox(dialog)->text(), QStringLiteral("jpg"));
}

// Checks what assistive software is told about the box, then asks the shared helper which controls
// fail to show the focus. The wait for focus comes first because focus marks are only drawn in the
// active window.
TEST_F(ExtensionTest, TheBoxIsNamedForAScreenReaderAndEveryControlShowsTheFocus) {
    Start(ThreeFiles);
    Select({"a.txt"});
    Extension* dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitForFocus(dialog));

    // Named for what it holds, labelled by the text above it and described by the note below.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(RuleBox(dialog));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("extension"));
    EXPECT_EQ(box->text(QAccessible::Description),
              dialog->findChild<QLabel*>(QStringLiteral("ChangeNote1"))->text());
    // Asks only for relations of the kind Label. Exactly one is expected, so that a reader does
    // not announce a second text as the name of the box.
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), dialog->findChild<QLabel*>(QStringLiteral("Label1")));

    // The helper answers with the controls at fault as text, so an empty string means none and a
    // failure prints the culprits.
    EXPECT_EQ(test::ControlsThatHideTheFocus(dialog), "");
}

// One extension rule and the directory it should produce from the same three source files.
struct RuleCase {
    const char* name;
    QString rule;
    QStringList renamed;  // the directory afterwards
};
// GoogleTest finds this overload by the argument's type and prints the row's name. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RuleCase& row, std::ostream* out) {
    *out << row.name;
}

// WithParamInterface adds GetParam() to the fixture, so the rows run with the same windows and
// helpers as the plain tests.
class ExtensionRuleTest : public ExtensionTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(ExtensionRuleTest, EnterRenamesAndTheFileListShowsTheNewNames) {
    Start({"a.txt", "b.tar.gz", "c"});
    WatchPointer();
    QTest::mouseClick(Button(form_, "Accept"), Qt::LeftButton, Qt::ShiftModifier);  // every file
    ASSERT_EQ(Rows(ListView(form_, "RenFiles")).size(), 3);
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    if (GetParam().rule != QStringLiteral("*")) {
        Type(RuleBox(dialog), GetParam().rule);
    }
    QTest::keyClick(RuleBox(dialog), Qt::Key_Return);
    ASSERT_TRUE(Unloaded(dialog));

    EXPECT_EQ(FilesOnDisk(), GetParam().renamed);
    EXPECT_TRUE(RenameOK);
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(ListsNow(), (Lists{GetParam().renamed, {}, {}}));
    EXPECT_EQ(pointers_, std::vector<Qt::CursorShape>(3, Qt::BusyCursor));
    EXPECT_TRUE(PointerRestored(form_));
    EXPECT_TRUE(Unloaded(dialog));
}

// The extension starts at the first dot: under the star `b.tar.gz` keeps `.tar.gz`, and under
// `bak` it becomes `UNTITLED0002.bak`, with both parts replaced. `c` has no extension to keep, so
// the star adds no dot to it.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExtensionRuleTest,
    testing::Values(
        RuleCase{"AsteriskKeepsEachExtension",
                 "*",
                 {"UNTITLED0001.txt", "UNTITLED0002.tar.gz", "UNTITLED0003"}},
        RuleCase{"EmptyGivesNoExtension", "", {"UNTITLED0001", "UNTITLED0002", "UNTITLED0003"}},
        RuleCase{"TextIsEveryExtension",
                 "bak",
                 {"UNTITLED0001.bak", "UNTITLED0002.bak", "UNTITLED0003.bak"}}),
    [](const testing::TestParamInfo<RuleCase>& row) { return row.param.name; });

// A start number and an increment as typed, with the resulting names in selection order.
struct IncrementCase {
    const char* name;
    QString start;
    QString increment;
    QStringList renamed;  // empty: refused, nothing renamed
};
void PrintTo(const IncrementCase& row, std::ostream* out) {
    *out << row.name;
}

class IncrementTest : public ExtensionTest, public testing::WithParamInterface<IncrementCase> {};

TEST_P(IncrementTest, ANegativeIncrementBelowZeroIsRefusedAnyOtherRuns) {
    Start(ThreeFiles);
    Select(ThreeFiles);
    // Typed after the selection, so that only Proceed can warn.
    Type(LineEdit(form_, "StNumber"), GetParam().start);
    Type(LineEdit(form_, "IncrementValue"), GetParam().increment);
    ASSERT_TRUE(box_.shown.empty());
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    ASSERT_TRUE(Proceed(dialog));

    EXPECT_TRUE(Unloaded(dialog));
    // Either way the directory is read again and the rename list is empty.
    EXPECT_TRUE(RenameOK);
    EXPECT_TRUE(Rows(ListView(form_, "RenFiles")).isEmpty());
    if (GetParam().renamed.isEmpty()) {
        ASSERT_EQ(box_.shown.size(), 1u);
        EXPECT_EQ(box_.shown[0].title, IncrementErrorTitle);
        EXPECT_EQ(FilesOnDisk(), ThreeFiles);
    } else {
        EXPECT_TRUE(box_.shown.empty());
        QStringList renamed = GetParam().renamed;
        renamed.sort();
        EXPECT_EQ(FilesOnDisk(), renamed);
        EXPECT_EQ(Rows(ListView(form_, "NameList")), renamed);
    }
}

// With three files, 1 and -1 give 1, 0, -1, which ends below zero and is refused; 10 and -1 give
// 10, 9, 8 and run. Targets are padded to the width of the start number, so 9 after `10` is
// written `09`. From `-5` the next numbers -4 and -3 appear as `04` and `03`, without the sign.
INSTANTIATE_TEST_SUITE_P(
    Increments, IncrementTest,
    testing::Values(IncrementCase{"MinusOneFromOneIsRefused", "0001", "-1", {}},
                    IncrementCase{"MinusOneFromTenRuns",
                                  "10",
                                  "-1",
                                  {"UNTITLED10.txt", "UNTITLED09.doc", "UNTITLED08.png"}},
                    // No number reads as 0: every target gets the start number.
                    IncrementCase{"NoNumberRuns",
                                  "0001",
                                  "abc",
                                  {"UNTITLED0001.txt", "UNTITLED0001.doc", "UNTITLED0001.png"}},
                    // Below zero at the end, but counting up: nothing to refuse.
                    IncrementCase{"PlusOneFromMinusFiveRuns",
                                  "-5",
                                  "+1",
                                  {"UNTITLED-5.txt", "UNTITLED04.doc", "UNTITLED03.png"}},
                    IncrementCase{"PlusOneRuns",
                                  "0001",
                                  "+1",
                                  {"UNTITLED0001.txt", "UNTITLED0002.doc", "UNTITLED0003.png"}}),
    [](const testing::TestParamInfo<IncrementCase>& row) { return row.param.name; });

// What a run did is told only before what the reading after it meets: a later box stands alone.
TEST_F(ExtensionTest, ALaterBoxComesWithoutTheRunsOutcome) {
    Start(ThreeFiles);
    Select({"a.txt"});
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Proceed(dialog));
    ASSERT_TRUE(box_.shown.empty());

    Select({"b.doc", "c.png"});
    Type(LineEdit(form_, "IncrementValue"), QStringLiteral("-5"));
    QPointer<Extension> again = PressRename();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(Proceed(again));

    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, IncrementErrorTitle);
}

TEST_F(ExtensionTest, ADuplicateTargetStopsTheRunAndLeavesTheListsAsTheyWere) {
    Start({"A0001.TXT", "A0002.TXT"});
    Select({"A0001.TXT", "A0002.TXT"});
    Type(LineEdit(form_, "FinalPreffix"), "A");
    Type(LineEdit(form_, "StNumber"), "0002");
    const Lists before = ListsNow();
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    ASSERT_TRUE(Proceed(dialog));

    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "DISK ERROR");
    EXPECT_EQ(
        box_.shown[0].text.rfind("Renaming the file will result in two files with the same", 0),
        0u);
    EXPECT_FALSE(RenameOK);
    EXPECT_EQ(FilesOnDisk(), QStringList({"A0001.TXT", "A0002.TXT"}));
    EXPECT_EQ(ListsNow(), before);
    EXPECT_TRUE(PointerRestored(form_));
    EXPECT_TRUE(Unloaded(dialog));

    // Another start number and RENAME again: the same selection goes through, and the lists
    // show the outcome as after any good run.
    Type(LineEdit(form_, "StNumber"), "0003");
    QPointer<Extension> again = PressRename();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(Proceed(again));

    EXPECT_EQ(box_.shown.size(), 1u);
    EXPECT_TRUE(RenameOK);
    EXPECT_EQ(FilesOnDisk(), QStringList({"A0003.TXT", "A0004.TXT"}));
    EXPECT_EQ(ListsNow(), (Lists{{"A0003.TXT", "A0004.TXT"}, {}, {}}));
    EXPECT_TRUE(Unloaded(again));
}

TEST_F(ExtensionTest, TheBoxTakesAnyLengthAndTheFileSystemRefusesTheName) {
    Start(ThreeFiles);
    Select({"a.txt"});
    const Lists before = ListsNow();
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    RuleBox(dialog)->setText(QString(40000, QLatin1Char('x')));
    EXPECT_EQ(RuleBox(dialog)->text().size(), 40000);

    ASSERT_TRUE(Proceed(dialog));

    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "DISK ERROR");
    EXPECT_NE(box_.shown[0].text.find("That filename is illegal."), std::string::npos);
    EXPECT_FALSE(RenameOK);
    EXPECT_EQ(FilesOnDisk(), ThreeFiles);
    EXPECT_EQ(ListsNow(), before);
    EXPECT_TRUE(Unloaded(dialog));
}

TEST_F(ExtensionTest, ASourceDeletedBeforeProceedIsReportedOnceAndTheProgramGoesOn) {
    Start(ThreeFiles);
    Select(ThreeFiles);
    const Lists before = ListsNow();
    ASSERT_EQ(before.list1, QStringList({" 1", " 2", " 3"}));
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QFile::remove(dir_.qFilePath("b.doc")));

    ASSERT_TRUE(Proceed(dialog));

    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "RENAME ERROR");
    EXPECT_EQ(box_.shown[0].text, "Could not rename the file \"b.doc\".\rThe system says: " +
                                      std::string(std::strerror(ENOENT)) +
                                      ".\r\rFiles renamed before it: 1.");
    EXPECT_FALSE(RenameOK);
    // The file before it has its new name, the one after is untouched. The rename list keeps
    // the two files there are, the first under its new name.
    EXPECT_EQ(FilesOnDisk(), QStringList({"UNTITLED0001.txt", "c.png"}));
    EXPECT_EQ(Sorted(Rows(ListView(form_, "NameList"))), FilesOnDisk());
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), QStringList({"UNTITLED0001.txt", "c.png"}));
    EXPECT_EQ(Rows(ListView(form_, "List1")), QStringList({" 1", " 2"}));
    EXPECT_TRUE(PointerRestored(form_));
    EXPECT_TRUE(Unloaded(dialog));

    // The user can go on: RENAME brings a fresh dialog, and with the next start number the
    // same selection is renamed without a failure.
    Type(LineEdit(form_, "StNumber"), QStringLiteral("0002"));
    QPointer<Extension> again = PressRename();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(RuleBox(again)->text(), QStringLiteral("*"));
    ASSERT_TRUE(Proceed(again));
    EXPECT_EQ(box_.shown.size(), 1u);
    EXPECT_TRUE(RenameOK);
    EXPECT_EQ(FilesOnDisk(), QStringList({"UNTITLED0002.txt", "UNTITLED0003.png"}));
    EXPECT_TRUE(Unloaded(again));
}

TEST_F(ExtensionTest, TheReportSpellsOutControlCharactersInTheFailedName) {
    const QStringList files{"new\nline\t.txt", "z.txt"};
    Start(files);
    Select(files);
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QFile::remove(dir_.qFilePath(files[0])));

    ASSERT_TRUE(Proceed(dialog));

    ASSERT_EQ(box_.shown.size(), 1u);
    const std::string& text = box_.shown[0].text;
    EXPECT_NE(text.find(R"("new\nline\t.txt")"), std::string::npos) << text;
    // The box breaks lines at CR only; a raw line feed from the name would split it.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    EXPECT_EQ(FilesOnDisk(), QStringList({"z.txt"}));
}

// The link fallback linked the new name and could remove neither name: the report of the
// passed-on failure says the file now has both.
TEST_F(ExtensionTest, TheReportSaysWhenTheFileWasLeftUnderTwoNames) {
    using Call = FaultySystemCalls::Call;
    Start({"a.txt"});
    Select({"a.txt"});
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    fs_.calls.FailOn(Call::Renameat2, 0, EINVAL);
    fs_.calls.FailOn(Call::Unlinkat, 0, EROFS);

    ASSERT_TRUE(Proceed(dialog));

    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, RenameFailedTitle);
    EXPECT_EQ(box_.shown[0].text, std::string("Could not rename the file \"a.txt\".\r"
                                              "The system says: ") +
                                      std::strerror(EROFS) +
                                      ".\r\rFiles renamed before it: 0.\r\r"
                                      "The file \"a.txt\" now has 2 names: \"a.txt\" and "
                                      "\"UNTITLED0001.txt\".\rThey are one and the same file; "
                                      "deleting one name leaves the others.");
    EXPECT_FALSE(RenameOK);
    EXPECT_EQ(FilesOnDisk(), QStringList({"UNTITLED0001.txt", "a.txt"}));
    // Nothing renamed, but a name added: the file list shows it, the rename list keeps a.txt.
    EXPECT_EQ(Sorted(Rows(ListView(form_, "NameList"))), FilesOnDisk());
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), QStringList({"a.txt"}));
    EXPECT_EQ(Rows(ListView(form_, "List1")), QStringList({" 1"}));
    EXPECT_TRUE(Unloaded(dialog));
}

// How a run ends part way.
enum class PartWay {
    InputOutputError,  // at the file `at`: the files before it carry their new names
    Stop,              // pressed while the file `at` is being renamed: that file gets its name
};

struct PartWayCase {
    const char* name;
    PartWay how;
    int count;          // files chosen, every one of them
    int at;             // the file, counted from 1, the run ends at
    int renamed;        // files that carry their new names afterwards
    const char* title;  // of the one box
    const char* text;   // its text; empty: the table's own, not compared here
    int nextStart;      // the start number of the run made again
};
void PrintTo(const PartWayCase& row, std::ostream* out) {
    *out << row.name;
}

class PartWayTest : public ExtensionTest, public testing::WithParamInterface<PartWayCase> {};

// The files renamed carry their new names, the box says what happened, the lists show the
// directory as it is and the selection under the names its files have now, each beside its
// number, and RENAME again with another start number renames all of it.
TEST_P(PartWayTest, TheSelectionStaysUnderTheNamesItsFilesHaveNow) {
    const PartWayCase& row = GetParam();
    const bool stop = row.how == PartWay::Stop;
    QStringList files;
    for (int i = 1; i <= row.count; ++i) {
        files << QStringLiteral("photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    }
    Start(files, stop ? RunTiming(0ms) : RunTiming());
    QTest::mouseClick(Button(form_, "Accept"), Qt::LeftButton, Qt::ShiftModifier);
    const QStringList numbers = Rows(ListView(form_, "List1"));
    ASSERT_EQ(numbers.size(), row.count);
    if (stop) {
        HoldRenamesOf({files[row.at - 1]});
    } else {
        fs_.calls.FailOn(FaultySystemCalls::Call::Renameat2, row.at, EIO);
    }
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    if (stop) {
        QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }));
        QWidget* progress = ProgressWindow();
        ASSERT_NE(progress, nullptr);
        QTest::mouseClick(Button(progress, "Stop"), Qt::LeftButton);
        held_.Release();
        ASSERT_TRUE(Unloaded(dialog));
    } else {
        ASSERT_TRUE(Proceed(dialog));
    }

    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, row.title);
    if (*row.text != '\0') {
        EXPECT_EQ(box_.shown[0].text, row.text);
    }
    EXPECT_FALSE(RenameOK);
    QStringList now = files;
    for (int i = 0; i < row.renamed; ++i) {
        now[i] = QStringLiteral("UNTITLED%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(FilesOnDisk(), Sorted(now));
    EXPECT_EQ(Sorted(Rows(ListView(form_, "NameList"))), FilesOnDisk());
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), now);
    EXPECT_EQ(Rows(ListView(form_, "List1")), numbers);
    ExpectShownBesideTheirNumbers(now, numbers);
    EXPECT_TRUE(Button(form_, "Renomear")->isEnabled());

    fs_.calls.Heal(FaultySystemCalls::Call::Renameat2);
    box_.shown.clear();
    Type(LineEdit(form_, "StNumber"), QString::number(row.nextStart));
    QPointer<Extension> again = PressRename();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(Proceed(again));

    EXPECT_TRUE(box_.shown.empty());
    EXPECT_TRUE(RenameOK);
    QStringList renamedAll;
    for (int i = 0; i < row.count; ++i) {
        renamedAll << QStringLiteral("UNTITLED%1.jpg").arg(row.nextStart + i);
    }
    EXPECT_EQ(FilesOnDisk(), renamedAll);
    EXPECT_EQ(Rows(ListView(form_, "NameList")), renamedAll);
    EXPECT_TRUE(Rows(ListView(form_, "RenFiles")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PartWayTest,
    testing::Values(PartWayCase{"InputOutputErrorAtFile300Of1000", PartWay::InputOutputError, 1000,
                                300, 299, "DISK ERROR", "", 2001},
                    PartWayCase{"StopDuringFile51Of200", PartWay::Stop, 200, 51, 51,
                                "RENAME STOPPED",
                                "Files renamed: 51 of 200.\rFiles not renamed: 149.", 1001}),
    [](const testing::TestParamInfo<PartWayCase>& row) { return std::string(row.param.name); });

// The file waited for has a name too long for the progress window: its line is shortened in the
// middle, the whole text is in the tooltip, and the window keeps its size.
TEST_F(ExtensionTest, ALongNameWaitedForIsShortenedAndTheProgressWindowKeepsItsSize) {
    const QString longName = QString(200, QLatin1Char('x')) + QStringLiteral(".txt");
    TestClock clock;
    Start({"a.txt", longName}, RunTiming(0ms, clock.source()));
    QTest::mouseClick(Button(form_, "Accept"), Qt::LeftButton, Qt::ShiftModifier);
    HoldRenamesOf({longName});
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([] { return ProgressWindow() != nullptr; }));
    QWidget* progress = ProgressWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ProgressText(progress) == QStringLiteral("1 of 2 files renamed"); }));
    const QSize size = progress->size();

    clock.Advance(RunProgress::WaitingAfter);
    const QString whole = "1 of 2 files renamed\nWaiting for the volume to rename \"" + longName +
                          QStringLiteral("\"\u2026");
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->toolTip() == whole; }));
    const QStringList lines = ProgressText(progress).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Waiting for the volume to rename \"xxx")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QChar(0x2026)));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(".txt\"\u2026"))) << lines[1].toStdString();
    EXPECT_LT(lines[1].size(), whole.size() - 30);
    EXPECT_EQ(progress->size(), size);
    held_.Release();
    ASSERT_TRUE(Unloaded(dialog));
    EXPECT_TRUE(RenameOK);
}

TEST_F(ExtensionTest, ARenameListEmptiedWhileTheDialogIsOpenRenamesNothingAndRereads) {
    Start(ThreeFiles);
    Select(ThreeFiles);
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(Button(form_, "Desmarcar"), Qt::LeftButton,
                      Qt::ShiftModifier);  // every entry
    ASSERT_TRUE(Rows(ListView(form_, "RenFiles")).isEmpty());
    ASSERT_TRUE(MakeFile("new.txt"));

    ASSERT_TRUE(Proceed(dialog));

    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(FilesOnDisk(), QStringList({"a.txt", "b.doc", "c.png", "new.txt"}));
    EXPECT_EQ(Rows(ListView(form_, "NameList")), FilesOnDisk());  // read again
    EXPECT_TRUE(Unloaded(dialog));
}

// One way to leave the dialog, as an action on the open dialog.
struct ForgetCase {
    const char* name;
    std::function<void(Extension*)> forget;
};
void PrintTo(const ForgetCase& row, std::ostream* out) {
    *out << row.name;
}

class ForgetItTest : public ExtensionTest, public testing::WithParamInterface<ForgetCase> {};

// Each way out must leave files and lists as they were and show no message. The lists are compared
// with a copy taken before RENAME.
TEST_P(ForgetItTest, ClosesWithoutRenamingAndKeepsTheList) {
    Start(ThreeFiles);
    Select(ThreeFiles);
    const Lists before = ListsNow();
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    // The keyboard rows need the dialog active: Alt+F is a shortcut, and shortcuts work only in
    // the active window.
    ASSERT_TRUE(WaitForFocus(dialog));

    GetParam().forget(dialog);

    EXPECT_TRUE(Unloaded(dialog));
    EXPECT_EQ(FilesOnDisk(), ThreeFiles);
    EXPECT_EQ(ListsNow(), before);
    EXPECT_TRUE(box_.shown.empty());
}

// Two mouse or window actions and three keys. Space goes to the forget it button itself, because
// there Space presses the button while Enter does not.
INSTANTIATE_TEST_SUITE_P(
    Ways, ForgetItTest,
    testing::Values(
        ForgetCase{"Clicked",
                   [](Extension* d) { QTest::mouseClick(Button(d, "Command2"), Qt::LeftButton); }},
        ForgetCase{"AltF", [](Extension* d) { QTest::keyClick(d, Qt::Key_F, Qt::AltModifier); }},
        ForgetCase{"Escape", [](Extension* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        ForgetCase{"SpaceOnForgetIt",
                   [](Extension* d) { QTest::keyClick(Button(d, "Command2"), Qt::Key_Space); }},
        ForgetCase{"CloseBox", [](Extension* d) { d->close(); }}),
    [](const testing::TestParamInfo<ForgetCase>& row) { return row.param.name; });

TEST_F(ExtensionTest, EnterOnForgetItStillProceeds) {
    Start(ThreeFiles);
    Select({"a.txt"});
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    QTest::keyClick(Button(dialog, "Command2"), Qt::Key_Return);
    ASSERT_TRUE(Unloaded(dialog));

    EXPECT_EQ(FilesOnDisk(), QStringList({"UNTITLED0001.txt", "b.doc", "c.png"}));
    EXPECT_TRUE(Unloaded(dialog));
}

TEST_F(ExtensionTest, AltWithALetterTypesNothingInTheBoxAndAltPStillProceeds) {
    Start(ThreeFiles);
    Select({"a.txt"});
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitForFocus(dialog));
    QLineEdit* box = RuleBox(dialog);
    // Drops the selection and puts the cursor behind the star, so a letter that slips through
    // would show as `*e` and not hide in a replaced text.
    box->end(false);

    // Letters that are no button's shortcut; the dialog uses only F and P. With Alt held they must
    // do nothing at all.
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_R, Qt::Key_A}) {
        QTest::keyClick(box, key, Qt::AltModifier);
    }
    EXPECT_EQ(box->text(), QStringLiteral("*"));

    QTest::keyClick(box, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(Unloaded(dialog));
    EXPECT_EQ(FilesOnDisk(), QStringList({"UNTITLED0001.txt", "b.doc", "c.png"}));
}

TEST_F(ExtensionTest, RenameAgainBringsTheSameDialogBackWithItsText) {
    Start(ThreeFiles);
    Select(ThreeFiles);
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    Type(RuleBox(dialog), "bak");
    QTest::keyClick(RuleBox(dialog), Qt::Key_Tab);  // the focus on Proceed
    dialog->move(0, 0);
    form_->activateWindow();

    EXPECT_EQ(PressRename(), dialog.data());

    EXPECT_EQ(RuleBox(dialog)->text(), QStringLiteral("bak"));
    EXPECT_FALSE(RuleBox(dialog)->hasSelectedText());
    EXPECT_EQ(dialog->frameGeometry(), CentredOnScreen(Extension::OuterSize));
    EXPECT_TRUE(WaitForFocus(dialog));
    // Used as the user left it: the focus stays where it was.
    EXPECT_EQ(dialog->focusWidget(), Button(dialog, "Command1"));

    // Once closed, the next opening starts afresh.
    dialog->close();
    ASSERT_TRUE(Unloaded(dialog));
    Extension* fresh = PressRename();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(RuleBox(fresh)->text(), QStringLiteral("*"));
}

// The button pressed after QUIT, and whether the test first waits for the main window to be
// destroyed.
struct ClosedHostCase {
    const char* name;
    const char* button;
    bool deleted;  // the main window is gone, not only closed
};
void PrintTo(const ClosedHostCase& row, std::ostream* out) {
    *out << row.name;
}

class ClosedMainWindowTest : public ExtensionTest,
                             public testing::WithParamInterface<ClosedHostCase> {};

// The dialog has no parent and so outlives the main window. Proceed then has no window to work for
// and must only close. The checks after QUIT use the disk and the message list, not the lists of a
// window that may be gone.
TEST_P(ClosedMainWindowTest, TheDialogStaysAndItsButtonsOnlyCloseIt) {
    Start(ThreeFiles);
    Select(ThreeFiles);
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    QTest::mouseClick(Button(form_, "Cancelar"), Qt::LeftButton);  // QUIT
    if (GetParam().deleted) {
        // The deletion comes some time after the close, so events must run until the guarded
        // pointer turns null. The row without this wait clicks at once, while the window is merely
        // closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return formAlive_.isNull(); }));
    }
    ASSERT_TRUE(dialog->isVisible());

    QTest::mouseClick(Button(dialog, GetParam().button), Qt::LeftButton);

    EXPECT_TRUE(Unloaded(dialog));
    EXPECT_EQ(FilesOnDisk(), ThreeFiles);
    EXPECT_TRUE(box_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedMainWindowTest,
    testing::Values(ClosedHostCase{"ProceedAfterTheWindowIsGone", "Command1", true},
                    ClosedHostCase{"ProceedRightAfterQuit", "Command1", false},
                    ClosedHostCase{"ForgetItAfterTheWindowIsGone", "Command2", true}),
    [](const testing::TestParamInfo<ClosedHostCase>& row) { return row.param.name; });

// A run whose renames wait while the test holds them, over a clock the test moves.
class LongRunTest : public ExtensionTest {
  protected:
    static constexpr int FileCount = 5;

    void SetUp() override {
        for (int i = 0; i < FileCount; ++i) {
            files_ << QStringLiteral("f%1.txt").arg(i);
        }
        Start(files_, RunTiming(RunProgress::DefaultShowAfter, clock_.source()));
        QTest::mouseClick(Button(form_, "Accept"), Qt::LeftButton, Qt::ShiftModifier);
    }

    // Proceeds, and returns once the rename of `held` (an index into files_) waits, with the
    // progress window up.
    QWidget* ProceedUntilHeldAt(const QPointer<Extension>& dialog, int held) {
        HoldRenamesOf({files_[held]});
        QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }));
        clock_.Advance(RunProgress::DefaultShowAfter);
        EXPECT_TRUE(QTest::qWaitFor([] { return ProgressWindow() != nullptr; }));
        return ProgressWindow();
    }

    QStringList files_;
    TestClock clock_;
};

// The progress window waits for its threshold on the run's clock, comes up over the dialog
// without keeping input from QUIT, and says at once that the run stops after the file under way.
struct StopCase {
    const char* name;
    std::function<void(QWidget&)> stop;
};
void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.name;
}

class StopTest : public LongRunTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopEndsTheRunAfterTheFileUnderWayAndSaysWhatWasRenamed) {
    const Lists before = ListsNow();
    HoldRenamesOf({files_[1]});
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);

    QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }));
    clock_.Set(RunProgress::DefaultShowAfter - 1ms);
    QTest::qWait(2 * RunProgress::UpdateEvery.count());  // two updates that must show nothing
    EXPECT_EQ(ProgressWindow(), nullptr) << "before its threshold";
    clock_.Set(RunProgress::DefaultShowAfter);
    ASSERT_TRUE(QTest::qWaitFor([] { return ProgressWindow() != nullptr; }));
    QPointer<QWidget> progress = ProgressWindow();

    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Renaming"));
    EXPECT_EQ(Button(progress, "Stop")->text(), QStringLiteral("&Stop"));
    EXPECT_EQ(progress->parentWidget(), dialog.data());  // transient above the dialog
    EXPECT_EQ(progress->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The rename under way has been asked for as long as the run has lasted.
    const QString waiting = QStringLiteral("Waiting for the volume to rename \"f1.txt\"\u2026");
    EXPECT_EQ(ProgressText(progress), "1 of 5 files renamed\n" + waiting);
    const auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("20%"));
    const QRect placed = progress->frameGeometry();

    GetParam().stop(*progress);
    // At once, while the rename under way has not come back; the window stays where it was.
    EXPECT_EQ(ProgressText(progress),
              "1 of 5 files renamed\nStopping after the file under way\u2026\n" + waiting);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->frameGeometry(), placed);
    EXPECT_NE(dialog, nullptr);
    held_.Release();
    ASSERT_TRUE(Unloaded(dialog));

    EXPECT_TRUE(progress.isNull());
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "RENAME STOPPED");
    EXPECT_EQ(box_.shown[0].text, "Files renamed: 2 of 5.\rFiles not renamed: 3.");
    QStringList expected = files_;
    expected[0] = QStringLiteral("UNTITLED0001.txt");
    expected[1] = QStringLiteral("UNTITLED0002.txt");
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), expected);
    expected.sort();
    EXPECT_EQ(FilesOnDisk(), expected);
    EXPECT_FALSE(RenameOK);
    // The lists follow the renamed files; the others keep their rows and numbers.
    EXPECT_EQ(Sorted(Rows(ListView(form_, "NameList"))), expected);
    EXPECT_EQ(Rows(ListView(form_, "List1")), before.list1);
    EXPECT_TRUE(PointerRestored(form_));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StopTest,
    testing::Values(StopCase{"StopButton",
                             [](QWidget& progress) {
                                 QTest::mouseClick(Button(&progress, "Stop"), Qt::LeftButton);
                             }},
                    StopCase{"Escape",
                             [](QWidget& progress) { QTest::keyClick(&progress, Qt::Key_Escape); }},
                    StopCase{"CloseBox", [](QWidget& progress) { progress.close(); }}),
    [](const testing::TestParamInfo<StopCase>& row) { return row.param.name; });

// A rename that has not come back for a second is named; otherwise, once three files are done
// and two seconds have passed, the window tells the time left.
TEST_F(LongRunTest, TheWindowSaysWhatTheRunWaitsForAndTheTimeLeft) {
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    // Each of the first three renames takes a second on the run's clock.
    HoldRenamesOf({files_[3]});
    fs_.beforeRename = [this, held = held_.handle()](const std::string& source) {
        if (source == files_[3].toStdString()) {
            held.Wait();
        } else {
            clock_.Advance(1000ms);
        }
    };
    QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([] { return ProgressWindow() != nullptr; }));
    QWidget* progress = ProgressWindow();

    const QString timeLeft = QStringLiteral("3 of 5 files renamed\nAbout 2 s left");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProgressText(progress) == timeLeft; }))
        << ProgressText(progress).toStdString();
    clock_.Advance(RunProgress::WaitingAfter);
    const QString waiting =
        QStringLiteral("3 of 5 files renamed\nWaiting for the volume to rename \"f3.txt\"\u2026");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProgressText(progress) == waiting; }))
        << ProgressText(progress).toStdString();

    held_.Release();
    ASSERT_TRUE(Unloaded(dialog));
    EXPECT_TRUE(RenameOK);
    EXPECT_TRUE(box_.shown.empty());
}

// Opening the run's directory is the first file's first call: a volume that holds it is waited
// for in that file's name.
TEST_F(LongRunTest, AnOpeningThatDoesNotComeBackIsWaitedForInTheFirstFilesName) {
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    fs_.beforeOpen = [held = held_.handle()] { held.Wait(); };
    QTest::mouseClick(Button(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.calls() == 1; }));
    clock_.Advance(RunProgress::DefaultShowAfter);
    ASSERT_TRUE(QTest::qWaitFor([] { return ProgressWindow() != nullptr; }));
    QWidget* progress = ProgressWindow();

    const QString waiting =
        QStringLiteral("0 of 5 files renamed\nWaiting for the volume to rename \"f0.txt\"\u2026");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProgressText(progress) == waiting; }))
        << ProgressText(progress).toStdString();

    held_.Release();
    ASSERT_TRUE(Unloaded(dialog));
    EXPECT_TRUE(RenameOK);
}

TEST_F(LongRunTest, TheDialogStaysOpenWhileTheRunIsUnderWay) {
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(ProceedUntilHeldAt(dialog, 0), nullptr);

    dialog->close();
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    held_.Release();

    ASSERT_TRUE(Unloaded(dialog));
    EXPECT_TRUE(RenameOK);
    EXPECT_EQ(Rows(ListView(form_, "NameList")).size(), FileCount);
    EXPECT_EQ(Rows(ListView(form_, "NameList")).front(), QStringLiteral("UNTITLED0001.txt"));
}

TEST_F(LongRunTest, TheStopButtonShowsTheFocus) {
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QWidget* progress = ProceedUntilHeldAt(dialog, 0);
    ASSERT_NE(progress, nullptr);

    progress->activateWindow();
    ASSERT_TRUE(WaitForFocus(progress));
    EXPECT_EQ(QApplication::focusWidget(), Button(progress, "Stop"));
    EXPECT_EQ(ControlsThatHideTheFocus(progress), "");
    held_.Release();
    ASSERT_TRUE(Unloaded(dialog));
}

// While the run is under way the main window takes nothing but QUIT: no typing, no SELECT, no
// second RENAME; and it still repaints.
TEST_F(LongRunTest, TheMainWindowTakesNoInputButQuitDuringTheRun) {
    const Lists before = ListsNow();
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(ProceedUntilHeldAt(dialog, 2), nullptr);

    QTest::keyClicks(LineEdit(form_, "FinalPreffix"), QStringLiteral("xyz"));
    QTest::mouseClick(Button(form_, "Desmarcar"), Qt::LeftButton, Qt::ShiftModifier);
    QTest::keyClick(form_, Qt::Key_R, Qt::AltModifier);
    QTest::mouseClick(Button(form_, "Renomear"), Qt::LeftButton);
    QTest::keyClicks(RuleBox(dialog), QStringLiteral("bak"));
    EXPECT_EQ(LineEdit(form_, "FinalPreffix")->text(), QStringLiteral("UNTITLED"));
    EXPECT_EQ(ListsNow(), before);
    EXPECT_EQ(RuleBox(dialog)->text(), QStringLiteral("*"));
    // The window's thread is free: a repaint is done at once.
    form_->repaint();
    held_.Release();

    ASSERT_TRUE(Unloaded(dialog));
    EXPECT_TRUE(RenameOK);
    EXPECT_EQ(FilesOnDisk(),
              QStringList({"UNTITLED0001.txt", "UNTITLED0002.txt", "UNTITLED0003.txt",
                           "UNTITLED0004.txt", "UNTITLED0005.txt"}));
    // Input reaches the window again.
    QTest::keyClicks(LineEdit(form_, "FinalPreffix"), QStringLiteral("X"));
    EXPECT_EQ(LineEdit(form_, "FinalPreffix")->text(), QStringLiteral("UNTITLEDX"));
}

struct QuitCase {
    const char* name;
    std::function<void(SelectForm*)> quit;
};
void PrintTo(const QuitCase& row, std::ostream* out) {
    *out << row.name;
}

class QuitDuringRunTest : public LongRunTest, public testing::WithParamInterface<QuitCase> {};

// QUIT during a run held by its volume: every window goes at once; the run stops after the file
// under way, once that comes back, and shows no box.
TEST_P(QuitDuringRunTest, ClosesEveryWindowAtOnce) {
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QPointer<QWidget> progress = ProceedUntilHeldAt(dialog, 1);
    ASSERT_NE(progress, nullptr);
    form_->activateWindow();  // as a click on it does, which the window takes no further
    ASSERT_TRUE(WaitForFocus(form_));

    GetParam().quit(form_);

    ASSERT_TRUE(QTest::qWaitFor([&] { return formAlive_.isNull() && dialog.isNull(); }));
    EXPECT_TRUE(progress.isNull());
    EXPECT_EQ(held_.returned(), 0) << "the windows went while the rename was still held";
    held_.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.threadsEnded(); }));
    EXPECT_TRUE(box_.shown.empty());
    QStringList expected = files_;
    expected[0] = QStringLiteral("UNTITLED0001.txt");
    expected[1] = QStringLiteral("UNTITLED0002.txt");
    expected.sort();
    EXPECT_EQ(FilesOnDisk(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitDuringRunTest,
    testing::Values(QuitCase{"QuitButton",
                             [](SelectForm* form) {
                                 QTest::mouseClick(Button(form, "Cancelar"), Qt::LeftButton);
                             }},
                    QuitCase{"AltQ",
                             [](SelectForm* form) {
                                 QTest::keyClick(form, Qt::Key_Q, Qt::AltModifier);
                             }},
                    QuitCase{"Escape",
                             [](SelectForm* form) {
                                 QTest::keyClick(LineEdit(form, "FinalPreffix"), Qt::Key_Escape);
                             }},
                    QuitCase{"CloseBox", [](SelectForm* form) { form->close(); }}),
    [](const testing::TestParamInfo<QuitCase>& row) { return row.param.name; });

TEST_F(LongRunTest, AFullRunWithTheProgressWindowEndsLikeAnyOther) {
    QPointer<Extension> dialog = PressRename();
    ASSERT_NE(dialog, nullptr);
    QPointer<QWidget> progress = ProceedUntilHeldAt(dialog, 4);
    ASSERT_NE(progress, nullptr);
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        shown += window->objectName() == QLatin1String("RunProgress") && window->isVisible();
    }
    EXPECT_EQ(shown, 1);
    held_.Release();

    ASSERT_TRUE(Unloaded(dialog));
    EXPECT_TRUE(progress.isNull());
    EXPECT_TRUE(RenameOK);
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(Rows(ListView(form_, "NameList")),
              QStringList({"UNTITLED0001.txt", "UNTITLED0002.txt", "UNTITLED0003.txt",
                           "UNTITLED0004.txt", "UNTITLED0005.txt"}));
    EXPECT_TRUE(Rows(ListView(form_, "RenFiles")).isEmpty());
}

}  // namespace
}  // namespace korvan::test
