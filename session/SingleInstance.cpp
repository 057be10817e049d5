#include "session/SingleInstance.h"

#include <QDir>

#include "pupils/Roster.h"
#include "session/SessionTexts.h"

SingleInstance::SingleInstance(const QString& dataFolder) : dataFolder_(dataFolder) {
    // Without the folder there is no lock to take; the start-up then reports why.
    if (!QDir().mkpath(dataFolder_)) {
        return;
    }
    lock_ = std::make_unique<SessionLock>(dataFolder_ + QLatin1String(kLockFileName), kTiming);
    state_ = lock_->tryLock();
    holder_ = lock_->holder();
    if (state_ == SessionLock::State::Held) {
        // Every pupil's, the first pupil's at the top of the folder among them.
        pupils::Roster(dataFolder_, QString()).removeUnfinishedWrites();
        return;
    }
    // A folder that cannot be written to takes no lock, and no copy can write into it either:
    // this copy goes on and reports what fails.
    lock_.reset();
}

QString SingleInstance::refusalMessage() const {
    const Language language = storedLanguage(dataFolder_).value_or(Language::Russian);
    if (lockOfAnotherUser()) {
        return fileMessage(language, kMessageLockOfAnotherUser)
            .arg(dataFolder_ + QLatin1String(kLockFileName), holder_);
    }
    return alreadyOpenMessage(language);
}

QString SingleInstance::alreadyOpenMessage(Language language) {
    return fileMessage(language, kMessageAlreadyOpen);
}
