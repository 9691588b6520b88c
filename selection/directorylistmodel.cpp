// SPDX-License-Identifier: MIT
#include "directorylistmodel.h"

#include <QString>
#include <algorithm>

#include "displayname.h"

namespace korvan {

// Presents one directory as a flat list in which depth alone conveys the tree. setDirectory
// rebuilds the rows between beginResetModel and endResetModel, and rowCount and data then read
// from them. Labels and paths stay as raw bytes in the rows and pass through DisplayName only when
// a role asks for them.
DirectoryListModel::DirectoryListModel(QObject* parent) : QAbstractListModel(parent) {}

int DirectoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DirectoryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return DisplayName(row.label);
        case Qt::ToolTipRole:
            return DisplayName(row.path);
        case DepthRole:
            return row.depth;
        case OpenRole:
            return row.open;
        default:
            return {};
    }
}

bool DirectoryListModel::setDirectory(const std::string& path,
                                      const std::vector<std::string>& subdirectories) {
    // The size test must precede std::equal, which reads as many rows as there are subdirectories
    // and would otherwise run past the end. currentRow_ is -1 until the first call, so that call
    // always builds the rows.
    if (path == currentPath_ && currentRow_ >= 0 &&
        rows_.size() == static_cast<std::size_t>(currentRow_) + 1 + subdirectories.size() &&
        std::equal(subdirectories.begin(), subdirectories.end(), rows_.begin() + currentRow_ + 1,
                   [](const std::string& name, const Row& row) { return name == row.label; })) {
        return false;
    }
    beginResetModel();
    rows_.clear();
    currentPath_ = path;
    rows_.push_back({"/", "/", 0, true});
    int depth = 0;
    std::size_t from = 1;
    while (from < path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos) {
            to = path.size();
        }
        if (to > from) {
            // For "/a/b" this adds "/a" at depth 1, then "/a/b" at depth 2, leaving currentRow_ at
            // 2 and subdirectories at depth 3.
            rows_.push_back({path.substr(0, to), path.substr(from, to - from), ++depth, true});
        }
        from = to + 1;
    }
    currentRow_ = static_cast<int>(rows_.size()) - 1;
    // The root already ends in a slash, so adding another would give "//name".
    const std::string base = path == "/" ? path : path + "/";
    for (const std::string& name : subdirectories) {
        rows_.push_back({base + name, name, depth + 1, false});
    }
    endResetModel();
    return true;
}

}  // namespace korvan
