// SPDX-License-Identifier: MIT
#pragma once
// How the directory list draws its rows: the folder icon of the view's style, open for the
// current directory and its ancestors and closed for its subdirectories, and the name indented
// by the row's depth, by two blanks' width a level. The names themselves stay bare, so a screen
// reader and the list's search by typed keys meet the names alone.

#include <QStyledItemDelegate>

namespace korvan {

class DirectoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace korvan
