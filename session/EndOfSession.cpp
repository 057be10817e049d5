/*
 * Turns the ways a session can end into calls of the three callbacks, run from the event loop or
 * at exit. The signal handler only writes one byte into one end of a socket pair. A notifier on
 * the other end reads that byte in the event loop and calls signalled there, so no callback runs
 * inside the handler. The pipe ends and the atexit pointer are static because a handler and an
 * atexit function can take no captures.
 */
#include "session/EndOfSession.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

}  // namespace

EndOfSession::EndOfSession(QGuiApplication& app, Callbacks callbacks)
    : callbacks_(std::move(callbacks)) {
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &context_,
                     [this](QSessionManager&) { callbacks_.saveRequested(); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe_) == 0) {
        terminateNotifier_ =
            std::make_unique<QSocketNotifier>(signalPipe_[1], QSocketNotifier::Read);
        QObject::connect(terminateNotifier_.get(), &QSocketNotifier::activated, &context_, [this] {
            char byte = 0;
            [[maybe_unused]] const auto read = ::read(signalPipe_[1], &byte, 1);
            // Turned off after the first byte, so later signals lead to no second call of
            // signalled.
            terminateNotifier_->setEnabled(false);
            callbacks_.signalled();
        });
        struct sigaction action {};
        action.sa_handler = [](int) {
            // errno is saved and put back because write may change it under the code the signal
            // interrupted.
            const int saved = errno;
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write(signalPipe_[0], &byte, 1);
            errno = saved;
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kSignals) {
            // Started to outlive its terminal (nohup, or in the background of a script), the
            // program keeps ignoring what it was told to ignore.
            struct sigaction inherited {};
            if (signal == SIGTERM || ::sigaction(signal, nullptr, &inherited) != 0 ||
                inherited.sa_handler != SIG_IGN) {
                ::sigaction(signal, &action, nullptr);
            }
        }
    }
    atExit_ = &callbacks_.atExit;
    std::atexit([] {
        if (atExit_ != nullptr) {
            std::function<void()>* atExit = atExit_;
            // Cleared before the call, so the callback runs at most once.
            atExit_ = nullptr;
            (*atExit)();
        }
    });
}

EndOfSession::~EndOfSession() {
    // Cleared first: the atexit function outlives this object and would otherwise call into the
    // freed callbacks_.
    atExit_ = nullptr;
    for (const int signal : kSignals) {
        struct sigaction current {};
        // Signals left ignored stay ignored; the others lose the handler that writes into the pipe
        // closed below.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            ::signal(signal, SIG_DFL);
        }
    }
    terminateNotifier_.reset();
    for (int& end : signalPipe_) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}
