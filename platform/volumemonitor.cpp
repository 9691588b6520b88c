// SPDX-License-Identifier: MIT
#include "volumemonitor.h"

#include "detachedcall.h"
#include "mounttablewatcher.h"
#include "pendinganswer.h"

namespace korvan {

// Keeps at most one listing of the volumes out at a time. Refresh starts it on a detached call.
// Listed or Dropped ends it, and either clears listing_ first, because Refresh merely notes the
// change in again_ while listing_ is set.
VolumeMonitor::VolumeMonitor(QObject* parent)
    : VolumeMonitor([] { return MountedVolumes(); }, parent) {
    auto* watcher = new MountTableWatcher(ProcessMountTable, this);
    connect(watcher, &MountTableWatcher::changed, this, &VolumeMonitor::Refresh);
}

VolumeMonitor::VolumeMonitor(Lister lister, QObject* parent)
    : QObject(parent), lister_(std::move(lister)) {}

VolumeMonitor::~VolumeMonitor() = default;

void VolumeMonitor::Refresh() {
    if (listing_) {
        again_ = true;
        return;
    }
    again_ = false;
    listing_ = std::make_unique<PendingAnswer<std::vector<Volume>>>(
        this, DetachedCall<std::vector<Volume>>::Start(lister_), ListingDeadline,
        [this](std::vector<Volume> volumes) { Listed(std::move(volumes)); }, [this] { Dropped(); });
}

void VolumeMonitor::Listed(std::vector<Volume> volumes) {
    listing_.reset();
    // A change taken up now may show a message, and the next listing may come in meanwhile.
    if (again_) {
        Refresh();
    }
    emit volumesChanged(volumes);
}

// No signal goes out here, so listeners keep the list they had; a new listing starts only if a
// change came in meanwhile.
void VolumeMonitor::Dropped() {
    listing_.reset();
    if (again_) {
        Refresh();
    }
}

}  // namespace korvan
