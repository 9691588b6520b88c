// SPDX-License-Identifier: MIT
#include "volumelistmodel.h"

#include <QString>

#include "displayname.h"

namespace korvan {

// Serves the mounted volumes to a view as a flat, read-only list, one row per volume in the
// vector's order, which is replaced only as a whole.
VolumeListModel::VolumeListModel(std::vector<Volume> volumes, QObject* parent)
    : QAbstractListModel(parent), volumes_(std::move(volumes)) {}

void VolumeListModel::setVolumes(std::vector<Volume> volumes) {
    // The vector is swapped between the two reset calls, so that views drop their old indexes
    // instead of using them on the new rows.
    beginResetModel();
    volumes_ = std::move(volumes);
    endResetModel();
}

int VolumeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(volumes_.size());
}

QVariant VolumeListModel::data(const QModelIndex& index, int role) const {
    // Refuses a row beyond the vector, so the unchecked subscript below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Volume& volume = volumes_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return DisplayName(volume.mountPoint);
        case Qt::ToolTipRole:
            return DisplayName(volume.device + " (" + volume.type + ")");
        default:
            return {};
    }
}

}  // namespace korvan
