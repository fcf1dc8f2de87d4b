#include "measure/enginefacts.h"

#include "measure/fonttables.h"
#include "measure/rendersettings.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace {
// Families FreeType takes as "tricky" (ttobjs.c, tt_check_trickyness_family, and the same
// fonts by their tables' checksums): their instructions build the glyphs, so they are hinted
// in full, advances included. FreeType looks for each of its names anywhere in the family
// name; each holds one of these, so more is taken than FreeType's list. The few fonts it knows
// by checksums alone (NEC's FA faces, old DynaLab files under other names) are not told here.
const char *const kTrickyFamilies[] = {"cpop", "DF", "DLC", "HuaTian", "Ming"};
} // namespace

bool placesInScaledUnits(const QRawFont &font, int reference)
{
    return (drawsFromOutlines(font) || singleColourStrike(font))
        && scalesLineMetrics(font, reference)
        && font.fontTable("trak").isEmpty() && font.fontTable("kerx").isEmpty()
        && font.fontTable("COLR").isEmpty()
        && !gposPlacesBySize(font.fontTable("GPOS"));
}

bool scalesLineMetrics(const QRawFont &font, int reference)
{
    const qint64 limit = std::numeric_limits<int>::max() / (qint64(reference) * 64);
    const auto fits = [limit](std::initializer_list<qint64> values) {
        return std::all_of(values.begin(), values.end(),
                           [limit](qint64 v) { return std::abs(v) <= limit; });
    };
    bool scaled = false;
    const QByteArray hheaTable = font.fontTable("hhea");
    TableReader hhea(hheaTable);
    if (hheaTable.size() >= 10 && (hhea.i16(4) || hhea.i16(6))) {
        if (!fits({hhea.i16(4), hhea.i16(6), hhea.i16(8)}))
            return false;
        scaled = true;
    }
    const QByteArray os2Table = font.fontTable("OS/2");
    TableReader os2(os2Table);
    if (os2Table.size() >= 78) {
        constexpr quint32 kUseTypoMetrics = 0x80;
        const bool typo = os2.u16(62) & kUseTypoMetrics;
        const qint64 ascent = typo ? qint64(os2.i16(68)) : qint64(os2.u16(74));
        const qint64 descent = typo ? qint64(os2.i16(70)) : qint64(os2.u16(76));
        if (ascent || descent) {
            if (!fits({ascent, descent, os2.i16(72)}))
                return false;
            scaled = true;
        }
    }
    return scaled;
}

bool usesLinearAdvances(const QRawFont &font, QList<quint32> glyphs)
{
    for (quint32 glyph : font.glyphIndexesForString(QStringLiteral(" 0ae"))) {
        if (glyph)
            glyphs.append(glyph);
    }
    const QList<QPointF> laidOut = font.advancesForGlyphIndexes(glyphs);
    const QList<QPointF> linear = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    if (laidOut.size() != glyphs.size() || linear.size() != glyphs.size())
        return false;
    bool fractional = false;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (laidOut[i] != linear[i])
            return false;
        fractional |= linear[i].x() != std::floor(linear[i].x());
    }
    return fractional;
}

bool hintsAdvancesByRounding(const QRawFont &font, quint32 settings)
{
    const QString family = font.familyName();
    if (std::any_of(std::begin(kTrickyFamilies), std::end(kTrickyFamilies),
                    [&](const char *name) { return family.contains(QLatin1String(name)); }))
        return false;
    const QByteArray fpgm = font.fontTable("fpgm"), prep = font.fontTable("prep");
    return hasTrueTypeOutlines(font) && !(fpgm.isEmpty() && prep.isEmpty())
        && !mayAskForNativeClearType(fpgm) && !mayAskForNativeClearType(prep)
        && !RenderSettings::autohinted(settings) && !RenderSettings::monochrome(settings);
}

bool slantedByQt(const QRawFont &font)
{
    // FreeType's own test of an italic face (FT_STYLE_FLAG_ITALIC from fsSelection).
    return font.style() != QFont::StyleNormal && !markedItalic(font);
}

// QFontEngineFT::init: OS/2 usWeightClass below 700. The bold style flag and a fixed pitch,
// which also stop it, are not looked at: an emboldening that does not happen only widens the
// bounds.
bool emboldenedByQt(const QRawFont &font)
{
    if (font.weight() < QFont::Bold)
        return false;
    const std::optional<int> weight = weightClass(font);
    return weight && *weight < 700;
}

bool breakingSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

bool marksPlacedByFallback(const QRawFont &font)
{
    return font.fontTable("GPOS").isEmpty();
}
