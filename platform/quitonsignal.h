#pragma once
// Ends the program's event loop when the session asks it to stop (SIGTERM at logout, SIGHUP when
// its terminal goes, Ctrl+C). The signal handler only writes a byte to a pipe; the event loop
// reads it and leaves, so main() returns normally. Windows are not asked to close: a rename under
// way runs to its end first, and the event loop is left once it returns.

#include <QObject>

class QSocketNotifier;

namespace korvan {

class QuitOnSignal : public QObject {
    Q_OBJECT

  public:
    // Installs the handlers; they stay until this object is destroyed.
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

  private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace korvan
