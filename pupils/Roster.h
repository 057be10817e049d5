#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QString>

#include "persistence/ProgressFiles.h"
#include "pupils/Names.h"

namespace pupils {

// The account's full name, or its login name when it has none.
QString accountName();

// The pupils of a data folder and the last choice among them. Nothing is written and nothing
// beyond the check that pupils/ is missing is read while there is one pupil only.
class Roster {
  public:
    // dataFolder ends in a separator. firstName: the first pupil's name until it is renamed.
    explicit Roster(QString dataFolder, QString firstName = accountName());

    const QString& dataFolder() const { return dataFolder_; }

    // Every pupil: the first one first, then the others by name, ignoring case.
    std::vector<Pupil> pupils() const;
    // The folder that holds a pupil's progress files, ending in a separator.
    QString folderOf(const Pupil& pupil) const;

    // The pupil chosen last among these, or the first pupil when the choice names none of them.
    Pupil lastChosen(const std::vector<Pupil>& pupils) const;
    // Keeps the choice for the next start. Writes nothing while there is one pupil only.
    std::optional<persistence::FileFailure> setLastChosen(const Pupil& pupil) const;

    // Makes a folder for a new pupil with a name that nameProblem accepts. Its number was never
    // given before, also not to a pupil since removed: the highest number given is kept in
    // pupils/, so that a choice kept for a removed pupil opens no one else, and a kept number
    // that cannot be read refuses the add. The folder shows only once it holds the name.
    std::variant<Pupil, persistence::FileFailure> add(const QString& name) const;
    std::optional<persistence::FileFailure> rename(const Pupil& pupil, const QString& name) const;
    // Moves a further pupil's folder to the desktop's trash; the first pupil's files stay. A
    // failure leaves the folder where it was.
    std::optional<persistence::FileFailure> moveToTrash(const Pupil& pupil) const;

    // Removes what killed writes and killed adds left in the data folder and the pupils'
    // folders, and nothing outside the data folder: a pupil's folder that is a symbolic link is
    // left alone. Call it only while holding the data folder's lock.
    void removeUnfinishedWrites() const;

  private:
    QString pupilsFolder() const;
    QString nameFilePath(const Pupil& pupil) const;
    QString choiceFilePath() const;
    QString numberFilePath() const;
    QString readName(const QString& path, const QString& fallback) const;

    QString dataFolder_;
    QString firstName_;
};

}  // namespace pupils
