#include "links/manual.h"

#include "platform/screencursor.h"
#include "platform/shellopen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {
std::function<void(const QString &)> &infoBoxHandler()
{
    static std::function<void(const QString &)> h;
    return h;
}

void showInfoBox(const QString &text)
{
    if (infoBoxHandler()) {
        infoBoxHandler()(text);
        return;
    }
    // No owner, so the box is centred on the screen.
    QMessageBox box(QMessageBox::Information, QStringLiteral("情報"), text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}
} // namespace

void setInfoBoxHandler(std::function<void(const QString &)> handler)
{
    infoBoxHandler() = std::move(handler);
}

QString manualPath(const QString &appDir)
{
    // Seen from the executable's folder, in the order looked at.
    static const QLatin1String places[] = {QLatin1String(""), QLatin1String("../share/zorbel/")};
    const QString name = QStringLiteral("取扱説明書.txt");
    for (QLatin1String place : places) {
        const QString path = QDir::cleanPath(appDir + place + name);
        if (QFileInfo::exists(path))
            return path;
    }
    return appDir + name;
}

// Character by character this is the byte rule on the code page 932 text: no second
// byte of a double-byte character is below 0x40, so only ASCII characters are dropped.
QString trimSystemMessage(QString text)
{
    while (!text.isEmpty() && (text.back().unicode() < 0x21 || text.back() == u'.'))
        text.chop(1);
    return text;
}

QString manualFailureText(int code, const QString &reason)
{
    return QStringLiteral("取扱説明書を表示できませんでした。Code=") + QString::number(code)
        + QStringLiteral("\r\n") + trimSystemMessage(reason);
}

void openManual(const QString &appDir)
{
    ShellOpenResult result;
    {
        // The opener is waited on for a moment.
        HourglassCursor hourglass;
        result = shellOpenFile(manualPath(appDir));
    }
    if (result.opened)
        return;
    QApplication::beep();
    showInfoBox(manualFailureText(result.code, result.reason));
}
