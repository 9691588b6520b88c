// SPDX-License-Identifier: MIT
#pragma once
// The directory list: the current directory's ancestors, itself, and its subdirectories.

#include <QAbstractListModel>
#include <cstddef>
#include <string>
#include <vector>

namespace korvan {

// Rows: "/" and each ancestor down to the current directory, open, then the current
// directory's subdirectories one level deeper, closed. A row shows its bare name; its depth
// (DepthRole: 0 for "/") and whether it is open (OpenRole) are for the view to draw. Every row
// knows its full path (path()).
class DirectoryListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    static constexpr int DepthRole = Qt::UserRole + 1;  // int
    static constexpr int OpenRole = Qt::UserRole + 2;   // bool

    explicit DirectoryListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // `path` is absolute and normalised ("/" or "/a/b", no trailing "/"); `subdirectories` are
    // bare names in the order to show. One reset; none, returning false, when the list shows
    // exactly that already (so the view keeps its highlight and scroll position).
    bool setDirectory(const std::string& path, const std::vector<std::string>& subdirectories);

    const std::string& currentPath() const { return currentPath_; }
    int currentRow() const { return currentRow_; }  // the row of the current directory
    const std::string& path(std::size_t row) const { return rows_[row].path; }
    std::size_t size() const { return rows_.size(); }

  private:
    struct Row {
        std::string path;
        std::string label;  // last component, "/" for the root
        int depth;
        bool open;  // the current directory or one of its ancestors
    };
    std::vector<Row> rows_;
    std::string currentPath_;
    int currentRow_ = -1;
};

}  // namespace korvan
