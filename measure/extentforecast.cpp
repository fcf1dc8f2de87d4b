#include "measure/extentforecast.h"

#include "measure/textmeasurer.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtAlgorithms>
#include <QtEndian>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// How Qt gives a line its extent, in the layout TextMeasurer shares with the box, and how far
// that strays from a straight line through the origin in the pixel size p. The forecast lays
// the line out once at a reference size P above every size a fit tries and scales by p / P;
// each allowance below holds at p and at P alike, so it counts (1 + p / P) times.
//
// Width: QTextLine::naturalTextWidth() is the line's advance, glyph after glyph, plus the
// overhang of the last glyph's ink past its advance; the measurement rounds it up.
//  - Advances. With slight hinting or none, QFontEngineFT lays glyphs out at their linear
//    advances (shouldUseDesignMetrics): FreeType's advance scaled from font units, cut to 1/64
//    pixel (loadGlyph, linearHoriAdvance >> 10), never rounded to whole pixels, so under
//    1/64 pixel low per glyph. HarfBuzz scales each kerning or positioning value to the
//    nearest 1/64 pixel. Synthetic bold leaves the linear advance alone. We allow 1/16 pixel
//    per glyph: the cut and several adjustments each.
//  - Hinted advances. With medium or full hinting Qt loads glyphs for FT_LOAD_TARGET_NORMAL
//    (QFontEngineFT::loadFlags, Qt 6.4: only HintLight asks for LIGHT) and lays them out at
//    FreeType's hinted advance, metrics.horiAdvance rounded (recalcAdvances, loadGlyph's
//    TRUNC(ROUND(advance.x))). FreeType 2.12 (Debian 12) runs a TrueType font's own
//    instructions in the v40 interpreter; unless the target is monochrome, the font tricky
//    or its programs ask for native ClearType (INSTCTRL selector 3), it keeps backward
//    compatibility (ttgload.c, tt_loader_init), where neither the phantom points the
//    instructions move (TT_Hint_Glyph keeps loader->pp1, pp2) nor hdmx widths
//    (loader->widthp unset) reach the advance: horiAdvance is pp2.x - pp1.x, two outline
//    points scaled to 1/64 pixel, and ft_glyphslot_grid_fit_metrics (ftobjs.c) rounds it to a
//    whole pixel. So a hinted advance lies within 1/2 + 1/64 pixel of the linear one, per
//    glyph, at p and at P; a synthetic bold's emboldening may add its strength, rounded, to
//    it below 64 pixels. The autohinter (asked for, or run for a TrueType font without
//    instructions, ftobjs.c FT_Load_Glyph) moves advances by its edges and the lsb/rsb
//    deltas, and CFF fonts are hinted by another engine: neither is bounded here.
//  - The overhang (QTextLine's negative right bearing, QFontEngine::getGlyphBearings) is
//    ceil(right edge of the glyph's box) - round(advance), when positive: -0.5 to +1.5 pixel
//    off its straight line. Synthetic bold widens box and advance alike. Up to 64 pixels
//    FreeType hints the glyph: slight hinting moves nothing sideways, but a face drawn without
//    antialiasing gets full hinting, for which we allow one more pixel on each side. Synthetic
//    italic shears the box (x + 0.375 y) only while it is at most 255 pixels (QFontEngineFT
//    keeps such glyphs; a larger one keeps its upright box), so a face Qt slants may overhang
//    either way, and both are allowed. The reference box itself is in whole pixels.
//    Below 64 pixels Qt emboldens a synthetic bold (FT_GlyphSlot_Embolden): box and top grow
//    by ppem / 24, and so does the advance, except one of zero, as a mark's, that stays zero.
//    A slant then shears the raised top too. Both are allowed where they apply.
//  - A line that ends in a whitespace character (QChar::isSpace, a no-break space aside) gets
//    no overhang at all, whatever ink that character has (QTextLine's line breaking counts no
//    right bearing after a run of spaces).
// Height: ascent, descent and leading are each the largest among the line's fonts, each a
// design value scaled to the pixel size and rounded to 1/64 pixel (QFontEngine::
// processHheaTable, processOS2Table): 3/128 pixel off at most; we allow 1/16 in all. The
// measurement rounds the height up.
//
// Ink: the measurement grows that box by the pixels the glyphs colour outside it, left of the
// line's start, past its width, above it and below it. Each edge of that ink is an edge of one
// glyph's outline, placed as the advances and the line's ascent are (allowed above), and
// drawn on whole pixels. The forecast takes the glyphs' boxes at the reference size
// (QFontEngineFT::boundingBox: the outline's box, the synthetic slant's shear included,
// rounded out to whole pixels, so up to 1 pixel too large there) and allows per edge:
//  - 1 pixel for that rounding, and 1 for the pixel the outline's edge falls in, which is
//    coloured when the outline covers any of it (the raster fills paths and FreeType renders
//    glyphs with antialiasing) or not at all when it covers too little to show;
//  - vertically 1 pixel more: the raster engine puts each glyph's baseline on a whole pixel;
//  - up to 64 pixels, where glyphs come from Qt's glyph cache (QT_MAX_CACHED_GLYPH_SIZE; a
//    larger one is filled as its unhinted path, QFontEngineFT::addGlyphsToPath), hinting:
//    slight hinting snaps edges vertically, full hinting both ways; 2 pixels;
//  - below 64 pixels a synthetic bold (QFontEngineFT: weight bold, face not bold) is
//    emboldened by FT_GlyphSlot_Embolden with a strength of the pixel size / 24, which
//    FT_Outline_EmboldenXY spends moving each point by half of it plus a shift along the
//    corner's bisector of at most 2.83 times it (turns of up to ~160 degrees): 4 strengths
//    on every side, as FreeType documents;
//  - a synthetic slant: QFontEngineFT shears the box by 0.375 of its height for the metrics
//    but FT_GlyphSlot_Oblique shears the outline by 0.2126, and a box too large for Qt's
//    glyph record comes upright; the ink may lie either way of the box by 0.375 of the
//    glyph's height above or below the baseline, and 1 pixel.
//
// Marks in a font without GPOS are placed by HarfBuzz's fallback (hb-ot-shape.cc:
// fallback_mark_positioning where GPOS is not applied; hb-ot-shape-fallback.cc:
// position_around_base, position_mark) from the extents Qt's callback gives
// (qharfbuzzng.cpp: QFontEngine::boundingBox, whole pixels rounded outward from the hinted
// outline's box, emboldened below 64 pixels) rather than from design units:
//  - a mark above (below) goes y_gap = y_scale / 16 = ppem / 16 (exact) past the top (bottom)
//    of what is stacked on the base so far, which then grows by the mark's height: the base's
//    top and each mark's height each enter once. An edge is 1 pixel out for the rounding and
//    1 for slight hinting's vertical snap, so a height is up to 4 pixels off and an edge up to
//    2; a synthetic bold adds ppem / 24 to each height below 64 pixels. HarfBuzz's two guards
//    (marks above not shifted down too far, marks below never up) halve or clamp an offset,
//    which moves it by no more than its error. So a stack of n marks lies up to 4 (n + 1)
//    pixels, and n strengths, off its straight line, at p and at P;
//  - sideways a mark is centred on the base's advance (linear, above) by half its width
//    minus its left bearing: up to 4 pixels with full hinting's two sideways edges, and half a
//    strength of emboldening; marks on one base do not add up sideways.

