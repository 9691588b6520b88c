// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSignalSpy>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "directorylistmodel.h"
#include "modelcheck.h"
#include "namelistmodel.h"
#include "naming.h"
#include "numberlistmodel.h"
#include "quotedname.h"
#include "volumelistmodel.h"

namespace korvan {
namespace {

using test::ModelCheck;

// Drives the name, number, directory and volume list models directly, without a view, and compares
// what their rows show with literal texts. Column flattens column 0 into one vector, so a single
// comparison checks the row count, the order and the display text. Tests that hold a ModelCheck
// read its failures at the end, while it is still attached. That list is static and is cleared by
// the next ModelCheck, so it has to be read within the test that filled it.
std::vector<QString> Column(const QAbstractItemModel& model) {
    std::vector<QString> texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.push_back(model.data(model.index(row, 0)).toString());
    }
    return texts;
}

TEST(NameListModel, SpellsOutCharactersThatHideOrReorderAName) {
    NameListModel model;
    // Literals are split where a letter such as "b" or "c" follows a hex escape, which would
    // otherwise take it in as another hex digit.
    const std::vector<std::string> names = {
        "photo\xe2\x80\xaegnp.exe",  // right-to-left override
        "a\xe2\x81\xa6"
        "b\xe2\x81\xa9"
        "c\xe2\x80\x8f",          // isolate, its end, right-to-left mark
        "cut\xe2\x80\xa8off",     // line separator
        "zero\xe2\x80\x8bwidth",  // zero-width space
        "tag\xf3\xa0\x81\x81",    // a tag character, outside the BMP
        "smile\xf0\x9f\x98\x80",  // visible, outside the BMP
    };
    model.setNames(names);
    // Raw strings hold the escape as plain characters: the bytes E2 80 AE are U+202E and must show
    // as a backslash, "u" and "202E". The tag character needs eight digits: F3 A0 81 81 is
    // U+E0041. The last row is an ordinary literal, so it expects the emoji itself.
    EXPECT_EQ(Column(model), (std::vector<QString>{
                                 QString::fromUtf8(R"(photo\u202Egnp.exe)"),
                                 QString::fromUtf8(R"(a\u2066b\u2069c\u200F)"),
                                 QString::fromUtf8(R"(cut\u2028off)"),
                                 QString::fromUtf8(R"(zero\u200Bwidth)"),
                                 QString::fromUtf8(R"(tag\U000E0041)"),
                                 QString::fromUtf8("smile\U0001F600"),
                             }));
    // However a name is spelled on screen, NameBytesRole must give back the exact bytes, since the
    // escaped text names no file.
    for (std::size_t row = 0; row < names.size(); ++row) {
        const QByteArray bytes =
            model.data(model.index(static_cast<int>(row), 0), NameListModel::NameBytesRole)
                .toByteArray();
        EXPECT_EQ(bytes.toStdString(), names[row]);
    }
}

// Qt's own character tables agree: every control, format character and line or paragraph
// separator it knows is one the lists and messages refuse to draw as itself.
TEST(DisplayName, HidesEveryControlFormatAndSeparatorCharacter) {
    std::vector<char32_t> missed;
    // Surrogates are passed over too, but their category falls to the default branch. The loop
    // proves one direction only: what Qt puts in these four categories is hidden, not that nothing
    // else is.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        switch (QChar::category(c)) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                if (!IsHiddenCharacter(c)) {
                    missed.push_back(c);
                }
                break;
            default:
                break;
        }
    }
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty vector. It names the lowest code point missed.
    EXPECT_TRUE(missed.empty()) << "U+" << std::hex << static_cast<unsigned>(missed.front());
    // Samples of the other direction: a no-break space, Hebrew and Arabic letters and U+FFFD are
    // unusual but must still be drawn as themselves.
    for (const char32_t visible : {U'a', U' ', U'\u00e9', U'\u00a0', U'\u05d0', U'\u0627',
                                   U'\u65e5', U'\U0001F600', U'\uFFFD'}) {
        EXPECT_FALSE(IsHiddenCharacter(visible)) << static_cast<unsigned>(visible);
    }
}

TEST(NameListModel, KeepsBytesAndShowsThemDecoded) {
    NameListModel model;
    // Attached before the first change, so that the tester sees the signals of each insertion,
    // removal and reset below.
    const ModelCheck check(&model);
    const std::string invalid = "caf\xe9.txt";  // Latin-1, not UTF-8
    model.setNames({"a.txt", invalid, "\xc3\xa9t\xc3\xa9.txt"});
    model.appendNames({"d", "e"});
    // Takes out rows 1 and 2, the two names with non-ASCII bytes, which leaves "a.txt", "d" and
    // "e".
    model.removeNames(1, 2);
    // An empty append and a removal starting past the last row must both leave the three names
    // alone.
    model.appendNames({});
    model.removeNames(9, 1);

    const std::vector<std::string> expected = {"a.txt", "d", "e"};
    EXPECT_EQ(model.names(), expected);
    model.setNames({invalid, "\xc3\xa9t\xc3\xa9.txt"});
    // E9 would open a three-byte UTF-8 sequence, but "." follows it, so the byte is shown as an
    // escape.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString::fromUtf8(R"(caf\xE9.txt)"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QString::fromUtf8("\u00e9t\u00e9.txt"));
    // A line break or other control character is spelled out, the bytes stay as they are.
    model.setNames({"new\nline\t\x7f.txt"});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(),
              QString::fromUtf8(R"(new\nline\t\x7F.txt)"));
    EXPECT_EQ(model.data(model.index(0, 0), NameListModel::NameBytesRole).toByteArray(),
              QByteArray("new\nline\t\x7f.txt"));
    model.setNames({invalid, "\xc3\xa9t\xc3\xa9.txt"});
    EXPECT_EQ(model.data(model.index(0, 0), NameListModel::NameBytesRole).toByteArray(),
              QByteArray(invalid.data(), static_cast<qsizetype>(invalid.size())));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    // A row has no children, as Qt expects of a flat list.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(ModelCheck::Failures().empty()) << ModelCheck::Failures().front().toStdString();
}

