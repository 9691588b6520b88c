// SPDX-License-Identifier: MIT
// The lists take their order from the session's locale variables, with POSIX precedence:
// LC_ALL over LC_COLLATE over LANG. Each row starts a fresh process, as the locale is read once.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace korvan {
namespace {

// Runs a separate probe program once per row under that row's locale variables and compares the
// order it prints with the row's expected list. A row names only the variables to set: the test
// body first strips the inherited ones, so whatever a row leaves out is unset in the probe. The
// names passed in are the same for every row, which leaves the environment as the only thing that
// varies.
struct EnvironmentCase {
    const char* name;
    std::vector<std::pair<QString, QString>> variables;
    QStringList order;
};

class UserOrderTest : public testing::TestWithParam<EnvironmentCase> {};

const QStringList German = {"apfel", "Apfel", QString::fromUtf8("\u00c4pfel"), "Zebra"};
const QStringList Swedish = {"apfel", "Apfel", "Zebra", QString::fromUtf8("\u00c4pfel")};
// Case is folded before comparing, so apfel stays ahead of Zebra; the tie between Apfel and apfel
// goes to the smaller byte, 0x41 before 0x61.
const QStringList CodePoints = {"Apfel", "apfel", "Zebra", QString::fromUtf8("\u00c4pfel")};

TEST_P(UserOrderTest, FollowsTheLocaleVariables) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited values must go first, or an LC_ALL set on the machine would override a row that
    // sets only LANG.
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG", "LANGUAGE"}) {
        environment.remove(QString::fromLatin1(variable));
    }
    for (const auto& [variable, value] : GetParam().variables) {
        environment.insert(variable, value);
    }
    QProcess probe;
    probe.setProcessEnvironment(environment);
    // This input order matches none of the expected lists, so a probe that merely echoed its
    // arguments would fail.
    probe.start(QStringLiteral(KORVAN_ORDER_PROBE),
                {"Zebra", QString::fromUtf8("\u00c4pfel"), "apfel", "Apfel"});
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.errorString().toStdString();
    ASSERT_EQ(probe.exitCode(), 0);
    // Skipping empty parts drops the piece that a final newline would leave.
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, GetParam().order) << lines.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Variables, UserOrderTest,
    testing::Values(
        EnvironmentCase{"Lang", {{"LANG", "de_DE.UTF-8"}}, German},
        EnvironmentCase{
            "CollateOverLang", {{"LANG", "de_DE.UTF-8"}, {"LC_COLLATE", "sv_SE.UTF-8"}}, Swedish},
        EnvironmentCase{
            "AllOverCollate", {{"LC_ALL", "sv_SE.UTF-8"}, {"LC_COLLATE", "de_DE.UTF-8"}}, Swedish},
        EnvironmentCase{"AllC", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, CodePoints},
        EnvironmentCase{
            "CollateCUtf8", {{"LC_COLLATE", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, CodePoints},
        EnvironmentCase{"Posix", {{"LANG", "POSIX"}}, CodePoints},
        EnvironmentCase{"Unset", {}, CodePoints}),
    [](const testing::TestParamInfo<EnvironmentCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvan
