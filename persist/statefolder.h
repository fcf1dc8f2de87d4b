#pragma once

#include <QString>
#include <functional>

// Where the two state files live. An installed program (bin/ with share/zorbel/ beside it)
// keeps them in the person's own configuration folder whoever runs it, root included, so
// that nobody's state lands among the system's files or is shown to another person. A
// portable folder keeps them beside the executable while it can be written; one that
// cannot be written keeps them in the person's folder, seeded from beside the executable.

// The paths one state file is read from and written to.
struct StateFilePaths
{
    QString readPath;
    QString writePath;
};

// The person's folder: $XDG_CONFIG_HOME/zorbel, or ~/.config/zorbel when that variable is
// unset or not an absolute path (the XDG base directory rules).
QString personalStateFolder(const QString &xdgConfigHome, const QString &home);

enum class ProgramFolder {
    Installed,        // a prefix's bin/, with the prefix's share/zorbel/ beside it
    Portable,         // everything in one folder that can be written
    PortableReadOnly, // one folder that cannot be written
};

// What the executable's folder `appDir` is, given whether share/zorbel/ lies beside it
// (`isDir`) and whether it can be written.
ProgramFolder programFolder(const QString &appDir,
                            const std::function<bool(const QString &)> &isDir, bool writable);

// The decision for one file. `besideProgram` is its path beside the executable; in a
// portable folder both paths are that one. Otherwise it is written under the same name in
// `personalFolder`, and read from there. Only a read-only portable folder reads the file
// beside the executable until the person's own `exists`: it seeds the person's state.
StateFilePaths stateFilePaths(const QString &besideProgram, ProgramFolder folder,
                              const QString &personalFolder,
                              const std::function<bool(const QString &)> &exists);

// The same decision with the system's answers: the executable's own path with `ext`
// (".ini", ".dfo"), its folder, and the environment.
StateFilePaths locateStateFile(const QString &ext);

// Makes the folder that a file is saved into, and any missing folder above it, readable
// by the person alone. Throws the create error naming the folder that could not be made.
void makeFolderFor(const QString &filePath);
