#include "pupils/Trash.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pupils {

namespace {

// A trash that holds this many items of one name already takes no more of it: the search for a
// free name ends.
constexpr int kNameTries = 1000;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString systemReason(int error) {
    return qt_error_string(error);
}

std::optional<struct stat> statusOf(const QString& path, bool followLinks = true) {
    struct stat status {};
    const int result = followLinks ? ::stat(encoded(path).constData(), &status)
                                   : ::lstat(encoded(path).constData(), &status);
    if (result != 0) {
        return std::nullopt;
    }
    return status;
}

// Makes the folder (0700) unless it is there; an error text, or empty when it is a folder now.
QString madeFolder(const QString& path) {
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("%1 cannot be made: %2").arg(path, systemReason(errno));
    }
    const auto status = statusOf(path);
    if (!status || !S_ISDIR(status->st_mode)) {
        return QStringLiteral("%1 is not a folder").arg(path);
    }
    return {};
}

// A trash folder of this user's own at the top of a device: a real folder (no link that could
// lead elsewhere) that the user owns. Made when missing.
QString madeOwnFolder(const QString& path) {
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("%1 cannot be made: %2").arg(path, systemReason(errno));
    }
    const auto status = statusOf(path, false);
    if (!status || !S_ISDIR(status->st_mode) || status->st_uid != ::getuid()) {
        return QStringLiteral("%1 is not a folder of this user's own").arg(path);
    }
    return {};
}

