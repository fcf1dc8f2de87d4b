/*
 * Returns the version text that ZORBEL_VERSION holds as a string literal, fixed at compile time.
 */
#include "links/version.h"

QString programVersion()
{
    return QStringLiteral(ZORBEL_VERSION);
}
