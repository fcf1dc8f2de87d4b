#include "platform/fileio.h"

#include "platform/exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString fullPath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

QString fileOpenErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("\"%1\". %2は開けません").arg(fullPath(path), reason);
}

QString fileCreateErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("\"%1\". %2を作成できません").arg(fullPath(path), reason);
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(fileOpenErrorText(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(fileOpenErrorText(path, file.errorString()));
    return bytes;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(fileCreateErrorText(path, file.errorString()));
    // Flushed by hand: commit() loses a flush error and would rename a short file into place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        throw Exception(streamWriteErrorText());
    }
    if (!file.commit()) {
        // The data went to the temporary file but could not replace the old one.
        const QString reason = file.errorString();
        if (file.error() == QFileDevice::WriteError || file.error() == QFileDevice::ResourceError)
            throw Exception(streamWriteErrorText());
        throw Exception(fileCreateErrorText(path, reason));
    }
}
