#pragma once

#include <QString>
#include <chrono>

// Opening a file, URL or mail address with the desktop's preferred program, through
// xdg-open. It is found on PATH alone and given the target as its single argument,
// without a shell, so no character of the target is ever interpreted.

enum class OpenerWait {
    Detached, // not waited on: a browser it starts may run for hours
    Bounded,  // the opener's exit status is read within a bound
};

inline constexpr std::chrono::milliseconds kOpenerBound{3000};

struct ShellOpenResult
{
    bool opened = false;
    int code = 0;   // when not opened: the number a failure is reported with
    QString reason; // when not opened: the system's text for that number, as it gives it
};

ShellOpenResult shellOpen(const QString &target, OpenerWait wait,
                          std::chrono::milliseconds bound = kOpenerBound);

// Opens a local file, waiting on the opener within the bound. A failure is reported as a
// missing file whenever the file is not there once the open has failed, as the Windows
// shell names it, whatever the desktop's opener said.
ShellOpenResult shellOpenFile(const QString &path, std::chrono::milliseconds bound = kOpenerBound);

// The failure numbers, named as the Windows shell names them.
inline constexpr int ERROR_FILE_NOT_FOUND = 2;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_NOASSOC = 31;

// The opener's outcome as a failure number; 0 for success. `exitCode` is read only when
// the opener started, finished and did not crash.
enum class OpenerRun { NotStarted, StillRunning, Crashed, Exited };
int shellErrorCode(OpenerRun run, int exitCode);

// The system's text for a failure number, ending in a line break as the system gives it.
QString shellErrorText(int code);