// The trash's two folders: the items in files/, the notes of where they came from in info/.
QString madeTrash(const QString& trash) {
    for (const QString& folder :
         {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (QString problem = madeFolder(folder); !problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

// The folder at which the file system holding `folder` is mounted: the highest folder above it
// on the same device.
QString topOfDevice(const QString& folder, dev_t device) {
    QString top = QFileInfo(folder).canonicalFilePath();
    if (top.isEmpty()) {
        return {};
    }
    while (top != QStringLiteral("/")) {
        const QString parent = QFileInfo(top).path();
        const auto status = statusOf(parent);
        if (!status || status->st_dev != device) {
            break;
        }
        top = parent;
    }
    return top;
}

// A trash folder found and set up, or why there is none.
struct Found {
    QString trash;
    QString problem;
};

// The trash at `trash` once its own folder was made (`problem` empty), with its files/ and info/.
Found setUp(const QString& trash, QString problem) {
    if (problem.isEmpty()) {
        problem = madeTrash(trash);
    }
    return problem.isEmpty() ? Found{trash, {}} : Found{{}, problem};
}

// The trash for items on a device other than the data home's: the administrator's shared
// $top/.Trash/$uid when $top/.Trash is a real folder with the sticky bit, else $top/.Trash-$uid.
Found topTrash(const QString& top) {
    const QString uid = QString::number(::getuid());
    const QString base = top == QStringLiteral("/") ? QString() : top;
    const QString shared = base + QStringLiteral("/.Trash");
    if (const auto status = statusOf(shared, false);
        status && S_ISDIR(status->st_mode) && (status->st_mode & S_ISVTX) != 0) {
        const QString trash = shared + QLatin1Char('/') + uid;
        if (Found found = setUp(trash, madeOwnFolder(trash)); found.problem.isEmpty()) {
            return found;
        }
    }
    const QString trash = base + QStringLiteral("/.Trash-") + uid;
    return setUp(trash, madeOwnFolder(trash));
}

// The trash that takes the item in `parent`, or why there is none.
Found trashFor(const QString& parent, const QString& dataHome) {
    const auto itemStatus = statusOf(parent);
    if (!itemStatus) {
        return Found{{}, QStringLiteral("%1: %2").arg(parent, systemReason(errno))};
    }
    const auto homeStatus = dataHome.isEmpty() ? std::nullopt : statusOf(dataHome);
    if (!homeStatus || !S_ISDIR(homeStatus->st_mode)) {
        return Found{{},
                     QStringLiteral("there is no data home %1 to hold the trash").arg(dataHome)};
    }
    const QString home = dataHome + QStringLiteral("/Trash");
    const auto homeTrashStatus = statusOf(home);
    const dev_t homeDevice = homeTrashStatus ? homeTrashStatus->st_dev : homeStatus->st_dev;
    if (homeDevice == itemStatus->st_dev) {
        return setUp(home, madeFolder(home));
    }
    const QString top = topOfDevice(parent, itemStatus->st_dev);
    if (top.isEmpty()) {
        return Found{{}, QStringLiteral("the top of %1's device is not found").arg(parent)};
    }
    return topTrash(top);
}

// The note's Path: the bytes of the absolute path, each byte outside the unreserved characters
// of a URL and "/" written as %XX.
QByteArray notePath(const QString& absolutePath) {
    return encoded(absolutePath).toPercentEncoding("/");
}

QByteArray noteOf(const QString& absolutePath, const QDateTime& now) {
    return QByteArrayLiteral("[Trash Info]\nPath=") + notePath(absolutePath) +
           QByteArrayLiteral("\nDeletionDate=") +
           now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

// Writes all the bytes and syncs them; 0 or the system's error number.
int writeWholeAndSync(int descriptor, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.constData() + written,
                                     static_cast<size_t>(bytes.size() - written));
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return step < 0 ? errno : ENOSPC;
        }
        written += step;
    }
    return ::fsync(descriptor) != 0 ? errno : 0;
}

}  // namespace

QString desktopDataHome() {
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    if (!set.isEmpty() && QDir::isAbsolutePath(set)) {
        return QDir::cleanPath(set);
    }
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        if (const passwd* account = ::getpwuid(::getuid())) {
            home = QFile::decodeName(account->pw_dir);
        }
    }
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

void syncFolder(const QString& folder) {
    const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

int renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system that cannot rename without replacing: a folder renamed over an empty one
    // would replace it, so the name is looked at first.
    struct stat status {};
    if (::lstat(target.constData(), &status) == 0) {
        return EEXIST;
    }
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

std::variant<Trashed, persistence::FileFailure> moveToTrash(const QString& path,
                                                            const QString& dataHome,
                                                            const QDateTime& now) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto failure = [&absolute](const QString& reason) {
        return persistence::FileFailure{absolute, reason};
    };
    if (!statusOf(absolute, false)) {
        return failure(systemReason(errno));
    }
    const QString parent = QFileInfo(absolute).path();
    const Found found = trashFor(parent, dataHome);
    if (!found.problem.isEmpty()) {
        return failure(QStringLiteral("the desktop's trash cannot be used: %1").arg(found.problem));
    }
    const QString& trashFolder = found.trash;
    const QString files = trashFolder + QStringLiteral("/files/");
    const QString info = trashFolder + QStringLiteral("/info/");
    const QByteArray note = noteOf(absolute, now);
    const QString base = QFileInfo(absolute).fileName();

    for (int n = 1; n <= kNameTries; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(n);
        const QString item = files + name;
        const QString notePath = info + name + QStringLiteral(".trashinfo");
        if (statusOf(item, false)) {
            continue;
        }
        // The note is made first, and only where none is: a name taken by another item's note
        // is not overwritten.
        const int descriptor = ::open(encoded(notePath).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return failure(QStringLiteral("the trash's note %1 cannot be made: %2")
                               .arg(notePath, systemReason(errno)));
        }
        int error = writeWholeAndSync(descriptor, note);
        if (::close(descriptor) != 0 && error == 0) {
            error = errno;
        }
        // What went wrong, and the note made for it removed: none is left for an item that is
        // not in the trash.
        const auto withoutNote = [&notePath](const QString& reason) {
            if (::unlink(encoded(notePath).constData()) != 0) {
                return QStringLiteral("%1; the note %2 could not be removed: %3")
                    .arg(reason, notePath, systemReason(errno));
            }
            return reason;
        };
        if (error != 0) {
            return failure(withoutNote(QStringLiteral("the trash's note %1 cannot be written: %2")
                                           .arg(notePath, systemReason(error))));
        }
        syncFolder(info);
        error = renameWithoutReplacing(absolute, item);
        if (error == EEXIST || error == ENOTEMPTY) {
            // The name was taken since it was looked at: the next one is tried.
            if (::unlink(encoded(notePath).constData()) == 0) {
                continue;
            }
            return failure(withoutNote(QStringLiteral("%1 was taken").arg(item)));
        }
        if (error != 0) {
            return failure(withoutNote(
                QStringLiteral("it cannot be moved to %1: %2").arg(item, systemReason(error))));
        }
        syncFolder(files);
        syncFolder(parent);
        return Trashed{item, notePath};
    }
    return failure(
        QStringLiteral("the trash %1 holds too many items named %2").arg(trashFolder, base));
}

}  // namespace pupils
