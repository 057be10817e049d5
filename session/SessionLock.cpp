/*
 * Takes and keeps a lock file with POSIX calls: attempt writes this process's record into a file
 * of its own, hard-links it to the lock's path and, when a lock is already there, has judge decide
 * whether it is live, another user's or stale. A stale lock is moved aside by removeStale and the
 * link is tried again, for at most four rounds. Once held, hold starts a thread that touches the
 * lock's time every renewEvery, and unlock stops that thread before removing the file. The held
 * file is known by its device and inode, so renew and unlock leave alone a lock that another
 * process has put in its place.
 */
#include "session/SessionLock.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <QByteArrayList>
#include <QFile>
#include <QSysInfo>

namespace {

// A lock holds six short lines; anything longer is no lock of ours.
constexpr qsizetype kLongestLock = 1024;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// At most `limit` bytes of a small file of /proc or of a lock, opened without waiting and never
// through a link.
std::optional<QByteArray> readSmallFile(const QByteArray& path, qsizetype limit,
                                        const struct stat* expected = nullptr) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a FIFO in the file's
    // place from blocking it; the S_ISREG check below then turns such files away.
    const int fd =
        ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (expected != nullptr && !sameFile(opened, *expected))) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than limit is read, so a caller can tell a file longer than limit by a size of
    // limit + 1: a 1025-byte lock gives 1025 bytes against kLongestLock of 1024.
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qsizetype length = 0;
    while (length < bytes.size()) {
        const ssize_t got =
            ::read(fd, bytes.data() + length, static_cast<size_t>(bytes.size() - length));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        length += got;
    }
    ::close(fd);
    bytes.truncate(length);
    return bytes;
}

// The time since boot at which a process started, in clock ticks, from /proc: with the boot's id
// it tells a process from a later one that got the same id.
QByteArray startOf(qint64 pid) {
    const auto stat = readSmallFile("/proc/" + QByteArray::number(pid) + "/stat", 4096);
    if (!stat) {
        return {};
    }
    // The name in brackets may hold spaces; the fields after it are plain numbers and letters,
    // the start time the 20th of them.
    const qsizetype nameEnd = stat->lastIndexOf(')');
    if (nameEnd < 0) {
        return {};
    }
    const QByteArrayList fields = stat->mid(nameEnd + 1).simplified().split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

QByteArray programOf(qint64 pid) {
    const auto comm = readSmallFile("/proc/" + QByteArray::number(pid) + "/comm", 64);
    return comm ? comm->trimmed() : QByteArray();
}

// Who a lock names.
struct Holder {
    qint64 pid = 0;
    QByteArray program;
    QByteArray host;
    QByteArray machine;  // empty in locks of programs before Qt 5.10
    QByteArray boot;
    QByteArray start;  // empty in Qt's own lock files
};

// Each of the six fields ends in a newline, the last one too, which parse requires of a whole
// lock; empty fields stay as empty lines so the later ones keep their places.
QByteArray contentOf(const Holder& holder) {
    return QByteArray::number(holder.pid) + '\n' + holder.program + '\n' + holder.host + '\n' +
           holder.machine + '\n' + holder.boot + '\n' + holder.start + '\n';
}

Holder thisProcess() {
    const qint64 pid = ::getpid();
    return {pid,
            programOf(pid),
            QSysInfo::machineHostName().toUtf8(),
            QSysInfo::machineUniqueId(),
            QSysInfo::bootUniqueId(),
            startOf(pid)};
}

// A lock without its final newline, with fewer than three lines, with a pid that is no positive
// number or with no host is refused; lines after the third are optional, value giving an empty
// field when one is absent.
std::optional<Holder> parse(const QByteArray& bytes) {
    if (!bytes.endsWith('\n')) {
        return std::nullopt;
    }
    const QByteArrayList lines = bytes.chopped(1).split('\n');
    if (lines.size() < 3) {
        return std::nullopt;
    }
    Holder holder;
    bool number = false;
    holder.pid = lines.at(0).toLongLong(&number);
    holder.program = lines.at(1);
    holder.host = lines.at(2);
    if (!number || holder.pid <= 0 || holder.host.isEmpty()) {
        return std::nullopt;
    }
    holder.machine = lines.value(3);
    holder.boot = lines.value(4);
    holder.start = lines.value(5);
    return holder;
}

bool ofThisComputer(const Holder& holder, const Holder& self) {
    return holder.host == self.host && (holder.machine.isEmpty() || holder.machine == self.machine);
}

// A boot id other than this one means the holder died with that boot. Otherwise the start time,
// when given, tells a live holder from a later process that got its pid; without it only the
// program name is compared, and a lock naming no program counts as not running.
bool runs(const Holder& holder, const Holder& self) {
    if (!holder.boot.isEmpty() && holder.boot != self.boot) {
        return false;
    }
    if (!holder.start.isEmpty()) {
        return startOf(holder.pid) == holder.start;
    }
    return !holder.program.isEmpty() && programOf(holder.pid) == holder.program;
}

// The result may be negative. Seconds and nanoseconds are subtracted apart: from 10.9 s to 11.1 s
// gives 1000 + (100000000 - 900000000) / 1000000 = 200.
qint64 millisecondsBetween(const timespec& earlier, const timespec& later) {
    return (static_cast<qint64>(later.tv_sec) - earlier.tv_sec) * 1000 +
           (static_cast<qint64>(later.tv_nsec) - earlier.tv_nsec) / 1000000;
}

QString userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return QStringLiteral("user %1").arg(uid);
}

