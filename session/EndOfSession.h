#pragma once

#include <functional>
#include <memory>

#include <QObject>

class QGuiApplication;
class QSocketNotifier;

// What a close keeps is kept also when the session ends without the close button: at the
// session manager's request to save (before a logout), at SIGTERM (a logout or shutdown without
// session management), SIGHUP (the terminal it was started from closed), SIGINT and SIGQUIT
// (Ctrl+C and Ctrl+\ there), and when the connection to the display breaks, after which Qt ends
// the program through exit() with no window left to close or to tell of a failure in.
class EndOfSession {
  public:
    struct Callbacks {
        std::function<void()> saveRequested;  // by the session manager; the program goes on
        std::function<void()> signalled;      // one of the signals came: the program is to end
        std::function<void()> atExit;         // the program ends through exit()
    };

    EndOfSession(QGuiApplication& app, Callbacks callbacks);
    ~EndOfSession();
    EndOfSession(const EndOfSession&) = delete;
    EndOfSession& operator=(const EndOfSession&) = delete;

  private:
    static inline int signalPipe_[2] = {-1, -1};
    static inline std::function<void()>* atExit_ = nullptr;
    Callbacks callbacks_;
    QObject context_;
    std::unique_ptr<QSocketNotifier> terminateNotifier_;
};
