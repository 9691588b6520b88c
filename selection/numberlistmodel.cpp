#include "numberlistmodel.h"

#include <QString>

#include "naming.h"

namespace korvan {

NumberListModel::NumberListModel(QObject* parent) : QAbstractListModel(parent) {}

int NumberListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(numbers_.size());
}

QVariant NumberListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const std::string& number = numbers_[static_cast<std::size_t>(index.row())];
    return QString::fromLatin1(number.data(), static_cast<qsizetype>(number.size()));
}

void NumberListModel::Redraw(std::string_view startText, std::string_view incrementText,
                             std::size_t count) {
    // The views see the column emptied and refilled; rows that are still right are kept.
    beginResetModel();
    if (startText != startText_ || incrementText != incrementText_) {
        startText_ = startText;
        incrementText_ = incrementText;
        numbers_.clear();
    }
    if (count < numbers_.size()) {
        numbers_.resize(count);
    } else {
        ExtendNumbers(numbers_, startText_, incrementText_, count);
    }
    endResetModel();
}

void NumberListModel::clear() {
    beginResetModel();
    numbers_.clear();
    startText_.clear();
    incrementText_.clear();
    endResetModel();
}

}  // namespace korvan
