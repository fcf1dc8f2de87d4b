#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdio>

// The offscreen platform's notices about what it cannot do would break up a benchmark's
// output; every other message goes to stderr as Qt would write it.
inline void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))
        || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
