#include "persist/unreadablecopy.h"

#include "platform/exception.h"
#include "platform/fileio.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace {
// A dangling link or a directory counts: whatever the name holds is the person's.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
} // namespace

QString unreadableCopyPath(const QString &path)
{
    return path + QStringLiteral(".unreadable");
}

StateFileGuard::StateFileGuard(StateFilePaths paths)
    : m_paths(std::move(paths)),
      m_mayReplace(m_paths.readPath != m_paths.writePath || !present(m_paths.writePath))
{
}

void StateFileGuard::beforeSave()
{
    if (m_mayReplace)
        return;
    const QString copy = unreadableCopyPath(m_paths.writePath);
    // rename() replaces an older copy in one step; a file gone meanwhile has nothing to keep.
    if (std::rename(QFile::encodeName(m_paths.writePath).constData(),
                    QFile::encodeName(copy).constData())
        != 0) {
        const int error = errno;
        if (error != ENOENT)
            throw Exception(fileCreateErrorText(copy, qt_error_string(error)));
    }
    m_mayReplace = true;
}
