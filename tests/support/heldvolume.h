// SPDX-License-Identifier: MIT
#pragma once
// A volume that stops answering, as a share does whose server has stopped: every call made on it
// waits until it is released. Calls are made on detached threads that may outlive the test's
// objects, so what they wait on is shared with them. A call gives up after half a minute, so that
// a fault that makes the caller wait for it fails the test (returned() is no longer 0) instead of
// hanging it.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace korvan::test {

class HeldVolume {
  public:
    // What a call on the volume holds on to; copied into the callers' threads.
    class Handle {
      public:
        // Waits while the volume is held.
        void Wait() const {
            Enlist();
            std::unique_lock lock(state_->mutex);
            ++state_->calls;
            state_->changed.notify_all();
            state_->changed.wait_for(lock, std::chrono::seconds(30),
                                     [this] { return !state_->held; });
            ++state_->returned;
            state_->changed.notify_all();
        }

      private:
        friend class HeldVolume;
        struct State {
            std::mutex mutex;
            std::condition_variable changed;
            bool held = true;
            int calls = 0;     // calls that came to the volume
            int returned = 0;  // calls that have come back from it
            int threads = 0;   // threads the calls came on
            int ended = 0;     // those of them that have ended
        };

        // Counts the calling thread among those that came, and among those that ended when it
        // ends: after all it did once the volume let it go, such as handing its answer to an
        // event loop.
        void Enlist() const {
            struct Ends {
                std::vector<std::shared_ptr<State>> volumes;
                ~Ends() {
                    for (const std::shared_ptr<State>& state : volumes) {
                        const std::lock_guard lock(state->mutex);
                        ++state->ended;
                    }
                }
            };
            thread_local Ends ends;
            if (std::find(ends.volumes.begin(), ends.volumes.end(), state_) == ends.volumes.end()) {
                ends.volumes.push_back(state_);
                const std::lock_guard lock(state_->mutex);
                ++state_->threads;
            }
        }

        std::shared_ptr<State> state_ = std::make_shared<State>();
    };

    // Never leaves a thread held past the test.
    ~HeldVolume() { Release(); }

    Handle handle() const { return handle_; }

    void Hold() { Set(true); }
    void Release() { Set(false); }

    int calls() const { return Read(&Handle::State::calls); }
    int returned() const { return Read(&Handle::State::returned); }
    // Whether every thread that came has ended. A thread of the test's own ends with the test:
    // only calls made on threads of their own are waited for this way.
    bool threadsEnded() const {
        const std::lock_guard lock(handle_.state_->mutex);
        return handle_.state_->ended == handle_.state_->threads;
    }

  private:
    void Set(bool held) {
        const std::lock_guard lock(handle_.state_->mutex);
        handle_.state_->held = held;
        handle_.state_->changed.notify_all();
    }
    int Read(int Handle::State::*count) const {
        const std::lock_guard lock(handle_.state_->mutex);
        return (*handle_.state_).*count;
    }

    Handle handle_;
};

}  // namespace korvan::test
