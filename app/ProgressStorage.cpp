#include <algorithm>
#include <cstdio>

#include <QStringList>

#include "app/Form.h"
#include "app/Texts.h"
#include "persistence/ProgressFiles.h"

namespace {

using persistence::FileFailure;
using persistence::SetAside;

// A save that did not reach the disk. The close handler words its message differently, since
// after closing there is no next save.
class SaveError : public ui::IoError {
  public:
    SaveError(const QString& message, FileFailure failure)
        : ui::IoError(message), failure(std::move(failure)) {}
    FileFailure failure;
};

QString saveFailureMessage(Language language, const FileFailure& f) {
    return fileMessage(language, kMessageProgressNotSaved).arg(f.path, f.reason);
}

QString closeFailureMessage(Language language, const FileFailure& f) {
    return fileMessage(language, kMessageProgressLostAtClose).arg(f.path, f.reason);
}

QString readFailureMessage(Language language, const FileFailure& f) {
    return fileMessage(language, kMessageFileUnreadable).arg(f.path, f.reason);
}

QString keptAsideSentence(Language language, const SetAside& aside) {
    return aside.newName.isEmpty() ? fileMessage(language, kMessageNotRenamed)
                                   : fileMessage(language, kMessageKeptAside).arg(aside.newName);
}

// A damaged file's message with its name, its length and what became of it filled in; the error
// file's messages then take the count of records kept.
QString damagedFileMessage(Language language, FileMessage message, const SetAside& aside) {
    return fileMessage(language, message)
        .arg(aside.originalName)
        .arg(aside.length)
        .arg(keptAsideSentence(language, aside));
}

void requireOperation(int operation) {
    if (operation != persistence::kMultiplication && operation != persistence::kDivision) {
        ui::throwRangeError(operation, persistence::kMultiplication, persistence::kDivision);
    }
}

void writeOrThrow(Language language, const QString& path, const QByteArray& bytes) {
    if (auto failure = persistence::writeFileAtomically(path, bytes)) {
        throw SaveError(saveFailureMessage(language, *failure), *failure);
    }
}

template <typename Content>
Content takeContent(std::variant<Content, FileFailure> read, Language language) {
    if (auto* failure = std::get_if<FileFailure>(&read)) {
        throw ui::IoError(readFailureMessage(language, *failure));
    }
    return std::get<Content>(std::move(read));
}

}  // namespace

std::variant<TForm3::PupilFiles, FileFailure> TForm3::readPupilFiles(const QString& folder,
                                                                     int operation) const {
    requireOperation(operation);
    PupilFiles files;
    auto errors = persistence::readErrorFileInPlace(persistence::errorFilePath(folder, operation));
    if (auto* failure = std::get_if<FileFailure>(&errors)) {
        return *failure;
    }
    files.errors = std::get<persistence::ErrorFileContent>(std::move(errors));
    auto progress = persistence::readProgressFileInPlace(persistence::progressFilePath(folder));
    if (auto* failure = std::get_if<FileFailure>(&progress)) {
        return *failure;
    }
    files.progress = std::get<persistence::ProgressFileContent>(std::move(progress));
    return files;
}

// The files are read whole before anything changes: one that cannot be read leaves the error list
// and the record as they were, so that no later save writes over a file that was never read.
void TForm3::LoadProgress(int operation) {
    requireOperation(operation);
    applyPupilFiles(takeContent(readPupilFiles(DataFolder, operation),
                                languageOf(LanguageRow, AmericanEnglish)),
                    operation);
}

void TForm3::applyPupilFiles(PupilFiles files, int operation) {
    const double moment = clock_.now();
    // A damaged file goes out of its place once what it holds is taken in.
    auto& errors = files.errors;
    if (errors.damaged) {
        errors.damaged = persistence::moveDamagedAside(
            persistence::errorFilePath(DataFolder, operation), errors.damaged->length, moment);
    }
    auto& progress = files.progress;
    if (progress.damaged) {
        progress.damaged = persistence::moveDamagedAside(persistence::progressFilePath(DataFolder),
                                                         progress.damaged->length, moment);
    }

    ErrorLogCount = 0;
    ErrorLog.clear();
    if (!errors.records.empty()) {
        ErrorLog.reserve(errors.records.size() + 1);
        ErrorLog.emplace_back();
        ErrorLog.insert(ErrorLog.end(), errors.records.begin(), errors.records.end());
        ErrorLogCount = ui::checkedCast<int>(errors.records.size());
    }
    if (errors.damaged) {
        // The damaged file is gone from its place: the next save writes the whole records back.
        ErrorLogDirty = 1;
    }
    if (progress.record) {
        Progress = *progress.record;
    }

    const Language language = languageOfCode(Progress.LanguageCode);
    LanguageRow = static_cast<std::uint8_t>(languageRowOf(language));
    AmericanEnglish = isAmerican(language) ? 1 : 0;
    ComboBox1.setTag(1);
    ComboBox1.setItemIndex(AmericanEnglish == 1 ? kLanguageItemAmerican : LanguageRow - 1);
    ComboBox1.setTag(0);

    // The track bars hold a stored value outside their range at the nearest bound. While error
    // correction borrows them they keep its values; the pupil's come back when it ends.
    if (!TrackBarsBorrowed) {
        TrackBar1.setValue(Progress.TimeSetting);
        TrackBar2.setValue(Progress.CountSetting);
    }
    // What the track bars wrote back is what the file holds, as far as the close is concerned.
    storedProgress_ = Progress;

    QStringList damaged;
    if (progress.damaged) {
        damaged << damagedFileMessage(language, kMessageProgressDamaged, *progress.damaged);
    }
    if (errors.damaged) {
        const FileMessage message =
            errors.tooLong ? kMessageErrorFileTooLong : kMessageErrorFileIncomplete;
        damaged
            << damagedFileMessage(language, message, *errors.damaged).arg(errors.records.size());
    }
    if (!damaged.isEmpty()) {
        reporter_.report(damaged.join(QLatin1Char('\n')));
    }
}

