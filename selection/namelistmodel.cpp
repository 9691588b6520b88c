// SPDX-License-Identifier: MIT
#include "namelistmodel.h"

#include <QByteArray>
#include <QString>
#include <iterator>

#include "displayname.h"

namespace korvan {

// Holds names as raw bytes and announces every change to the attached views. Each mutator brackets
// its edit of names_ with the matching begin and end calls, and returns early where nothing would
// change, except setNames, which always resets. Reading goes through data, which converts a single
// name per request.
NameListModel::NameListModel(QObject* parent) : QAbstractListModel(parent) {}

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const std::string& name = names_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return DisplayName(name);
        case NameBytesRole:
            return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
        default:
            return {};
    }
}

void NameListModel::setNames(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

void NameListModel::appendNames(std::vector<std::string> names) {
    if (names.empty()) {
        return;
    }
    const int first = static_cast<int>(names_.size());
    // The last row is inclusive: appending 2 names to 3 announces rows 3 to 4. An empty batch
    // would give a last row before the first, hence the early return.
    beginInsertRows({}, first, first + static_cast<int>(names.size()) - 1);
    if (names_.empty()) {
        // With nothing to keep, taking over the whole vector avoids moving the strings one by one.
        names_ = std::move(names);
    } else {
        names_.insert(names_.end(), std::make_move_iterator(names.begin()),
                      std::make_move_iterator(names.end()));
    }
    endInsertRows();
}

void NameListModel::removeNames(std::size_t first, std::size_t count) {
    if (count == 0 || first >= names_.size()) {
        return;
    }
    // Comparing with the remainder avoids overflow in first + count, so a huge count means "to the
    // end": with 5 names, first 3 removes rows 3 to 4.
    if (count > names_.size() - first) {
        count = names_.size() - first;
    }
    beginRemoveRows({}, static_cast<int>(first), static_cast<int>(first + count) - 1);
    const auto begin = names_.begin() + static_cast<std::ptrdiff_t>(first);
    names_.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    endRemoveRows();
}

void NameListModel::clear() {
    if (names_.empty()) {
        return;
    }
    beginResetModel();
    names_.clear();
    endResetModel();
}

}  // namespace korvan
