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
    // The views see the column emptied and refilled; only the rows past those still right are
    // computed again. The steps are those of RedrawNumbers.
    beginResetModel();
    if (startText != startText_ || incrementText != incrementText_) {
        startText_ = startText;
        incrementText_ = incrementText;
        step_ = RoundHalfEven(NumericValue(incrementText));
        next_ = NumericValue(startText);
        numbers_.clear();
    } else if (count < numbers_.size()) {
        numbers_.resize(count);
        // Repeated addition is not reversible in floating point: replay it.
        next_ = NumericValue(startText_);
        for (std::size_t i = 0; i < count; ++i) {
            next_ += step_;
        }
    }
    numbers_.reserve(count);
    while (numbers_.size() < count) {
        numbers_.push_back(NumberText(next_));
        next_ += step_;
    }
    endResetModel();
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
