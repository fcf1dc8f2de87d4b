/*
 * Enforces the line length limit and unifies line breaks.
 */
#include "platform/textlines.h"

#include "platform/exception.h"

void checkLineLength(qsizetype length)
{
    if (length > kMaxLineLength)
        throw Exception(QStringLiteral("行が長すぎます"));
}

QString normalizeLineBreaks(QString text)
{
    // CR LF goes first; otherwise it would become two LFs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
