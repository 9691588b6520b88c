#pragma once
// The column of target numbers beside the rename list.

#include <QAbstractListModel>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// Row i shows the preview number of rename-list row i, as korvan::RedrawNumbers writes it.
// Every redraw is one reset. Row i depends only on i and the two texts, so a redraw with
// unchanged texts writes only the rows it appends; changed texts write every row.
class NumberListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit NumberListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const std::vector<std::string>& numbers() const { return numbers_; }

    // Makes the column hold the first `count` numbers for these texts.
    void Redraw(std::string_view startText, std::string_view incrementText, std::size_t count);
    void clear();

  private:
    std::vector<std::string> numbers_;
    std::string startText_;  // texts the rows were computed from
    std::string incrementText_;
};

}  // namespace korvan
