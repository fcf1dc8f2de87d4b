#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text of old files is code page 932 (Shift-JIS), the system code page of the
// Japanese Windows the formats come from. Undecodable bytes become U+FFFD; characters
// the code page lacks become "?".
QString fromCodePage932(const QByteArray &bytes);
QByteArray toCodePage932(const QString &text);
