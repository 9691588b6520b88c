#pragma once
// A volume that stops answering, as a share does whose server has stopped: every call made on it
// waits until it is released. Calls are made on detached threads that may outlive the test's
// objects, so what they wait on is shared with them. A call gives up after half a minute, so that
// a fault that makes the caller wait for it fails the test (returned() is no longer 0) instead of
// hanging it.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace korvan::test {

class HeldVolume {
  public:
    // What a call on the volume holds on to; copied into the callers' threads.
    class Handle {
      public:
        // Waits while the volume is held.
        void Wait() const {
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
        };
        std::shared_ptr<State> state_ = std::make_shared<State>();
    };

    // Never leaves a thread held past the test.
    ~HeldVolume() { Release(); }

    Handle handle() const { return handle_; }

    void Hold() { Set(true); }
    void Release() { Set(false); }

    int calls() const { return Read(&Handle::State::calls); }
    int returned() const { return Read(&Handle::State::returned); }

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