// A name of the lock's folder that is this process's alone, also beside other computers.
QString ownName(const QString& path, const char* what) {
    QString host = QSysInfo::machineHostName();
    for (QChar& c : host) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-')) {
            c = QLatin1Char('_');
        }
    }
    return path + QLatin1Char('.') + QLatin1String(what) + QLatin1Char('-') + host +
           QLatin1Char('-') + QString::number(::getpid());
}

}  // namespace

struct SessionLock::Renewal {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::jthread thread;  // last: stopped and joined first
};

SessionLock::SessionLock(QString path, Timing timing) : path_(std::move(path)), timing_(timing) {}

SessionLock::~SessionLock() {
    unlock();
}

SessionLock::State SessionLock::tryLock() {
    if (state_ != State::Held) {
        holder_.clear();
        failure_.clear();
        state_ = attempt();
    }
    return state_;
}

// Polls every 50 ms and makes at least one attempt even with zero patience; only HeldByOther is
// retried, and any other state is returned at once.
SessionLock::State SessionLock::tryLock(std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (tryLock() == State::HeldByOther && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return state_;
}

SessionLock::State SessionLock::attempt() {
    const QByteArray lock = encoded(path_);
    const QByteArray own = encoded(ownName(path_, "new"));
    int fd = ::open(own.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Left by a process of this computer with this id, which is this one now.
        ::unlink(own.constData());
        fd = ::open(own.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        failure_ = reasonOf(errno);
        return State::Failed;
    }
    const Holder self = thisProcess();
    const QByteArray content = contentOf(self);
    // The stat of this freshly written file gives the folder's own current time and this process's
    // uid; judge measures a lock's age and owner against it, not against this computer's clock.
    struct stat now {};
    const bool written =
        ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size() &&
        ::fstat(fd, &now) == 0;
    const int writeError = errno;
    ::close(fd);
    // HeldByOther stays the result when a live lock is found, or when four rounds pass without the
    // lock being taken or the attempt settling.
    State result = State::HeldByOther;
    if (!written) {
        failure_ = reasonOf(writeError);
        result = State::Failed;
    }
    bool settled = !written;
    for (int round = 0; !settled && round < 4; ++round) {
        settled = true;
        // link fails with EEXIST whenever the lock's path exists, so only one process can put its
        // file there, and that file is already whole.
        if (::link(own.constData(), lock.constData()) == 0) {
            result = hold(now);
            break;
        }
        const int linkError = errno;
        struct stat ownAfter {};
        // Over NFS a link that was made may still report a failure.
        if (linkError != EEXIST && ::lstat(own.constData(), &ownAfter) == 0 &&
            ownAfter.st_nlink == 2) {
            result = hold(now);
            break;
        }
        if (linkError == EPERM || linkError == ENOSYS || linkError == EOPNOTSUPP) {
            // A file system without links (a memory stick's FAT): the lock is made in place, and
            // is seen empty for a moment, which counts as held.
            const int made = ::open(lock.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (made >= 0) {
                struct stat file {};
                const bool whole = ::write(made, content.constData(),
                                           static_cast<size_t>(content.size())) == content.size() &&
                                   ::fstat(made, &file) == 0;
                ::close(made);
                if (whole) {
                    result = hold(file);
                } else {
                    ::unlink(lock.constData());
                    failure_ = reasonOf(errno);
                    result = State::Failed;
                }
                break;
            }
            if (errno != EEXIST) {
                failure_ = reasonOf(errno);
                result = State::Failed;
                break;
            }
        } else if (linkError != EEXIST) {
            failure_ = reasonOf(linkError);
            result = State::Failed;
            break;
        }
        struct stat found {};
        if (::lstat(lock.constData(), &found) != 0) {
            settled = false;  // gone meanwhile
            continue;
        }
        switch (judge(found, now)) {
            case Judgement::Live:
                break;
            case Judgement::AnotherUser:
                result = State::HeldByAnotherUser;
                break;
            case Judgement::InTheWay:
                failure_ = QStringLiteral("a folder is in the lock's place");
                result = State::Failed;
                break;
            case Judgement::Stale:
                // A removed stale lock leaves the round unsettled, so the link is tried again; one
                // that could not be removed ends the rounds with HeldByOther.
                settled = !removeStale(found);
                break;
            case Judgement::Vanished:
                settled = false;
                break;
        }
    }
    ::unlink(own.constData());
    return result;
}

SessionLock::Judgement SessionLock::judge(const struct stat& lock, const struct stat& now) {
    if (lock.st_uid != now.st_uid) {
        holder_ = userName(lock.st_uid);
        return Judgement::AnotherUser;
    }
    if (S_ISDIR(lock.st_mode)) {
        return Judgement::InTheWay;
    }
    if (S_ISREG(lock.st_mode)) {
        const auto bytes = readSmallFile(encoded(path_), kLongestLock, &lock);
        struct stat again {};
        // Only a read that failed on a path that is gone counts as vanished; a replaced or
        // unreadable file falls through to the age test.
        if (!bytes && ::lstat(encoded(path_).constData(), &again) != 0) {
            return Judgement::Vanished;
        }
        const bool whole = bytes && bytes->size() <= kLongestLock;
        if (const auto holder = whole ? parse(*bytes) : std::nullopt) {
            holder_ = QStringLiteral("process %1 on computer %2")
                          .arg(holder->pid)
                          .arg(QString::fromUtf8(holder->host));
            const Holder self = thisProcess();
            if (ofThisComputer(*holder, self)) {
                return runs(*holder, self) ? Judgement::Live : Judgement::Stale;
            }
        }
    }
    // Another computer's, or one that says nothing: only its time tells whether it is renewed.
    // A time far ahead was not set by a holder renewing it either.
    const qint64 age = millisecondsBetween(lock.st_mtim, now.st_mtim);
    const qint64 stale = timing_.staleAfter.count();
    return age > stale || age < -stale ? Judgement::Stale : Judgement::Live;
}

// Returns true when the judged lock is gone, so the caller tries again, and false when the lock
// stays. A rename that finds nothing there counts as gone.
bool SessionLock::removeStale(const struct stat& judged) {
    // Moved aside first, so that a lock another process has just put in its place is not the
    // one removed.
    const QByteArray aside = encoded(ownName(path_, "stale"));
    if (::rename(encoded(path_).constData(), aside.constData()) != 0) {
        return errno == ENOENT;
    }
    struct stat moved {};
    if (::lstat(aside.constData(), &moved) == 0 && sameFile(moved, judged)) {
        ::unlink(aside.constData());
        return true;
    }
    // A lock that is not the one judged was moved aside by mistake and is linked back, which fails
    // rather than overwrites when a newer lock already stands there.
    if (::link(aside.constData(), encoded(path_).constData()) == 0) {
        ::unlink(aside.constData());
    }
    return false;
}

SessionLock::State SessionLock::hold(const struct stat& file) {
    device_ = file.st_dev;
    inode_ = file.st_ino;
    holder_.clear();
    renewal_ = std::make_unique<Renewal>();
    Renewal* renewal = renewal_.get();
    renewal->thread = std::jthread([this, renewal](std::stop_token stop) {
        std::unique_lock guard(renewal->mutex);
        while (true) {
            renewal->wake.wait_for(guard, stop, timing_.renewEvery, [] { return false; });
            if (stop.stop_requested()) {
                return;
            }
            renew();
        }
    });
    return State::Held;
}

// The lock's time is set to now only while the path still holds this object's inode; a lock
// removed or replaced by another process is not touched.
void SessionLock::renew() {
    const QByteArray lock = encoded(path_);
    struct stat found {};
    if (::lstat(lock.constData(), &found) == 0 && found.st_dev == device_ &&
        found.st_ino == inode_) {
        ::utimensat(AT_FDCWD, lock.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
    }
}

void SessionLock::unlock() {
    // The renewal thread is stopped and joined before the file goes, so it cannot touch the lock
    // during or after its removal.
    renewal_.reset();
    if (state_ == State::Held) {
        const QByteArray lock = encoded(path_);
        struct stat found {};
        if (::lstat(lock.constData(), &found) == 0 && found.st_dev == device_ &&
            found.st_ino == inode_) {
            ::unlink(lock.constData());
        }
    }
    state_ = State::Unlocked;
}
