// The pupils' commands of the command line, on a data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "session/PupilCommands.h"
#include "session/SingleInstance.h"

namespace {

using Kind = PupilCommand::Kind;

// Each test gets its own temporary folder, and the pupil commands work on the data folder
// dir/data/Kestrova/ under the data home the constructor sets; removing a pupil also leaves a
// Trash/files folder under that data home.
class PupilCommands : public ::testing::Test {
  protected:
    PupilCommands() { qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8()); }
    // The variable is unset, not set back to any value it had before the test.
    ~PupilCommands() override { qunsetenv("XDG_DATA_HOME"); }

    QString folder() const { return dir.path() + "/data/Kestrova/"; }
    // The command is built without a language, so it answers in the command's default one.
    CommandOutcome run(Kind kind, QStringList names = {}) {
        return runPupilCommand({kind, std::move(names)}, folder());
    }
    // Dropping empty parts keeps the trailing newline of the output from adding an empty name.
    QStringList listed() { return run(Kind::List).out.split('\n', Qt::SkipEmptyParts); }

    QTemporaryDir dir;
    // The account name is the first pupil: a list on a folder that does not exist yet shows only
    // this name.
    const QString first = pupils::accountName();
};

TEST_F(PupilCommands, AddRenameListAndRemove) {
    EXPECT_EQ(listed(), QStringList({first}));
    EXPECT_FALSE(QFileInfo::exists(folder())) << "a list makes no data folder";

    // Surrounding spaces are trimmed, so "  Boris " is listed as "Boris".
    EXPECT_EQ(run(Kind::Add, {"  Boris "}).status, 0);
    EXPECT_EQ(run(Kind::Add, {"Вера"}).status, 0);
    EXPECT_EQ(listed(), QStringList({first, "Boris", "Вера"}));

    // Names are matched without regard to case, here "boris" finds "Boris" and later "вера" finds
    // "Вера".
    EXPECT_EQ(run(Kind::Rename, {"boris", "Borya"}).status, 0);
    EXPECT_EQ(run(Kind::Rename, {"Borya", "BORYA"}).status, 0) << "a pupil may change case";
    // Renaming the first pupil keeps it first in the list.
    EXPECT_EQ(run(Kind::Rename, {first, "Teacher"}).status, 0);
    EXPECT_EQ(listed(), QStringList({"Teacher", "BORYA", "Вера"}));

    const CommandOutcome removed = run(Kind::Remove, {"вера"});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_EQ(listed(), QStringList({"Teacher", "BORYA"}));
    EXPECT_TRUE(QDir(dir.path() + "/data/Trash/files").exists());
    // A command leaves no single-instance lock file in the data folder.
    EXPECT_FALSE(QFileInfo::exists(folder() + SingleInstance::kLockFileName));
}

TEST_F(PupilCommands, RefusalsSayWhyAndChangeNothing) {
    ASSERT_EQ(run(Kind::Add, {"Boris"}).status, 0);
    // Each row pairs a refused command with a piece of its error text; 41 characters is one over
    // the 40 allowed.
    const struct {
        Kind kind;
        QStringList names;
        const char* said;
    } refused[] = {
        {Kind::Add, {"bORIS"}, "There is already a pupil with this name."},
        {Kind::Add, {"   "}, "Please type the pupil's name."},
        {Kind::Add, {QString(41, 'x')}, "longer than 40 characters"},
        {Kind::Rename, {"Nobody", "X"}, "There is no pupil \"Nobody\". The pupils are:"},
        {Kind::Rename, {"Boris", first}, "There is already a pupil with this name."},
        {Kind::Remove, {"Nobody"}, "\nBoris"},
        {Kind::Remove, {first}, "is the first one"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.said);
        const CommandOutcome outcome = run(r.kind, r.names);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(outcome.err.contains(r.said)) << outcome.err.toStdString();
    }
    // After every refusal the list is exactly as it was.
    EXPECT_EQ(listed(), QStringList({first, "Boris"}));

    ASSERT_EQ(run(Kind::Remove, {"Boris"}).status, 0);
    // With Boris gone, the first pupil is also the only one, and the error says that instead of
    // "is the first one".
    const CommandOutcome last = run(Kind::Remove, {first});
    EXPECT_EQ(last.status, 1);
    EXPECT_TRUE(last.err.contains("the only one")) << last.err.toStdString();
}

TEST_F(PupilCommands, EachChangeRefusesWhileTheProgramIsOpenAndTheListReads) {
    ASSERT_EQ(run(Kind::Add, {"Boris"}).status, 0);
    // Holding the single-instance lock stands in for a running program on this folder.
    const SingleInstance open(folder());
    ASSERT_FALSE(open.anotherCopyRuns());
    for (const auto& [kind, names] : std::vector<std::pair<Kind, QStringList>>{
             {Kind::Add, {"Clara"}}, {Kind::Rename, {"Boris", "Bob"}}, {Kind::Remove, {"Boris"}}}) {
        const CommandOutcome outcome = run(kind, names);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(outcome.err.contains("is open")) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    // The pupils folder still holds the single pupil-* folder it had after Boris was added.
    EXPECT_TRUE(QDir(folder() + "pupils").entryList({"pupil-*"}, QDir::Dirs).size() == 1);
    // Reading the list does not need the lock, so it works while the program is open.
    const CommandOutcome list = run(Kind::List);
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.split('\n', Qt::SkipEmptyParts), QStringList({first, "Boris"}));
}