namespace {
// Odd, so that few advances are whole pixels there (see usesLinearAdvances). It is also past
// the 64 pixels up to which Qt hints glyphs and emboldens a synthetic bold.
constexpr int kLargestReference = 2047;
// The reference size times the line's length stays under this, and the line's width under
// kWidestReference: far inside Qt's 26.6 fixed point, and far below the layout width
// (TextMeasurer's 1e6) past which Qt looks at the bearings of glyphs before the last one.
constexpr qsizetype kReferenceBudget = qsizetype(1) << 18;
constexpr qreal kWidestReference = 500000;
constexpr int kHintedUpTo = 64;
constexpr qreal kSlantOfSyntheticItalic = 0.375;

constexpr qreal kAdvanceSlackPerGlyph = 1.0 / 16;
constexpr qreal kHeightSlack = 1.0 / 16;
constexpr qreal kRoundedAdvanceSlack = 0.5 + 1.0 / 64;
constexpr qreal kOverhangSlackBelow = 0.5;
constexpr qreal kOverhangSlackAbove = 1.5;
// One pixel for the edge, one for the advance. Halved, no row of the forecast's table fails:
// the faces there move an edge by under a pixel when hinted. It stands for what FreeType's
// hinting may do (snap an edge to the grid, round the advance); a face whose instructions
// move an edge or an advance by more than a pixel at 64 pixels or less, fitted in a box that
// ends inside that pixel, would show it.
constexpr qreal kFullHintingSlack = 2;
constexpr qreal kInkEdgeSlack = 2;     // the box's rounding at the reference, the edge's pixel
constexpr qreal kBaselineSlack = 1;    // a glyph's baseline on a whole pixel
constexpr int kEmboldenedBelow = 64;
constexpr qreal kEmboldenStrengthPerPixel = 1.0 / 24;
constexpr qreal kEmboldenReach = 4; // strengths an edge may move
constexpr qreal kFallbackMarkSlack = 4; // per mark stacked by HarfBuzz's fallback, and its base

class TableReader
{
public:
    explicit TableReader(const QByteArray &table) : m_table(table) {}
    bool ok() const { return m_ok; }
    quint32 u16(qsizetype offset) { return read<quint16>(offset); }
    qint32 i16(qsizetype offset) { return read<qint16>(offset); }
    quint32 u32(qsizetype offset) { return read<quint32>(offset); }

private:
    template<typename T>
    T read(qsizetype offset)
    {
        if (offset < 0 || offset + qsizetype(sizeof(T)) > m_table.size()) {
            m_ok = false;
            return 0;
        }
        return qFromBigEndian<T>(m_table.constData() + offset);
    }
    const QByteArray &m_table;
    bool m_ok = true;
};

// Bitmap strikes: FreeType gives their metrics at the sizes they exist for, and Qt takes a
// bitmap font's line height from FreeType: such fonts are measured at every size. A colour
// bitmap font of one strike (CBDT, as Noto Color Emoji at 109 pixels) is the exception: Qt
// scales that strike to every size (QFreetypeFace::computeSize, isScalableBitmap) by
// scalableBitmapScaleFactor = QFixed::fromReal(size / strike), a factor rounded to 1/64, and
// multiplies the strike's whole-pixel advances, boxes and line metrics by it in 26.6
// (QFontEngineFT::scaledBitmapMetrics): a value of m strike pixels is up to (m + 1) / 128
// pixel off m * size / strike, at any size; we allow (m + 2) / 64 for each advance, for the
// height and for each edge of a glyph's box. At the strike's own size, where Qt takes the
// strike as it is, no bound is given (at()).
//
bool drawsFromOutlines(const QRawFont &font)
{
    // The strikes' locations, which their data (megabytes, copied when asked for) needs.
    for (const char *tag : {"EBLC", "CBLC", "bloc", "sbix"}) {
        if (!font.fontTable(tag).isEmpty())
            return false;
    }
    // An SFNT font. A font without SFNT tables may be a Type 1 font (the file Qt picks for
    // some URW faces, where their Type 1 and OpenType files are both installed), but also
    // Qt's box engine for characters no font has, whose QRawFont::familyName() reads
    // past an empty list of families (Qt 6.4; found by the main window's fuzzer): nothing
    // tells the two apart safely, so both are measured at every size.
    return !font.fontTable("maxp").isEmpty();
}

// The pixel size of a colour bitmap font's only strike, which Qt scales to every size; none
// for any other font. (CBLC: a 32-bit count at 4, then 48-byte size tables, ppemY at 45.)
std::optional<int> singleColourStrike(const QRawFont &font)
{
    // CBLC first: the outline tables may be megabytes, and are read only for a colour font.
    const QByteArray cblcTable = font.fontTable("CBLC");
    if (cblcTable.isEmpty())
        return std::nullopt;
    for (const char *tag : {"EBLC", "bloc", "sbix", "glyf", "CFF ", "CFF2"}) {
        if (!font.fontTable(tag).isEmpty())
            return std::nullopt;
    }
    TableReader cblc(cblcTable);
    if (cblc.u32(4) != 1)
        return std::nullopt;
    const int ppem = int(cblc.u16(8 + 44) & 0xff);
    return cblc.ok() && ppem > 0 ? std::optional<int>(ppem) : std::nullopt;
}

// What Qt divides the size by to scale the strike: FreeType's strike height, the strike's
// ascender less its descender (CBLC hori line metrics at 16 and 17; tt_face_load_strike_metrics),
// or the ppem where those are unset. The larger of the two is taken.
int strikeDivisor(const QRawFont &font, int ppem)
{
    const QByteArray cblcTable = font.fontTable("CBLC");
    TableReader cblc(cblcTable);
    const quint32 lineMetrics = cblc.u16(8 + 16);
    const int ascender = qint8(lineMetrics >> 8), descender = qint8(lineMetrics & 0xff);
    return qMax(ppem, std::abs(ascender) + std::abs(descender));
}

// Qt scales the face's hhea or OS/2 line metrics at every size up to `reference`
// (QFontEngine::initializeHeightMetrics), rather than taking FreeType's whole pixels.
bool scalesLineMetrics(const QRawFont &font, int reference)
{
    if (qEnvironmentVariableIntValue("QT_USE_SYSTEM_LINE_METRICS") > 0)
        return false;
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

} // namespace

namespace {
constexpr quint32 kXAdvanceDevice = 0x0040;

// Whether the x advance of a value record has a device table of pixel corrections per size.
// One of format 0x8000 is a variation index instead: HarfBuzz takes its delta in design units
// and scales it like any other value (VariationDevice::get_x_delta, em_scalef_x), rounded to
// 1/64 pixel, which the allowance per glyph covers. Its offset counts from `base`.
bool advanceCorrectedPerSize(TableReader &t, quint32 base, quint32 record, quint32 valueFormat)
{
    if (!(valueFormat & kXAdvanceDevice))
        return false;
    const quint32 device = t.u16(record + 2 * quint32(qPopulationCount(valueFormat & 0x3f)));
    constexpr quint32 kVariationIndex = 0x8000;
    return device && t.u16(base + device + 4) != kVariationIndex;
}

quint32 valueRecordSize(quint32 valueFormat)
{
    return 2 * quint32(qPopulationCount(valueFormat & 0xff));
}

// Single adjustment: one value record (format 1) or one per glyph (format 2).
bool singleCorrectedPerSize(TableReader &t, quint32 subtable)
{
    const quint32 valueFormat = t.u16(subtable + 4);
    if (!(valueFormat & kXAdvanceDevice))
        return false;
    const bool one = t.u16(subtable) == 1;
    const quint32 records = one ? 1 : t.u16(subtable + 6);
    const quint32 first = subtable + (one ? 6 : 8);
    for (quint32 i = 0; i < records && t.ok(); ++i) {
        if (advanceCorrectedPerSize(t, subtable, first + i * valueRecordSize(valueFormat), valueFormat))
            return true;
    }
    return false;
}

// Pair adjustment: pair sets of glyph pairs (format 1), or a class by class array (format 2).
bool pairCorrectedPerSize(TableReader &t, quint32 subtable)
{
    const quint32 format1 = t.u16(subtable + 4), format2 = t.u16(subtable + 6);
    if (!((format1 | format2) & kXAdvanceDevice))
        return false;
    const quint32 size1 = valueRecordSize(format1), size2 = valueRecordSize(format2);
    const auto pairCorrected = [&](quint32 base, quint32 record) {
        return advanceCorrectedPerSize(t, base, record, format1)
            || advanceCorrectedPerSize(t, base, record + size1, format2);
    };
    if (t.u16(subtable) == 1) {
        const quint32 sets = t.u16(subtable + 8);
        for (quint32 i = 0; i < sets && t.ok(); ++i) {
            const quint32 set = subtable + t.u16(subtable + 10 + 2 * i);
            const quint32 pairs = t.u16(set);
            for (quint32 j = 0; j < pairs && t.ok(); ++j) {
                if (pairCorrected(set, set + 2 + j * (2 + size1 + size2) + 2))
                    return true;
            }
        }
        return false;
    }
    const quint32 records = t.u16(subtable + 12) * t.u16(subtable + 14);
    for (quint32 i = 0; i < records && t.ok(); ++i) {
        if (pairCorrected(subtable, subtable + 16 + i * (size1 + size2)))
            return true;
    }
    return false;
}
} // namespace

bool gposPlacesBySize(const QByteArray &gpos)
{
    if (gpos.isEmpty())
        return false;
    TableReader t(gpos);
    const quint32 lookupList = t.u16(8);
    const quint32 lookups = t.u16(lookupList);
    for (quint32 i = 0; i < lookups && t.ok(); ++i) {
        const quint32 lookup = lookupList + t.u16(lookupList + 2 + 2 * i);
        const quint32 lookupType = t.u16(lookup);
        const quint32 subtables = t.u16(lookup + 4);
        for (quint32 j = 0; j < subtables && t.ok(); ++j) {
            quint32 subtable = lookup + t.u16(lookup + 6 + 2 * j);
            quint32 type = lookupType;
            if (type == 9) { // extension: the real subtable is further on
                type = t.u16(subtable + 2);
                subtable += t.u32(subtable + 4);
            }
            if (type == 1 && singleCorrectedPerSize(t, subtable))
                return true;
            if (type == 2 && pairCorrectedPerSize(t, subtable))
                return true;
            if (type == 3) {
                const quint32 records = t.u16(subtable + 4);
                for (quint32 k = 0; k < 2 * records && t.ok(); ++k) {
                    const quint32 anchor = t.u16(subtable + 6 + 2 * k);
                    if (anchor && t.u16(subtable + anchor) != 1)
                        return true;
                }
            }
        }
    }
    return !t.ok();
}

namespace {

// Every placement scales with the size: see the top of this file, and the tables that ask
// otherwise (AAT tracking by point size, AAT kerning at control points, GPOS as above).
bool placesInScaledUnits(const QRawFont &font, int reference)
{
    return (drawsFromOutlines(font) || singleColourStrike(font))
        && scalesLineMetrics(font, reference)
        && font.fontTable("trak").isEmpty() && font.fontTable("kerx").isEmpty()
        && !gposPlacesBySize(font.fontTable("GPOS"));
}

// Qt takes a family's bitmap font at the pixel sizes it has a strike of, and the outline font
// of the same name at the others; neither end of the range need show it.
bool familyHasBitmapFonts(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcFalse);
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    const bool found = !fonts || fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// Whether Qt lays the font out at its linear advances (slight or no hinting) rather than at
// whole hinted pixels, asked of the font itself at its size. Full hinting gives whole pixels
// where the linear advance has a fraction; when every advance looked at is whole, it cannot
// tell, and says no.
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

// Every font drawing the laid-out line, and the line's own font whose metrics count even where
// it draws nothing, each with the glyphs it draws.
QList<QPair<QRawFont, QList<quint32>>> fontsOf(const QTextLine &line, const QFont &font)
{
    QList<QPair<QRawFont, QList<quint32>>> fonts{{QRawFont::fromFont(font), {}}};
    for (const QGlyphRun &run : line.glyphRuns()) {
        const auto it = std::find_if(fonts.begin(), fonts.end(),
                                     [&](const auto &f) { return f.first == run.rawFont(); });
        if (it == fonts.end())
            fonts.append({run.rawFont(), run.glyphIndexes()});
        else
            it->second += run.glyphIndexes();
    }
    return fonts;
}

// Families FreeType takes as "tricky" (ttobjs.c, tt_check_trickyness_family, and the same
// fonts by their tables' checksums): their instructions build the glyphs, so they are hinted
// in full, advances included. Taken by the start of the name, more than FreeType's list.
const char *const kTrickyFamilies[] = {"cpop", "DF", "DLC", "HuaTian", "Ming", "PMingLiU"};

// Whether a TrueType program may set selector 3 of INSTCTRL (native ClearType), walked
// instruction by instruction past the data pushes carry: yes unless each INSTCTRL (0x8E)
// follows a push whose last value, the selector it pops first, is another one.
bool mayAskForNativeClearType(const QByteArray &program)
{
    const auto byte = [&](qsizetype i) { return i < program.size() ? quint8(program.at(i)) : 0; };
    std::optional<int> pushedLast;
    qsizetype i = 0;
    while (i < program.size()) {
        const quint8 op = byte(i);
        qsizetype values = 0, width = 1, start = i + 1;
        if (op == 0x40 || op == 0x41) { // NPUSHB, NPUSHW: a count, then the values
            values = byte(i + 1);
            width = op == 0x41 ? 2 : 1;
            start = i + 2;
        } else if (op >= 0xb0 && op <= 0xbf) { // PUSHB[n], PUSHW[n]
            values = (op & 7) + 1;
            width = op >= 0xb8 ? 2 : 1;
        } else if (op == 0x8e && pushedLast.value_or(3) == 3) {
            return true;
        }
        if (values > 0) {
            const qsizetype last = start + (values - 1) * width;
            pushedLast = width == 2 ? int(qint16(byte(last) << 8 | byte(last + 1))) : int(byte(last));
        } else {
            pushedLast.reset();
        }
        i = start + values * width;
    }
    return false;
}

// Whether FreeType 2.12 gives this font, hinted fully or medium (Qt loads both for
// FT_LOAD_TARGET_NORMAL), advances within half a pixel of its linear ones: see the top of
// this file. That holds where its own TrueType instructions run (it has some: else the
// autohinter runs) in the v40 interpreter's backward compatibility, which keeps the advance
// as scaled and rounds it: neither the autohinter asked for, nor monochrome drawing, nor a
// tricky font, nor an INSTCTRL by which the programs that run before the glyph's may ask
// for native ClearType.
bool hintsAdvancesByRounding(const QRawFont &font, quint32 settings)
{
    const QString family = font.familyName();
    if (std::any_of(std::begin(kTrickyFamilies), std::end(kTrickyFamilies),
                    [&](const char *name) { return family.startsWith(QLatin1String(name)); }))
        return false;
    // TrueType outlines: maxp version 1.0 (CFF fonts have 0.5), read rather than the glyf
    // table, which Qt would copy whole.
    const QByteArray maxpTable = font.fontTable("maxp");
    TableReader maxp(maxpTable);
    const QByteArray fpgm = font.fontTable("fpgm"), prep = font.fontTable("prep");
    return maxp.u32(0) == 0x00010000 && !(fpgm.isEmpty() && prep.isEmpty())
        && !mayAskForNativeClearType(fpgm) && !mayAskForNativeClearType(prep)
        && !RenderSettings::autohinted(settings) && !RenderSettings::monochrome(settings);
}

enum class Advances { Linear, Rounded };

// How every font drawing the line places glyphs, where the bounds hold: at linear advances,
// or at some rounded to whole pixels by hinting; none where neither. A colour strike's
// advances are its own, scaled, with no hinting to move them (see the top of this file).
std::optional<Advances> advancesOf(const QTextLine &line, const QFont &font, int reference)
{
    Advances advances = Advances::Linear;
    for (const auto &[raw, glyphs] : fontsOf(line, font)) {
        if (!raw.isValid() || !placesInScaledUnits(raw, reference) || familyHasBitmapFonts(raw.familyName()))
            return std::nullopt;
        if (singleColourStrike(raw) || usesLinearAdvances(raw, glyphs))
            continue;
        if (!hintsAdvancesByRounding(raw, RenderSettings(raw).at(reference)))
            return std::nullopt;
        advances = Advances::Rounded;
    }
    return advances;
}

bool slantedByQt(const QRawFont &font)
{
    if (font.style() == QFont::StyleNormal)
        return false;
    // FreeType's own test of an italic face (FT_STYLE_FLAG_ITALIC from fsSelection).
    const QByteArray os2Table = font.fontTable("OS/2");
    TableReader os2(os2Table);
    constexpr quint32 kItalic = 1, kOblique = 512;
    return !(os2Table.size() >= 64 && (os2.u16(62) & (kItalic | kOblique)));
}

// Qt emboldens a face whose weight is under bold when bold is asked for (QFontEngineFT::init:
// OS/2 usWeightClass below 700). The bold style flag and a fixed pitch, which also stop it,
// are not looked at: an emboldening that does not happen only widens the bounds.
bool emboldenedByQt(const QRawFont &font)
{
    if (font.weight() < QFont::Bold)
        return false;
    const QByteArray os2Table = font.fontTable("OS/2");
    TableReader os2(os2Table);
    return os2Table.size() >= 6 && os2.u16(4) < 700;
}

// A character Qt's line breaking takes as whitespace, after which it counts no overhang.
bool breakingSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

struct Overhang
{
    qreal least;
    qreal most;
    qreal emboldened = 0; // how much more it may be below kEmboldenedBelow, per pixel of size
};

// The overhang of the last character's glyph at the reference size, as a range: the box
// there is in whole pixels, and a slant may or may not apply at another size.
std::optional<Overhang> lastGlyphOverhang(const QTextLine &line, const QString &text)
{
    const int end = line.textStart() + line.textLength();
    if (end == line.textStart())
        return Overhang{0, 0};
    int from = end - 1;
    if (from > line.textStart() && text.at(from).isLowSurrogate() && text.at(from - 1).isHighSurrogate())
        --from;
    // A trailing space, or a mark or ligature on one, may count for nothing: the range then
    // reaches down to zero.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(end);
    const qsizetype grapheme = qMax<qsizetype>(line.textStart(), graphemes.toPreviousBoundary());
    const bool mayCountNothing = std::any_of(text.begin() + grapheme, text.begin() + end, breakingSpace);
    std::optional<Overhang> overhang;
    for (const QGlyphRun &run : line.glyphRuns(from, end - from)) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        if (advances.size() != glyphs.size())
            return std::nullopt;
        const qreal slant = slantedByQt(font) ? kSlantOfSyntheticItalic : 0;
        const bool emboldened = emboldenedByQt(font);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF box = font.boundingRect(glyphs[i]);
            const qreal shear = slant * (std::abs(box.top()) + 1);
            const qreal beyond = box.right() - advances[i].x();
            const qreal wider = advances[i].x() == 0 ? 1 : 0; // the box grows, the advance not
            const Overhang o{beyond - 1 - 1.0 / 64 - shear, beyond + shear,
                             emboldened ? (wider + slant) * kEmboldenStrengthPerPixel : 0};
            overhang = overhang ? Overhang{qMin(overhang->least, o.least), qMax(overhang->most, o.most),
                                           qMax(overhang->emboldened, o.emboldened)}
                                : o;
        }
    }
    if (overhang && mayCountNothing)
        overhang->least = qMin(overhang->least, qreal(0));
    return overhang; // none: the last character has no glyph to go by
}

