// SPDX-License-Identifier: MIT
#include "directoryrowdelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include "directorylistmodel.h"

namespace korvan {

void DirectoryRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
    // Must come first: it fills the option from the model, and the lines below override its icon
    // settings.
    QStyledItemDelegate::initStyleOption(option, index);
    const QStyle* style =
        option->widget != nullptr ? option->widget->style() : QApplication::style();
    const bool open = index.data(DirectoryListModel::OpenRole).toBool();
    option->icon = style->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon,
                                       nullptr, option->widget);
    // Without this flag the style leaves the icon out, as the base class sets it only for a
    // decoration from the model.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = option->icon.actualSize(option->decorationSize);
    // The icon stays at the left; the room after it pushes the name to its depth.
    const int depth = index.data(DirectoryListModel::DepthRole).toInt();
    // With an icon 16 wide, blanks 4 wide and depth 3, the width becomes 16 + 3 * 2 * 4 = 40;
    // depth 0 leaves 16.
    option->decorationSize.rwidth() +=
        depth * 2 * option->fontMetrics.horizontalAdvance(QLatin1Char(' '));
    // Centred, the icon would drift right as the widened box grows.
    option->decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace korvan
