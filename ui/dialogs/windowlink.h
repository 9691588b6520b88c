// SPDX-License-Identifier: MIT
#pragma once
// What a thread that may outlive the windows still reaches of them: work it posts to a
// window-side object's event loop while that object is there, and answers it waits for from
// there, no longer than the object lives. A message is posted under the lock that the object's
// going also takes, so nothing is ever posted to an object that is gone.

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace korvan {

class WindowLink : public std::enable_shared_from_this<WindowLink> {
  public:
    // Work is run from the event loop of `receiver`'s thread, while it lives.
    static std::shared_ptr<WindowLink> To(QObject* receiver);

    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    // The window side: nothing is posted from now on, and every wait ends. The receiver calls it
    // before it goes.
    void Cut();

    // The thread's side: runs `work` from the receiver's event loop, unless the link has been
    // cut.
    void Post(std::function<void()> work);
    // As Post, then waits until `work` has run or the link is cut: true when it ran.
    bool Ask(std::function<void()> work);

  private:
    explicit WindowLink(QObject* receiver) : receiver_(receiver) {}

    std::mutex mutex_;
    std::condition_variable answered_;
    QObject* receiver_;  // null once cut
    std::uint64_t asked_ = 0;
    std::uint64_t answeredUpTo_ = 0;
};

}  // namespace korvan
