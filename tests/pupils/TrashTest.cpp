// A removed pupil's folder in the desktop's trash: where it goes, the note the desktop reads to put
// it back, and a trash that is full, cannot be written or cannot take it, which must leave the
// pupil where they are and no note behind, at once. The faults are real ones: small tmpfs file
// systems mounted full, read-only or across the way (the tests run as root, who ignores modes).
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "pupils/Roster.h"
#include "pupils/Trash.h"

namespace {

using pupils::Pupil;
using pupils::Roster;

// A tmpfs mounted for the life of the object.
class Tmpfs {
  public:
    Tmpfs(const QString& at, const char* options, unsigned long flags = 0)
        : path_(QFile::encodeName(at)) {
        QDir().mkpath(at);
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", flags, options) == 0;
        error_ = mounted_ ? QString() : qt_error_string(errno);
    }
    ~Tmpfs() {
        if (mounted_) {
            ::umount2(path_.constData(), MNT_DETACH);
        }
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const QString& error() const { return error_; }

  private:
    QByteArray path_;
    bool mounted_ = false;
    QString error_;
};

#define REQUIRE_MOUNTED(tmpfs)                                                              \
    if (!(tmpfs).mounted()) {                                                               \
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << (tmpfs).error().toStdString() \
                     << "): this case needs root with the right to mount";                  \
    }

// The call's exit code when it ran in a child process, or nullopt when it had not ended after
// `seconds` (the child is then killed): a removal that spins cannot hold the test up.
template <typename Call>
std::optional<int> exitCodeWithin(int seconds, Call call) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(call());
    }
    int status = 0;
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 20) {
        if (waited > seconds * 1000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        QThread::msleep(20);
    }
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::optional<int>(-1);
}

class TrashTest : public ::testing::Test {
  protected:
    ~TrashTest() override { qunsetenv("XDG_DATA_HOME"); }

    // The data folder in `at`, the data home in `home`, and Boris in pupil-2 with his progress.
    void setUp(const QString& at, const QString& home) {
        ASSERT_TRUE(QDir().mkpath(home));
        qputenv("XDG_DATA_HOME", home.toUtf8());
        roster.emplace(at + "/Kestrova/", QStringLiteral("Anna"));
        const auto added = roster->add("Boris");
        ASSERT_TRUE(std::holds_alternative<Pupil>(added));
        boris = std::get<Pupil>(added);
        write(roster->folderOf(boris) + "Save.dat", QByteArray(648, '\2'));
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Boris is where he was, with his progress, and listed.
    void expectBorisStays() {
        EXPECT_EQ(read(roster->folderOf(boris) + "Save.dat"), QByteArray(648, '\2'));
        EXPECT_EQ(roster->pupils().size(), 2u);
    }

    QTemporaryDir dir;
    std::optional<Roster> roster;
    Pupil boris;
};

// The note is what the desktop reads to put the folder back: the path percent-encoded byte by
// byte, the moment of removal. A name taken in the trash gives the next one a name of its own.
TEST_F(TrashTest, AFolderGoesIntoTheHomeTrashWithANoteTheDesktopCanRestoreFrom) {
    const QString home = dir.path() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    const QString parent = dir.path() + QString::fromUtf8("/a b%\u00E9");
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QByteArray encodedParent =
        QFile::encodeName(dir.path()).toPercentEncoding("/") + "/a%20b%25%C3%A9";
    // "pupil-2.3" is taken in files/, without a note: the third is "pupil-2.4".
    ASSERT_TRUE(QDir().mkpath(home + "/Trash/files/pupil-2.3"));
    for (const char* name : {"pupil-2", "pupil-2.2", "pupil-2.4"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir().mkpath(parent + "/pupil-2"));
        write(parent + "/pupil-2/Save.dat", name);
        const auto moved = pupils::moveToTrash(parent + "/pupil-2", home, when);
        const auto* trashed = std::get_if<pupils::Trashed>(&moved);
        ASSERT_NE(trashed, nullptr)
            << std::get<persistence::FileFailure>(moved).reason.toStdString();
        EXPECT_EQ(trashed->files, home + "/Trash/files/" + name);
        EXPECT_EQ(trashed->info, home + "/Trash/info/" + name + ".trashinfo");
        EXPECT_EQ(read(trashed->files + "/Save.dat"), name);
        EXPECT_EQ(read(trashed->info), "[Trash Info]\nPath=" + encodedParent +
                                           "/pupil-2\nDeletionDate=2026-03-04T05:06:07\n");
        EXPECT_FALSE(QFileInfo::exists(parent + "/pupil-2"));
    }
    EXPECT_EQ(entries(home + "/Trash/files"),
              QStringList({"pupil-2", "pupil-2.2", "pupil-2.3", "pupil-2.4"}));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(home + "/Trash/info").constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u) << "the trash is for its user alone";
}

