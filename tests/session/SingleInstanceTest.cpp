/*
 * Tests the guard that a copy of the program puts on a data folder. Constructing a SingleInstance
 * either takes the folder's lock file or finds that another copy holds it. The tests plant lock
 * files whose contents (a process id, a name and a host) and modification time make them look
 * live, ended or unreadable. They then check which way construction goes, what the folder holds
 * afterwards and which message a refused copy offers. Destroying the holding instance is expected
 * to remove its lock, and the fixture's Kestrova subfolder is made only by the first write.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include "persistence/ProgressFiles.h"
#include "pupils/Roster.h"
#include "session/SingleInstance.h"
#include "tests/support/NotAFile.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    // The trailing slash lets file names be appended directly.
    QString folder() const { return dir.path() + QStringLiteral("/Kestrova/"); }
    QString lockPath() const { return folder() + SingleInstance::kLockFileName; }

    // flush comes before setFileTime, so that buffered bytes written later cannot move the
    // back-dated modification time forward again.
    void write(const QString& name, const QByteArray& bytes, qint64 ageSeconds = 0) const {
        QDir().mkpath(folder());
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
    }
    QByteArray read(const QString& name) const {
        QFile file(folder() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Ten minutes back, without following links, for the pipe and the link that write cannot make.
    static void backdate(const QString& path) {
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 600;
        times[1] = times[0];
        ASSERT_EQ(
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
            0);
    }
    // Only files, hidden ones included; subfolders such as a pupil's are not listed.
    QStringList files() const {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
};

// Save.dat's bytes for a progress record that sets nothing but the language code.
QByteArray storedLanguage(std::uint8_t code) {
    persistence::ProgressRecord record;
    record.LanguageCode = code;
    const auto bytes = persistence::encode(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(SingleInstanceTest, ASecondCopyFindsTheFirstAndChangesNothingInTheFolder) {
    // Held through a unique_ptr so that the first copy can end partway through the test.
    auto first = std::make_unique<SingleInstance>(folder());
    ASSERT_FALSE(first->anotherCopyRuns());
    // An unfinished write belongs to the holder; a copy that only finds the folder taken must
    // leave it in place.
    write("Save.dat.writing", "an unfinished write of the first copy");
    const QStringList before = files();
    const QByteArray lock = read(SingleInstance::kLockFileName);

    const SingleInstance second(folder());

    EXPECT_TRUE(second.anotherCopyRuns());
    EXPECT_EQ(files().join(' ').toStdString(), before.join(' ').toStdString());
    EXPECT_EQ(read(SingleInstance::kLockFileName), lock);

    // Once the first copy ends, the folder is free again and its lock file gone.
    first.reset();
    EXPECT_FALSE(QFile::exists(lockPath()));
    EXPECT_FALSE(SingleInstance(folder()).anotherCopyRuns());
}

TEST_F(SingleInstanceTest, ALockThatNoRunningCopyHoldsIsTakenOver) {
    struct Case {
        const char* name;
        QByteArray content;
        qint64 ageSeconds;
        bool anotherCopyRuns;
    };
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // An ended process on this computer is taken over even when just made, and a foreign
    // computer's lock only once it is old. An empty lock is spared only while it is new.
    const Case cases[] = {
        {"a copy on this computer that has ended", "2147483000\nkestrova\n" + host + "\n", 0,
         false},
        {"a copy on another computer (a copied folder)", "4242\nkestrova\nanother-pc\n", 600,
         false},
        {"an empty lock left by a power cut", "", 600, false},
        {"a lock that says nothing readable", "\x01\x02garbage", 600, false},
        // A copy that is starting may have made its lock but not yet written into it.
        {"an empty lock made a moment ago", "", 0, true},
        // A folder on a school's server: the copy on the other computer renews its lock.
        {"a copy on another computer that renewed its lock a minute ago",
         "4242\nkestrova\nanother-pc\n", 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(SingleInstance::kLockFileName, c.content, c.ageSeconds);

        const SingleInstance instance(folder());

        EXPECT_EQ(instance.anotherCopyRuns(), c.anotherCopyRuns);
        if (!c.anotherCopyRuns) {
            EXPECT_TRUE(read(SingleInstance::kLockFileName)
                            .startsWith(QByteArray::number(QCoreApplication::applicationPid())))
                << "the lock now names this process";
        }
    }
}

TEST_F(SingleInstanceTest, ALockThatIsNoPlainFileHoldsNothingUpAndItsTargetIsLeftAlone) {
    write("Save.dat", "the pupil's progress");
    {
        SCOPED_TRACE("a pipe");
        const PipeInTheWay pipe(lockPath());
        ASSERT_TRUE(pipe.made());
        backdate(lockPath());
        std::optional<SingleInstance> instance;
        EXPECT_LT(millisecondsOf([&] { instance.emplace(folder()); }), 1000);
        EXPECT_FALSE(instance->anotherCopyRuns());
        // Taking over a pipe leaves a regular lock file in its place.
        EXPECT_TRUE(QFileInfo(lockPath()).isFile());
    }
    {
        SCOPED_TRACE("a link to Save.dat");
        ASSERT_TRUE(QFile::link(folder() + "Save.dat", lockPath()));
        backdate(lockPath());
        {
            const SingleInstance instance(folder());
            EXPECT_FALSE(instance.anotherCopyRuns());
            // The link is replaced rather than written through, so Save.dat keeps its contents and
            // the lock disappears when the instance ends.
            EXPECT_FALSE(QFileInfo(lockPath()).isSymLink()) << "the link itself was taken over";
        }
        EXPECT_EQ(read("Save.dat"), "the pupil's progress");
        EXPECT_FALSE(QFileInfo::exists(lockPath()));
    }
}

TEST_F(SingleInstanceTest, ALockOfAnotherUserIsLeftAloneAndNamed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    write(SingleInstance::kLockFileName, "");
    ASSERT_EQ(::lchown(QFile::encodeName(lockPath()).constData(), 4242, 4242), 0);
    backdate(lockPath());

    const SingleInstance instance(folder());

    // A lock of another user is reported as theirs, not as a running copy, and its message names
    // the user id.
    EXPECT_TRUE(instance.lockOfAnotherUser());
    EXPECT_FALSE(instance.anotherCopyRuns());
    EXPECT_TRUE(instance.refusalMessage().contains("4242"))
        << instance.refusalMessage().toStdString();
    EXPECT_EQ(QFileInfo(lockPath()).ownerId(), 4242u);
}

// Only Save.dat.writing, save2.dat.writing and save3.dat.writing are expected to go. Backups,
// damaged copies, notes.writing and save4.dat.writing stay.
TEST_F(SingleInstanceTest, TheCopyThatTakesTheFolderRemovesUnfinishedWritesOnly) {
    const QStringList kept = {
        "Save.dat",         "Save.dat.backup", "Save.dat.damaged-20251209-120000",
        "notes.writing",    "save2.dat",       "save2.dat.damaged-20251209-120000-2",
        "save4.dat.writing"};
    for (const QString& name : kept) {
        write(name, "kept");
    }
    for (const char* name : {"Save.dat.writing", "save2.dat.writing", "save3.dat.writing"}) {
        write(name, "unfinished");
    }

    const SingleInstance instance(folder());

    QStringList expected = kept;
    expected << SingleInstance::kLockFileName;
    expected.sort();
    // Afterwards the folder holds exactly the kept files and the new lock.
    EXPECT_EQ(files().join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST_F(SingleInstanceTest, TheSecondCopyTellsThePupilInTheStoredLanguage) {
    const QString russian = QString::fromUtf8("Программа уже открыта");
    const QString english = QStringLiteral("The program is already open");
    struct Case {
        const char* name;
        // An empty value means no Save.dat is written for the case.
        QByteArray saveDat;  // empty: no Save.dat
        QString startsWith;
    };
    const Case cases[] = {
        {"no Save.dat", {}, russian},
        {"Russian", storedLanguage(1), russian},
        {"British English", storedLanguage(2), english},
        {"American English", storedLanguage(102), english},
        {"a damaged Save.dat", QByteArray(100, '\x02'), russian},
    };
    // The first copy holds the folder throughout, so each second copy is refused.
    const SingleInstance first(folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed on every pass, so a file from an earlier case cannot decide this one.
        QFile::remove(folder() + "Save.dat");
        if (!c.saveDat.isEmpty()) {
            write("Save.dat", c.saveDat);
        }

        const SingleInstance second(folder());

        ASSERT_TRUE(second.anotherCopyRuns());
        EXPECT_TRUE(second.refusalMessage().startsWith(c.startsWith))
            << second.refusalMessage().toStdString();
        // read gives empty bytes for a missing file, which matches the empty value of the "no
        // Save.dat" case.
        EXPECT_EQ(read("Save.dat"), c.saveDat) << "even a damaged file stays where it is";
    }

    // With several pupils, the one chosen last speaks: here an English pupil after a Russian one.
    write("Save.dat", storedLanguage(1));
    const pupils::Roster roster(folder());
    const auto boris = std::get<pupils::Pupil>(roster.add("Boris"));
    ASSERT_FALSE(roster.setLastChosen(boris));
    const QByteArray british = storedLanguage(2);
    QFile borisSave(roster.folderOf(boris) + "Save.dat");
    ASSERT_TRUE(borisSave.open(QIODevice::WriteOnly));
    ASSERT_EQ(borisSave.write(british), british.size());
    borisSave.close();
    const SingleInstance second(folder());
    EXPECT_TRUE(second.refusalMessage().startsWith(english))
        << second.refusalMessage().toStdString();
}

}  // namespace
