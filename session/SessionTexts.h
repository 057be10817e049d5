#pragma once

#include <optional>

#include <QString>

#include "app/Texts.h"

// What the pupils' commands say, in Russian, British and American English (American schools have
// students where British ones have pupils). The placeholders are the same in each language.
enum SessionText {
    kSessionOneCommandAtATime = 0,
    kSessionRenameTakesTwoNames,
    kSessionUnexpectedArgument,  // %1 the argument
    kSessionUnknownLanguage,     // %1 the language given
    kSessionOneDataFolder,
    kSessionNoDataFolder,        // %1 the folder
    kSessionFolderUnreachable,   // %1 the folder, %2 the system's reason
    kSessionNotAFolder,          // %1 the path
    kSessionFolderUnreadable,    // %1 the folder, %2 the system's reason
    kSessionNoDataFolderOfOurs,  // %1 the folder, %2 the system's reason
    kSessionLockNamesNoHolder,   // %1 the lock file, %2 seconds
    kSessionLockOfAnotherUser,   // %1 the lock file, %2 the user
    kSessionAnotherCommandRuns,  // %1 the folder, %2 who holds its lock
    kSessionProgramOpen,         // %1 the folder, %2 who holds its lock
    kSessionUnknownPupil,        // %1 the name typed; the pupils' names follow, one a line
    kSessionNameRefused,         // %1 the name, %2 why
    kSessionFolderNotMade,       // %1 the folder, %2 the system's reason
    kSessionAdded,               // %1 the pupil
    kSessionNameNotKept,         // %1 the file, %2 the system's reason
    kSessionRenamed,             // %1 the old name, %2 the new one
    kSessionOnlyPupil,           // %1 the pupil
    kSessionFirstPupil,          // %1 the pupil, %2 the data folder
    kSessionNotMovedToTrash,     // %1 the folder, %2 the system's reason
    kSessionMovedToTrash,        // %1 the pupil
    kSessionTextCount
};

QString sessionText(Language language, SessionText entry);

// The language of the pupil chosen last in a data folder, as their progress file keeps it; none
// when no file of theirs can be read or it names no language of the program.
std::optional<Language> storedLanguage(const QString& dataFolder);