TEST(NumberListModel, RedrawResetsRenumberChangesTheRowsInPlace) {
    NumberListModel model;
    const ModelCheck check(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.Redraw("1", "1", 3);
    // Start 10 and step -3 over four rows give 10, 7, 4 and 1. The leading blank is part of the
    // text.
    model.Redraw("10", "-3", 4);
    EXPECT_EQ(Column(model), (std::vector<QString>{" 10", " 7", " 4", " 1"}));
    EXPECT_EQ(resets.count(), 2);

    // The same four rows get new numbers: 1, 3.5, 6 and 8.5. The reset count stays at 2 and one
    // dataChanged spans rows 0 to 3, which lets a view keep its current row.
    model.Renumber("0001", "2.5");
    EXPECT_EQ(Column(model), (std::vector<QString>{" 1", " 3.5", " 6", " 8.5"}));
    EXPECT_EQ(resets.count(), 2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 3);

    model.clear();
    model.Renumber("5", "5");  // no rows, nothing to change
    EXPECT_EQ(changes.count(), 1);
    // Empty texts count as 0 for both start and step, so each row shows 0.
    model.Redraw("", "", 2);
    EXPECT_EQ(Column(model), (std::vector<QString>{" 0", " 0"}));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    EXPECT_TRUE(ModelCheck::Failures().empty());
}

TEST(DirectoryListModel, ShowsAncestorsThenSubdirectories) {
    DirectoryListModel model;
    const ModelCheck check(&model);
    // Pairs each row's depth with whether it is drawn open, in row order.
    const auto depthsAndOpen = [&model] {
        std::vector<std::pair<int, bool>> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            rows.emplace_back(model.data(index, DirectoryListModel::DepthRole).toInt(),
                              model.data(index, DirectoryListModel::OpenRole).toBool());
        }
        return rows;
    };
    model.setDirectory("/home/ana", {"Fotos", "m\xfasica"});
    // Bare names: the depth is drawn, not spelled with blanks a screen reader would read out.
    EXPECT_EQ(Column(model), (std::vector<QString>{"/", "home", "ana", "Fotos",
                                                   QString::fromUtf8(R"(m\xFAsica)")}));
    // The path down to the current directory is open, its subdirectories are closed.
    EXPECT_EQ(depthsAndOpen(), (std::vector<std::pair<int, bool>>{
                                   {0, true}, {1, true}, {2, true}, {3, false}, {3, false}}));
    // The current directory is the last ancestor row, below "/" and "home".
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(model.currentPath(), "/home/ana");
    EXPECT_EQ(model.path(0), "/");
    EXPECT_EQ(model.path(1), "/home");
    // The path carries the raw FA byte, not the escape shown in the row, so it still names the
    // directory on disk.
    EXPECT_EQ(model.path(4), "/home/ana/m\xfasica");

    // Doubled and trailing slashes make no rows of their own.
    model.setDirectory("//home//ana/", {});
    EXPECT_EQ(Column(model), (std::vector<QString>{"/", "home", "ana"}));
    EXPECT_EQ(depthsAndOpen(),
              (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, true}}));

    // At the root the only ancestor row is "/" itself, and a child's path must come out as
    // "/home", without a doubled slash.
    model.setDirectory("/", {"bin", "home"});
    EXPECT_EQ(Column(model), (std::vector<QString>{"/", "bin", "home"}));
    EXPECT_EQ(depthsAndOpen(),
              (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {1, false}}));
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(model.path(2), "/home");
    EXPECT_TRUE(ModelCheck::Failures().empty());
}

TEST(VolumeListModel, ShowsMountPoints) {
    VolumeListModel model({{"/", "/dev/sda1", "ext4"}, {"/media/usb", "/dev/sdb1", "vfat"}});
    // The rows are given at construction, so the tester checks the filled model as soon as it is
    // attached.
    const ModelCheck check(&model);
    EXPECT_EQ(Column(model), (std::vector<QString>{"/", "/media/usb"}));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ToolTipRole).toString(),
              QString("/dev/sdb1 (vfat)"));
    EXPECT_TRUE(ModelCheck::Failures().empty());
}

}  // namespace
}  // namespace korvan
