// SPDX-License-Identifier: MIT
#pragma once
// Calls that may never come back, made on a thread of their own.
//
// A volume whose server has stopped answering holds any thread that touches it in the kernel,
// where it can be neither cancelled nor killed until the server answers again. So such calls are
// made on a detached thread that owns nothing but the call and its answer: whoever asked can
// stop waiting at a deadline, and may go away, windows and event loop included, while the thread
// is still held. The thread then ends on its own, whenever the kernel lets it go; a process that
// has ended meanwhile has closed its windows and run its exit, and the kernel reaps it then.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace korvan {

template <typename Result>
class DetachedCall {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts `call` on a detached thread. A call that throws, or whose thread cannot be started,
    // never answers: to whoever waits it is a volume that does not answer.
    static std::shared_ptr<DetachedCall> Start(std::function<Result()> call) {
        std::shared_ptr<DetachedCall> self(new DetachedCall);
        try {
            std::thread([self, call = std::move(call)] {
                std::optional<Result> answer;
                try {
                    answer.emplace(call());
                } catch (...) {
                    return;
                }
                self->Answer(std::move(*answer));
            }).detach();
        } catch (const std::system_error&) {
        }
        return self;
    }

    DetachedCall(const DetachedCall&) = delete;
    DetachedCall& operator=(const DetachedCall&) = delete;

    bool answered() const {
        const std::lock_guard lock(mutex_);
        return answered_;
    }

    // The answer, waiting for it until `deadline` at most; nothing if it has not come by then, or
    // has been taken.
    std::optional<Result> AnswerBy(Clock::time_point deadline) const {
        std::unique_lock lock(mutex_);
        cameIn_.wait_until(lock, deadline, [this] { return answered_; });
        return answer_;
    }

    // As AnswerBy, but moves the answer out, for an answer too large to copy (a directory of a
    // million files): whoever asks after gets nothing.
    std::optional<Result> TakeAnswerBy(Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        cameIn_.wait_until(lock, deadline, [this] { return answered_; });
        return std::exchange(answer_, std::nullopt);
    }

    // `notify` runs once the answer is in: at once, on this thread, when it is in already,
    // otherwise on the call's thread with this call's lock held, so it must not use this call.
    // Returns the key that Forget takes.
    std::size_t Listen(std::function<void()> notify) {
        std::unique_lock lock(mutex_);
        if (answered_) {
            lock.unlock();
            notify();
            return 0;
        }
        listeners_.emplace(++lastKey_, std::move(notify));
        return lastKey_;
    }

    // After Forget returns, the listener given that key is never called and is not running.
    void Forget(std::size_t key) {
        const std::lock_guard lock(mutex_);
        listeners_.erase(key);
    }

  private:
    DetachedCall() = default;

    void Answer(Result answer) {
        const std::lock_guard lock(mutex_);
        answer_.emplace(std::move(answer));
        answered_ = true;
        cameIn_.notify_all();
        for (auto& [key, notify] : listeners_) {
            notify();
        }
        listeners_.clear();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable cameIn_;
    std::optional<Result> answer_;
    bool answered_ = false;  // also once the answer has been taken
    std::map<std::size_t, std::function<void()>> listeners_;
    std::size_t lastKey_ = 0;
};

// The calls still out, by what they ask: asking again while a call is still held in the kernel
// joins it instead of holding one more thread there. Not thread-safe: one thread asks.
template <typename Result>
class DetachedCalls {
  public:
    std::shared_ptr<DetachedCall<Result>> Start(const std::string& key,
                                                std::function<Result()> call) {
        std::erase_if(out_, [](const auto& entry) { return entry.second->answered(); });
        const auto out = out_.find(key);
        if (out != out_.end()) {
            return out->second;
        }
        auto started = DetachedCall<Result>::Start(std::move(call));
        out_.emplace(key, started);
        return started;
    }

  private:
    std::map<std::string, std::shared_ptr<DetachedCall<Result>>> out_;
};

}  // namespace korvan
