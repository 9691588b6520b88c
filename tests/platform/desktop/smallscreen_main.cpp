// SPDX-License-Identifier: MIT
// Entry point of the tests that need a small screen: the offscreen platform with one screen of
// 800 x 600 pixels away from the origin of the desktop, scaled by 1.5 as a user may scale the
// desktop, so that it is 533 x 400 to the program and windows of the usual sizes do not fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile config(path);
    if (!dir.isValid() || !config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "small", "x": 150, "y": 60, "width": 800,
                         "height": 600, "logicalDpi": 96}]})") < 0) {
        std::fprintf(stderr, "cannot write the screen configuration %s\n", qPrintable(path));
        return 1;
    }
    config.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path.toLocal8Bit()).constData(), 1);
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
