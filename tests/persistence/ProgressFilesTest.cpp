/*
 * Tests the progress files on disk. `writeFileAtomically` writes through a sibling file ending in
 * ".writing", so a writer that fails or a process that dies leaves the old file untouched, and
 * `removeUnfinishedWrites` clears the leftover. `readProgressFile` and `readErrorFile` read
 * fixed-size records; they move a damaged file aside under a name stamped from the moment passed
 * in, and return `FileFailure` for anything that is not a readable regular file.
 * `readErrorFileInPlace` reads the same way without moving anything. Every read is bounded, so a
 * huge file, a pipe or a device returns within a second.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "persistence/ProgressFiles.h"
#include "tests/support/NotAFile.h"

using namespace persistence;

namespace {

// Passed to every reader as the time of the read; the set-aside names below carry its stamp, and
// passing it twice produces the name clash tested further down.
constexpr double kMoment = 46000.5;  // 2025-12-09 12:00:00
// Written at byte 640 of a progress record and expected back as `LanguageCode`.
constexpr std::uint8_t kLanguageCodeBritishForTest = 2;

// Each test gets a fresh temporary folder, which is deleted with everything in it when the test
// ends.
class ProgressFiles : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // A failed ASSERT here returns only from this helper; the test then goes on without the file.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& name) const {
        QFile file(path(name));
        // A missing file and an empty file both give an empty array, so tests that must tell them
        // apart use `QFile::exists`.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Files only, sorted by name, so a leftover "Save.dat.writing" is listed after "Save.dat".
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
};

// Encodes one error record with its error value fixed at 1.0, and copies out exactly
// `Terror::kSize` bytes.
QByteArray terrorBytes(std::uint8_t z1, std::uint8_t z2, std::uint8_t res) {
    Terror e;
    e.z1 = z1;
    e.Z2 = z2;
    e.error = 1.0f;
    e.res = res;
    const auto bytes = encode(e);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), Terror::kSize);
}

// Hands over the first half of the bytes and then stops, as a full disk does.
qint64 writeHalf(QIODevice& device, const QByteArray& bytes) {
    // For 648 bytes this writes 324 and then returns -1, which the caller must treat as a failed
    // write; an odd size rounds the half down.
    const qint64 half = bytes.size() / 2;
    return device.write(bytes.left(half)) == half ? half : -1;
}

TEST_F(ProgressFiles, AWriteThatFailsPartWayLeavesTheOldFileWholeAndNoTemporaryFile) {
    const QByteArray old(648, '\x11');
    write("Save.dat", old);

    // `writeHalf` is the writer hook, so this write fails part way through.
    const auto failure = writeFileAtomically(path("Save.dat"), QByteArray(648, '\x22'), writeHalf);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, path("Save.dat"));
    EXPECT_FALSE(failure->reason.isEmpty());
    // The old 0x11 bytes are still whole, and the listing shows that no ".writing" file is left
    // behind.
    EXPECT_EQ(read("Save.dat"), old);
    EXPECT_EQ(files(), QStringList{"Save.dat"});
}

TEST_F(ProgressFiles, AProcessKilledInTheMiddleOfASaveLeavesTheOldFileWhole) {
    // The "fast" style forks and runs the statement directly in the child process, so `_exit` ends
    // only the child.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QByteArray old(648, '\x11');
    write("Save.dat", old);
    const QString target = path("Save.dat");

    EXPECT_EXIT(
        {
            writeFileAtomically(target, QByteArray(648, '\x22'),
                                [](QIODevice& device, const QByteArray& bytes) -> qint64 {
                                    writeHalf(device, bytes);
                                    // Flushing puts the half-written bytes into the temporary file
                                    // before `_exit`, which skips all destructors and cleanup,
                                    // much as a killed process would.
                                    static_cast<QFile&>(device).flush();
                                    _exit(7);
                                });
        },
        ::testing::ExitedWithCode(7), "");

    EXPECT_EQ(read("Save.dat"), old);
    // The unfinished ".writing" file survives the death, and the real file is untouched.
    EXPECT_EQ(files(), (QStringList{"Save.dat", "Save.dat.writing"}));
    // What the next start does before it reads the files.
    removeUnfinishedWrites(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(files(), QStringList{"Save.dat"});
}

TEST_F(ProgressFiles, AWriteReplacesTheFileWholeAndCanEmptyIt) {
    write("save3.dat", terrorBytes(2, 3, 7));
    // An empty byte array is a valid write: no failure is returned, and the file still exists with
    // zero length.
    EXPECT_FALSE(writeFileAtomically(path("save3.dat"), QByteArray()).has_value());
    EXPECT_TRUE(QFile::exists(path("save3.dat")));
    EXPECT_EQ(read("save3.dat").size(), 0);
}

TEST_F(ProgressFiles, WritingIntoAFolderThatIsAPlainFileFails) {
    write("folder", "x");
    // One part of the folder path is a regular file, so no file can be made inside it, and the
    // failure names the target path.
    const auto failure = writeFileAtomically(path("folder/Save.dat"), QByteArray(648, 0));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, path("folder/Save.dat"));
}

TEST_F(ProgressFiles, AnErrorFileWithAPartialRecordKeepsItsWholeRecordsAndIsMovedAside) {
    const QByteArray whole = terrorBytes(7, 8, 54) + terrorBytes(3, 4, 11) + terrorBytes(9, 9, 80);
    // Three whole records followed by four stray bytes; `damaged->length` below is the whole
    // file's length, so each record here takes (40 − 4) / 3 = 12 bytes.
    const QByteArray damaged = whole + QByteArray("\x01\x02\x03\x04", 4);
    write("save2.dat", damaged);

    const auto content = std::get<ErrorFileContent>(readErrorFile(path("save2.dat"), kMoment));

    ASSERT_EQ(content.records.size(), 3u);
    EXPECT_EQ(content.records[0].z1, 7);
    EXPECT_EQ(content.records[0].res, 54);
    EXPECT_EQ(content.records[2].res, 80);
    ASSERT_TRUE(content.damaged.has_value());
    EXPECT_EQ(content.damaged->originalName, "save2.dat");
    // The set-aside name is the original name, ".damaged-", and a stamp made from `kMoment`; the
    // records read before the stray bytes are still returned.
    EXPECT_EQ(content.damaged->newName, "save2.dat.damaged-20251209-120000");
    EXPECT_EQ(content.damaged->length, 40);
    EXPECT_FALSE(QFile::exists(path("save2.dat")));
    EXPECT_EQ(read("save2.dat.damaged-20251209-120000"), damaged) << "nothing is deleted";

    // A second damaged file found in the same second does not replace the first.
    write("save2.dat", damaged);
    const auto again = std::get<ErrorFileContent>(readErrorFile(path("save2.dat"), kMoment));
    // The same stamp is already taken, so "-2" is appended and the first set-aside file keeps its
    // bytes.
    EXPECT_EQ(again.damaged->newName, "save2.dat.damaged-20251209-120000-2");
    EXPECT_EQ(read("save2.dat.damaged-20251209-120000"), damaged);
}

TEST_F(ProgressFiles, ErrorFilesReadWholeRecordsInOrder) {
    // A missing error file is not a failure: it reads as no records and no damage.
    const auto missing = std::get<ErrorFileContent>(readErrorFile(path("save3.dat"), kMoment));
    EXPECT_TRUE(missing.records.empty());
    EXPECT_FALSE(missing.damaged.has_value());

    write("save3.dat", terrorBytes(6, 2, 3) + terrorBytes(5, 5, 24));
    const auto content = std::get<ErrorFileContent>(readErrorFile(path("save3.dat"), kMoment));
    ASSERT_EQ(content.records.size(), 2u);
    EXPECT_EQ(content.records[1].z1, 5);
    EXPECT_EQ(content.records[1].res, 24);
    EXPECT_FALSE(content.damaged.has_value());
    EXPECT_TRUE(QFile::exists(path("save3.dat")));
}

TEST_F(ProgressFiles, SaveDatReadsOneRecordAndSetsAsideOneThatIsTooShort) {
    struct Case {
        const char* name;
        qsizetype length;
        bool record;
        bool damaged;
    };
    // A 647-byte file is one byte short of a record and is set aside; 648 or more bytes give one
    // record, and any bytes past the record neither count nor mark the file as damaged.
    const Case cases[] = {
        {"missing", -1, false, false}, {"empty", 0, false, false},   {"short", 647, false, true},
        {"exact", 648, true, false},   {"longer", 700, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("Save.dat"));
        // Length -1 stands for a missing file: it builds zero bytes, and the write below is
        // skipped.
        QByteArray bytes(std::max<qsizetype>(c.length, 0), '\0');
        // The `CountSetting` marker at byte 639 exists only in files long enough to hold that
        // byte.
        if (c.length >= 639) {
            bytes[639] = 25;  // CountSetting
        }
        if (c.length >= 0) {
            write("Save.dat", bytes);
        }
        const auto content =
            std::get<ProgressFileContent>(readProgressFile(path("Save.dat"), kMoment));
        EXPECT_EQ(content.record.has_value(), c.record);
        EXPECT_EQ(content.damaged.has_value(), c.damaged);
        if (content.record) {
            EXPECT_EQ(content.record->CountSetting, 25);
        }
        if (content.damaged) {
            // Only the 647-byte case is damaged, and its set-aside copy must hold the same bytes
            // that were written.
            EXPECT_EQ(content.damaged->length, 647);
            EXPECT_EQ(read(content.damaged->newName), bytes);
            EXPECT_FALSE(QFile::exists(path("Save.dat")));
        }
    }
}

TEST_F(ProgressFiles, AFileThatCannotBeReadIsAFailure) {
    // A folder under each file's name opens as nothing readable, and both readers must report
    // `FileFailure`.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Save.dat"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("save2.dat"));
    EXPECT_TRUE(std::holds_alternative<FileFailure>(readProgressFile(path("Save.dat"), kMoment)));
    EXPECT_TRUE(std::holds_alternative<FileFailure>(readErrorFile(path("save2.dat"), kMoment)));
}

// Only a regular file is read: a pipe, a device or a folder in a progress file's place (also
// behind a symbolic link) is a failure, told at once, rather than a wait or a read without end.
TEST_F(ProgressFiles, WhatIsNotARegularFileIsAFailureToldAtOnce) {
    const struct {
        const char* what;
        const char* target;  // a link to it; nullptr: a named pipe
    } cases[] = {
        {"a named pipe", nullptr},
        {"a link to /dev/zero", "/dev/zero"},
        {"a link to /dev/null", "/dev/null"},
        {"a link to a folder", "/"},
        // Opens as a file, and the first read fails.
        {"a link to /proc/self/mem", "/proc/self/mem"},
    };
    for (const auto& c : cases) {
        for (const QString name : {"Save.dat", "save2.dat"}) {
            SCOPED_TRACE(std::string(c.what) + " as " + name.toStdString());
            std::optional<PipeInTheWay> pipe;
            if (c.target == nullptr) {
                // Makes a named pipe at the path; a read that waited for a writer would block the
                // test.
                pipe.emplace(path(name));
                ASSERT_TRUE(pipe->made());
            } else {
                ASSERT_TRUE(QFile::link(QString::fromUtf8(c.target), path(name)));
            }
            bool failed = false;
            // Timing the read: under a second means it neither waited on the pipe nor kept reading
            // from /dev/zero.
            const long long took = millisecondsOf([&] {
                failed =
                    name == "Save.dat"
                        ? std::holds_alternative<FileFailure>(readProgressFile(path(name), kMoment))
                        : std::holds_alternative<FileFailure>(readErrorFile(path(name), kMoment));
            });
            EXPECT_TRUE(failed);
            EXPECT_LT(took, 1000);
            // The pipe helper is released before the name is removed, so the next name starts from
            // a free path.
            pipe.reset();
            QFile::remove(path(name));
        }
    }
}

// A file is read no further than a valid one can reach: Save.dat's one record of a huge file,
// and of an error file longer than any the tables can fill the records up to that length, the
// file being damaged.
TEST_F(ProgressFiles, NoMoreIsReadThanAValidFileHolds) {
    QByteArray record(ProgressRecord::kSize, '\0');
    // Byte 640 holds `LanguageCode`; it is read back below to show the record came from the file's
    // start.
    record[640] = static_cast<char>(kLanguageCodeBritishForTest);
    write("Save.dat", record);
    {
        QFile file(path("Save.dat"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Grows the file to 2 << 30 bytes, or 2 GiB.
        ASSERT_TRUE(file.resize(qint64{2} << 30));  // 2 GB, sparse: no disk is used
    }
    std::variant<ProgressFileContent, FileFailure> progress;
    // Finishing in under a second shows that only the first record was read and not the whole
    // file.
    EXPECT_LT(millisecondsOf([&] { progress = readProgressFile(path("Save.dat"), kMoment); }),
              1000);
    ASSERT_TRUE(std::holds_alternative<ProgressFileContent>(progress));
    ASSERT_TRUE(std::get<ProgressFileContent>(progress).record.has_value());
    EXPECT_EQ(std::get<ProgressFileContent>(progress).record->LanguageCode,
              kLanguageCodeBritishForTest);

    // The longest error file there can be reads whole; one byte more is damaged.
    QByteArray longest;
    // Whole records are appended until the longest allowed length is reached; the ASSERT shows
    // that length is an exact multiple of the record size.
    while (longest.size() < kLongestErrorFile) {
        longest += terrorBytes(2, 3, 7);
    }
    ASSERT_EQ(longest.size(), kLongestErrorFile);
    write("save2.dat", longest);
    // The in-place read parses the file but moves nothing aside.
    const auto whole = readErrorFileInPlace(path("save2.dat"));
    ASSERT_TRUE(std::holds_alternative<ErrorFileContent>(whole));
    EXPECT_EQ(std::get<ErrorFileContent>(whole).records.size(),
              static_cast<std::size_t>(kLongestErrorFile / Terror::kSize));
    {
        QFile file(path("save2.dat"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(qint64{2} << 30));
    }
    const auto expectFirstRecordsOfDamaged =
        [&](const std::variant<ErrorFileContent, FileFailure>& read) {
            ASSERT_TRUE(std::holds_alternative<ErrorFileContent>(read));
            const ErrorFileContent& content = std::get<ErrorFileContent>(read);
            EXPECT_EQ(content.records, std::get<ErrorFileContent>(whole).records);
            EXPECT_TRUE(content.tooLong);
            ASSERT_TRUE(content.damaged.has_value());
            EXPECT_EQ(content.damaged->originalName, "save2.dat");
            EXPECT_EQ(content.damaged->length, qint64{2} << 30);
        };
    std::variant<ErrorFileContent, FileFailure> errors;
    EXPECT_LT(millisecondsOf([&] { errors = readErrorFileInPlace(path("save2.dat")); }), 1000);
    expectFirstRecordsOfDamaged(errors);
    // The in-place read leaves the file at its name and size.
    EXPECT_EQ(QFileInfo(path("save2.dat")).size(), qint64{2} << 30) << "read in place, it stays";

    // `readErrorFile` reads the same records, then moves the file aside whole under the stamped
    // name.
    EXPECT_LT(millisecondsOf([&] { errors = readErrorFile(path("save2.dat"), kMoment); }), 1000);
    expectFirstRecordsOfDamaged(errors);
    const QString aside = std::get<ErrorFileContent>(errors).damaged->newName;
    EXPECT_EQ(aside, "save2.dat.damaged-20251209-120000");
    EXPECT_FALSE(QFileInfo::exists(path("save2.dat")));
    EXPECT_EQ(QFileInfo(path(aside)).size(), qint64{2} << 30) << "moved aside whole";
}

}  // namespace
