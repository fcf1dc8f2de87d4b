#pragma once

#include <QRawFont>
#include <QString>

// What fontconfig tells Qt's font engine about drawing one face at one pixel size: hinting,
// its style, the autohinter, antialiasing, sub-pixel order and LCD filter, as Qt asks for
// them (QFontconfigDatabase::setupFontEngine). A rule may set them for a band of sizes: the
// rules fontconfig loaded are read once, and sizes that fall alike against every number
// they compare a size with are asked once for all (fontconfigrules.h); where the rules read
// a size otherwise, every size is asked. The answers are kept per face, as fontconfig's
// rules do not change while the program runs.
class RenderSettings
{
public:
    // The face a font draws with, as fontconfig knows it.
    explicit RenderSettings(const QRawFont &font);

    // The settings at a pixel size, packed into one number that is equal where they are.
    quint32 at(int pixelSize) const;

    // The file fontconfig lists the face in, which Qt's request names.
    QString fontFile() const;

    // What a packed answer says: the autohinter asked for, and antialiasing off.
    static bool autohinted(quint32 settings) { return (settings >> 5 & 3) == 1; }
    static bool monochrome(quint32 settings) { return (settings >> 7 & 3) == 0; }

    // Fontconfig lists bitmap fonts of this family name: Qt takes one at the pixel sizes it
    // has a strike of, and the outline font of the same name at the others.
    static bool familyHasBitmapFonts(const QString &family);

    // Starts reading the rules fontconfig loaded, unless they are read or being read, on a
    // thread of its own: the first answer for a face needs them.
    static void readRulesAhead();

    // Forgets every answer kept (the installed fonts changed).
    static void forget();

private:
    QString m_family;
    int m_weight = 0;
    bool m_italic = false;
    QByteArray m_postScriptName;
    QString m_key; // the face, as its answers are kept
};
