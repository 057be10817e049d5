// The lock file that keeps a data folder, or the pupils' commands on it, to one holder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "session/SessionLock.h"
#include "tests/support/NotAFile.h"

namespace {

using State = SessionLock::State;
using namespace std::chrono_literals;

// Every lock in these tests uses these timings. The cases below expect another computer's lock
// renewed 60 s ago to stand and one left for 180 s to be taken over, on either side of the two
// minutes given here. The renewal test expects a holder to touch its lock within one second.
constexpr SessionLock::Timing kTiming = {100ms, 2min};

// Each test gets its own temporary folder, which QTemporaryDir removes with the fixture. The
// helpers name files in it by their bare name, and the lock's name is the default.
class SessionLockTest : public ::testing::Test {
  protected:
    QString path(const char* name = "kestrova.lock") const { return dir.path() + '/' + name; }
    // The same path in the file system's encoding, for the POSIX calls below that take a char
    // pointer.
    QByteArray encoded(const char* name = "kestrova.lock") const {
        return QFile::encodeName(path(name));
    }
    void write(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read(const char* name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sets the lock's time (the link's own, for a link) this many seconds back.
    void age(qint64 seconds) const {
        // Access and modification times are both set to now minus the given seconds, so a negative
        // value dates the lock ahead: -600 puts it ten minutes in the future. AT_SYMLINK_NOFOLLOW
        // keeps a link's target, such as Save.dat or /dev/zero, untouched.
        timespec times[2];
        ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, encoded().constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    // lstat reports a link's own time. If it fails, the zero-initialised struct gives a time of 0,
    // which the renewal check below counts as not renewed.
    timespec modified() const {
        struct stat found {};
        ::lstat(encoded().constData(), &found);
        return found.st_mtim;
    }
    // Hidden and system entries are listed too, so any leftover from a lock attempt is seen.
    QStringList files() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(SessionLockTest, ALockLeftBehindIsTakenOverAndOneThatMayBeLiveIsNot) {
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray pid = QByteArray::number(::getpid());
    enum class Plant { File, Pipe, Link, Folder };
    struct Case {
        const char* name;
        Plant plant;
        QByteArray content;  // a file's bytes, or where a link points
        qint64 ageSeconds;
        State expected;
    };
    // Most kinds come in pairs, one just made and one ten minutes old, so each pair shows that age
    // alone decides whether an unreadable lock is taken over. A folder in the lock's place is
    // expected to fail rather than be taken over.
    const Case cases[] = {
        {"an empty lock, just made", Plant::File, "", 0, State::HeldByOther},
        {"an empty lock, ten minutes old", Plant::File, "", 600, State::Held},
        {"a damaged lock, just made", Plant::File, "\x01\x02 garbage", 0, State::HeldByOther},
        {"a damaged lock, ten minutes old", Plant::File, "\x01\x02 garbage", 600, State::Held},
        {"another computer's, renewed a minute ago", Plant::File, "4242\nkestrova\nanother-pc\n",
         60, State::HeldByOther},
        {"another computer's, not renewed for three minutes", Plant::File,
         "4242\nkestrova\nanother-pc\n", 180, State::Held},
        {"another computer's, dated ten minutes ahead", Plant::File, "4242\nkestrova\nanother-pc\n",
         -600, State::Held},
        {"a process of this computer that has ended", Plant::File,
         "2147483000\nkestrova\n" + host + "\n", 0, State::Held},
        {"this process's id, but a process started at another time", Plant::File,
         pid + "\nkestrova\n" + host + "\n" + QSysInfo::machineUniqueId() + "\n" +
             QSysInfo::bootUniqueId() + "\n1\n",
         0, State::Held},
        {"a lock far too long to be one", Plant::File, QByteArray(100000, '\n'), 600, State::Held},
        {"a pipe, just made", Plant::Pipe, {}, 0, State::HeldByOther},
        {"a pipe, ten minutes old", Plant::Pipe, {}, 600, State::Held},
        {"a link to an endless device, just made", Plant::Link, "/dev/zero", 0, State::HeldByOther},
        {"a link to an endless device, ten minutes old", Plant::Link, "/dev/zero", 600,
         State::Held},
        {"a link to Save.dat, just made", Plant::Link, "Save.dat", 0, State::HeldByOther},
        {"a link to Save.dat, ten minutes old", Plant::Link, "Save.dat", 600, State::Held},
        {"a folder, ten minutes old", Plant::Folder, {}, 600, State::Failed},
    };
    // All cases share one folder, so the end of each pass removes whatever it planted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Save.dat is rewritten on each pass, so every case can check that a link pointing at it
        // left its contents alone.
        write("Save.dat", "the pupil's progress");
        // The pipe lives in an optional so that it can be made only in its own case and closed
        // before the cleanup at the end of the pass.
        std::optional<PipeInTheWay> pipe;
        switch (c.plant) {
            case Plant::File:
                write("kestrova.lock", c.content);
                break;
            case Plant::Pipe:
                pipe.emplace(path());
                ASSERT_TRUE(pipe->made());
                break;
            case Plant::Link:
                ASSERT_EQ(::symlink(c.content.constData(), encoded().constData()), 0);
                break;
            case Plant::Folder:
                ASSERT_TRUE(QDir().mkdir(path()));
                break;
        }
        // Every kind is aged, including pipes, links and folders; an age of 0 leaves the time at
        // now.
        age(c.ageSeconds);
        {
            SessionLock lock(path(), kTiming);
            State state = State::Unlocked;
            // The attempt must finish within one second, so a pipe or a link to an endless device
            // cannot hold it up.
            EXPECT_LT(millisecondsOf([&] { state = lock.tryLock(); }), 1000);
            EXPECT_EQ(state, c.expected);
            if (state == State::Held) {
                EXPECT_TRUE(read("kestrova.lock").startsWith(pid + "\n"))
                    << "the lock now names this process";
            }
            EXPECT_EQ(read("Save.dat"), "the pupil's progress") << "a link's target is left alone";
            // Any name containing "kestrova.lock." counts. Joining the names into one string makes
            // a failure print exactly what was left.
            EXPECT_EQ(files().filter("kestrova.lock.").join(' ').toStdString(), "")
                << "nothing of the attempt is left beside the lock";
        }
        // Checked after the lock object has left its scope.
        if (c.expected == State::Held) {
            EXPECT_FALSE(QFileInfo::exists(path())) << "the lock goes when it is given up";
        }
        // The pipe is closed before the cleanup. A planted folder goes with removeRecursively, and
        // anything else with unlink, which removes a link itself and not its target.
        pipe.reset();
        QDir(path()).removeRecursively();
        ::unlink(encoded().constData());
    }
}

TEST_F(SessionLockTest, AHolderRenewsItsLockAndRemovesOnlyItsOwn) {
    SessionLock first(path(), kTiming);
    ASSERT_EQ(first.tryLock(), State::Held);
    // Ten minutes old, so the age alone would let it be taken over; only the holder being a live
    // process on this computer keeps it.
    age(600);

    SessionLock second(path(), kTiming);
    EXPECT_EQ(second.tryLock(), State::HeldByOther) << "a live process of this computer holds it";
    EXPECT_TRUE(second.holder().contains(QString::number(::getpid())))
        << second.holder().toStdString();
    // Polls up to 50 times at 20 ms, one second in all, until the lock's time is less than a
    // minute old again, showing that the holder overwrote the 600-second back-dating.
    const bool renewed = [&] {
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(20ms);
            if (std::chrono::seconds(::time(nullptr) - modified().tv_sec) < 60s) {
                return true;
            }
        }
        return false;
    }();
    EXPECT_TRUE(renewed) << "the holder touches its lock while it holds it";

    // Taken over meanwhile by other rules (a folder on a server): the holder leaves that lock be.
    write("kestrova.lock.other", "4242\nkestrova\nanother-pc\n");
    // rename replaces the lock in one step with a file naming another computer. The holder's
    // unlock must then leave that file in place instead of deleting whatever sits at the path.
    ASSERT_EQ(::rename(encoded("kestrova.lock.other").constData(), encoded().constData()), 0);
    first.unlock();
    EXPECT_EQ(read("kestrova.lock"), "4242\nkestrova\nanother-pc\n");

    ::unlink(encoded().constData());
    // With the lock removed, a waiting attempt of up to five seconds succeeds.
    EXPECT_EQ(second.tryLock(5s), State::Held);
}

TEST_F(SessionLockTest, ACommandWaitsForItsTurn) {
    SessionLock first(path(), kTiming);
    ASSERT_EQ(first.tryLock(), State::Held);
    // The thread frees the lock after 300 ms, while the second attempt is still inside its
    // five-second wait.
    std::jthread release([&] {
        std::this_thread::sleep_for(300ms);
        first.unlock();
    });
    SessionLock second(path(), kTiming);
    EXPECT_EQ(second.tryLock(5s), State::Held);
}

TEST_F(SessionLockTest, AnotherUsersLockIsLeftAloneAndSaidToBeTheirs) {
    // lchown to another owner needs root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    // A user id that no account needs: the lock is theirs whoever they are.
    constexpr uid_t kOtherUser = 4242;
    write("kestrova.lock", "");
    ASSERT_EQ(::lchown(encoded().constData(), kOtherUser, kOtherUser), 0);
    // An empty lock ten minutes old is taken over when it belongs to this user (see the first
    // test), so only its owner stops it here.
    age(600);

    SessionLock lock(path(), kTiming);
    EXPECT_EQ(lock.tryLock(), State::HeldByAnotherUser);
    EXPECT_TRUE(lock.holder().contains("4242")) << lock.holder().toStdString();
    struct stat found {};
    ASSERT_EQ(::lstat(encoded().constData(), &found), 0);
    EXPECT_EQ(found.st_uid, kOtherUser) << "the other user's file stays where it is";
}

}  // namespace
