// SPDX-License-Identifier: MIT
#pragma once
// The main window's source browser as its user sees and works it, through the window's views
// found by their object names: the directory Dir1 shows as current, the hourglass of a drive
// change, and a drive chosen in the drive list.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QString>
#include <QTest>
#include <QWidget>
#include <string>

#include "directorylistmodel.h"
#include "findcontrol.h"

namespace korvan::test {

inline const DirectoryListModel* Dir1Model(const QWidget* form) {
    return qobject_cast<const DirectoryListModel*>(ListView(form, "Dir1")->model());
}

// The directory Dir1 shows as the current one, whose files the file list shows.
inline std::string Dir1Path(const QWidget* form) {
    return Dir1Model(form)->currentPath();
}

// The row of Dir1 that shows the current directory.
inline int Dir1CurrentRow(const QWidget* form) {
    return Dir1Model(form)->currentRow();
}

// True while the window waits for a volume, in a drive change or the reading of a directory: it
// shows the hourglass.
inline bool WaitingForVolume(const QWidget* form) {
    return form->cursor().shape() == Qt::WaitCursor;
}

// Chooses row `row` of the drive list with the keyboard, as a user does: Alt+Down opens it, the
// arrows pass over the drives between, which are not chosen, and Return chooses and closes it.
inline void ChooseDrive(const QWidget* form, int row) {
    QComboBox* drive = ComboBox(form, "Drive1");
    drive->setFocus(Qt::TabFocusReason);
    QTest::keyClick(drive, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = drive->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // One press a row at most: a key that no longer moves the row must not hold the test.
    const int rows = list->model()->rowCount();
    for (int presses = 0; presses < rows && list->currentIndex().row() != row; ++presses) {
        QTest::keyClick(list, list->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_EQ(list->currentIndex().row(), row);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }));
}

// Chooses the drive the list shows as `text`.
inline void ChooseDrive(const QWidget* form, const QString& text) {
    const auto row = static_cast<int>(Rows(ComboBox(form, "Drive1")->model()).indexOf(text));
    ASSERT_GE(row, 0) << "no drive " << text.toStdString();
    ChooseDrive(form, row);
}

}  // namespace korvan::test
