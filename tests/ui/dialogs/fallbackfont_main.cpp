// SPDX-License-Identifier: MIT
// Entry point of the fallback-font tests: fontconfig is given the test's own configuration, which
// leaves DejaVu Sans as the only face, before Qt reads its fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("FONTCONFIG_FILE", KORVAN_FALLBACK_FONTS_CONF, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
