// SPDX-License-Identifier: MIT
#include "operationgate.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>

namespace korvan {

OperationGate::Hold::Hold(OperationGate& gate)
    : gate_(gate), uncaught_(std::uncaught_exceptions()) {
    ++gate_.holds_;
}

OperationGate::Hold::~Hold() {
    if (--gate_.holds_ > 0 || gate_.waiting_.empty()) {
        return;
    }
    if (std::uncaught_exceptions() > uncaught_) {
        // Nothing may run while the stack unwinds; the work is taken from the event loop.
        OperationGate* const gate = &gate_;
        QMetaObject::invokeMethod(
            gate_.context_, [gate] { gate->RunWaiting(); }, Qt::QueuedConnection);
        return;
    }
    gate_.RunWaiting();
}

void OperationGate::Run(Work kind, std::function<void()> work) {
    Drop(kind);
    if (held()) {
        waiting_.emplace_back(kind, std::move(work));
        return;
    }
    work();
}

void OperationGate::Drop(Work kind) {
    std::erase_if(waiting_, [kind](const auto& waiting) { return waiting.first == kind; });
}

bool OperationGate::waiting(Work kind) const {
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [kind](const auto& waiting) { return waiting.first == kind; });
}

void OperationGate::RunWaiting() {
    // Each work holds the gate itself, and what comes in under it waits for the next turn.
    while (!held() && !waiting_.empty()) {
        std::function<void()> work = std::move(waiting_.front().second);
        waiting_.erase(waiting_.begin());
        work();
    }
}

}  // namespace korvan
