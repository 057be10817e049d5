#include "session/PupilCommands.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "app/Texts.h"
#include "session/SessionLock.h"
#include "session/SessionTexts.h"
#include "session/SingleInstance.h"

namespace {

// A command waits this long for another command on the same folder to end.
constexpr std::chrono::milliseconds kCommandWait = std::chrono::seconds(5);
// A command holds its turn for seconds, renewing it meanwhile: a lock that cannot be checked and
// has not been renewed for half a minute was left behind.
constexpr SessionLock::Timing kCommandTiming = {std::chrono::seconds(5), std::chrono::seconds(30)};

// Who holds a lock, for a message: the process named in it, or what becomes of a lock that names
// none.
QString holderInWords(Language language, const QString& holder, const QString& lockFile,
                      SessionLock::Timing timing) {
    if (!holder.isEmpty()) {
        return holder;
    }
    return sessionText(language, kSessionLockNamesNoHolder)
        .arg(lockFile)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(timing.staleAfter).count());
}

QString anotherUsersLock(Language language, const QString& lockFile, const QString& user) {
    return sessionText(language, kSessionLockOfAnotherUser).arg(lockFile, user);
}

CommandOutcome failed(const QString& message) {
    return {1, {}, message + QLatin1Char('\n')};
}

CommandOutcome done(const QString& message) {
    return {0, message + QLatin1Char('\n'), {}};
}

CommandOutcome fileFailed(Language language, SessionText what,
                          const persistence::FileFailure& failure) {
    return failed(sessionText(language, what).arg(failure.path, failure.reason));
}

QString nameRefusal(Language language, const QString& name, pupils::NameProblem problem) {
    return sessionText(language, kSessionNameRefused).arg(name, nameProblemText(language, problem));
}

QString unknownPupil(Language language, const QString& typed,
                     const std::vector<pupils::Pupil>& known) {
    QString message = sessionText(language, kSessionUnknownPupil).arg(typed);
    for (const pupils::Pupil& pupil : known) {
        message += QLatin1Char('\n') + pupil.name;
    }
    return message;
}

CommandOutcome list(const pupils::Roster& roster) {
    QString names;
    for (const pupils::Pupil& pupil : roster.pupils()) {
        names += pupil.name + QLatin1Char('\n');
    }
    return {0, names, {}};
}

CommandOutcome add(Language language, const pupils::Roster& roster, const QString& typed) {
    const QString name = pupils::keptName(typed);
    if (const auto problem = pupils::nameProblem(name, roster.pupils());
        problem != pupils::NameProblem::None) {
        return failed(nameRefusal(language, name, problem));
    }
    const auto added = roster.add(name);
    if (const auto* failure = std::get_if<persistence::FileFailure>(&added)) {
        return fileFailed(language, kSessionFolderNotMade, *failure);
    }
    return done(sessionText(language, kSessionAdded).arg(name));
}

CommandOutcome rename(Language language, const pupils::Roster& roster, const QString& typedOld,
                      const QString& typedNew) {
    const std::vector<pupils::Pupil> known = roster.pupils();
    const auto pupil = pupils::findPupil(known, typedOld);
    if (!pupil) {
        return failed(unknownPupil(language, typedOld, known));
    }
    const QString name = pupils::keptName(typedNew);
    if (const auto problem = pupils::nameProblem(name, known, pupil->folder);
        problem != pupils::NameProblem::None) {
        return failed(nameRefusal(language, name, problem));
    }
    if (auto failure = roster.rename(*pupil, name)) {
        return fileFailed(language, kSessionNameNotKept, *failure);
    }
    return done(sessionText(language, kSessionRenamed).arg(pupil->name, name));
}