struct Ink
{
    QRectF box;       // in the line's coordinates at the reference size
    qreal slant = 0;  // how far sideways a slant may move it either way
};

// The box around every glyph's ink at the reference size, and what a slant may add; none
// when the line has no ink.
std::optional<Ink> inkOfGlyphs(const QTextLine &line)
{
    std::optional<Ink> ink;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qreal slant = slantedByQt(font) ? kSlantOfSyntheticItalic : 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF box = font.boundingRect(glyphs[i]);
            if (box.isEmpty())
                continue;
            const qreal reach = slant ? slant * (qMax(std::abs(box.top()), std::abs(box.bottom())) + 1) : 0;
            const QRectF placed = box.translated(positions[i]);
            ink = ink ? Ink{ink->box | placed, qMax(ink->slant, reach)} : Ink{placed, reach};
        }
    }
    return ink;
}

// HarfBuzz places marks from glyph extents in a font whose marks GPOS does not place: one
// without GPOS (hb-ot-shape.cc). Taken so for any mark such a font draws, whatever its script.
bool marksPlacedByFallback(const QRawFont &font)
{
    return font.fontTable("GPOS").isEmpty();
}

bool isMark(char32_t c)
{
    return QChar::isMark(c) || QChar::combiningClass(c) != 0;
}

