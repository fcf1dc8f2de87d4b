#pragma once

#include <QString>
#include <functional>

// Where the two state files live. Beside the executable while the program's folder can be
// written (a portable folder); otherwise, as in a system-wide install, in the person's own
// configuration folder, so that each person keeps their own state and nobody else's.

// The paths one state file is read from and written to.
struct StateFilePaths
{
    QString readPath;
    QString writePath;
};

// The person's folder: $XDG_CONFIG_HOME/zorbel, or ~/.config/zorbel when that variable is
// unset or not an absolute path (the XDG base directory rules).
QString personalStateFolder(const QString &xdgConfigHome, const QString &home);

// The decision for one file. `besideProgram` is its path beside the executable; while the
// program's folder can be written both paths are that one. Otherwise it is written under
// the same name in `personalFolder`, and read from there once it `exists`; until then the
// file beside the executable, if any, seeds the person's state.
StateFilePaths stateFilePaths(const QString &besideProgram, bool programFolderWritable,
                              const QString &personalFolder,
                              const std::function<bool(const QString &)> &exists);

// The same decision with the system's answers: the executable's own path with `ext`
// (".ini", ".dfo"), whether its folder can be written, and the environment.
StateFilePaths locateStateFile(const QString &ext);

// Makes the folder that a file is saved into, and any missing folder above it, readable
// by the person alone. Throws the create error naming the folder that could not be made.
void makeFolderFor(const QString &filePath);
