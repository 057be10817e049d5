// The call of a second copy to the running copy of the same data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "session/CopyCall.h"
#include "tests/support/NotAFile.h"

namespace {

using namespace std::chrono_literals;

TEST(CopyCall, ACallerWaitsALittleOnlyForACopyTooBusyToLetItIn) {
    QTemporaryDir runtime;
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString folder = runtime.path() + "/data/Kestrova/";
    // A running copy busy with something else: its event loop does not come round to answer.
    auto busy = std::make_unique<CopyCall>(folder, [] {});
    const QStringList sockets = QDir(runtime.path()).entryList({"kestrova-*.call"}, QDir::System);
    ASSERT_EQ(sockets.size(), 1);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(runtime.path() + '/' + sockets.constFirst());
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    // Other callers fill its queue.
    std::vector<int> waiting;
    for (int i = 0; i < 32; ++i) {
        const int caller = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(caller, 0);
        waiting.push_back(caller);
        if (::connect(caller, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ASSERT_EQ(errno, EAGAIN) << std::strerror(errno);
            break;
        }
    }

    std::future<bool> answered;
    const long long took = millisecondsOf([&] {
        answered =
            std::async(std::launch::async, [&] { return CopyCall::callRunningCopy(folder); });
        if (answered.wait_for(15s) != std::future_status::ready) {
            // Closing the copy's socket lets a caller that waits without end go.
            busy.reset();
        }
    });
    EXPECT_FALSE(answered.get()) << "a copy that does not answer showed nothing";
    EXPECT_LT(took, 6000) << "the caller shows the message itself after a while";

    for (const int caller : waiting) {
        ::close(caller);
    }
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

}  // namespace