// The most marks stacked on one base that HarfBuzz's fallback places: the longest run of
// marks drawn, any of them, by a font of that kind.
int marksStackedByFallback(const QTextLine &line, const QString &text)
{
    int most = 0;
    qsizetype i = line.textStart();
    const qsizetype end = line.textStart() + line.textLength();
    while (i < end) {
        qsizetype j = i;
        int marks = 0;
        while (j < end) {
            const bool pair = text.at(j).isHighSurrogate() && j + 1 < end && text.at(j + 1).isLowSurrogate();
            const char32_t code = pair ? QChar::surrogateToUcs4(text.at(j), text.at(j + 1)) : text.at(j).unicode();
            if (!isMark(code))
                break;
            j += pair ? 2 : 1;
            ++marks;
        }
        if (marks > most) {
            const QList<QGlyphRun> runs = line.glyphRuns(int(i), int(j - i));
            if (std::any_of(runs.begin(), runs.end(),
                            [](const QGlyphRun &run) { return marksPlacedByFallback(run.rawFont()); }))
                most = marks;
        }
        i = qMax(j, i + 1);
    }
    return most;
}

int referenceSizeFor(qsizetype length)
{
    const qsizetype budget = kReferenceBudget / qMax<qsizetype>(length, 1);
    const int size = int(qMin<qsizetype>(kLargestReference, budget));
    return size % 2 ? size : size - 1;
}

