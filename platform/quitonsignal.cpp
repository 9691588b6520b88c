// SPDX-License-Identifier: MIT
#include "quitonsignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace korvan {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
// A signal handler can reach nothing but globals: the flag it sets, and the pipe it writes to,
// read by the event loop.
volatile std::sig_atomic_t stopSignalled = 0;
int pipeEnds[2] = {-1, -1};

extern "C" void WakeEventLoop(int) {
    const int saved = errno;
    stopSignalled = 1;
    const char byte = 1;
    // A full pipe already holds a pending quit.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {
    stopSignalled = 0;
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // the default action stays: the program simply ends
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignal::Drain);
    struct sigaction action = {};
    action.sa_handler = WakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

QuitOnSignal::~QuitOnSignal() {
    if (notifier_ == nullptr) {
        return;
    }
    for (const int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    stopSignalled = 0;
}

void QuitOnSignal::Drain() {
    char bytes[16];
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    // exit(), not quit(): quit() asks the windows to close, and the ones that refuse during a run
    // would call it off. A run under way has seen the flag and stops.
    QCoreApplication::exit(0);
}

bool StopSignalled() {
    return stopSignalled != 0;
}

}  // namespace korvan
