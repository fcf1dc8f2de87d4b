#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// A stand-in for xdg-open, first on PATH while it lives. Each call logs its arguments
// (their count, then one per line) and then runs `body`, shell lines that may exit with
// a chosen status, sleep or wait for release(). With no stub at all (`none`), PATH holds
// only an empty folder, so no opener can be found.
class StubOpener
{
public:
    enum Mode { Stub, None };

    explicit StubOpener(const QByteArray &body = "exit 0", Mode mode = Stub)
        : m_oldPath(qgetenv("PATH"))
    {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        if (mode == Stub) {
            QFile script(bin + QStringLiteral("/xdg-open"));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\n"
                         "log='" + logPath().toUtf8() + "'\n"
                         "go='" + goPath().toUtf8() + "'\n"
                         "{ printf '%s\\n' \"$#\"; for a; do printf '%s\\n' \"$a\"; done; } >> \"$log\"\n"
                         "waitgo() { i=0; while [ ! -e \"$go\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done;"
                         " if [ -e \"$go\" ]; then echo released >> \"$log\"; else echo timeout >> \"$log\"; fi; }\n"
                         + body + "\n");
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
            qputenv("PATH", QFile::encodeName(bin) + ':' + m_oldPath);
        } else {
            qputenv("PATH", QFile::encodeName(bin));
        }
    }
    ~StubOpener() { qputenv("PATH", m_oldPath); }

    QString logPath() const { return m_dir.filePath(QStringLiteral("log")); }
    QString goPath() const { return m_dir.filePath(QStringLiteral("go")); }

    // Lets a stub that runs `waitgo` go on.
    void release() const
    {
        QFile go(goPath());
        go.open(QIODevice::WriteOnly);
    }

    // The arguments of each call so far.
    QList<QStringList> calls() const
    {
        QList<QStringList> result;
        QStringList lines = logLines();
        while (!lines.isEmpty()) {
            bool ok = false;
            const int count = lines.takeFirst().toInt(&ok);
            if (!ok)
                continue; // a status line the body wrote
            result.append(lines.mid(0, count));
            lines.remove(0, qMin(count, int(lines.size())));
        }
        return result;
    }

    QStringList logLines() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
