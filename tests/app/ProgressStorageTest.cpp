/*
 * Tests what the form writes to a pupil's progress record (Save.dat) and to the per-operation
 * error files (save2.dat for operation 2, save3.dat for operation 3) on an operation switch, a
 * close, a reset or a language change, and what it leaves alone. Each test prepares files with the
 * encode helpers below, starts a form through FormFixture, acts on it, then compares bytes on disk
 * and the dirty flags ProgressDirty and ErrorLogDirty with what should hold. Failures are staged
 * with short files, pipes, folders or a plain file in a file's or folder's place, so they occur
 * even for root. The fixture's reporter collects messages, and their count shows how often the
 * pupil was told.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "persistence/ProgressFiles.h"
#include "pupils/Roster.h"
#include "tests/support/FormFixture.h"
#include "tests/support/ScriptedNamePrompt.h"
#include "tests/trainer/RunTestSupport.h"

namespace {

constexpr double kLater = 46001.25;  // the next day, 06:00

// Encodes through persistence::encode and copies exactly ProgressRecord::kSize bytes, so a file
// can be compared byte for byte with what the program itself writes.
QByteArray bytesOf(const ProgressRecord& record) {
    const auto bytes = persistence::encode(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), ProgressRecord::kSize);
}

// The same for one error record; concatenating results builds a multi-record error file.
QByteArray bytesOf(const Terror& error) {
    const auto bytes = persistence::encode(error);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), Terror::kSize);
}

// error is fixed at 1.0f, so whether a record read back equals an expected one depends only on z1,
// Z2 and res.
Terror terror(std::uint8_t z1, std::uint8_t z2, std::uint8_t res) {
    Terror e;
    e.z1 = z1;
    e.Z2 = z2;
    e.error = 1.0f;
    e.res = res;
    return e;
}

// Besides the three given settings, fills fields no test changes (period 2's start and end, one
// exercise count of 12), so a test can see that a save keeps them or that a period end moved.
ProgressRecord storedRecord(std::uint8_t time, std::uint8_t count, std::uint8_t language) {
    ProgressRecord r;
    r.RecordMark = 1;
    r.TimeSetting = time;
    r.CountSetting = count;
    r.LanguageCode = language;
    r.PeriodStarted[2] = 1;
    r.PeriodStart[2] = 45000;
    r.PeriodEnd[2] = 45500;
    r.ExerciseCount[3][4][5] = 12;
    return r;
}

// Adds reading back Save.dat and ways to make the data folder unwritable or a file unreadable.
class ProgressStorage : public FormFixture {
  protected:
    ProgressRecord savedRecord() const {
        const QByteArray bytes = readDataFile("Save.dat");
        // A wrong size fails the expectation but still decodes: raw starts zeroed and only
        // min(size, raw.size()) bytes are copied, so a short or long file never overruns the
        // buffer.
        EXPECT_EQ(bytes.size(), ProgressRecord::kSize);
        persistence::ProgressBytes raw{};
        std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), raw.size()), raw.begin());
        return persistence::decodeProgressRecord(raw);
    }

    // Puts a plain file where the data folder was, so every save into it fails, also for root.
    void breakDataFolder() {
        // The blocker's path must be the data folder's own path for saves to fail; opening it
        // WriteOnly creates an empty file, closed when blocker leaves scope.
        ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
        QFile blocker(folder_.path() + "/Kestrova");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    void mendDataFolder() {
        // The blocker goes first: mkpath cannot make a folder while a file holds its name.
        ASSERT_TRUE(QFile::remove(folder_.path() + "/Kestrova"));
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
    }

    // A pipe in the file's place: the program refuses to read it, as it refuses a file it has no
    // permission for (which root, running the tests, would read all the same).
    void putPipeAt(const QString& name) {
        // The folder may not exist before start(); mkfifo fails if the name is already taken.
        QDir().mkpath(dataFolder());
        ASSERT_EQ(::mkfifo(QFile::encodeName(dataFile(name)).constData(), 0644), 0);
    }
    bool isPipe(const QString& name) const {
        // lstat inspects the entry itself, so a true result means nothing replaced the pipe with a
        // regular file.
        struct stat status {};
        return ::lstat(QFile::encodeName(dataFile(name)).constData(), &status) == 0 &&
               S_ISFIFO(status.st_mode);
    }
};

TEST_F(ProgressStorage, ASwitchWithUnwrittenChangesWritesThemThenReadsTheOtherOperation) {
    writeDataFile("save3.dat", bytesOf(terror(6, 3, 17)) + bytesOf(terror(4, 2, 1)));
    TForm3& f = start();
    // The stored defaults differ from the track bars' positions, so the record already counts as
    // unwritten before the switch.
    ASSERT_EQ(f.ProgressDirty, 1) << "the stored defaults moved the track bars";
    // ErrorLog is indexed from 1 with slot 0 left empty, so its size is ErrorLogCount + 1; the
    // later check of size 3 for two records follows this rule.
    f.ErrorLog = {Terror{}, terror(7, 8, 54)};
    f.ErrorLogCount = 1;
    f.ErrorLogDirty = 1;
    // Moving the clock makes a stamp from the switch distinguishable from kStartMoment.
    clock.set(kLater);

    // Both flags are set, so the switch must write multiplication's error and the record before it
    // reads save3.dat.
    f.Button11.click();

    EXPECT_TRUE(reporter.messages.isEmpty()) << reporter.messages.join('\n').toStdString();
    EXPECT_EQ(readDataFile("save2.dat"), bytesOf(terror(7, 8, 54)));
    const ProgressRecord saved = savedRecord();
    EXPECT_EQ(saved.PeriodEnd[2], kLater);
    EXPECT_EQ(saved.PeriodEnd[3], kStartMoment) << "only the previous operation is stamped";
    EXPECT_EQ(saved.TimeSetting, 3);
    EXPECT_EQ(f.ProgressDirty, 0);
    EXPECT_EQ(f.ErrorLogDirty, 0);
    EXPECT_EQ(f.Operation, 3);
    ASSERT_EQ(f.ErrorLogCount, 2);
    ASSERT_EQ(f.ErrorLog.size(), 3u);
    EXPECT_EQ(f.ErrorLog[1], terror(6, 3, 17));
    EXPECT_EQ(f.ErrorLog[2], terror(4, 2, 1));
    EXPECT_EQ(f.Label4.text(), QString::fromUtf8("Деление"));
    // Each operation button's selection follows Operation: after the switch only the division
    // button is selected.
    EXPECT_TRUE(f.Button11.selected());
    EXPECT_FALSE(f.Button10.selected());
}

TEST_F(ProgressStorage, ASwitchWithCleanFlagsWritesNothingAndRereadsTheFiles) {
    writeDataFile("Save.dat", bytesOf(storedRecord(1, 10, 1)));
    TForm3& f = start();
    ASSERT_EQ(f.ProgressDirty, 0)
        << "1 minute and 10 exercises leave the track bars where they were";
    // The record is clean, so the switch writes nothing and rereading Save.dat puts 10 back over
    // this 40.
    f.Progress.CountSetting = 40;  // a change nobody marked as unwritten is read over

    f.Button11.click();

    EXPECT_EQ(readDataFile("Save.dat"), bytesOf(storedRecord(1, 10, 1)));
    // No error file is created: the log was never dirty and none existed.
    EXPECT_FALSE(QFileInfo::exists(dataFile("save2.dat")));
    EXPECT_FALSE(QFileInfo::exists(dataFile("save3.dat")));
    EXPECT_EQ(f.Progress.CountSetting, 10);
    EXPECT_EQ(f.ErrorLogCount, 0);
    EXPECT_TRUE(f.ErrorLog.empty());
    EXPECT_EQ(f.Operation, 3);
}

TEST_F(ProgressStorage, ADamagedSaveDatIsKeptAsideAndTheProgramStartsOnDefaults) {
    // 100 bytes, fewer than a record's size, filled with a byte that has no meaning here.
    const QByteArray damaged(100, '\x07');
    writeDataFile("Save.dat", damaged);

    TForm3& f = start();

    // The damaged file keeps its name with a ".damaged-" suffix and a time stamp; the test expects
    // this exact name.
    const QString aside = "Save.dat.damaged-20251209-120000";
    EXPECT_EQ(readDataFile(aside), damaged);
    EXPECT_FALSE(QFileInfo::exists(dataFile("Save.dat")));
    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_EQ(reporter.messages[0],
              QString::fromUtf8("Файл Save.dat повреждён (100 байт, слишком мало для настроек и "
                                "статистики): он сохранён под именем %1. Программа продолжает "
                                "работу без него.")
                  .arg(aside));
    // With the record set aside, the form falls back to 3 minutes, 25 exercises and the Russian
    // row.
    EXPECT_EQ(f.Progress.TimeSetting, 3);
    EXPECT_EQ(f.Progress.CountSetting, 25);
    EXPECT_EQ(f.LanguageRow, 1);
    EXPECT_EQ(f.Button10.text(), QString::fromUtf8("Умножение"));
}

TEST_F(ProgressStorage, ADamagedErrorFileKeepsItsWholeRecordsAndWritesThemBack) {
    // 27 bytes: two whole records of 12 bytes each plus three stray bytes, matching the message
    // below.
    const QByteArray damaged = bytesOf(terror(7, 8, 54)) + bytesOf(terror(3, 3, 10)) + "xyz";
    writeDataFile("save2.dat", damaged);
    writeDataFile("Save.dat", bytesOf(storedRecord(1, 10, 2)));

    TForm3& f = start();

    // Only whole records are kept, so (27 - 3) / 12 gives 2; the dirty flag makes the next save
    // write them back.
    EXPECT_EQ(f.ErrorLogCount, 2);
    EXPECT_EQ(f.ErrorLog[2], terror(3, 3, 10));
    EXPECT_EQ(f.ErrorLogDirty, 1);
    EXPECT_EQ(readDataFile("save2.dat.damaged-20251209-120000"), damaged);
    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_EQ(reporter.messages[0].toStdString(),
              "The file save2.dat is damaged (27 bytes, an incomplete record at its end): it was "
              "kept aside as save2.dat.damaged-20251209-120000. Its 2 complete records were kept "
              "and will be saved again.")
        << "told in the stored language";

    f.FormClose();
    // The close writes the two whole records, 24 bytes, without the three stray ones.
    EXPECT_EQ(readDataFile("save2.dat"), damaged.left(24));
}

TEST_F(ProgressStorage, ASaveThatCannotBeWrittenReportsAndKeepsEverythingForTheNextSave) {
    TForm3& f = start();
    f.ErrorLog = {Terror{}, terror(5, 6, 31)};
    f.ErrorLogCount = 1;
    f.ErrorLogDirty = 1;
    // The folder breaks after start, so the form began normally and holds one unwritten
    // multiplication error.
    breakDataFolder();

    // The switch must first write the dirty log; that write fails, so the switch is abandoned with
    // every flag still set.
    EXPECT_FALSE(f.dispatch([&] { f.Button11Click(); }));

    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(reporter.messages[0].contains("save2.dat"));
    EXPECT_EQ(f.ProgressDirty, 1);
    EXPECT_EQ(f.ErrorLogDirty, 1);
    EXPECT_EQ(f.Operation, 2) << "the window stays on the operation whose errors it holds";
    EXPECT_EQ(f.ErrorLogCount, 1);

    // Closing cannot write either, and says so.
    f.FormClose();
    // The close fails on the same folder and adds a second message.
    ASSERT_EQ(reporter.messages.size(), 2);
    EXPECT_EQ(f.ErrorLogDirty, 1);

    mendDataFolder();
    f.Button11.click();
    // Once mended, the same switch writes everything, tells nothing more and moves on to division.
    EXPECT_EQ(reporter.messages.size(), 2);
    EXPECT_EQ(readDataFile("save2.dat"), bytesOf(terror(5, 6, 31)));
    EXPECT_EQ(savedRecord().TimeSetting, 3);
    EXPECT_EQ(f.Operation, 3);
}

// The other operation's file cannot be read: the window stays on the operation it was on, with
// its errors, and nothing is ever written over the file that was not read.
TEST_F(ProgressStorage, AnOperationWhoseErrorFileCannotBeReadIsNotChosenNorItsFileWritten) {
    const QByteArray multiplication = bytesOf(terror(7, 8, 54)) + bytesOf(terror(3, 3, 10));
    writeDataFile("save2.dat", multiplication);
    // The pipe stands for a division file that cannot be read.
    putPipeAt("save3.dat");
    TForm3& f = start();

    EXPECT_FALSE(f.dispatch([&f] { f.Button11Click(); }));

    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(reporter.messages[0].contains(dataFile("save3.dat")));
    EXPECT_EQ(f.Operation, 2);
    EXPECT_TRUE(f.Button10.selected());
    EXPECT_FALSE(f.Button11.selected());
    EXPECT_EQ(f.Label4.text(), QString::fromUtf8("Умножение"));
    ASSERT_EQ(f.ErrorLogCount, 2) << "multiplication's errors stay in memory";

    // A run with wrong answers, then the close: the new errors go after multiplication's own.
    f.TrackBar2.setValue(10);
    f.Button12.click();
    while (f.Button12.tag() == 1) {
        press(f, wrongAnswer(f));
    }
    f.FormClose();

    // The close writes multiplication's file only; division's pipe must still be there.
    EXPECT_TRUE(isPipe("save3.dat")) << "division's file was written over";
    const QByteArray saved = readDataFile("save2.dat");
    EXPECT_TRUE(saved.startsWith(multiplication));
    EXPECT_GT(saved.size(), multiplication.size());
}

// A start on an error file that cannot be read ends with a message and writes nothing.
TEST_F(ProgressStorage, AStartOnAnUnreadableErrorFileWritesNothing) {
    putPipeAt("save2.dat");

    // The start cannot read save2.dat and reports failure through dispatch.
    EXPECT_FALSE(form().dispatch([this] { form().FormCreate(); }));

    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(reporter.messages[0].contains(dataFile("save2.dat")));
    EXPECT_TRUE(isPipe("save2.dat"));
    // QDir::System is needed to list the FIFO at all; a listing of only save2.dat shows the failed
    // start created no other file.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"save2.dat"});
}

// An error file longer than any can be is damaged like any other: moved aside whole, its first
// records kept and saved again, the pupil told; at the start, for the other operation and for
// another pupil.
TEST_F(ProgressStorage, AnOverlongErrorFileIsKeptAsideAndItsFirstRecordsKept) {
    QByteArray longest;
    // Exactly kLongestErrorFile / kSize records, made to differ: for example i = 95 gives
    // terror(7, 1, 1), since 95 % 9 + 2 = 7, 95 / 9 % 10 + 1 = 1 and 95 / 90 = 1.
    for (qint64 i = 0; i < persistence::kLongestErrorFile / Terror::kSize; ++i) {
        longest += bytesOf(terror(static_cast<std::uint8_t>(i % 9 + 2),
                                  static_cast<std::uint8_t>(i / 9 % 10 + 1),
                                  static_cast<std::uint8_t>(i / 90 % 256)));
    }
    // One record past the limit is what makes the file overlong.
    const QByteArray overlong = longest + bytesOf(terror(4, 4, 4));
    // Boris gets a folder of his own with an overlong multiplication file too, so the check runs
    // for another pupil as well.
    pupils::Roster roster(dataFolder(), QStringLiteral("Anna"));
    const auto boris = roster.add(QStringLiteral("Boris"));
    ASSERT_TRUE(std::holds_alternative<pupils::Pupil>(boris));
    const QString borisFolder = roster.folderOf(std::get<pupils::Pupil>(boris));
    const auto writeOverlong = [&overlong](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(overlong), overlong.size());
    };
    writeOverlong(dataFile("save2.dat"));
    writeOverlong(dataFile("save3.dat"));
    writeOverlong(persistence::errorFilePath(borisFolder, 2));
    const QString aside = ".damaged-20251209-120000";

    // Checks, for the file just read, that the form holds the longest file's records, unwritten;
    // the last message names the set-aside copy; that copy holds the overlong bytes whole; and a
    // save passing only the log's flag writes back exactly the longest file.
    const auto expectKeptAside = [&](const QString& path) {
        SCOPED_TRACE(path.toStdString());
        TForm3& f = form();
        EXPECT_EQ(f.ErrorLogCount, longest.size() / Terror::kSize);
        EXPECT_EQ(f.ErrorLogDirty, 1);
        ASSERT_FALSE(reporter.messages.isEmpty());
        EXPECT_TRUE(reporter.messages.back().contains(QFileInfo(path).fileName() + aside))
            << reporter.messages.back().toStdString();
        QFile kept(path + aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), overlong);
        f.SaveProgress(f.Operation, 0, f.ErrorLogDirty, 0);
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), longest);
    };

    TForm3& f = start();
    expectKeptAside(dataFile("save2.dat"));
    // A switch to division reads the overlong save3.dat.
    EXPECT_TRUE(f.dispatch([&f] { f.Button11Click(); }));
    EXPECT_EQ(f.Operation, 3);
    expectKeptAside(dataFile("save3.dat"));
    ScriptedNamePrompt prompt;
    f.attachPupils(roster, roster.pupils().front(), prompt);
    EXPECT_TRUE(f.dispatch([&] { f.SwitchToPupil(std::get<pupils::Pupil>(boris)); }));
    EXPECT_EQ(f.currentPupil(), std::get<pupils::Pupil>(boris));
    expectKeptAside(persistence::errorFilePath(borisFolder, 2));
    // One message per overlong file: at the start, for division and for Boris.
    EXPECT_EQ(reporter.messages.size(), 3);
}

TEST_F(ProgressStorage, AResetThatCannotBeWrittenLeavesTheStatisticsAsTheyWere) {
    TForm3& f = start();
    f.Progress.ExerciseCount[2][3][4] = 9;
    // A folder where the file should be: the save cannot replace it.
    ASSERT_TRUE(QDir(dataFolder()).mkdir("Save.dat"));

    // As in the reset test below, -1 in the second position resets the operation's statistics; the
    // failed write must leave memory as it was.
    EXPECT_THROW(f.SaveProgress(2, -1, 0, 0), ui::IoError);
    EXPECT_EQ(f.Progress.ExerciseCount[2][3][4], 9);
    EXPECT_EQ(f.Progress.PeriodStarted[2], 1);
    EXPECT_EQ(f.ProgressDirty, 1);
}

TEST_F(ProgressStorage, AResetEmptiesTheOperationsFilesAndStatisticsOnly) {
    writeDataFile("save3.dat", bytesOf(terror(6, 3, 17)));
    TForm3& f = start();
    // Division is chosen first so its error file is loaded before the reset.
    f.Button11.click();
    f.Progress.ExerciseCount[3][2][2] = 5;
    f.Progress.ExerciseCount[2][2][2] = 6;
    f.Progress.MarkHistory[3][4][1] = 5;
    f.Progress.MarkHistoryLength[3][4] = 1;
    f.Progress.MarkHistoryLength[2][4] = 1;
    clock.set(kLater);

    // -1 in every position: statistics, error file and marks of operation 3 are reset, leaving
    // operation 2 untouched.
    f.SaveProgress(3, -1, -1, -1);

    EXPECT_TRUE(QFileInfo::exists(dataFile("save3.dat")));
    // The reset keeps the file, emptied to zero bytes.
    EXPECT_EQ(readDataFile("save3.dat").size(), 0);
    EXPECT_EQ(f.ErrorLogCount, 0);
    const ProgressRecord saved = savedRecord();
    EXPECT_EQ(saved.ExerciseCount[3][2][2], 0);
    EXPECT_EQ(saved.MarkHistory[3][4][1], 0);
    EXPECT_EQ(saved.MarkHistoryLength[3][4], 0);
    EXPECT_EQ(saved.PeriodStarted[3], 0);
    EXPECT_EQ(saved.PeriodEnd[3], kStartMoment) << "a reset keeps the dates";
    EXPECT_EQ(saved.ExerciseCount[2][2][2], 6);
    EXPECT_EQ(saved.MarkHistoryLength[2][4], 1);
    EXPECT_EQ(f.ProgressDirty, 0);

    // The next stamping write starts a new period.
    f.SaveProgress(3, 1, 0, 0);
    EXPECT_EQ(savedRecord().PeriodStarted[3], 1);
    EXPECT_EQ(savedRecord().PeriodStart[3], kLater);
}

TEST_F(ProgressStorage, TheMarksModeClearsTheOperationsMarksAfterWriting) {
    TForm3& f = start();
    f.Progress.MarkHistory[2][5][1] = 4;
    f.Progress.MarkHistoryLength[2][5] = 1;
    f.Progress.MarkHistoryLength[3][5] = 1;

    // -1 in the last position writes the marks, then clears operation 2's in memory only.
    f.SaveProgress(2, 1, 0, -1);

    EXPECT_EQ(savedRecord().MarkHistoryLength[2][5], 1);
    EXPECT_EQ(f.Progress.MarkHistoryLength[2][5], 0);
    EXPECT_EQ(f.Progress.MarkHistory[2][5][1], 0);
    EXPECT_EQ(f.Progress.MarkHistoryLength[3][5], 1);
}

TEST_F(ProgressStorage, StoredLanguageAndSettingsAreShownWithoutRunningTheLanguageHandler) {
    struct Case {
        std::uint8_t code, time, count;
        int row, american, item;
        const char* button10;
        const char* minutes;
        const char* exercises;
    };
    // Each row: stored language code, time and count, then the expected language row, American
    // flag, box item, multiplication button text and the minutes and exercises shown. 102 reads as
    // American English and 2 as British, as the American and item columns show.
    const Case cases[] = {
        {102, 4, 30, 2, 1, 2, "Multiplication", "4", "30"},
        {2, 10, 50, 2, 0, 1, "Multiplication", "10", "50"},
        {1, 1, 10, 1, 0, 0, "Умножение", "1", "10"},
        // An unknown language reads as Russian; settings out of range show the nearest bound.
        {7, 0, 200, 1, 0, 0, "Умножение", "1", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QByteArray stored = bytesOf(storedRecord(c.time, c.count, c.code));
        writeDataFile("Save.dat", stored);
        // A fresh form per case, sharing the fixture's clock, random source and reporter.
        TForm3 f(dataFolder(), clock, random, reporter);
        f.FormCreate();
        EXPECT_EQ(f.LanguageRow, c.row);
        EXPECT_EQ(f.AmericanEnglish, c.american);
        EXPECT_EQ(f.ComboBox1.itemIndex(), c.item);
        // A tag of 0 shows the box was set without running the language handler.
        EXPECT_EQ(f.ComboBox1.tag(), 0);
        EXPECT_EQ(f.Button10.text(), QString::fromUtf8(c.button10));
        EXPECT_EQ(f.Label6.text(), c.minutes);
        EXPECT_EQ(f.Label8.text(), c.exercises);
        // Even where shown values are clamped (time 0 shows 1, count 200 shows 50), the stored
        // bytes stay as they were.
        EXPECT_EQ(readDataFile("Save.dat"), stored) << "start-up writes nothing";
    }
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST_F(ProgressStorage, ChoosingAmericanEnglishIsWrittenAtOnceAndComesBackAtTheNextStart) {
    TForm3& f = start();
    clock.set(kLater);

    // Choosing American English writes at once: byte 640 of Save.dat holds the language code, 102,
    // and the same write stamps operation 2's period end.
    f.ComboBox1.setItemIndex(2);

    EXPECT_EQ(readDataFile("Save.dat").at(640), char(102));
    EXPECT_EQ(savedRecord().PeriodEnd[2], kLater);
    EXPECT_EQ(f.Button10.text(), "Multiplication");
    EXPECT_EQ(f.Label1.text(), "by 2");
    EXPECT_EQ(f.Label22.text(), "number  1-7");
    EXPECT_EQ(f.ProgressDirty, 0);
    f.FormClose();

    // A second form on the same folder must read the choice back.
    TForm3 again(dataFolder(), clock, random, reporter);
    again.FormCreate();
    EXPECT_EQ(again.ComboBox1.itemIndex(), 2);
    EXPECT_EQ(again.ComboBox1.items()[2], "ENGLISH American");
    EXPECT_EQ(again.Button14.text(), "Statistics");
    EXPECT_EQ(again.uiText(34), "Set to nil");
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST_F(ProgressStorage, ALanguageChangeThatCannotBeWrittenStaysUnwritten) {
    TForm3& f = start();
    // The record is written clean first, so the dirty flag afterwards comes only from the language
    // change.
    f.SaveProgress(2, 1, 0, 0);
    ASSERT_EQ(f.ProgressDirty, 0);
    breakDataFolder();

    // The write of the newly chosen British English fails; the message is already in that
    // language.
    EXPECT_FALSE(f.dispatch([&] { f.ComboBox1.setItemIndex(1); }));

    EXPECT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(reporter.messages[0].startsWith("The progress")) << "in the chosen language";
    EXPECT_EQ(f.ProgressDirty, 1);
    mendDataFolder();
    f.FormClose();
    // Written at the close after mending: 2 is British English's code.
    EXPECT_EQ(savedRecord().LanguageCode, 2);
}

TEST_F(ProgressStorage, ClosingWritesOnlyWhatIsUnwritten) {
    writeDataFile("Save.dat", bytesOf(storedRecord(1, 10, 1)));
    TForm3& f = start();
    // Nothing changed since start, so the first close writes nothing and creates no error file.
    f.FormClose();
    EXPECT_EQ(readDataFile("Save.dat"), bytesOf(storedRecord(1, 10, 1)));
    EXPECT_FALSE(QFileInfo::exists(dataFile("save2.dat")));

    // A new time setting marks the record unwritten; the close writes it without stamping a
    // period.
    f.TrackBar1.setValue(6);
    clock.set(kLater);
    f.FormClose();
    EXPECT_EQ(savedRecord().TimeSetting, 6);
    EXPECT_EQ(savedRecord().PeriodEnd[2], 45500) << "a new setting is no practice";
    EXPECT_EQ(savedRecord().ExerciseCount[3][4][5], 12);
    EXPECT_EQ(f.ProgressDirty, 0);
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST_F(ProgressStorage, OpeningAndClosingWithoutPracticeLeavesEveryFileAsItWas) {
    using Action = void (*)(TForm3&);
    const struct {
        const char* what;
        const char* stored;  // nullptr: no files at all
        Action action;
    } cases[] = {
        {"a first start", nullptr, [](TForm3&) {}},
        // The stored settings move the track bars at start, which marks the record unwritten.
        {"the default settings", "3 25 1", [](TForm3&) {}},
        {"American English, numbers chosen", "7 40 102",
         [](TForm3& f) {
             f.Button1.click();
             f.Button7.click();
         }},
        {"the operation chosen again", "1 10 2", [](TForm3& f) { f.Button10.click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on an empty folder with the clock back at kStartMoment.
        QDir(dataFolder()).removeRecursively();
        clock.set(kStartMoment);
        QByteArray stored;
        if (c.stored != nullptr) {
            const QStringList settings = QString(c.stored).split(' ');
            stored = bytesOf(
                storedRecord(settings[0].toUInt(), settings[1].toUInt(), settings[2].toUInt()));
            writeDataFile("Save.dat", stored);
            writeDataFile("save2.dat", bytesOf(terror(7, 8, 54)));
        }
        TForm3 f(dataFolder(), clock, random, reporter);
        f.FormCreate();
        c.action(f);
        // A clock moved past kLater makes any stamp from the close show in the bytes.
        clock.set(kLater + 10);

        f.FormClose();

        EXPECT_EQ(QFileInfo::exists(dataFile("Save.dat")), c.stored != nullptr);
        EXPECT_EQ(readDataFile("Save.dat"), stored);
        EXPECT_EQ(readDataFile("save2.dat"), c.stored ? bytesOf(terror(7, 8, 54)) : QByteArray());
        EXPECT_FALSE(QFileInfo::exists(dataFile("save3.dat")));
    }
    EXPECT_TRUE(reporter.messages.isEmpty()) << reporter.messages.join('\n').toStdString();
}

TEST_F(ProgressStorage, ACloseAfterAnswersSavesThemAndStampsThePeriodAsARunsEndWould) {
    // i * 7 % 10 runs 0, 7, 4, 1, 8, 5, 2, 9, 6, 3 and repeats, so every ten draws cover all ten
    // digits.
    for (int i = 0; i < 100; ++i) {
        random.push(i * 7 % 10);
    }
    writeDataFile("Save.dat", bytesOf(storedRecord(3, 25, 1)));
    TForm3& f = start();
    f.Button12Click();
    const int a = f.SelectedNumber;
    const int b = f.SecondOperand;
    press(f, wrongAnswer(f));
    f.Button12Click();  // Stop: a run without a mark saves nothing of itself
    ASSERT_FALSE(QFileInfo::exists(dataFile("save2.dat")));
    clock.set(kLater);

    // The close saves the one counted answer and its error, and stamps operation 2's end; the
    // stored start 45000 stays because that period had already begun.
    f.FormClose();

    const ProgressRecord saved = savedRecord();
    EXPECT_EQ(saved.ExerciseCount[2][a][b], 1);
    EXPECT_EQ(saved.PeriodStart[2], 45000);
    EXPECT_EQ(saved.PeriodEnd[2], kLater);
    // storedRecord never sets operation 3's end, so 0 shows the close left it alone.
    EXPECT_EQ(saved.PeriodEnd[3], 0) << "only the practised operation is stamped";
    EXPECT_EQ(saved.TimeSetting, 3);
    EXPECT_EQ(saved.CountSetting, 25);
    const QByteArray errors = readDataFile("save2.dat");
    ASSERT_EQ(errors.size(), Terror::kSize);
    EXPECT_EQ(errors.at(0), char(a));
    EXPECT_EQ(errors.at(1), char(b));
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST_F(ProgressStorage, ACloseDuringErrorCorrectionKeepsThePupilsOwnSettings) {
    writeDataFile("Save.dat", bytesOf(storedRecord(3, 25, 1)));
    TForm3& f = start();
    // Error correction shows its own time and count on the track bars.
    for (int k = 0; k < 14; ++k) {
        // Fourteen errors on 6 × 7 give error correction enough to show its own settings.
        f.CurrentErrors[2].push_back(Ter{6, 7});
    }
    f.Button13Click();
    ASSERT_EQ(f.Button13.tag(), 1);
    ASSERT_EQ(f.TrackBar1.value(), 8);
    ASSERT_EQ(f.Progress.TimeSetting, 3);
    clock.set(kLater);

    // Nothing was answered in the mode, so the close writes nothing; the track bar's 8 does not
    // replace the pupil's 3.
    f.FormClose();
    EXPECT_EQ(readDataFile("Save.dat"), bytesOf(storedRecord(3, 25, 1)));

    // With an answer given in the mode, the practice is saved with the pupil's settings.
    f.Progress.ExerciseCount[2][6][7] += 1;
    // An answer counted in the mode marks the record unwritten; the close then saves it with the
    // pupil's 3 minutes and 25 exercises.
    f.ProgressDirty = 1;
    f.FormClose();
    EXPECT_EQ(savedRecord().ExerciseCount[2][6][7], 1);
    EXPECT_EQ(savedRecord().TimeSetting, 3);
    EXPECT_EQ(savedRecord().CountSetting, 25);
    EXPECT_EQ(savedRecord().PeriodEnd[2], kLater);
}

}  // namespace