CommandOutcome remove(Language language, const pupils::Roster& roster, const QString& typed) {
    const std::vector<pupils::Pupil> known = roster.pupils();
    const auto pupil = pupils::findPupil(known, typed);
    if (!pupil) {
        return failed(unknownPupil(language, typed, known));
    }
    if (known.size() == 1) {
        return failed(sessionText(language, kSessionOnlyPupil).arg(pupil->name));
    }
    if (pupil->folder.isEmpty()) {
        return failed(
            sessionText(language, kSessionFirstPupil).arg(pupil->name, roster.dataFolder()));
    }
    // Were they chosen last, the next start finds no such pupil and starts with the first one.
    if (auto failure = roster.moveToTrash(*pupil)) {
        return fileFailed(language, kSessionNotMovedToTrash, *failure);
    }
    return done(sessionText(language, kSessionMovedToTrash).arg(pupil->name));
}

}  // namespace

std::optional<QString> namedDataFolderProblem(const QString& folder, Language language) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat found {};
    if (::stat(path.constData(), &found) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return sessionText(language, kSessionNoDataFolder).arg(folder);
        }
        return sessionText(language, kSessionFolderUnreachable)
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISDIR(found.st_mode)) {
        return sessionText(language, kSessionNotAFolder).arg(folder);
    }
    if (::access(path.constData(), R_OK | X_OK) != 0) {
        return sessionText(language, kSessionFolderUnreadable)
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    const QString data = QDir::cleanPath(folder) + QLatin1Char('/');
    QStringList ours = persistence::progressFilePaths(data);
    ours << data + QStringLiteral("pupils") << data + QLatin1String(SingleInstance::kLockFileName)
         << data + QLatin1String(kCommandLockFileName);
    for (const QString& file : ours) {
        struct stat kept {};
        if (::lstat(QFile::encodeName(file).constData(), &kept) == 0) {
            return std::nullopt;
        }
    }
    // A folder with none of the program's files is a new data folder only where they can be
    // made; anything else (a mistyped system folder) says so rather than list a pupil.
    const QByteArray probe =
        QFile::encodeName(data + QStringLiteral(".kestrova-probe-") + QString::number(::getpid()));
    const int made = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made < 0) {
        return sessionText(language, kSessionNoDataFolderOfOurs)
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(made);
    ::unlink(probe.constData());
    return std::nullopt;
}

CommandOutcome runPupilCommand(const PupilCommand& command, const QString& dataFolder) {
    const pupils::Roster roster(dataFolder);
    const Language language = command.language;
    // A list only reads, as the report does: it takes no lock and runs beside an open program.
    if (command.kind == PupilCommand::Kind::List) {
        return list(roster);
    }
    // Commands take turns on a folder. Once this one's turn has come, the folder's other lock
    // can only be held by an open program. A folder that cannot be written to takes no lock;
    // the command then says what fails.
    QDir().mkpath(roster.dataFolder());
    SessionLock turn(roster.dataFolder() + QLatin1String(kCommandLockFileName), kCommandTiming);
    switch (turn.tryLock(kCommandWait)) {
        case SessionLock::State::HeldByOther:
            return failed(
                sessionText(language, kSessionAnotherCommandRuns)
                    .arg(roster.dataFolder(),
                         holderInWords(language, turn.holder(), turn.path(), kCommandTiming)));
        case SessionLock::State::HeldByAnotherUser:
            return failed(anotherUsersLock(language, turn.path(), turn.holder()));
        default:
            break;
    }
    const SingleInstance instance(roster.dataFolder());
    if (instance.anotherCopyRuns()) {
        return failed(sessionText(language, kSessionProgramOpen)
                          .arg(roster.dataFolder(),
                               holderInWords(language, instance.holder(),
                                             roster.dataFolder() +
                                                 QLatin1String(SingleInstance::kLockFileName),
                                             SingleInstance::kTiming)));
    }
    if (instance.lockOfAnotherUser()) {
        return failed(anotherUsersLock(
            language, roster.dataFolder() + QLatin1String(SingleInstance::kLockFileName),
            instance.holder()));
    }
    switch (command.kind) {
        case PupilCommand::Kind::Add:
            return add(language, roster, command.names.value(0));
        case PupilCommand::Kind::Rename:
            return rename(language, roster, command.names.value(0), command.names.value(1));
        case PupilCommand::Kind::Remove:
            return remove(language, roster, command.names.value(0));
        case PupilCommand::Kind::List:
            break;
    }
    return list(roster);
}
