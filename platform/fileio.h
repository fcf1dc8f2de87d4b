#pragma once

#include <QByteArray>
#include <QString>

// File errors name the file's full path and the system's reason.
QString fileOpenErrorText(const QString &path, const QString &reason);   // ...は開けません
QString fileCreateErrorText(const QString &path, const QString &reason); // ...を作成できません
inline QString streamReadErrorText() { return QStringLiteral("ストリームからの読み込みエラー"); }
inline QString streamWriteErrorText() { return QStringLiteral("ストリームへの書き込みエラー"); }

// The whole file; throws the open error when it cannot be opened or read.
QByteArray readWholeFile(const QString &path);

// Replaces the file atomically: the old file stays whole until the new one is complete,
// so a failed save leaves it as it was. Throws the create error when the file cannot be
// created and the write error when the data cannot be written.
void writeWholeFile(const QString &path, const QByteArray &bytes);