// What a killed command, another computer or a mistake left as the commands' lock holds them
// up no longer than a command could have held it; what a link points to is left alone.
TEST_F(PupilCommands, ALockLeftBehindHoldsTheCommandsUpForAWhileOnly) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString lock = folder() + kCommandLockFileName;
    // Save.dat gets known content so the last check can see it was not changed through the link.
    const QByteArray progress(648, '\x01');
    // A lock is planted in one of three forms: an empty file, a file naming a process on another
    // computer, or a symbolic link to Save.dat.
    const auto plant = [&](const char* kind) {
        if (QByteArray(kind) == "link to Save.dat") {
            QFile save(folder() + "Save.dat");
            ASSERT_TRUE(save.open(QIODevice::WriteOnly));
            ASSERT_EQ(save.write(progress), progress.size());
            save.close();
            ASSERT_TRUE(QFile::link(folder() + "Save.dat", lock));
        } else {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(kind) == "empty" ? "" : "4242\nkestrova\nanother-pc\n");
        }
    };
    // Both access and modification times are set to the given number of seconds ago;
    // AT_SYMLINK_NOFOLLOW ages the link itself rather than Save.dat.
    const auto age = [&](qint64 seconds) {
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ASSERT_EQ(
            ::utimensat(AT_FDCWD, QFile::encodeName(lock).constData(), times, AT_SYMLINK_NOFOLLOW),
            0);
    };
    int added = 0;
    for (const char* kind : {"empty", "another computer's", "link to Save.dat"}) {
        SCOPED_TRACE(kind);
        plant(kind);
        // Only on the first round, a lock that was just written makes Add fail with "Another
        // pupils' command".
        if (added == 0) {
            const CommandOutcome waited = run(Kind::Add, {"Early"});
            EXPECT_EQ(waited.status, 1) << "a lock just left may still be a command's";
            EXPECT_TRUE(waited.err.contains("Another pupils' command")) << waited.err.toStdString();
        }
        // Once the lock is 120 seconds old, Add goes ahead and removes it.
        age(120);
        const CommandOutcome outcome = run(Kind::Add, {QStringLiteral("Pupil %1").arg(++added)});
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        // exists() follows a link, so isSymLink() also checks that a dangling link was not left
        // behind.
        EXPECT_FALSE(QFileInfo::exists(lock) || QFileInfo(lock).isSymLink());
    }
    QFile save(folder() + "Save.dat");
    ASSERT_TRUE(save.open(QIODevice::ReadOnly));
    EXPECT_EQ(save.readAll(), progress);
    // Each round added one pupil, plus the first one.
    EXPECT_EQ(listed().size(), added + 1);
}

TEST_F(PupilCommands, AFolderNamedThatIsNoDataFolderIsSaidToBeSo) {
    const QString empty = dir.path() + "/fresh";
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString plain = dir.path() + "/notes.txt";
    QFile(plain).open(QIODevice::WriteOnly);
    const struct {
        QString folder;
        // In this table, an empty string means the folder is acceptable.
        const char* said;  // empty: it is a data folder
    } cases[] = {
        {dir.path() + "/typo", "There is no data folder"},
        {plain, "is not a folder"},
        {"/proc", "holds no pupils' files and nothing can be written there"},
        {empty, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const auto problem = namedDataFolderProblem(c.folder, Language::British);
        // contains("") is always true, so this check matters only for rows with text, and the next
        // line checks whether any message was given at all.
        EXPECT_EQ(problem.value_or("").contains(c.said), true)
            << problem.value_or("").toStdString();
        EXPECT_EQ(problem.has_value(), *c.said != '\0');
    }
    // Checking an empty folder creates nothing in it.
    EXPECT_TRUE(QDir(empty).isEmpty()) << "nothing is left in a folder looked at";
}

}  // namespace

namespace {

// Each command answers in the language it is given, and in British English word for word what it
// always said.
TEST_F(PupilCommands, EachAnswersInTheLanguageGiven) {
    ASSERT_EQ(run(Kind::Add, {"Boris"}).status, 0);
    const struct {
        Language language;
        Kind kind;
        QStringList names;
        const char* said;
    } cases[] = {
        {Language::British, Kind::Add, {"Clara"}, "Added the pupil \"Clara\".\n"},
        {Language::American, Kind::Add, {"Dora"}, "Added the student \"Dora\".\n"},
        {Language::Russian, Kind::Add, {"Ева"}, "Ученик «Ева» добавлен.\n"},
        {Language::American,
         Kind::Rename,
         {"Nobody", "X"},
         "There is no student \"Nobody\". The students are:"},
        {Language::Russian, Kind::Add, {"boris"}, "Имя «boris» дать нельзя: Ученик с таким"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // Here the language is passed as the command's third field.
        const CommandOutcome outcome = runPupilCommand({c.kind, c.names, c.language}, folder());
        // The output stream is checked on success and the error stream on refusal.
        EXPECT_TRUE(
            (outcome.status == 0 ? outcome.out : outcome.err).startsWith(QString::fromUtf8(c.said)))
            << outcome.out.toStdString() << outcome.err.toStdString();
    }
    // The Russian message for a missing folder is compared in full.
    EXPECT_EQ(namedDataFolderProblem(dir.path() + "/typo", Language::Russian),
              QString::fromUtf8("Папки данных %1 нет.").arg(dir.path() + "/typo"));
}

}  // namespace
