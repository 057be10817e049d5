#pragma once

#include <memory>

#include <QString>

#include "app/Texts.h"
#include "session/SessionLock.h"

// Keeps a second copy of the program away from a data folder that a running copy uses, so that
// two copies never overwrite each other's progress; the one lock covers every pupil's files. The
// lock is a file in the data folder, held (and renewed) for the life of this object. A lock that
// no running copy holds any more (after a crash or a power cut, or one copied in with the folder
// from another computer) is taken over.
class SingleInstance {
  public:
    static constexpr const char* kLockFileName = "kestrova.lock";
    // A running copy renews its lock this often; one of another computer that has not been
    // renewed for the longer time is a dead computer's.
    static constexpr SessionLock::Timing kTiming = {std::chrono::seconds(30),
                                                    std::chrono::minutes(2)};

    // dataFolder ends in a separator; it is created when missing, as the start-up would.
    explicit SingleInstance(const QString& dataFolder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another running copy holds the folder. This copy has then changed nothing in it.
    bool anotherCopyRuns() const { return state_ == SessionLock::State::HeldByOther; }
    // True when the folder's lock file belongs to another user: it is left alone, and this copy
    // has changed nothing in the folder either.
    bool lockOfAnotherUser() const { return state_ == SessionLock::State::HeldByAnotherUser; }
    // Who holds the lock, in words, in either case.
    const QString& holder() const { return holder_; }

    // Tells the pupil why this copy does not open the folder, in the language of the pupil
    // chosen last in it (Russian when it cannot be read).
    QString refusalMessage() const;
    // Tells the pupil that the program is already open, in the language given.
    static QString alreadyOpenMessage(Language language);

  private:
    QString dataFolder_;
    std::unique_ptr<SessionLock> lock_;
    SessionLock::State state_ = SessionLock::State::Failed;
    QString holder_;
};
