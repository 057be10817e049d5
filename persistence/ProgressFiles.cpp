/*
 * Builds the paths of a pupil's progress files and reads and writes them. Writes go to a
 * fixed-name temporary beside the target, are synced to disk and then renamed over it, so a reader
 * sees either the whole old content or the whole new one. Reads open only regular files and stop
 * one byte past a limit, so a pipe, a device or an endless file cannot stall or flood the program.
 * The readers decode whole records and mark short or overlong files as damaged; the moving
 * variants then rename those files to a dated name. Clean-up removes temporaries left by killed
 * writes, and folderNames lists the subfolders in a fixed order.
 */
#include "persistence/ProgressFiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include "persistence/LookFile.h"

namespace persistence {

QString progressFilePath(const QString& folder) {
    return folder + QStringLiteral("Save.dat");
}

QString errorFilePath(const QString& folder, int operation) {
    // The operation number goes straight into the name: operation 2 gives "<folder>save2.dat".
    return folder + QStringLiteral("save") + QString::number(operation) + QStringLiteral(".dat");
}

QStringList progressFilePaths(const QString& folder) {
    return {progressFilePath(folder), errorFilePath(folder, kMultiplication),
            errorFilePath(folder, kDivision)};
}

QString unfinishedWritePath(const QString& path) {
    return path + QStringLiteral(".writing");
}

namespace {

// Here `file` is the temporary, so closing and removing it leaves the target untouched; the
// failure still names the target path.
FileFailure failedWrite(QFile& file, const QString& path, const QString& reason) {
    file.close();
    file.remove();
    return FileFailure{path, reason};
}

}  // namespace

std::optional<FileFailure> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                               const DeviceWrite& write) {
    // A fixed temporary name, unlike QSaveFile's random one, lets the next start find and remove
    // what a killed write left, and nothing else.
    QFile file(unfinishedWritePath(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return FileFailure{path, file.errorString()};
    }
    // A DeviceWrite that is given replaces the plain write, so a failure part-way through can be
    // simulated.
    const qint64 written = write ? write(file, bytes) : file.write(bytes);
    // A short count is reported with the device's own error if it set one, or else as a byte
    // count; a -1 result shows as 0 bytes.
    if (written != bytes.size()) {
        return failedWrite(file, path,
                           file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("only %1 of %2 bytes could be written")
                                     .arg(std::max<qint64>(written, 0))
                                     .arg(bytes.size()));
    }
    // On the disk before the rename, so that a power cut leaves the old content or the new.
    if (!file.flush() || ::fdatasync(file.handle()) != 0) {
        return failedWrite(
            file, path,
            file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno));
    }
    file.close();
    // Both names are in the same folder, so rename replaces the target in one step; the old
    // content stays readable until then.
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0) {
        return failedWrite(file, path, qt_error_string(errno));
    }
    return std::nullopt;
}

QString damagedFileName(const QString& path, double moment) {
    // Whole days come from the floor and the fraction becomes milliseconds; for example, 45000.75
    // gives day 45000 and 64800000 ms, which is 18:00:00.
    const auto day = static_cast<qint64>(std::floor(moment));
    const auto millisecond = static_cast<int>(std::llround((moment - day) * 86400000.0));
    const QDateTime when(QDate(1899, 12, 30).addDays(day),
                         QTime::fromMSecsSinceStartOfDay(std::min(millisecond, 86399999)));
    const QString stem =
        path + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    // Suffixes count up from 2 until a name is free, so an earlier damaged copy is never
    // overwritten.
    for (int n = 2; QFileInfo::exists(name); ++n) {
        name = stem + QStringLiteral("-%1").arg(n);
    }
    return name;
}

namespace {

// The content of a progress file that exists, up to `limit` bytes; nullopt when there is none.
std::variant<std::optional<QByteArray>, FileFailure> readWholeFile(const QString& path,
                                                                   qint64 limit) {
    // The `more` flag is dropped: callers of this helper ignore any bytes past the limit.
    auto read = readRegularFile(path, limit);
    if (auto* failure = std::get_if<FileFailure>(&read)) {
        return *failure;
    }
    auto& content = std::get<std::optional<BoundedContent>>(read);
    if (!content) {
        return std::optional<QByteArray>{};
    }
    return std::optional<QByteArray>{std::move(content->bytes)};
}

}  // namespace

