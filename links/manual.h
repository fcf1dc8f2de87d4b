#pragma once

#include <QString>
#include <functional>

// The manual beside the executable (a portable folder, the build tree), else in the
// prefix's share/zorbel/ seen from its bin/ (an install into a prefix, wherever that
// prefix was moved). Found in neither, it is the one beside the executable, so that the
// failure names that file. appDir ends in a path delimiter.
QString manualPath(const QString &appDir);

// Opens the manual with the desktop's program for text files. When that fails: the
// beep, then an information box with the failure number and the system's reason.
void openManual(const QString &appDir);

// The system's reason as the box shows it: trailing bytes below 0x21 and full stops
// (".") dropped. A Japanese full stop stays.
QString trimSystemMessage(QString text);

// "取扱説明書を表示できませんでした。Code=" + number + CR LF + trimmed reason.
QString manualFailureText(int code, const QString &reason);

// Tests capture the information box instead of showing it; an empty function restores it.
void setInfoBoxHandler(std::function<void(const QString &text)> handler);
