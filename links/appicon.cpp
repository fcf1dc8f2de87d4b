#include "links/appicon.h"

QIcon applicationIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/zorbel/zorbel-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/zorbel/zorbel-32.png"), QSize(32, 32));
    return icon;
}
