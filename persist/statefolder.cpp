/*
 * Works out which path a state file is read from and which it is written to, and makes the folder
 * for a save. locateStateFile collects the system's answers and passes them to functions that take
 * them as arguments: programFolder classifies the executable's folder, personalStateFolder names
 * the person's folder, and stateFilePaths combines the two. Choosing the paths creates nothing, so
 * makeFolderFor has to run before a write into a folder that may be absent.
 */
#include "persist/statefolder.h"

#include "platform/exception.h"
#include "platform/filenames.h"
#include "platform/fileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString personalStateFolder(const QString &xdgConfigHome, const QString &home)
{
    const QString base = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome
                                                             : home + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/zorbel"));
}

ProgramFolder programFolder(const QString &appDir,
                            const std::function<bool(const QString &)> &isDir, bool writable)
{
    // Cleaning drops a trailing slash, which would leave fileName() empty and hide a "bin" folder.
    const QString folder = QDir::cleanPath(appDir);
    // The write permission does not decide here: root can write /usr/bin.
    if (QFileInfo(folder).fileName() == QLatin1String("bin")
        && isDir(QDir::cleanPath(folder + QStringLiteral("/../share/zorbel"))))
        return ProgramFolder::Installed;
    return writable ? ProgramFolder::Portable : ProgramFolder::PortableReadOnly;
}

StateFilePaths stateFilePaths(const QString &besideProgram, ProgramFolder folder,
                              const QString &personalFolder,
                              const std::function<bool(const QString &)> &exists)
{
    if (folder == ProgramFolder::Portable)
        return {besideProgram, besideProgram};
    const QString own = personalFolder + u'/' + QFileInfo(besideProgram).fileName();
    if (folder == ProgramFolder::Installed)
        return {own, own};
    // Writes go to the person's file even while reads come from beside the program, so the first
    // save switches later starts over to it.
    return {exists(own) ? own : besideProgram, own};
}

namespace {
// access() asks the system itself, so a read-only mount, ACLs and root are all answered.
bool folderWritable(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}
} // namespace

StateFilePaths locateStateFile(const QString &ext)
{
    const QString besideProgram = changeFileExt(QCoreApplication::applicationFilePath(), ext);
    const QString appDir = QCoreApplication::applicationDirPath();
    const ProgramFolder folder =
        programFolder(appDir, [](const QString &path) { return QFileInfo(path).isDir(); },
                      folderWritable(appDir));
    return stateFilePaths(besideProgram, folder,
                          personalStateFolder(qEnvironmentVariable("XDG_CONFIG_HOME"),
                                              QDir::homePath()),
                          [](const QString &path) { return QFileInfo::exists(path); });
}

void makeFolderFor(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (QFileInfo(folder).isDir())
        return;
    // mkdir makes one level only, so parents come first; the recursion stops at the nearest folder
    // that exists.
    makeFolderFor(folder);
    // EEXIST covers a folder that appeared between the check above and this call.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        throw Exception(fileCreateErrorText(folder, qt_error_string(errno)));
}
