// SPDX-License-Identifier: MIT
#pragma once
// What a run's thread and the windows share of its progress: the files done, the file whose
// rename has been asked and since when, and the stop asked for. Kept in atomics, so that neither
// side ever waits for the other: the thread may be held in the kernel by a volume that does not
// answer while the windows read the state, and the windows may be gone while the thread writes it.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>

#include "renamerun.h"

namespace korvan {

class RunState : public RenameProgress {
  public:
    using Clock = std::chrono::steady_clock;
    // Read by both sides; must be safe to call from any thread.
    using ClockSource = std::function<Clock::time_point()>;

    // The real steady clock.
    static ClockSource SteadyClock();

    // A run of `total` files that starts now, by `clock` (the steady clock when empty).
    explicit RunState(std::size_t total, ClockSource clock = {});

    // The run's side.
    void Starting(std::size_t index) override;
    // False once a stop has been asked for, here or by a stop signal from the session.
    bool Continue(std::size_t done, std::size_t total) override;
    // The rename under way has come back, failed: the run now reports it and waits for no volume.
    void CameBack();

    // Either side: the run ends after the file under way.
    void Stop();
    bool stopAsked() const;

    struct Reading {
        std::size_t done = 0;
        std::size_t total = 0;
        // The entry whose rename has been asked and has not come back, if any, and for how long.
        std::optional<std::size_t> underWay;
        Clock::duration underWayFor{};
        Clock::duration elapsed{};  // since the run started
    };
    Reading Now() const;

    Clock::time_point now() const { return clock_(); }

  private:
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

    const ClockSource clock_;
    const Clock::time_point startedAt_;
    const std::size_t total_;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> underWay_{None};
    std::atomic<Clock::rep> askedAt_{0};  // clock_ time of the rename under way
    std::atomic<bool> stop_{false};
};

}  // namespace korvan
