#pragma once

#include <QList>
#include <QRawFont>

// How Qt's FreeType engine treats one font, each answer read from the font itself and argued
// from the libraries' source (the table in measure/layoutfacts.h says which facts, and where
// each comes from). The forecast trusts its bounds only for fonts these answers vouch for.

// Every placement scales with the size: an SFNT outline font or a colour strike Qt scales,
// its line metrics scaled by Qt from its own tables, and no table that places glyphs by the
// pixel size (AAT tracking by point size, AAT kerning at control points, GPOS device tables).
// A COLR font is none: Qt 6.8 draws it as colour images (QFontEngineFT::init, FT_HAS_COLOR:
// no synthetic styles, line metrics rounded, no glyph cache), Qt 6.4 as plain outlines; one
// rule for both keeps it simple, and no face the program installs is one.
bool placesInScaledUnits(const QRawFont &font, int reference);

// Qt scales the face's hhea or OS/2 line metrics at every size up to `reference`
// (QFontEngine::initializeHeightMetrics), rather than taking FreeType's whole pixels.
bool scalesLineMetrics(const QRawFont &font, int reference);

// Qt lays the font out at its linear advances (slight or no hinting) rather than at whole
// hinted pixels, asked of the font itself at its size, with `glyphs` and a few of its own.
bool usesLinearAdvances(const QRawFont &font, QList<quint32> glyphs);

// FreeType, hinting the font fully or medium, gives advances within half a pixel of its
// linear ones: its own TrueType instructions run in the v40 interpreter's backward
// compatibility. `settings` are fontconfig's for the font at the size asked.
bool hintsAdvancesByRounding(const QRawFont &font, quint32 settings);

// Qt slants the face itself (an italic asked of a face not marked italic).
bool slantedByQt(const QRawFont &font);

// Qt may embolden the face itself below 64 pixels (bold asked of a face lighter than bold).
bool emboldenedByQt(const QRawFont &font);

// A character Qt's line breaking takes as whitespace, after which it counts no overhang.
bool breakingSpace(QChar c);

// HarfBuzz places the font's marks from glyph extents rather than from GPOS.
bool marksPlacedByFallback(const QRawFont &font);
