// SPDX-License-Identifier: MIT
#pragma once
// The drive list: the mounted volumes, shown by their mount points.

#include <QAbstractListModel>
#include <vector>

#include "volumes.h"

namespace korvan {

class VolumeListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit VolumeListModel(std::vector<Volume> volumes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const std::vector<Volume>& volumes() const { return volumes_; }
    // The mount table has changed: the list is replaced in one reset.
    void setVolumes(std::vector<Volume> volumes);

  private:
    std::vector<Volume> volumes_;
};

}  // namespace korvan
