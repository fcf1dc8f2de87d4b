/*
 * Turns what the font dialog holds into a font record, and brings family names into the form in
 * which they are listed and compared. The result starts as a copy of the opened font, so a field
 * the choice does not decide carries over.
 */
#include "fontdialog/fontchoice.h"

#include <QLocale>

bool sameFaceName(const QString &a, const QString &b)
{
    const QLocale locale;
    return locale.toLower(a) == locale.toLower(b);
}

QString plainFamilyName(const QString &listed)
{
    if (!listed.endsWith(u']'))
        return listed;
    const qsizetype foundry = listed.lastIndexOf(QLatin1String(" ["));
    // Above 0, so that a name never becomes empty: in "P052 [urw]" the bracket part is found at 4,
    // which leaves "P052".
    return foundry > 0 ? listed.left(foundry) : listed;
}

QStringList uniqueFamilies(const QStringList &listed)
{
    QStringList families;
    for (const QString &family : listed) {
        const QString plain = plainFamilyName(family);
        if (!families.contains(plain))
            families.append(plain);
    }
    return families;
}

static int styleBits(const DialogChoice &choice)
{
    int style = 0;
    if (choice.weight > 400)
        style |= fsBold;
    if (choice.italic)
        style |= fsItalic;
    if (choice.underline)
        style |= fsUnderline;
    if (choice.strikeOut)
        style |= fsStrikeOut;
    return style;
}

FontRecord applyFontDialogResult(const FontRecord &opened, const DialogChoice &choice)
{
    // A new face brings the character set the dialog shows for it.
    const bool scriptPicked = choice.scriptPicked || !sameFaceName(choice.face, opened.name);

    FontRecord font = opened;
    font.name = choice.face;
    // Without a size the opened height stays exactly as it was, even one that is no point size.
    if (choice.size)
        font.setSize(*choice.size);
    font.style = styleBits(choice);
    if (scriptPicked)
        font.charset = choice.charset;
    if (choice.colorPicked)
        font.color = choice.color;
    return font;
}