QFont fontAt(const FontRecord &face, int pixelSize)
{
    FontRecord font = face;
    font.height = -pixelSize;
    return font.toQFont();
}
} // namespace

// The one place that decides whether a fit may skip measuring: here, and nowhere else, the
// forecast is made or refused, because the bounds above hold only where Qt lays the line out
// as described there at every size. Every size is measured instead when
//  - the line holds a tab or an object replacement character: tab stops sit at whole
//    multiples of QTextOption's tab distance (80 pixels), which do not grow with the font; an
//    object replacement character, as the box holds a line or paragraph separator, splits the
//    line into items laid out apart, and the width then strays below these bounds (without
//    this guard, "見出しjg", U+2029, "見出し…" in ＭＳ Ｐ明朝 measures 11 pixels wide at 1
//    pixel against a least of 12), which is not bounded here;
//  - a font drawing the line, fallback fonts included, is not an SFNT outline font (a Type 1
//    font, or Qt's box engine, which nothing tells apart safely), carries bitmap strikes or
//    colour bitmaps (but for one colour strike Qt scales), has bitmap fonts of its family
//    name beside it, takes its line metrics from FreeType, or has tables that place glyphs
//    per size (placesInScaledUnits and familyHasBitmapFonts);
//  - its hinting is neither slight nor none at the reference size, and FreeType may move
//    its advances further than rounding them (hintsAdvancesByRounding): the autohinter, a
//    CFF or Type 1 font, instructions run in full.
// Fontconfig settles hinting, antialiasing and the rest per size (a rule may test the pixel
// size), so at() asks it at every size it bounds, as Qt asks (RenderSettings), and bounds only
// sizes where every font of the line is drawn as at the reference size; the rest are measured.
// At 1 pixel, when drawn so, the line is laid out once more to see it placed as assumed.
//  - the line is too long to lay out at a size above the largest a fit tries;
//  - the last character has no glyph to tell its overhang by.
std::optional<ExtentForecast> ExtentForecast::make(const FontRecord &face, const QString &line)
{
    if (line.contains(QChar::Tabulation) || line.contains(QChar::ObjectReplacementCharacter))
        return std::nullopt;
    const int reference = referenceSizeFor(line.size());
    if (reference <= kHintedUpTo)
        return std::nullopt;

    const QFont referenceFont = fontAt(face, reference);
    QTextLayout layout(line, referenceFont);
    const QTextLine laidOut = TextMeasurer::layOutLine(layout);
    const std::optional<Advances> advances = advancesOf(laidOut, referenceFont, reference);
    if (!(laidOut.naturalTextWidth() < kWidestReference) || !advances)
        return std::nullopt;

    ExtentForecast forecast;
    for (const auto &font : fontsOf(laidOut, referenceFont)) {
        const RenderSettings settings(font.first);
        forecast.m_faces.append({settings, settings.at(reference)});
    }
    if (forecast.renderedAsReference(1)) {
        const QFont smallest = fontAt(face, 1);
        QTextLayout small(line, smallest);
        const std::optional<Advances> smallAdvances =
            advancesOf(TextMeasurer::layOutLine(small), smallest, reference);
        if (!smallAdvances)
            return std::nullopt;
        forecast.m_roundedAdvances = *smallAdvances == Advances::Rounded;
    }

    const std::optional<Overhang> overhang = lastGlyphOverhang(laidOut, line);
    if (!overhang)
        return std::nullopt;

    qsizetype glyphs = 0;
    for (const QGlyphRun &run : laidOut.glyphRuns())
        glyphs += run.glyphIndexes().size();

    forecast.m_reference = reference;
    forecast.m_roundedAdvances |= *advances == Advances::Rounded;
    forecast.m_advance = laidOut.horizontalAdvance();
    forecast.m_height = laidOut.ascent() + laidOut.descent() + qMax(qreal(0), laidOut.leading());
    forecast.m_glyphs = qreal(qMax(glyphs, qsizetype(laidOut.textLength())));
    forecast.m_overhangLeast = overhang->least;
    forecast.m_overhangMost = overhang->most;
    forecast.m_overhangEmboldened = overhang->emboldened;
    if (const std::optional<Ink> ink = inkOfGlyphs(laidOut)) {
        forecast.m_inked = true;
        forecast.m_inkLeft = ink->box.left();
        forecast.m_inkTop = ink->box.top();
        forecast.m_inkRight = ink->box.right();
        forecast.m_inkBottom = ink->box.bottom();
        forecast.m_inkSlant = ink->slant;
    }
    forecast.m_emboldened = referenceFont.bold();
    forecast.m_fallbackMarks = marksStackedByFallback(laidOut, line);
    forecast.allowForStrikes(laidOut, referenceFont);
    return forecast;
}

