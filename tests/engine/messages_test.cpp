// The disk-error messages and the increment warning, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "diskerror.h"
#include "quotedname.h"
#include "recordingmessagebox.h"
#include "renamerun.h"

namespace korvan {
namespace {

TEST(QuotedName, SpellsOutWhatWouldBreakAMessage) {
    struct Row {
        std::string name;
        const char* quoted;
    };
    const Row rows[] = {
        {"a.txt", R"("a.txt")"},
        {"new\nline\t.txt", R"("new\nline\t.txt")"},
        {"cr\r", R"("cr\r")"},
        {std::string("nul\0esc\x1b\x7f", 9), R"("nul\x00esc\x1B\x7F")"},
        {"caf\xc3\xa9 \xff", "\"caf\xc3\xa9 \xff\""},  // other bytes stay as they are
        {"lone \x80", "\"lone \x80\""},
        // An override would draw "photo<RLO>gnp.exe" as "photoexe.png".
        {"photo\xe2\x80\xaegnp.exe", R"("photo\u202Egnp.exe")"},
        {"isolate\xe2\x81\xa6x\xe2\x81\xa9 marks\xe2\x80\x8e\xe2\x80\x8f",
         R"("isolate\u2066x\u2069 marks\u200E\u200F")"},
        {"line\xe2\x80\xa8para\xe2\x80\xa9", R"("line\u2028para\u2029")"},
        {"zero\xe2\x80\x8bwidth\xef\xbb\xbf soft\xc2\xad c1\xc2\x85",
         R"("zero\u200Bwidth\uFEFF soft\u00AD c1\u0085")"},
        {"tag\xf3\xa0\x81\x81", R"("tag\U000E0041")"},
        // Overlong or out-of-range forms of hidden characters are no characters: their bytes
        // stay as they are, and the message box shows them as replacement characters.
        {"\xc0\x8a \xf0\x82\x80\xae \xf8\x80\x80\x8a",
         "\"\xc0\x8a \xf0\x82\x80\xae \xf8\x80\x80\x8a\""},
        // Visible characters, and a cut sequence, stay as they are.
        {"\xe6\x97\xa5\xf0\x9f\x98\x80 \xe2\x80", "\"\xe6\x97\xa5\xf0\x9f\x98\x80 \xe2\x80\""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(QuotedName(row.name), row.quoted);
    }
}

TEST(ReportDiskError, ShowsTheTableTextsUnderDiskError) {
    struct Row {
        int number;
        const char* text;
    };
    const Row rows[] = {
        {68, "That device appears unavailable."},
        {71, "Insert a disk in the drive and close the door."},
        {57, "Internal disk error."},
        {61, "Disk is full."},
        {64, "That filename is illegal."},
        {52, "That filename is illegal."},
        {76, "That path doesn't exist'."},
        {54, "Can't open your file for that type of access."},
        {55, "This file is already open."},
        {58,
         "Renaming the file will result in two files with the same name on the same "
         "directory.  Please, change the prefix FILE NAME, STARTING NUMBER or INCREMENT "
         "VALUE to avoid TARGET FILES within the range of SOURCE FILES!"},
        {62,
         "This file has a nonstandard end-of-file marker,or an attempt was made to read "
         "beyondthe end-of-file marker"},
    };
    for (const Row& row : rows) {
        test::RecordingMessageBox box;
        EXPECT_EQ(ReportDiskError(row.number, box), 0) << row.number;
        ASSERT_EQ(box.shown.size(), 1u) << row.number;
        EXPECT_EQ(box.shown[0].title, "DISK ERROR");
        EXPECT_EQ(box.shown[0].text, row.text) << row.number;
        EXPECT_EQ(DiskErrorText(row.number), row.text);
    }
}

TEST(ReportDiskError, NumbersOutsideTheTableShowNothing) {
    for (const int number : {0, 51, 53, 56, 70, 74, -58, 32767}) {
        test::RecordingMessageBox box;
        EXPECT_EQ(ReportDiskError(number, box), 3) << number;
        EXPECT_TRUE(box.shown.empty()) << number;
        EXPECT_FALSE(DiskErrorText(number).has_value()) << number;
    }
}

TEST(IncrementError, OneWarningWithTheExactText) {
    test::RecordingMessageBox box;
    IncrementError(box);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].title, "                    INVALID INCREMENT VALUE");
    EXPECT_EQ(box.shown[0].text,
              "                                        ERROR\r\r"
              "    INCREMENT value will produce NEGATIVE target file names!       \r"
              "                 Change it or choose more files to rename!");
    EXPECT_EQ(box.shown[0].text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace korvan
