#pragma once

#include <QString>

// Hands a line to the web search in the desktop's browser. The browser is not waited
// on, and whether it opened is not reported; the calling command shows the hourglass.
void searchWeb(const QString &line0);
