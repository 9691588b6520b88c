// SPDX-License-Identifier: MIT
#pragma once
// Follows the mount table while the program runs.

#include <QObject>
#include <string>

#include "volumes.h"

class QSocketNotifier;

namespace korvan {

// The kernel marks an open /proc/self/mountinfo with an exceptional condition (POLLPRI) after
// every mount or unmount in this process's mount namespace; `changed` is emitted then.
class MountTableWatcher : public QObject {
    Q_OBJECT

  public:
    explicit MountTableWatcher(const std::string& mountTable = ProcessMountTable,
                               QObject* parent = nullptr);
    ~MountTableWatcher() override;
    MountTableWatcher(const MountTableWatcher&) = delete;
    MountTableWatcher& operator=(const MountTableWatcher&) = delete;

    // False when the table could not be opened: nothing will be reported.
    bool watching() const { return fd_ >= 0; }

  signals:
    void changed();

  private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace korvan