std::variant<std::optional<BoundedContent>, FileFailure> readRegularFile(const QString& path,
                                                                         qint64 limit) {
    // Opened without waiting, so that a pipe with no writer cannot hold the program, then
    // looked at before a byte is read.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // A missing file, including a symbolic link to nothing, reads as absent rather than
        // failed.
        if (errno == ENOENT) {
            return std::optional<BoundedContent>{};
        }
        return FileFailure{path, qt_error_string(errno)};
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int reason = errno;
        ::close(descriptor);
        return FileFailure{path, qt_error_string(reason)};
    }
    // The type check runs on the open descriptor, so the file that is read is the same file that
    // was checked.
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return FileFailure{path, S_ISDIR(status.st_mode)
                                     ? QStringLiteral("it is a folder, not a file")
                                     : QStringLiteral("it is not a regular file")};
    }
    BoundedContent content;
    // One byte past the limit tells whether there is more.
    content.bytes.resize(std::min<qint64>(limit + 1, std::max<qint64>(status.st_size, 0) + 1));
    qint64 filled = 0;
    for (;;) {
        // A full buffer means either that the limit byte was read (stop) or that the file grew; it
        // then grows by 4096 bytes at a time, never past limit + 1.
        if (filled == content.bytes.size()) {
            if (filled > limit) {
                break;
            }
            // The file grew since it was looked at: read on in steps, up to the limit.
            content.bytes.resize(std::min<qint64>(limit + 1, filled + 4096));
        }
        const ssize_t got = ::read(descriptor, content.bytes.data() + filled,
                                   static_cast<size_t>(content.bytes.size() - filled));
        // A read cut short by a signal is simply retried.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int reason = errno;
            ::close(descriptor);
            return FileFailure{path, qt_error_string(reason)};
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    ::close(descriptor);
    // The probe byte past the limit is dropped here, after it has set `more`.
    content.more = filled > limit;
    content.bytes.truncate(std::min(filled, limit));
    return std::optional<BoundedContent>{std::move(content)};
}

SetAside moveDamagedAside(const QString& path, qint64 length, double moment) {
    // newName stays empty unless the rename below succeeds, which tells callers that the file is
    // still in place.
    SetAside aside{QFileInfo(path).fileName(), {}, length};
    const QString target = damagedFileName(path, moment);
    if (QFile::rename(path, target)) {
        aside.newName = QFileInfo(target).fileName();
    }
    return aside;
}

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> recordAt(const QByteArray& bytes, qsizetype offset) {
    std::array<std::uint8_t, N> record{};
    for (std::size_t i = 0; i < N; ++i) {
        record[i] = static_cast<std::uint8_t>(bytes[offset + static_cast<qsizetype>(i)]);
    }
    return record;
}

}  // namespace

std::variant<ErrorFileContent, FileFailure> readErrorFileInPlace(const QString& path) {
    auto read = readRegularFile(path, kLongestErrorFile);
    if (auto* failure = std::get_if<FileFailure>(&read)) {
        return *failure;
    }
    ErrorFileContent content;
    const auto& file = std::get<std::optional<BoundedContent>>(read);
    if (!file) {
        return content;
    }
    const QByteArray& bytes = file->bytes;
    // Integer division drops a trailing partial record, and that remainder marks the file damaged
    // below.
    const qsizetype whole = bytes.size() / Terror::kSize;
    content.records.reserve(static_cast<std::size_t>(whole));
    for (qsizetype i = 0; i < whole; ++i) {
        content.records.push_back(decodeTerror(recordAt<Terror::kSize>(bytes, i * Terror::kSize)));
    }
    // The records decoded above are only those within the limit.
    if (file->more) {
        // Only the length is looked at beyond the limit; the file may still be growing.
        content.tooLong = true;
        const QFileInfo info(path);
        // The length comes from a fresh stat, but never less than limit + 1, because that many
        // bytes were already seen.
        content.damaged =
            SetAside{info.fileName(), {}, std::max(info.size(), kLongestErrorFile + 1)};
    } else if (bytes.size() % Terror::kSize != 0) {
        content.damaged = SetAside{QFileInfo(path).fileName(), {}, bytes.size()};
    }
    return content;
}

