// SPDX-License-Identifier: MIT
#pragma once
// A list of file names as the file system holds them: exact bytes, shown decoded.

#include <QAbstractListModel>
#include <cstddef>
#include <string>
#include <vector>

namespace korvan {

// Rows are byte strings. The views show them as DisplayName spells them, spelled only when a
// row is drawn, so a long listing costs nothing
// to show. NameBytesRole gives the exact bytes as a QByteArray. Used for the file list and for
// the rename list.
class NameListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    static constexpr int NameBytesRole = Qt::UserRole + 1;

    explicit NameListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const std::vector<std::string>& names() const { return names_; }
    const std::string& name(std::size_t row) const { return names_[row]; }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }

    // Each of these is one reset, one insertion or one removal for the views.
    void setNames(std::vector<std::string> names);
    void appendNames(std::vector<std::string> names);
    void removeNames(std::size_t first, std::size_t count);
    void clear();

  private:
    std::vector<std::string> names_;
};

}  // namespace korvan
