// SPDX-License-Identifier: MIT
#pragma once
// Follows the mounted volumes while the program runs.

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "volumes.h"

namespace korvan {

template <typename Result>
class PendingAnswer;

// Lists the volumes again after each change of the mount table, on a thread of its own, so that a
// volume whose server has stopped answering never holds up the event loop; `volumesChanged` gives
// each new list. Changes that come while a listing is out are taken by one more listing after it.
class VolumeMonitor : public QObject {
    Q_OBJECT

  public:
    using Lister = std::function<std::vector<Volume>()>;

    // Follows this process's mount table with MountedVolumes.
    explicit VolumeMonitor(QObject* parent = nullptr);
    // Lists with `lister` at each Refresh; for tests.
    explicit VolumeMonitor(Lister lister, QObject* parent = nullptr);
    ~VolumeMonitor() override;
    VolumeMonitor(const VolumeMonitor&) = delete;
    VolumeMonitor& operator=(const VolumeMonitor&) = delete;

    // The table has changed: list the volumes again.
    void Refresh();

  signals:
    void volumesChanged(const std::vector<Volume>& volumes);

  private:
    void Listed(std::vector<Volume> volumes);
    void Dropped();

    // Far beyond the probes' own deadline: a listing that takes this long has not started.
    static constexpr std::chrono::seconds ListingDeadline{10};

    Lister lister_;
    std::unique_ptr<PendingAnswer<std::vector<Volume>>> listing_;
    bool again_ = false;  // the table changed while the listing was out
};

}  // namespace korvan
