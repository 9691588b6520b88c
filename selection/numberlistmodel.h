// SPDX-License-Identifier: MIT
#pragma once
// The column of target numbers beside the rename list.

#include <QAbstractListModel>
#include <QString>
#include <cstddef>
#include <functional>
#include <string_view>

#include "naming.h"

namespace korvan {

// Row i shows the number value the run gives rename-list row i (NumberValues, written by
// NumberText). The rows are worked out only as the views ask for them, so a redraw costs the
// same for ten rows as for a million. The tooltip of a row comes from the tooltip source.
class NumberListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit NumberListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Makes the column `count` rows long with the numbers of these texts, as one reset: the
    // views show it again from its first row.
    void Redraw(std::string_view startText, std::string_view incrementText, std::size_t count);
    // The same rows with the numbers of new texts, as one change of every row: the views keep
    // their place.
    void Renumber(std::string_view startText, std::string_view incrementText);
    void clear();

    // Gives the tooltip of each row; without it rows have none.
    void setToolTipSource(std::function<QString(std::size_t row)> toolTip);

  private:
    std::size_t count_ = 0;
    mutable NumberValues values_;  // fills in as rows are shown
    std::function<QString(std::size_t row)> toolTip_;
};

}  // namespace korvan