std::optional<ExtentBounds> ExtentForecast::at(int pixelSize) const
{
    if (pixelSize < 1 || pixelSize > m_reference || m_strikes.contains(pixelSize)
        || !renderedAsReference(pixelSize))
        return std::nullopt;
    const qreal scale = qreal(pixelSize) / m_reference;
    const qreal twice = 1 + scale; // an error at this size and one at the reference, scaled

    const qreal advance = m_advance * scale;
    const qreal advanceSlack = (m_glyphs * advanceSlackPerGlyph(pixelSize) + m_strikeAdvance + m_strikeEdge) * twice;
    const qreal hinting = pixelSize <= kHintedUpTo ? kFullHintingSlack : 0;
    // The last glyph's box against its advance: a rounded advance moves that by its rounding.
    const qreal rounding = m_roundedAdvances ? roundedAdvanceSlack(pixelSize) * twice : 0;
    const qreal overhangLeast = qMax(qreal(0), m_overhangLeast * scale - kOverhangSlackBelow - hinting - rounding);
    const qreal emboldening = pixelSize < kEmboldenedBelow ? m_overhangEmboldened * pixelSize : 0;
    const qreal overhangMost =
        qMax(qreal(0), m_overhangMost * scale + kOverhangSlackAbove + hinting + emboldening + rounding);

    const qreal height = m_height * scale;
    const qreal heightSlack = (kHeightSlack + m_strikeHeight) * twice;

    const auto up = [](qreal v) { return int(std::ceil(v)); };
    const ExtentBounds box{
        QSize(up(advance - advanceSlack + overhangLeast), up(height - heightSlack)),
        QSize(up(advance + advanceSlack + overhangMost), up(height + heightSlack)),
    };
    return m_inked ? withInk(box, pixelSize) : box;
}

