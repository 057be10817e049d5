#pragma once

#include <optional>
#include <variant>

#include <QDateTime>
#include <QString>

#include "persistence/ProgressFiles.h"

namespace pupils {

// The desktop's data home: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
QString desktopDataHome();

// Where a folder went in the trash: the folder under files/ and its note under info/.
struct Trashed {
    QString files;
    QString info;
};

// Moves a file or folder to the desktop's trash the way the desktops' file managers do, so that
// they can put it back: into the data home's Trash when it is on the same device, else into the
// trash at the top of the device's file system. The note that tells where it came from is
// written whole and synced before anything moves; a failure at any step (no trash can be set
// up, the note cannot be written, the move itself) leaves the file where it was and no note
// behind. Never waits or tries without end. `now` is the deletion date the note gives.
std::variant<Trashed, persistence::FileFailure> moveToTrash(
    const QString& path, const QString& dataHome = desktopDataHome(),
    const QDateTime& now = QDateTime::currentDateTime());

// Renames without replacing what may be at `to`; 0 or the system's error number.
int renameWithoutReplacing(const QString& from, const QString& to);

// Syncs a folder's list of names, where the file system allows it: what was renamed into it or
// out of it then stays so after a power cut.
void syncFolder(const QString& folder);

}  // namespace pupils
