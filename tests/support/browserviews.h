// SPDX-License-Identifier: MIT
#pragma once
// The main window's source browser as its user sees it, read from the window's views by their
// object names: the directory Dir1 shows as current, and the hourglass of a drive change.

#include <QAbstractItemView>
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

// True while a drive change waits for its volume: the window shows the hourglass.
inline bool WaitingForDrive(const QWidget* form) {
    return form->cursor().shape() == Qt::WaitCursor;
}

}  // namespace korvan::test