// The allowances for glyphs of a colour strike Qt scales (see the top of this file), in
// pixels at the reference size and at each other alike: (m + 2) / 64 for a value of m strike
// pixels, m taken from the value at the reference size.
void ExtentForecast::allowForStrikes(const QTextLine &line, const QFont &font)
{
    // The line's own font counts for the height even where it draws nothing.
    const QRawFont own = QRawFont::fromFont(font);
    if (const std::optional<int> strike = singleColourStrike(own)) {
        m_strikes.append(*strike);
        m_strikeHeight = (m_height * strikeDivisor(own, *strike) / m_reference + 2) / 64;
    }
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const std::optional<int> strike = singleColourStrike(font);
        if (!strike)
            continue;
        if (!m_strikes.contains(*strike))
            m_strikes.append(*strike);
        const qreal toStrike = qreal(strikeDivisor(font, *strike)) / m_reference;
        const auto slack = [toStrike](qreal value) { return (std::abs(value) * toStrike + 2) / 64; };
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF box = font.boundingRect(glyphs[i]);
            m_strikeAdvance += slack(i < advances.size() ? advances[i].x() : box.right());
            m_strikeEdge = qMax(m_strikeEdge, slack(qMax(qMax(std::abs(box.left()), std::abs(box.right())),
                                                          qMax(std::abs(box.top()), std::abs(box.bottom())))));
        }
        m_strikeHeight = slack(m_height);
    }
}

