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
    const std::size_t old = numbers_.size();
    if (startText != startText_ || incrementText != incrementText_) {
        // The same steps as RedrawNumbers, kept here so that the next redraw can go on from
        // the last value instead of starting again.
        beginResetModel();
        startText_ = startText;
        incrementText_ = incrementText;
        step_ = RoundHalfEven(NumericValue(incrementText));
        next_ = NumericValue(startText);
        numbers_.clear();
        numbers_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            numbers_.push_back(NumberText(next_));
            next_ += step_;
        }
        endResetModel();
    } else if (count > old) {
        beginInsertRows({}, static_cast<int>(old), static_cast<int>(count) - 1);
        numbers_.reserve(count);
        for (std::size_t i = old; i < count; ++i) {
            numbers_.push_back(NumberText(next_));
            next_ += step_;
        }
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, static_cast<int>(count), static_cast<int>(old) - 1);
        numbers_.resize(count);
        // Repeated addition is not reversible in floating point: replay it.
        next_ = NumericValue(startText_);
        for (std::size_t i = 0; i < count; ++i) {
            next_ += step_;
        }
        endRemoveRows();
    }
}

void NumberListModel::clear() {
    beginResetModel();
    numbers_.clear();
    startText_.clear();
    incrementText_.clear();
    next_ = 0.0;
    step_ = 0.0;
    endResetModel();
}

}  // namespace korvan
