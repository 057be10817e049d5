// The session's end: a signal reaches the event loop as a call, and goes back to its default
// once the session is over.
#include <gtest/gtest.h>

#include <csignal>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include "session/EndOfSession.h"

namespace {

TEST(EndOfSession, ASignalIsAnsweredInTheEventLoopAndThenLeftToItsDefault) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        int signalled = 0;
        {
            const EndOfSession end(*app, {.saveRequested = [] {},
                                          .signalled = [&signalled] { ++signalled; },
                                          .atExit = [] {}});
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_EQ(signalled, 0) << "not from inside the signal handler";
            const QDeadlineTimer deadline(5000);
            while (signalled == 0 && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            EXPECT_EQ(signalled, 1);
        }
        struct sigaction after {};
        ASSERT_EQ(::sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_DFL);
    }
}

}  // namespace
