// SPDX-License-Identifier: MIT
#include "runstate.h"

#include <utility>

#include "quitonsignal.h"

namespace korvan {

// Publishes a run's progress: the run's side writes through Starting, Continue and CameBack, and
// Now assembles a reading. Starting puts an index in underWay_, and the other two reset it to
// None. Stop only sets a flag, which the run learns of from Continue's result.
RunState::ClockSource RunState::SteadyClock() {
    return [] { return Clock::now(); };
}

RunState::RunState(std::size_t total, ClockSource clock)
    : clock_(clock ? std::move(clock) : SteadyClock()), startedAt_(clock_()), total_(total) {}

void RunState::Starting(std::size_t index) {
    askedAt_.store(clock_().time_since_epoch().count(), std::memory_order_relaxed);
    // Stored after askedAt_ with release order, so a reader that acquires this index never pairs
    // it with an earlier file's time.
    underWay_.store(index, std::memory_order_release);
}

bool RunState::Continue(std::size_t done, std::size_t /*total*/) {
    done_.store(done, std::memory_order_relaxed);
    underWay_.store(None, std::memory_order_release);
    return !stopAsked();
}

void RunState::CameBack() {
    underWay_.store(None, std::memory_order_release);
}

void RunState::Stop() {
    stop_.store(true);
}

bool RunState::stopAsked() const {
    return stop_.load() || StopSignalled();
}

RunState::Reading RunState::Now() const {
    Reading reading;
    const Clock::time_point now = clock_();
    reading.total = total_;
    reading.elapsed = now - startedAt_;
    const std::size_t underWay = underWay_.load(std::memory_order_acquire);
    reading.done = done_.load(std::memory_order_relaxed);
    if (underWay != None) {
        reading.underWay = underWay;
        const Clock::time_point askedAt{Clock::duration(askedAt_.load(std::memory_order_relaxed))};
        // The clock was read before the index, so a rename begun in between has a later askedAt
        // and counts as zero, not negative.
        reading.underWayFor = now > askedAt ? now - askedAt : Clock::duration::zero();
    }
    return reading;
}

}  // namespace korvan
