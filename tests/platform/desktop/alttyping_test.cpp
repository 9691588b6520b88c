// SPDX-License-Identifier: MIT
// Alt with a key in a text box, on a real QLineEdit under the offscreen platform.
#include "alttyping.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <ostream>

namespace korvan {
namespace {

struct KeyCase {
    const char* name;
    char key;
    Qt::KeyboardModifiers modifiers;
    const char* typed;  // what the box holds afterwards, from empty
};
void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class AltTypingTest : public testing::TestWithParam<KeyCase> {};

TEST_P(AltTypingTest, OnlyKeysWithoutAltType) {
    QLineEdit box;
    AltTypingFilter::Install(box);
    box.show();

    QTest::keyClick(&box, GetParam().key, GetParam().modifiers);

    EXPECT_EQ(box.text().toStdString(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AltTypingTest,
    testing::Values(KeyCase{"AltLetter", 'e', Qt::AltModifier, ""},
                    KeyCase{"AltShiftLetter", 'K', Qt::AltModifier | Qt::ShiftModifier, ""},
                    KeyCase{"AltDigit", '1', Qt::AltModifier, ""},
                    KeyCase{"AltSpace", ' ', Qt::AltModifier, ""},
                    KeyCase{"Letter", 'e', Qt::NoModifier, "e"},
                    KeyCase{"ShiftLetter", 'E', Qt::ShiftModifier, "E"},
                    // AltGr as X reports it, and as Ctrl+Alt where a keyboard has none.
                    KeyCase{"AltGr", '@', Qt::GroupSwitchModifier, "@"},
                    KeyCase{"CtrlAlt", '@', Qt::ControlModifier | Qt::AltModifier, "@"}),
    [](const testing::TestParamInfo<KeyCase>& row) { return row.param.name; });

}  // namespace
}  // namespace korvan
