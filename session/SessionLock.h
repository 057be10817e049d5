#pragma once

#include <chrono>
#include <memory>

#include <sys/stat.h>
#include <sys/types.h>

#include <QString>

// A lock file that keeps something (a data folder, the pupils' commands on it) to one holder at a
// time, also across computers that share the folder on a server but no file lock and no clock.
//
// The lock names its holder: process id, program, computer, the computer's machine and boot ids
// and the process's start time, one a line (the first five as Qt's own lock files have them). It is
// written whole into a file of its own and then linked into place, so a lock is never seen half
// written, and its holder renews it (touches its time) while it holds it.
//
// A lock of this computer is as live as the process it names. Any other lock (one of another
// computer, or one that is empty, damaged or not a plain file) cannot be checked that way: it
// counts until it has not been renewed for a while, judged by the folder's own file times (the
// time of a file this object has just made beside it), never by this computer's clock. A lock
// that belongs to another user is left alone and said to be theirs. Only plain files are read,
// and no further than a lock reaches; a lock that is a symbolic link is removed as a link, and
// what it points to is never opened.
class SessionLock {
  public:
    struct Timing {
        std::chrono::milliseconds renewEvery;
        // A lock that cannot be checked and has not been renewed for this long was left behind.
        std::chrono::milliseconds staleAfter;
    };

    enum class State {
        Unlocked,
        Held,
        HeldByOther,        // a live holder, or a lock renewed lately that cannot be checked
        HeldByAnotherUser,  // the lock file is another user's: it is left as it is
        Failed,             // no lock could be made, e.g. in a folder that cannot be written to
    };

    SessionLock(QString path, Timing timing);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    // One attempt to take the lock.
    State tryLock();
    // Attempts again while another holder has it, for at most `patience`.
    State tryLock(std::chrono::milliseconds patience);
    // Gives the lock up; the file goes only when it is still this object's.
    void unlock();

    State state() const { return state_; }
    const QString& path() const { return path_; }
    // Who holds the lock, in words, after HeldByOther or HeldByAnotherUser: "process 42 on
    // computer pc-7", or the user the file belongs to.
    const QString& holder() const { return holder_; }
    // Why no lock could be made, after Failed.
    const QString& failure() const { return failure_; }

  private:
    enum class Judgement { Live, Stale, AnotherUser, InTheWay, Vanished };
    struct Renewal;

    State attempt();
    Judgement judge(const struct stat& lock, const struct stat& now);
    bool removeStale(const struct stat& judged);
    State hold(const struct stat& file);
    void renew();

    QString path_;
    Timing timing_;
    State state_ = State::Unlocked;
    QString holder_;
    QString failure_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::unique_ptr<Renewal> renewal_;
};
