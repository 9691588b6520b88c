// SPDX-License-Identifier: MIT
#include "mounttablewatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace korvan {

MountTableWatcher::MountTableWatcher(const std::string& mountTable, QObject* parent)
    : QObject(parent), fd_(::open(mountTable.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
        // Polling the file takes the condition back, so each change is reported once.
        connect(notifier_, &QSocketNotifier::activated, this, &MountTableWatcher::changed);
    }
}

MountTableWatcher::~MountTableWatcher() {
    // The notifier must let go of the descriptor before it is closed.
    delete notifier_;
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace korvan
