#pragma once

#include "platform/colortable.h"

#include <QFont>
#include <QString>
#include <QtGlobal>

enum class FontPitch { Default, Variable, Fixed };

enum FontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SHIFTJIS_CHARSET = 128;

// The screen's vertical pixels per inch, as font records are made with.
int screenPixelsPerInch();

// A font as the text box, the measuring label and the font dialog hold it. The size in
// points is not stored: it is derived from the height through the pixels per inch.
struct FontRecord
{
    QString name;
    int height = 0;          // < 0 character (em) height, > 0 cell height, 0 system default
    FontPitch pitch = FontPitch::Default;
    int style = 0;           // FontStyle bits
    int charset = DEFAULT_CHARSET;
    TColor color = clWindowText;
    int pixelsPerInch = 96;

    static FontRecord make(const QString &name, int height, int charset, TColor color);

    int size() const;
    void setSize(int points);

    // Copies face, height, pitch, style, character set and colour; keeps pixels per inch.
    void assign(const FontRecord &other);
    bool sameAs(const FontRecord &other) const; // the six copied fields equal

    // The QFont that draws this record. Face names stay as stored; the substitutions
    // installed at start-up map the Windows Japanese faces onto installed ones.
    QFont toQFont() const;
};

// Maps "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック", "MS UI Gothic" and their kin to installed faces.
void installFaceSubstitutions();
