#include "pupils/Roster.h"

#include <algorithm>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include "pupils/Trash.h"

namespace pupils {

namespace {

const QString kPupilsFolder = QStringLiteral("pupils");
const QString kNameFile = QStringLiteral("name.txt");
const QString kChoiceFile = QStringLiteral("chosen.txt");
// The highest folder number given so far.
const QString kNumberFile = QStringLiteral("last-number.txt");
// Further pupils' folders are numbered; the first pupil is number 1.
const QString kFolderPrefix = QStringLiteral("pupil-");
// A new pupil's folder is made under this hidden name before their name, and renamed into place
// only once whole: a killed add leaves no pupil behind, only this for the clean-up.
const QString kUnfinishedPrefix = QStringLiteral(".unfinished-");
// A kept number longer than this is no number.
constexpr qint64 kLongestNumberFile = 32;
// A name file longer than this holds no name of at most 40 characters.
constexpr qint64 kLongestNameFile = 1024;
// Folder numbers beyond this are not counted: no roster gets near them, and the next number
// stays far from the end of the integers.
constexpr qint64 kHighestFolderNumber = qint64{1} << 53;

// A small text file of the roster: regular, at most `limit` bytes, UTF-8; nullopt otherwise.
std::optional<QString> readSmallText(const QString& path, qint64 limit) {
    const auto read = persistence::readRegularFile(path, limit);
    const auto* content = std::get_if<std::optional<persistence::BoundedContent>>(&read);
    if (content == nullptr || !*content || (*content)->more) {
        return std::nullopt;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode((*content)->bytes);
    if (decode.hasError()) {
        return std::nullopt;
    }
    return text;
}

// The number of a folder named "pupil-N", or 0.
qint64 folderNumber(const QString& folder) {
    if (!folder.startsWith(kFolderPrefix)) {
        return 0;
    }
    bool ok = false;
    const qint64 n = folder.mid(kFolderPrefix.size()).toLongLong(&ok);
    return ok && n > 0 && n <= kHighestFolderNumber ? n : 0;
}

QByteArray nameBytes(const QString& name) {
    return name.toUtf8() + '\n';
}

// The highest folder number given, as kept: 0 while none was kept. A file that is there but
// cannot be read or holds no number is a failure: any number might have been given then, also
// to a pupil whose folder is still in the trash.
std::variant<qint64, persistence::FileFailure> keptNumber(const QString& path) {
    const auto unknown = [&path](const QString& why) {
        return persistence::FileFailure{
            path, QStringLiteral("the highest pupil number given cannot be read from it (%1), so a "
                                 "new pupil might get a removed pupil's number; write the highest "
                                 "number given into it, or remove it if no removed pupil's folder "
                                 "is kept")
                      .arg(why)};
    };
    const auto read = persistence::readRegularFile(path, kLongestNumberFile);
    if (const auto* failure = std::get_if<persistence::FileFailure>(&read)) {
        return unknown(failure->reason);
    }
    const auto& content = std::get<std::optional<persistence::BoundedContent>>(read);
    if (!content) {
        return qint64{0};
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(content->bytes);
    bool ok = !content->more && !decode.hasError();
    const qint64 kept = ok ? text.trimmed().toLongLong(&ok) : 0;
    if (!ok || kept <= 0 || kept > kHighestFolderNumber) {
        return unknown(QStringLiteral("it holds no number from 1 to %1").arg(kHighestFolderNumber));
    }
    return kept;
}

// Whether the name is one an add gives a pupil's folder while it is made: the hidden prefix, then
// "pupil-" and a number as written (no sign, no leading zero, no space).
bool unfinishedPupilName(const QString& name) {
    const QString number = name.mid(kUnfinishedPrefix.size() + kFolderPrefix.size());
    return name.startsWith(kUnfinishedPrefix + kFolderPrefix) && !number.isEmpty() &&
           number.size() <= 16 && number.front() != QLatin1Char('0') &&
           std::all_of(number.begin(), number.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Whether anything has this name, a link to nothing too.
bool taken(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Removes the hidden folder of a pupil whose making was cut short, when it holds nothing but
// what an add writes into it (the name and its unfinished write); anything else leaves it be.
// `pupils` is an open descriptor of pupils/.
bool removeUnfinishedPupil(int pupils, const QByteArray& folder) {
    const int descriptor =
        ::openat(pupils, folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    DIR* listing = ::fdopendir(descriptor);
    if (listing == nullptr) {
        ::close(descriptor);
        return false;
    }
    const QByteArray name = kNameFile.toLatin1();
    const QByteArray writing = QFile::encodeName(persistence::unfinishedWritePath(kNameFile));
    std::vector<QByteArray> found;
    bool onlyAdds = true;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        if (entryName == "." || entryName == "..") {
            continue;
        }
        struct stat status {};
        onlyAdds = onlyAdds && (entryName == name || entryName == writing) &&
                   ::fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                   !S_ISDIR(status.st_mode);
        found.push_back(entryName);
    }
    bool removed = onlyAdds;
    for (const QByteArray& entryName : found) {
        removed = removed && ::unlinkat(descriptor, entryName.constData(), 0) == 0;
    }
    ::closedir(listing);
    return removed && ::unlinkat(pupils, folder.constData(), AT_REMOVEDIR) == 0;
}

// A pupil's folder copied beside it brings the name along. The name stays with the first pupil,
// or else with the oldest of the folders the program made; every other pupil of that name shows
// their folder's name after it, so that each can be told apart, and chosen by name, in the list,
// the report and on the command line.
void tellApart(std::vector<Pupil>& pupils) {
    std::vector<Pupil*> oldestFirst;
    for (Pupil& pupil : pupils) {
        oldestFirst.push_back(&pupil);
    }
    std::stable_sort(oldestFirst.begin() + 1, oldestFirst.end(),
                     [](const Pupil* a, const Pupil* b) {
                         const qint64 first = folderNumber(a->folder);
                         const qint64 second = folderNumber(b->folder);
                         return first > 0 && (second == 0 || first < second);
                     });
    QSet<QString> looks;
    for (Pupil* pupil : oldestFirst) {
        if (looks.contains(lookOf(pupil->name))) {
            pupil->name = QStringLiteral("%1 (%2)").arg(pupil->name, pupil->folder);
        }
        looks.insert(lookOf(pupil->name));
    }
}

}  // namespace

QString accountName() {
    if (const passwd* account = ::getpwuid(::getuid())) {
        // The full name is the first field of the comment; the others hold an office or a phone.
        const QString fullName =
            QString::fromLocal8Bit(account->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!fullName.isEmpty()) {
            return fullName;
        }
        const QString login = QString::fromLocal8Bit(account->pw_name).trimmed();
        if (!login.isEmpty()) {
            return login;
        }
    }
    const QString login = qEnvironmentVariable("USER").trimmed();
    return login.isEmpty() ? QStringLiteral("1") : login;
}

Roster::Roster(QString dataFolder, QString firstName)
    : dataFolder_(std::move(dataFolder)), firstName_(std::move(firstName)) {
    if (!dataFolder_.endsWith(QLatin1Char('/'))) {
        dataFolder_ += QLatin1Char('/');
    }
}

QString Roster::pupilsFolder() const {
    return dataFolder_ + kPupilsFolder + QLatin1Char('/');
}

QString Roster::folderOf(const Pupil& pupil) const {
    return pupil.folder.isEmpty() ? dataFolder_ : pupilsFolder() + pupil.folder + QLatin1Char('/');
}

QString Roster::nameFilePath(const Pupil& pupil) const {
    return folderOf(pupil) + kNameFile;
}

QString Roster::choiceFilePath() const {
    return pupilsFolder() + kChoiceFile;
}

QString Roster::numberFilePath() const {
    return pupilsFolder() + kNumberFile;
}

// A name file that is missing, unreadable, not UTF-8 or holds no name a pupil could be given
// shows the fallback instead.
QString Roster::readName(const QString& path, const QString& fallback) const {
    const auto text = readSmallText(path, kLongestNameFile);
    if (!text) {
        return fallback;
    }
    const QString name = keptName(*text);
    return nameProblem(name, {}) == NameProblem::None ? name : fallback;
}

std::vector<Pupil> Roster::pupils() const {
    std::vector<Pupil> found{{QString(), firstName_}};
    // One pupil alone has no name file and no pupils/ folder: this one look is all it costs.
    if (QFileInfo::exists(dataFolder_ + kNameFile)) {
        found.front().name = readName(dataFolder_ + kNameFile, firstName_);
    }
    for (const QString& name :
         persistence::folderNames(pupilsFolder(), persistence::FolderLinks::Followed)) {
        found.push_back(
            {name, readName(pupilsFolder() + name + QLatin1Char('/') + kNameFile, name)});
    }
    if (found.size() > 1) {
        tellApart(found);
    }
    if (found.size() > 2) {
        // In the order a person reads a list: "Pupil 2" before "Pupil 10", "Ёжик" beside "Егор",
        // capitals mixed in. The same order on every machine, whatever its locale.
        QCollator order{QLocale(QLocale::English)};
        order.setNumericMode(true);
        order.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(found.begin() + 1, found.end(), [&order](const Pupil& a, const Pupil& b) {
            return order.compare(a.name, b.name) < 0;
        });
    }
    return found;
}

Pupil Roster::lastChosen(const std::vector<Pupil>& pupils) const {
    if (pupils.size() > 1) {
        if (const auto text = readSmallText(choiceFilePath(), kLongestNameFile)) {
            const QString folder = text->trimmed();
            for (const Pupil& pupil : pupils) {
                if (pupil.folder == folder) {
                    return pupil;
                }
            }
        }
    }
    return pupils.front();
}

std::optional<persistence::FileFailure> Roster::setLastChosen(const Pupil& pupil) const {
    if (!QFileInfo(pupilsFolder()).isDir()) {
        return std::nullopt;
    }
    return persistence::writeFileAtomically(choiceFilePath(), pupil.folder.toUtf8() + '\n');
}

std::variant<Pupil, persistence::FileFailure> Roster::add(const QString& name) const {
    const QString parent = pupilsFolder();
    if (!QDir().mkpath(parent)) {
        return persistence::FileFailure{parent, QStringLiteral("the folder cannot be created")};
    }
    // The highest number given: kept, or seen among the folders (also those made by hand).
    const auto kept = keptNumber(numberFilePath());
    if (const auto* failure = std::get_if<persistence::FileFailure>(&kept)) {
        return *failure;
    }
    qint64 number = std::max<qint64>(std::get<qint64>(kept), 1);
    for (const QString& folder :
         persistence::folderNames(parent, persistence::FolderLinks::Followed)) {
        number = std::max(number, folderNumber(folder));
    }
    // Past every name in the folder, finished or not: no more tries than there are names.
    Pupil pupil{kFolderPrefix + QString::number(++number), name};
    while (taken(parent + pupil.folder) || taken(parent + kUnfinishedPrefix + pupil.folder)) {
        pupil.folder = kFolderPrefix + QString::number(++number);
    }
    // The number is kept before the pupil is made: a pupil whose number might be given again is
    // not made.
    if (auto failure =
            persistence::writeFileAtomically(numberFilePath(), QByteArray::number(number) + '\n')) {
        return *failure;
    }
    const QString unfinished = parent + kUnfinishedPrefix + pupil.folder;
    if (::mkdir(QFile::encodeName(unfinished).constData(), 0777) != 0) {
        return persistence::FileFailure{unfinished, qt_error_string(errno)};
    }
    auto failure = persistence::writeFileAtomically(unfinished + QLatin1Char('/') + kNameFile,
                                                    nameBytes(name));
    if (!failure) {
        if (const int error = renameWithoutReplacing(unfinished, parent + pupil.folder)) {
            failure = persistence::FileFailure{parent + pupil.folder, qt_error_string(error)};
        }
    }
    if (failure) {
        const int descriptor =
            ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) {
            removeUnfinishedPupil(descriptor, QFile::encodeName(kUnfinishedPrefix + pupil.folder));
            ::close(descriptor);
        }
        return *failure;
    }
    syncFolder(parent);
    return pupil;
}

std::optional<persistence::FileFailure> Roster::rename(const Pupil& pupil,
                                                       const QString& name) const {
    return persistence::writeFileAtomically(nameFilePath(pupil), nameBytes(name));
}

std::optional<persistence::FileFailure> Roster::moveToTrash(const Pupil& pupil) const {
    const QString folder = folderOf(pupil);
    if (pupil.folder.isEmpty()) {
        return persistence::FileFailure{folder,
                                        QStringLiteral("the first pupil's files are not removed")};
    }
    const auto moved = pupils::moveToTrash(folder.chopped(1));
    if (const auto* failure = std::get_if<persistence::FileFailure>(&moved)) {
        return *failure;
    }
    return std::nullopt;
}

void Roster::removeUnfinishedWrites() const {
    persistence::removeUnfinishedWrites(dataFolder_);
    // pupils/ or a pupil's folder that is a symbolic link leads out of the data folder.
    const int descriptor = ::open(QFile::encodeName(pupilsFolder().chopped(1)).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    persistence::removeUnfinishedWrites(pupilsFolder());
    for (const QString& name :
         persistence::folderNames(pupilsFolder(), persistence::FolderLinks::Left)) {
        persistence::removeUnfinishedWrites(folderOf({name, name}));
    }
    // The hidden folders that killed adds left.
    std::vector<QByteArray> unfinished;
    const int copy = ::dup(descriptor);
    if (DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr) {
        while (const dirent* entry = ::readdir(listing)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (unfinishedPupilName(name)) {
                unfinished.push_back(QByteArray(entry->d_name));
            }
        }
        ::closedir(listing);
    } else if (copy >= 0) {
        ::close(copy);
    }
    for (const QByteArray& name : unfinished) {
        removeUnfinishedPupil(descriptor, name);
    }
    ::close(descriptor);
}

}  // namespace pupils
