#pragma once

#include "persist/statefolder.h"

#include <QString>

// A state file that start-up did not read whole is never replaced by a save without a trace:
// before the first save it moves aside, whatever it is (a damaged stream, a file nobody may
// read, a directory), to its own name with ".unreadable" appended. The move is one rename
// within the folder, so every byte stays as it was and nothing is copied. There is one such
// copy per state file: a later file that fails replaces it, as that one holds the newer text
// and the earlier copy has lain there since the error box of its own start-up.

// Where the copy of the file at `path` is kept.
QString unreadableCopyPath(const QString &path);

// One state file from the read at start-up to every save.
class StateFileGuard
{
public:
    // A file that is not there now, or that the saves do not write (read from beside a
    // program folder that cannot be written), may be replaced by the saves as it is.
    explicit StateFileGuard(StateFilePaths paths);

    const QString &readPath() const { return m_paths.readPath; }
    const QString &writePath() const { return m_paths.writePath; }

    // The read took the file whole, or found none: the saves may replace it.
    void readWhole() { m_mayReplace = true; }

    // Before each save: moves a file the read did not take whole (it failed, or start-up
    // failed before it) to its copy, once. Throws the create error naming the copy when it
    // cannot be moved; the save must then not replace the file.
    void beforeSave();

private:
    StateFilePaths m_paths;
    bool m_mayReplace = true;
};
