#include "app/PupilCommands.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "app/SessionLock.h"
#include "app/SingleInstance.h"
#include "app/Texts.h"

namespace {

// A command waits this long for another command on the same folder to end.
constexpr std::chrono::milliseconds kCommandWait = std::chrono::seconds(5);
// A command holds its turn for seconds, renewing it meanwhile: a lock that cannot be checked and
// has not been renewed for half a minute was left behind.
constexpr SessionLock::Timing kCommandTiming = {std::chrono::seconds(5), std::chrono::seconds(30)};

// Who holds a lock, for a message: the process named in it, or what becomes of a lock that names
// none.
QString holderInWords(const QString& holder, const QString& lockFile, SessionLock::Timing timing) {
    if (!holder.isEmpty()) {
        return holder;
    }
    return QStringLiteral(
               "its lock file %1 names no holder; it is taken over once it has been "
               "left untouched for %2 seconds")
        .arg(lockFile)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(timing.staleAfter).count());
}

QString anotherUsersLock(const QString& lockFile, const QString& user) {
    return QStringLiteral(
               "The lock file %1 belongs to another user (%2) and is left alone. "
               "Please ask them or the administrator to remove it.")
        .arg(lockFile, user);
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

CommandOutcome failed(const QString& message) {
    return {1, {}, message + QLatin1Char('\n')};
}

CommandOutcome done(const QString& message) {
    return {0, message + QLatin1Char('\n'), {}};
}

CommandOutcome fileFailed(const QString& what, const persistence::FileFailure& failure) {
    return failed(QStringLiteral("%1: %2 (%3).").arg(what, failure.path, failure.reason));
}

QString nameRefusal(const QString& name, pupils::NameProblem problem) {
    return QStringLiteral("The name %1 cannot be given: %2")
        .arg(quoted(name), nameProblemText(PupilLanguage::British, problem));
}

CommandOutcome list(const pupils::Roster& roster) {
    QString names;
    for (const pupils::Pupil& pupil : roster.pupils()) {
        names += pupil.name + QLatin1Char('\n');
    }
    return {0, names, {}};
}

CommandOutcome add(const pupils::Roster& roster, const QString& typed) {
    const QString name = pupils::keptName(typed);
    if (const auto problem = pupils::nameProblem(name, roster.pupils());
        problem != pupils::NameProblem::None) {
        return failed(nameRefusal(name, problem));
    }
    const auto added = roster.add(name);
    if (const auto* failure = std::get_if<persistence::FileFailure>(&added)) {
        return fileFailed(QStringLiteral("The pupil's folder could not be made"), *failure);
    }
    return done(QStringLiteral("Added the pupil %1.").arg(quoted(name)));
}

CommandOutcome rename(const pupils::Roster& roster, const QString& typedOld,
                      const QString& typedNew) {
    const std::vector<pupils::Pupil> known = roster.pupils();
    const auto pupil = pupils::findPupil(known, typedOld);
    if (!pupil) {
        return failed(pupils::unknownPupilMessage(typedOld, known));
    }
    const QString name = pupils::keptName(typedNew);
    if (const auto problem = pupils::nameProblem(name, known, pupil->folder);
        problem != pupils::NameProblem::None) {
        return failed(nameRefusal(name, problem));
    }
    if (auto failure = roster.rename(*pupil, name)) {
        return fileFailed(QStringLiteral("The new name could not be kept"), *failure);
    }
    return done(
        QStringLiteral("The pupil %1 is now called %2.").arg(quoted(pupil->name), quoted(name)));
}

CommandOutcome remove(const pupils::Roster& roster, const QString& typed) {
    const std::vector<pupils::Pupil> known = roster.pupils();
    const auto pupil = pupils::findPupil(known, typed);
    if (!pupil) {
        return failed(pupils::unknownPupilMessage(typed, known));
    }
    if (known.size() == 1) {
        return failed(QStringLiteral("The pupil %1 is the only one and is not removed.")
                          .arg(quoted(pupil->name)));
    }
    if (pupil->folder.isEmpty()) {
        return failed(QStringLiteral("The pupil %1 is the first one, whose files are at the top "
                                     "of %2; they are not removed.")
                          .arg(quoted(pupil->name), roster.dataFolder()));
    }
    // Were they chosen last, the next start finds no such pupil and starts with the first one.
    if (auto failure = roster.moveToTrash(*pupil)) {
        return fileFailed(QStringLiteral("The pupil's folder could not be moved to the trash"),
                          *failure);
    }
    return done(QStringLiteral("The folder of the pupil %1 was moved to the trash.")
                    .arg(quoted(pupil->name)));
}

}  // namespace

std::optional<QString> namedDataFolderProblem(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat found {};
    if (::stat(path.constData(), &found) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return QStringLiteral("There is no data folder %1.").arg(folder);
        }
        return QStringLiteral("The data folder %1 cannot be reached: %2.")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISDIR(found.st_mode)) {
        return QStringLiteral("%1 is not a folder.").arg(folder);
    }
    if (::access(path.constData(), R_OK | X_OK) != 0) {
        return QStringLiteral("The data folder %1 cannot be read: %2.")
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
        return QStringLiteral(
                   "%1 holds no pupils' files and nothing can be written there: it is "
                   "no data folder of the program (%2).")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(made);
    ::unlink(probe.constData());
    return std::nullopt;
}

CommandOutcome runPupilCommand(const PupilCommand& command, const QString& dataFolder) {
    const pupils::Roster roster(dataFolder);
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
                QStringLiteral("Another pupils' command is running on %1 (%2). Please try again "
                               "in a moment.")
                    .arg(roster.dataFolder(),
                         holderInWords(turn.holder(), turn.path(), kCommandTiming)));
        case SessionLock::State::HeldByAnotherUser:
            return failed(anotherUsersLock(turn.path(), turn.holder()));
        default:
            break;
    }
    const SingleInstance instance(roster.dataFolder());
    if (instance.anotherCopyRuns()) {
        return failed(QStringLiteral("The program is open on %1 (%2). Please close it first.")
                          .arg(roster.dataFolder(),
                               holderInWords(instance.holder(),
                                             roster.dataFolder() +
                                                 QLatin1String(SingleInstance::kLockFileName),
                                             SingleInstance::kTiming)));
    }
    if (instance.lockOfAnotherUser()) {
        return failed(anotherUsersLock(
            roster.dataFolder() + QLatin1String(SingleInstance::kLockFileName), instance.holder()));
    }
    switch (command.kind) {
        case PupilCommand::Kind::Add:
            return add(roster, command.names.value(0));
        case PupilCommand::Kind::Rename:
            return rename(roster, command.names.value(0), command.names.value(1));
        case PupilCommand::Kind::Remove:
            return remove(roster, command.names.value(0));
        case PupilCommand::Kind::List:
            break;
    }
    return list(roster);
}
