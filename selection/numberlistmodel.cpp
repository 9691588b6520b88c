// SPDX-License-Identifier: MIT
#include "numberlistmodel.h"

#include <string>
#include <utility>

namespace korvan {

// Feeds a read-only column whose texts are worked out per row, on request, from a start text, an
// increment text and a row count. Redraw and clear swap the values and the count inside a model
// reset; Renumber leaves the count alone and only announces changed data, so a different number of
// rows has to go through Redraw.
NumberListModel::NumberListModel(QObject* parent) : QAbstractListModel(parent) {}

int NumberListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(count_);
}

QVariant NumberListModel::data(const QModelIndex& index, int role) const {
    // Rows outside the count stop here, so the cast below cannot wrap and the values are asked
    // only for rows that exist.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole: {
            const std::string number = NumberText(values_.At(row));
            return QString::fromLatin1(number.data(), static_cast<qsizetype>(number.size()));
        }
        case Qt::ToolTipRole:
            return toolTip_ ? QVariant(toolTip_(row)) : QVariant();
        default:
            return {};
    }
}

void NumberListModel::Redraw(std::string_view startText, std::string_view incrementText,
                             std::size_t count) {
    beginResetModel();
    values_ = NumberValues(startText, incrementText);
    count_ = count;
    endResetModel();
}

void NumberListModel::Renumber(std::string_view startText, std::string_view incrementText) {
    values_ = NumberValues(startText, incrementText);
    // With no rows there is no valid index to announce; with 3 rows the change spans rows 0 to 2.
    if (count_ > 0) {
        emit dataChanged(index(0), index(static_cast<int>(count_) - 1),
                         {Qt::DisplayRole, Qt::ToolTipRole});
    }
}

void NumberListModel::clear() {
    beginResetModel();
    values_ = NumberValues();
    count_ = 0;
    endResetModel();
}

void NumberListModel::setToolTipSource(std::function<QString(std::size_t row)> toolTip) {
    toolTip_ = std::move(toolTip);
}

}  // namespace korvan
