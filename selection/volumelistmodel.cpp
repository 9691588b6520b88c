#include "volumelistmodel.h"

#include <QString>

namespace korvan {

VolumeListModel::VolumeListModel(std::vector<Volume> volumes, QObject* parent)
    : QAbstractListModel(parent), volumes_(std::move(volumes)) {}

int VolumeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(volumes_.size());
}

QVariant VolumeListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Volume& volume = volumes_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(volume.mountPoint.data(),
                                     static_cast<qsizetype>(volume.mountPoint.size()));
        case Qt::ToolTipRole:
            return QString::fromUtf8((volume.device + " (" + volume.type + ")").c_str());
        default:
            return {};
    }
}

}  // namespace korvan