void TForm3::SaveProgress(int operation, std::int32_t statisticsMode, std::int32_t errorLogMode,
                          std::int32_t marksMode) {
    requireOperation(operation);

    // Each flag is cleared only once its file is on disk, so a failed write is tried again by
    // the next save.
    if (errorLogMode != 0) {
        QByteArray bytes;
        if (errorLogMode != -1) {
            const auto elements = static_cast<long long>(ErrorLog.size());
            if (ErrorLogCount < 0 || (ErrorLogCount > 0 && ErrorLogCount >= elements)) {
                ui::throwRangeError(ErrorLogCount, 0, std::max(elements - 1, 0LL));
            }
            bytes.reserve(ErrorLogCount * Terror::kSize);
            for (int i = 1; i <= ErrorLogCount; ++i) {
                const auto record = persistence::encode(ErrorLog[static_cast<std::size_t>(i)]);
                bytes.append(reinterpret_cast<const char*>(record.data()), Terror::kSize);
            }
        }
        writeOrThrow(languageOf(LanguageRow, AmericanEnglish),
                     persistence::errorFilePath(DataFolder, operation), bytes);
        if (errorLogMode == -1) {
            ErrorLogCount = 0;
            ErrorLog.clear();
        } else {
            ErrorLogDirty = 0;
        }
    }

    if (statisticsMode != 0) {
        // The record changes in memory only once it is written, so a failed reset leaves the
        // statistics as the pupil sees them.
        ProgressRecord updated = Progress;
        if (statisticsMode == -1) {
            for (auto& row : updated.ExerciseCount[operation]) {
                row.fill(0);
            }
            updated.PeriodStarted[operation] = 0;
            for (auto& marks : updated.MarkHistory[operation]) {
                marks.fill(0);
            }
            updated.MarkHistoryLength[operation].fill(0);
        } else {
            if (updated.PeriodStarted[operation] == 0) {
                updated.PeriodStart[operation] = clock_.now();
                updated.PeriodStarted[operation] = 1;
            }
            updated.PeriodEnd[operation] = clock_.now();
        }
        storeProgress(updated);
    }

    if (marksMode == -1) {
        for (auto& marks : Progress.MarkHistory[operation]) {
            marks.fill(0);
        }
        Progress.MarkHistoryLength[operation].fill(0);
    }
}

void TForm3::storeProgress(const ProgressRecord& record) {
    const auto bytes = persistence::encode(record);
    writeOrThrow(languageOf(LanguageRow, AmericanEnglish),
                 persistence::progressFilePath(DataFolder),
                 QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    Progress = record;
    storedProgress_ = record;
    ProgressDirty = 0;
}

// Only practice moves the statistics period: a close after answers writes them and stamps the
// period as the end of a run would; a close after a change of the settings or the language
// alone writes it with the period as it was; a close after neither leaves Save.dat untouched.
void TForm3::saveUnwritten() {
    const persistence::RecordChange change =
        ProgressDirty == 0 ? persistence::RecordChange::None
                           : persistence::changeBetween(storedProgress_, Progress);
    const bool practised = change == persistence::RecordChange::Practice;
    SaveProgress(Operation, practised ? ProgressDirty : 0, ErrorLogDirty, 0);
    if (change == persistence::RecordChange::SettingsOnly) {
        storeProgress(Progress);
    }
}

void TForm3::FormClose() {
    try {
        saveUnwritten();
    } catch (const SaveError& e) {
        reporter_.report(closeFailureMessage(languageOf(LanguageRow, AmericanEnglish), e.failure));
    } catch (const std::exception& e) {
        reporter_.report(QString::fromStdString(e.what()));
    }
}

void TForm3::saveAtExit() {
    try {
        saveUnwritten();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}
