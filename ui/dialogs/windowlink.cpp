// SPDX-License-Identifier: MIT
#include "windowlink.h"

#include <QMetaObject>
#include <utility>

namespace korvan {

// Hands work to the receiver's event loop, with one mutex guarding the receiver and the counters.
// Ask numbers its request and sleeps until answeredUpTo_ reaches that number or Cut clears the
// receiver.
std::shared_ptr<WindowLink> WindowLink::To(QObject* receiver) {
    return std::shared_ptr<WindowLink>(new WindowLink(receiver));
}

void WindowLink::Cut() {
    const std::lock_guard lock(mutex_);
    receiver_ = nullptr;
    answered_.notify_all();
}

void WindowLink::Post(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    if (receiver_ != nullptr) {
        // Qt drops the posted call if the receiver goes before it is delivered.
        QMetaObject::invokeMethod(receiver_, std::move(work), Qt::QueuedConnection);
    }
}

bool WindowLink::Ask(std::function<void()> work) {
    std::unique_lock lock(mutex_);
    if (receiver_ == nullptr) {
        return false;
    }
    const std::uint64_t asked = ++asked_;
    QMetaObject::invokeMethod(
        receiver_,
        [self = shared_from_this(), asked, work = std::move(work)] {
            // Runs without the mutex held, so the work may itself call Post or Cut without
            // deadlocking.
            work();
            const std::lock_guard done(self->mutex_);
            self->answeredUpTo_ = asked;
            self->answered_.notify_all();
        },
        Qt::QueuedConnection);
    // Waiting releases the mutex, which the answer and Cut both need.
    answered_.wait(lock, [&] { return answeredUpTo_ >= asked || receiver_ == nullptr; });
    // Tests the count, not the receiver: work answered just before a cut still gives true.
    return answeredUpTo_ >= asked;
}

}  // namespace korvan