std::variant<ErrorFileContent, FileFailure> readErrorFile(const QString& path, double moment) {
    auto read = readErrorFileInPlace(path);
    // The file is moved only when the in-place read marked it damaged; the records are still
    // returned.
    if (auto* content = std::get_if<ErrorFileContent>(&read); content && content->damaged) {
        content->damaged = moveDamagedAside(path, content->damaged->length, moment);
    }
    return read;
}

std::variant<ProgressFileContent, FileFailure> readProgressFileInPlace(const QString& path) {
    // Bytes after the first record are not read.
    auto read = readWholeFile(path, ProgressRecord::kSize);
    if (auto* failure = std::get_if<FileFailure>(&read)) {
        return *failure;
    }
    ProgressFileContent content;
    const auto& bytes = std::get<std::optional<QByteArray>>(read);
    // A missing or empty Save.dat gives no record and is not damaged.
    if (!bytes || bytes->isEmpty()) {
        return content;
    }
    // Only a file shorter than one record is damaged; bytes after the first record are ignored.
    if (bytes->size() < ProgressRecord::kSize) {
        content.damaged = SetAside{QFileInfo(path).fileName(), {}, bytes->size()};
        return content;
    }
    content.record = decodeProgressRecord(recordAt<ProgressRecord::kSize>(*bytes, 0));
    return content;
}

std::variant<ProgressFileContent, FileFailure> readProgressFile(const QString& path,
                                                                double moment) {
    auto read = readProgressFileInPlace(path);
    if (auto* content = std::get_if<ProgressFileContent>(&read); content && content->damaged) {
        content->damaged = moveDamagedAside(path, content->damaged->length, moment);
    }
    return read;
}

std::optional<ProgressRecord> peekProgressRecord(const QString& path) {
    const auto read = readWholeFile(path, ProgressRecord::kSize);
    const auto* bytes = std::get_if<std::optional<QByteArray>>(&read);
    // A read failure, a missing file and a short file all give nullopt, and nothing is moved.
    if (bytes == nullptr || !*bytes || (*bytes)->size() < ProgressRecord::kSize) {
        return std::nullopt;
    }
    return decodeProgressRecord(recordAt<ProgressRecord::kSize>(**bytes, 0));
}

// The clean-up runs at every start for every pupil, and most of the time there is nothing to
// remove: one system call for each, no file object.
void removeUnfinishedWrite(const QString& path) {
    ::unlink(QFile::encodeName(unfinishedWritePath(path)).constData());
}

const QStringList& atomicallyWrittenNames() {
    // Built once on first call and shared by every later call.
    static const QStringList names = {
        QStringLiteral("Save.dat"),        QStringLiteral("save2.dat"),
        QStringLiteral("save3.dat"),       QString::fromLatin1(kLookFileName),
        QStringLiteral("name.txt"),        QStringLiteral("chosen.txt"),
        QStringLiteral("last-number.txt"),
    };
    return names;
}

void removeUnfinishedWrites(const QString& folder) {
    for (const QString& name : atomicallyWrittenNames()) {
        // Each name costs one unlink, whether or not a temporary exists.
        removeUnfinishedWrite(folder + name);
    }
}

QStringList folderNames(const QString& folder, FolderLinks links) {
    QStringList names;
    // A folder that is missing or unreadable gives an empty list, not an error.
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr) {
        return names;
    }
    const int descriptor = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        // This also skips "." and "..".
        if (entry->d_name[0] == '.') {
            continue;
        }
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems report DT_UNKNOWN, so the type must then be stat'ed; a link is stat'ed
        // only when links are followed.
        const bool look = entry->d_type == DT_UNKNOWN ||
                          (entry->d_type == DT_LNK && links == FolderLinks::Followed);
        if (look) {
            struct stat status {};
            isFolder = ::fstatat(descriptor, entry->d_name, &status,
                                 links == FolderLinks::Followed ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(status.st_mode);
        }
        if (isFolder) {
            names.append(QFile::decodeName(entry->d_name));
        }
    }
    ::closedir(listing);
    // QString's operator< compares UTF-16 code units, so the order does not depend on locale.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace persistence
