// SPDX-License-Identifier: MIT
#pragma once
// Ends the program when the session asks it to stop (SIGTERM at logout, SIGHUP when its
// terminal goes, Ctrl+C) as the user would: a rename run under way is stopped as by its Stop
// button, after the file it is renaming, and the event loop is then left with status 0, so
// main() returns normally. Windows are not asked to close: during a run the extension dialog and
// the progress window refuse to, and one refusal would call the whole quit off. Nothing needs
// the windows to stay: the run works on a thread of its own from a copy of its job, as it does
// when QUIT closes the windows during a run.
//
// The signal handler only sets the flag StopSignalled() reads and writes a byte to a pipe; the
// run asks the flag after each file, and the event loop reads the pipe and calls
// QCoreApplication::exit(0). exit() ends every event loop, nested ones too: a message box open
// at the signal returns at once, as if dismissed, and any box opened after it returns without
// showing. That is the stop the session asks for: it kills the program a few seconds after
// SIGTERM, and a box waiting for a reader would only hold the program until then. The message
// box adapter writes what such a box had to say to the standard error, which the session keeps.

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

// True once a stop signal has come in while a QuitOnSignal was installed; safe to ask at any
// moment, also between two files of a run that lets no events in.
bool StopSignalled();

}  // namespace korvan
