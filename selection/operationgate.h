// SPDX-License-Identifier: MIT
#pragma once
// Work that must not run under an operation that is half done.

#include <QObject>
#include <functional>
#include <utility>
#include <vector>

namespace korvan {

// A message box or a run's progress window lets events in, and with them changes of the mount
// table and the late answers of volumes. Each operation that may let events in holds the gate
// while it runs; work that would move the browser under it waits until the last hold has ended
// and runs then, in the order it came.
class OperationGate {
  public:
    enum class Work { MountTable, DriveAnswer };

    class Hold {
      public:
        explicit Hold(OperationGate& gate);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        OperationGate& gate_;
        int uncaught_;  // exceptions in flight when the hold began
    };

    // Work left by a hold that ends in an exception is posted to `context`'s event loop.
    explicit OperationGate(QObject* context) : context_(context) {}

    bool held() const { return holds_ > 0; }

    // Runs `work` at once when nothing holds the gate, otherwise when the last hold has ended;
    // it replaces any work of the same kind still waiting.
    void Run(Work kind, std::function<void()> work);
    // Drops the waiting work of `kind`, if any.
    void Drop(Work kind);
    bool waiting(Work kind) const;

  private:
    void RunWaiting();

    QObject* context_;
    int holds_ = 0;
    std::vector<std::pair<Work, std::function<void()>>> waiting_;
};

}  // namespace korvan
