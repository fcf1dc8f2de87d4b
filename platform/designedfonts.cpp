/*
 * Each call builds a fresh record, which FontRecord::make stamps with the screen's current pixels
 * per inch.
 */
#include "platform/designedfonts.h"

FontRecord designedWindowFont()
{
    return FontRecord::make(QStringLiteral("ＭＳ Ｐゴシック"), -12, SHIFTJIS_CHARSET, clWindowText);
}

FontRecord designedTextBoxFont()
{
    return FontRecord::make(QStringLiteral("ＭＳ Ｐ明朝"), -80, SHIFTJIS_CHARSET, clWindowText);
}
