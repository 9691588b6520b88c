// SPDX-License-Identifier: MIT
#pragma once
// Waiting for a detached call from the event loop, so that the thread that asked keeps painting
// and answering its windows meanwhile.

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "detachedcall.h"

namespace korvan {

// Calls `passed` once `deadline` has passed, from the event loop of `context`'s thread, and not
// once `context` is gone.
using DeadlineTimer = std::function<void(QObject* context, std::chrono::milliseconds deadline,
                                         std::function<void()> passed)>;

// The deadline by the clock.
inline void ClockDeadline(QObject* context, std::chrono::milliseconds deadline,
                          std::function<void()> passed) {
    QTimer::singleShot(deadline, context, std::move(passed));
}

// Hands the answer of `call` to `answered`, or calls `timedOut` when `deadline` passes first (as
// `timer` tells it): one of the two, once, from the event loop of `context`'s thread, never from
// within the constructor. Nothing is called once the PendingAnswer is destroyed, which the two
// may do themselves; `context` must outlive it. The call itself goes on.
template <typename Result>
class PendingAnswer {
  public:
    PendingAnswer(QObject* context, std::shared_ptr<DetachedCall<Result>> call,
                  std::chrono::milliseconds deadline, std::function<void(Result)> answered,
                  std::function<void()> timedOut, const DeadlineTimer& timer = ClockDeadline)
        : call_(std::move(call)), state_(std::make_shared<State>()) {
        state_->answered = std::move(answered);
        state_->timedOut = std::move(timedOut);
        // The callbacks hold the state, not this object, which may be gone when they come.
        timer(context, deadline, [state = state_] {
            if (auto giveUp = std::exchange(state->timedOut, nullptr)) {
                state->answered = nullptr;
                giveUp();
            }
        });
        key_ = call_->Listen([context, state = state_, call = std::weak_ptr(call_)] {
            // Posted from the call's thread while Forget waits for its lock: `context` is alive.
            QMetaObject::invokeMethod(
                context,
                [state, call] {
                    const auto held = call.lock();
                    if (!held || !state->answered) {
                        return;
                    }
                    std::optional<Result> answer = held->TakeAnswerBy({});
                    if (!answer) {
                        return;  // taken by another who waited for it: the deadline ends this wait
                    }
                    state->timedOut = nullptr;
                    std::exchange(state->answered, nullptr)(std::move(*answer));
                },
                Qt::QueuedConnection);
        });
    }

    ~PendingAnswer() {
        call_->Forget(key_);
        state_->answered = nullptr;
        state_->timedOut = nullptr;
    }

    PendingAnswer(const PendingAnswer&) = delete;
    PendingAnswer& operator=(const PendingAnswer&) = delete;

  private:
    // Touched on the asking thread only.
    struct State {
        std::function<void(Result)> answered;
        std::function<void()> timedOut;
    };

    std::shared_ptr<DetachedCall<Result>> call_;
    std::shared_ptr<State> state_;
    std::size_t key_ = 0;
};

}  // namespace korvan
