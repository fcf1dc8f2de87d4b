#include "platform/shellopen.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString openerProgram()
{
    // QStandardPaths searches PATH only; tests put a stub first on it.
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

struct ErrorText
{
    int code;
    const char16_t *text;
};

constexpr ErrorText kErrorTexts[] = {
    {ERROR_FILE_NOT_FOUND, u"指定されたファイルが見つかりません。\r\n"},
    {SE_ERR_ASSOCINCOMPLETE, u"ファイルの関連付けが不完全であるか、無効です。\r\n"},
    {SE_ERR_NOASSOC, u"指定されたファイルには、この操作に関連付けられたアプリケーションがありません。\r\n"},
};

} // namespace

// How xdg-open's outcome maps to the number reported after "Code=":
//   exit 0, or still running when the bound ends   opened (0)
//   exit 2: a file named does not exist            2  ERROR_FILE_NOT_FOUND
//   exit 3: no tool found for the target           31 SE_ERR_NOASSOC
//   xdg-open itself not found or not startable     31 SE_ERR_NOASSOC
//   exit 1 (bad arguments), 4 (the action failed),
//   any other exit, or a crash                     27 SE_ERR_ASSOCINCOMPLETE
int shellErrorCode(OpenerRun run, int exitCode)
{
    switch (run) {
    case OpenerRun::StillRunning:
        return 0;
    case OpenerRun::NotStarted:
        return SE_ERR_NOASSOC;
    case OpenerRun::Crashed:
        return SE_ERR_ASSOCINCOMPLETE;
    case OpenerRun::Exited:
        break;
    }
    switch (exitCode) {
    case 0:
        return 0;
    case 2:
        return ERROR_FILE_NOT_FOUND;
    case 3:
        return SE_ERR_NOASSOC;
    default:
        return SE_ERR_ASSOCINCOMPLETE;
    }
}

QString shellErrorText(int code)
{
    for (const ErrorText &e : kErrorTexts) {
        if (e.code == code)
            return QString::fromUtf16(e.text);
    }
    return {};
}

namespace {
// An opener set up to start without a shell, its own words kept from the terminal the
// program was started from: xdg-open and the tools behind it print their failures there,
// and the reason a person sees is the one the program shows. Nothing reads its input.
void prepareOpener(QProcess &process, const QString &program, const QString &target)
{
    process.setProgram(program);
    process.setArguments({target});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

OpenerRun runDetached(const QString &program, const QString &target)
{
    QProcess process;
    prepareOpener(process, program, target);
    return process.startDetached() ? OpenerRun::StillRunning : OpenerRun::NotStarted;
}

OpenerRun runBounded(const QString &program, const QString &target,
                     std::chrono::milliseconds bound, int *exitCode)
{
    // Not parented and not deleted while the opener runs: destroying a QProcess kills
    // its process, and an opener that outlives the bound (one that waits for the
    // program it started) must be left alone.
    auto *process = new QProcess;
    prepareOpener(*process, program, target);
    process->start(QIODevice::NotOpen);
    if (!process->waitForStarted()) {
        delete process;
        return OpenerRun::NotStarted;
    }
    if (!process->waitForFinished(int(bound.count()))) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return OpenerRun::StillRunning;
    }
    const bool crashed = process->exitStatus() == QProcess::CrashExit;
    *exitCode = process->exitCode();
    delete process;
    return crashed ? OpenerRun::Crashed : OpenerRun::Exited;
}
} // namespace

ShellOpenResult shellOpen(const QString &target, OpenerWait wait, std::chrono::milliseconds bound)
{
    const QString program = openerProgram();
    OpenerRun run = OpenerRun::NotStarted;
    int exitCode = 0;
    if (!program.isEmpty()) {
        if (wait == OpenerWait::Detached)
            run = runDetached(program, target);
        else
            run = runBounded(program, target, bound, &exitCode);
    }
    ShellOpenResult result;
    result.code = shellErrorCode(run, exitCode);
    result.opened = result.code == 0;
    if (!result.opened)
        result.reason = shellErrorText(result.code);
    return result;
}

// The desktop's openers (gio, kde-open, exo-open behind xdg-open) exit 4 on every failure,
// so their status cannot tell a missing file. The file is looked at only after the open
// has failed, so the open itself is always tried first.
ShellOpenResult shellOpenFile(const QString &path, std::chrono::milliseconds bound)
{
    ShellOpenResult result = shellOpen(path, OpenerWait::Bounded, bound);
    if (!result.opened && !QFileInfo::exists(path)) {
        result.code = ERROR_FILE_NOT_FOUND;
        result.reason = shellErrorText(ERROR_FILE_NOT_FOUND);
    }
    return result;
}