// A glyph's advance rounded by hinting (see the top of this file): half a pixel and the
// scaling's 1/64 off its linear one, and a synthetic bold's strength more, rounded, where Qt
// emboldens it.
qreal ExtentForecast::roundedAdvanceSlack(int pixelSize) const
{
    const qreal emboldening =
        m_emboldened && pixelSize < kEmboldenedBelow ? kEmboldenStrengthPerPixel * pixelSize + 0.5 : 0;
    return kRoundedAdvanceSlack + emboldening;
}

qreal ExtentForecast::advanceSlackPerGlyph(int pixelSize) const
{
    return kAdvanceSlackPerGlyph + (m_roundedAdvances ? roundedAdvanceSlack(pixelSize) : 0);
}

bool ExtentForecast::renderedAsReference(int pixelSize) const
{
    return std::all_of(m_faces.begin(), m_faces.end(),
                       [pixelSize](const Face &f) { return f.settings.at(pixelSize) == f.atReference; });
}

// The box grown by the ink outside it, as the measurement does: the ink's edges at this size
// lie within the allowances at the top of this file of the reference's, scaled.
ExtentBounds ExtentForecast::withInk(const ExtentBounds &box, int pixelSize) const
{
    const qreal scale = qreal(pixelSize) / m_reference;
    const qreal twice = 1 + scale;
    qreal edge = kInkEdgeSlack;
    if (pixelSize <= kHintedUpTo)
        edge += kFullHintingSlack;
    if (m_emboldened && pixelSize < kEmboldenedBelow)
        edge += kEmboldenReach * kEmboldenStrengthPerPixel * pixelSize;
    qreal across = (m_glyphs * advanceSlackPerGlyph(pixelSize) + m_strikeAdvance + m_strikeEdge) * twice
        + m_inkSlant * scale + edge;
    qreal down = (kHeightSlack + m_strikeHeight + m_strikeEdge) * twice + kBaselineSlack + edge;
    if (m_fallbackMarks > 0) {
        const qreal strength =
            m_emboldened && pixelSize < kEmboldenedBelow ? kEmboldenStrengthPerPixel * pixelSize : 0;
        across += kFallbackMarkSlack * twice + strength / 2;
        down += kFallbackMarkSlack * (m_fallbackMarks + 1) * twice + strength * m_fallbackMarks;
    }

    struct Span
    {
        qreal low, high;
    };
    const auto around = [scale](qreal v, qreal slack) { return Span{v * scale - slack, v * scale + slack}; };
    const Span left = around(m_inkLeft, across);
    const Span right = around(m_inkRight, across);
    const Span top = around(m_inkTop, down);
    const Span bottom = around(m_inkBottom, down);

    // Whole pixels: the pixel measurement is a whole number inside each span.
    const auto low = [](qreal v) { return qMax(0, int(std::floor(v))); };
    const auto high = [](qreal v) { return qMax(0, int(std::ceil(v))); };
    return ExtentBounds{
        QSize(qMax(box.least.width(), low(right.low)) + low(-left.high),
              qMax(box.least.height(), low(bottom.low)) + low(-top.high)),
        QSize(qMax(box.most.width(), high(right.high)) + high(-left.low),
              qMax(box.most.height(), high(bottom.high)) + high(-top.low)),
    };
}
