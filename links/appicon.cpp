#include "links/appicon.h"

#include "platform/pngicon.h"

QIcon applicationIcon()
{
    QIcon icon;
    addPngFile(icon, QStringLiteral(":/zorbel/zorbel-16.png"));
    addPngFile(icon, QStringLiteral(":/zorbel/zorbel-32.png"));
    return icon;
}
