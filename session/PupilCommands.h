#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/Texts.h"
#include "pupils/Roster.h"

// The pupils' commands of the command line, for a teacher setting up a room or a script. Each
// works on a data folder while no copy of the program is open on it; commands given at the same
// moment take turns.
struct PupilCommand {
    enum class Kind { Add, Rename, Remove, List };
    Kind kind = Kind::List;
    QStringList names;  // Add, Remove: the name; Rename: the old name and the new one
    Language language = Language::British;  // of what the command says
};

struct CommandOutcome {
    int status = 0;
    QString out;  // what the command prints: the names listed, or what was done
    QString err;  // why it failed
};

inline constexpr char kCommandLockFileName[] = "kestrova-command.lock";

// Commands other than the list hold the data folder's lock while they work; the list only reads,
// beside an open program too.
CommandOutcome runPupilCommand(const PupilCommand& command, const QString& dataFolder);

// Why the pupils' commands cannot work on a folder named on the command line: it is missing,
// cannot be reached or read, or holds none of the program's files and cannot be written to (a
// fresh, empty folder that can be is a new data folder). Whether it can be is tried with a file
// that is removed at once; a folder with the program's files is not written to.
std::optional<QString> namedDataFolderProblem(const QString& folder, Language language);
