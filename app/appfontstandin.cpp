#include "app/appfontstandin.h"

#include <QFontDatabase>

void followDesktopFont()
{
    // The font Qt itself takes from the platform's theme, or its font database's default.
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}
