// SPDX-License-Identifier: MIT
// The disk-error messages and the increment warning, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "diskerror.h"
#include "quotedname.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "utf8.h"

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
        // Bytes that are not UTF-8 are spelled out, and a backslash is doubled, so a real "\xFF"
        // does not look like the byte.
        {"caf\xc3\xa9 \xff", "\"caf\xc3\xa9 \\xFF\""},
        {"lone \x80", R"("lone \x80")"},
        {R"(C:\xFF\ok\)", R"("C:\\xFF\\ok\\")"},
        // An override would draw "photo<RLO>gnp.exe" as "photoexe.png".
        {"photo\xe2\x80\xaegnp.exe", R"("photo\u202Egnp.exe")"},
        {"isolate\xe2\x81\xa6x\xe2\x81\xa9 marks\xe2\x80\x8e\xe2\x80\x8f",
         R"("isolate\u2066x\u2069 marks\u200E\u200F")"},
        {"line\xe2\x80\xa8para\xe2\x80\xa9", R"("line\u2028para\u2029")"},
        {"zero\xe2\x80\x8bwidth\xef\xbb\xbf soft\xc2\xad c1\xc2\x85",
         R"("zero\u200Bwidth\uFEFF soft\u00AD c1\u0085")"},
        {"tag\xf3\xa0\x81\x81", R"("tag\U000E0041")"},
        // Overlong or out-of-range forms of hidden characters are no characters: each byte is
        // spelled out.
        {"\xc0\x8a \xf0\x82\x80\xae \xf8\x80\x80\x8a",
         R"("\xC0\x8A \xF0\x82\x80\xAE \xF8\x80\x80\x8A")"},
        // Visible characters stay as they are; a cut sequence is bytes.
        {"\xe6\x97\xa5\xf0\x9f\x98\x80 \xe2\x80", "\"\xe6\x97\xa5\xf0\x9f\x98\x80 \\xE2\\x80\""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(QuotedName(row.name), row.quoted);
    }
}

// Every name of up to four pieces, among them escapes' letters, backslashes, lone bytes, a cut
// sequence and the characters that are spelled out: no two names are spelled alike, and every
// spelling is UTF-8 a view can draw.
TEST(SpelledName, NeverSpellsTwoNamesAlike) {
    const std::vector<std::string> pieces = {"\\",       "x",       "F",
                                             "f",        "n",       "u",
                                             "0",        "\xff",    "\xc3",
                                             "\xe2",     "\x80",    "\xef\xbf\xbd",
                                             "\n",       "\x1b",    "\xe2\x80\xae",
                                             "\xc3\xa9", "\xc2\x80"};
    std::vector<std::string> names = {""};
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        const std::size_t to = names.size();
        for (std::size_t n = from; n < to; ++n) {
            for (const std::string& piece : pieces) {
                names.push_back(names[n] + piece);
            }
        }
        from = to;
    }
    std::map<std::string, std::string> spelledFrom;
    for (const std::string& name : names) {
        const std::string spelled = SpelledName(name);
        for (std::size_t at = 0; at < spelled.size();) {
            const Utf8Character c = DecodeUtf8At(spelled, at);
            ASSERT_NE(c.length, 0u) << testing::PrintToString(name);
            at += c.length;
        }
        const auto [it, fresh] = spelledFrom.emplace(spelled, name);
        // Different byte strings that are the same name, such as "x" + "\xc3" and "x\xc3", are
        // one name here.
        ASSERT_TRUE(fresh || it->second == name)
            << testing::PrintToString(it->second) << " and " << testing::PrintToString(name)
            << " both read " << spelled;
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
        EXPECT_EQ(ReportDiskError(row.number, box), DiskErrorResult::Shown) << row.number;
        ASSERT_EQ(box.shown.size(), 1u) << row.number;
        EXPECT_EQ(box.shown[0].title, "DISK ERROR");
        EXPECT_EQ(box.shown[0].text, row.text) << row.number;
        EXPECT_EQ(DiskErrorText(row.number), row.text);
    }
}

TEST(ReportDiskError, DetailsFollowTheTableTextAfterABlankLine) {
    test::RecordingMessageBox box;
    EXPECT_EQ(ReportDiskError(61, box, "Files renamed before it: 2."), DiskErrorResult::Shown);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Disk is full.\r\rFiles renamed before it: 2.");
}

TEST(ReportDiskError, NumbersOutsideTheTableShowNothing) {
    for (const int number : {0, 51, 53, 56, 70, 74, -58, 32767}) {
        test::RecordingMessageBox box;
        EXPECT_EQ(ReportDiskError(number, box, "details"), DiskErrorResult::NotInTable) << number;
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