// A folder on another device than the data home goes to the trash at the top of its device: the
// shared .Trash/<uid> when .Trash is a real folder with the sticky bit, else .Trash-<uid>.
TEST_F(TrashTest, AFolderOnAnotherDeviceGoesToTheTrashAtTheTopOfIt) {
    const QString usb = dir.path() + "/usb";
    Tmpfs mounted(usb, "size=1m");
    REQUIRE_MOUNTED(mounted);
    const QString uid = QString::number(::getuid());
    const struct {
        const char* what;
        const char* shared;  // what .Trash is: "", "sticky", "plain" or "link"
        QString trash;
    } cases[] = {
        {"no shared trash", "", ".Trash-" + uid},
        {"a shared trash", "sticky", ".Trash/" + uid},
        {"a shared trash without the sticky bit", "plain", ".Trash-" + uid},
        {"a link to a shared trash", "link", ".Trash-" + uid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : entries(usb)) {
            ASSERT_TRUE(QFile::remove(usb + "/" + name) ||
                        QDir(usb + "/" + name).removeRecursively());
        }
        setUp(usb, dir.path() + "/home");
        const QString shared = usb + "/.Trash";
        const std::string kind = c.shared;
        if (kind == "sticky" || kind == "plain") {
            ASSERT_TRUE(QDir().mkpath(shared));
            ASSERT_EQ(
                ::chmod(QFile::encodeName(shared).constData(), kind == "sticky" ? 01777 : 0777), 0);
        } else if (kind == "link") {
            ASSERT_TRUE(QDir().mkpath(usb + "/elsewhere"));
            ASSERT_EQ(::chmod(QFile::encodeName(usb + "/elsewhere").constData(), 01777), 0);
            ASSERT_TRUE(QFile::link(usb + "/elsewhere", shared));
        }
        ASSERT_FALSE(roster->moveToTrash(boris).has_value());
        const QString trash = usb + "/" + c.trash;
        EXPECT_EQ(read(trash + "/files/" + boris.folder + "/Save.dat"), QByteArray(648, '\2'));
        EXPECT_TRUE(
            read(trash + "/info/" + boris.folder + ".trashinfo")
                .contains(
                    "\nPath=" +
                    QFile::encodeName(roster->folderOf(boris).chopped(1)).toPercentEncoding("/") +
                    "\n"));
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/home/Trash/files/" + boris.folder));
        EXPECT_TRUE(entries(usb + "/elsewhere").isEmpty());
    }
}

// A full disk: the note cannot be written whole. The pupil stays, and no empty note is left.
// Once there is room, the same removal goes through.
TEST_F(TrashTest, OnAFullDiskTheRemovalIsRefusedAndNoNoteIsLeft) {
    const QString disk = dir.path() + "/disk";
    Tmpfs mounted(disk, "size=256k");
    REQUIRE_MOUNTED(mounted);
    setUp(disk, disk + "/home");
    const QString trash = disk + "/home/Trash";
    ASSERT_TRUE(QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"));
    {
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    const auto failure = roster->moveToTrash(boris);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->reason.contains(trash + "/info/")) << failure->reason.toStdString();
    expectBorisStays();
    EXPECT_EQ(entries(trash + "/info"), QStringList());
    EXPECT_EQ(entries(trash + "/files"), QStringList());

    ASSERT_TRUE(QFile::remove(disk + "/filler"));
    ASSERT_FALSE(roster->moveToTrash(boris).has_value());
    EXPECT_TRUE(read(trash + "/info/" + boris.folder + ".trashinfo").startsWith("[Trash Info]\n"));
}

// A trash whose notes cannot be written (its info/ read-only) refuses the removal at once; a
// trash whose files/ is on another device than the pupil's folder cannot take it by a rename,
// and the note already written is removed again.
TEST_F(TrashTest, ATrashThatCannotBeWrittenRefusesTheRemovalAtOnce) {
    const struct {
        const char* what;
        const char* mountedOn;
        unsigned long flags;
    } cases[] = {
        {"info/ read-only", "info", MS_RDONLY},
        {"files/ on another device", "files", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString place = dir.path() + "/" + c.mountedOn;
        setUp(place, place + "/home");
        const QString trash = place + "/home/Trash";
        ASSERT_TRUE(QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"));
        Tmpfs mounted(trash + "/" + c.mountedOn, "size=64k", c.flags);
        REQUIRE_MOUNTED(mounted);

        const auto refused =
            exitCodeWithin(10, [this] { return roster->moveToTrash(boris).has_value() ? 0 : 1; });
        ASSERT_TRUE(refused.has_value()) << "the removal did not end within 10 s";
        EXPECT_EQ(*refused, 0) << "the removal was reported as done";
        if (*refused == 0) {
            const auto failure = roster->moveToTrash(boris);
            ASSERT_TRUE(failure.has_value());
            EXPECT_TRUE(failure->reason.contains(trash)) << failure->reason.toStdString();
        }
        expectBorisStays();
        EXPECT_EQ(entries(trash + "/info"), QStringList());
        EXPECT_EQ(entries(trash + "/files"), QStringList());
    }
}

// The search for a free name in the trash ends: a trash full of notes of that name, or a Trash
// that is no folder, refuses the removal, with the pupil kept.
TEST_F(TrashTest, ATrashThatCannotTakeTheNameOrIsNoFolderRefusesTheRemoval) {
    setUp(dir.path(), dir.path() + "/home");
    const QString info = dir.path() + "/home/Trash/info/";
    ASSERT_TRUE(QDir().mkpath(info));
    write(info + boris.folder + ".trashinfo", "");
    for (int n = 2; n <= 1000; ++n) {
        write(info + QStringLiteral("%1.%2.trashinfo").arg(boris.folder).arg(n), "");
    }
    auto failure = roster->moveToTrash(boris);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->reason.contains("too many")) << failure->reason.toStdString();
    expectBorisStays();

    ASSERT_TRUE(QDir(dir.path() + "/home/Trash").removeRecursively());
    write(dir.path() + "/home/Trash", "not a folder");
    failure = roster->moveToTrash(boris);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->reason.contains("Trash")) << failure->reason.toStdString();
    expectBorisStays();
}

}  // namespace
