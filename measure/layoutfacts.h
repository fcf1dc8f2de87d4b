#pragma once

#include <QtGlobal>

// The facts about Qt, FreeType, HarfBuzz and fontconfig that the extent forecast's bounds rest
// on, one row a fact: the value the bounds use, the library code it is read from, and the
// versions whose source was read for it. LibraryStack (librarystack.h) lets the forecast run
// only on those versions; a fact that differs between them is a column of CheckedStack there.
//
// The forecast lays a line out once at a reference size P above every size a fit tries and
// scales by p / P; an allowance that holds at any size counts at p and at P alike, so
// (1 + p / P) times. Widths are QTextLine::naturalTextWidth(): the advances glyph after glyph
// plus the last glyph's ink past its advance; heights are ascent, descent and leading, each
// the largest among the line's fonts; the measurement rounds both up and adds the ink that
// glyphs colour outside that rectangle.
struct LayoutFact
{
    qreal value;
    const char *source;  // where in the libraries it comes from
    const char *checked; // the versions read
};

namespace Fact {
inline constexpr const char kQt[] = "Qt 6.4.2, 6.8.2";
inline constexpr const char kQtFreeType[] = "Qt 6.4.2, 6.8.2; FreeType 2.12.1, 2.13.3";
inline constexpr const char kQtHarfBuzz[] = "Qt 6.4.2, 6.8.2; HarfBuzz 6.0.0, 10.2.0";

// Slight or no hinting: glyphs at their linear advances, FreeType's advance scaled from font
// units and cut to 1/64 pixel; kerning and positioning scaled to the nearest 1/64. Per glyph,
// for the cut and several adjustments.
inline constexpr LayoutFact AdvancePerGlyph{
    1.0 / 16,
    "QFontEngineFT::shouldUseDesignMetrics, loadGlyph (linearHoriAdvance >> 10); "
    "hb-ot-font/hb_font_t::em_scale (round to 1/64)",
    kQtHarfBuzz};

// Medium or full hinting loads glyphs for FT_LOAD_TARGET_NORMAL, each at its hinted advance
// rounded to a whole pixel. A TrueType font's own instructions run in the v40
// interpreter's backward compatibility unless the target is monochrome, the font tricky or
// its programs may ask for native ClearType (INSTCTRL selector 3): the instructions then move
// neither the phantom points nor take hdmx widths, so the advance is the linear one rounded.
inline constexpr LayoutFact RoundedAdvance{
    0.5 + 1.0 / 64,
    "QFontEngineFT::loadFlags, recalcAdvances; FreeType tt_loader_init, TT_Hint_Glyph "
    "(pp1, pp2 kept), ft_glyphslot_grid_fit_metrics",
    kQtFreeType};

// Where the engine has no sub-pixel positions (medium or full hinting), Qt rounds each advance
// once more after shaping, kerning and positioning added: half a pixel more, and the kerning's
// own 1/128, on the glyph's rounded advance.
inline constexpr LayoutFact ShapedRoundedAdvance{
    1 + 3.0 / 128, "QTextEngine::shapeTextWithHarfbuzzNG (advances rounded without sub-pixel positions)",
    kQtHarfBuzz};

// Qt 6.8 has no sub-pixel positions for a colour font at any hinting, so a colour strike's
// scaled advances are rounded after shaping too (CheckedStack::roundsColourAdvances).
inline constexpr LayoutFact RoundedColourAdvance{
    0.5, "QFontEngineFT::supportsHorizontalSubPixelPositions (!isColorFont), "
         "QTextEngine::shapeTextWithHarfbuzzNG", "Qt 6.8.2"};

// The overhang, QTextLine's negative right bearing of the last glyph: ceil(right edge of its
// rectangle) - round(advance) when positive, so -0.5 below and +1.5 above its straight line.
inline constexpr LayoutFact OverhangBelow{0.5, "QFontEngine::getGlyphBearings, QTextLine::naturalTextWidth", kQt};
inline constexpr LayoutFact OverhangAbove{1.5, "QFontEngine::getGlyphBearings, QTextLine::naturalTextWidth", kQt};

// Ascent, descent and leading scaled from hhea or OS/2 to 1/64 pixel each: 3/128 in all.
inline constexpr LayoutFact LineMetrics{
    1.0 / 16, "QFontEngine::processHheaTable, processOS2Table, initializeHeightMetrics", kQt};

// Qt 6.8 rounds ascent, descent and leading to whole pixels where the engine has no sub-pixel
// positions (hinting medium or full, or a colour font): half a pixel each, and the baseline
// with the ascent. Qt 6.4 does not round them (CheckedStack::roundsHintedLineMetrics).
inline constexpr LayoutFact RoundedLineMetrics{
    1.5, "QFontEngine::initializeHeightMetrics (!supportsSubPixelPositions), "
         "QFontEngineFT::supportsHorizontalSubPixelPositions", "Qt 6.8.2"};
inline constexpr LayoutFact RoundedAscent{0.5, "QFontEngine::initializeHeightMetrics", "Qt 6.8.2"};

// Up to this size glyphs come from Qt's glyph cache, hinted; a larger one is filled as its
// unhinted path. Below it too, Qt emboldens a synthetic bold.
inline constexpr LayoutFact HintedUpTo{
    64, "QT_MAX_CACHED_GLYPH_SIZE; QFreetypeFace::computeSize (outline_drawing), "
        "QFontEngineFT::addGlyphsToPath", kQt};
// Hinting snaps an edge (both ways under full hinting, monochrome drawing included) and
// rounds an advance: a pixel each.
inline constexpr LayoutFact HintedEdge{2, "FreeType: TT_Hint_Glyph, ft_glyphslot_grid_fit_metrics", kQtFreeType};

// A glyph's rectangle at the reference size is its outline's bounds rounded out to whole pixels (up to
// 1 too large), and the outline's edge pixel is coloured when covered at all, or not.
inline constexpr LayoutFact InkEdge{2, "QFontEngineFT::boundingBox, the raster engine's fill", kQtFreeType};
// The raster engine puts each glyph's baseline on a whole pixel.
inline constexpr LayoutFact Baseline{1, "QRasterPaintEngine::drawCachedGlyphs, drawTextItem", kQt};

// Synthetic italic: QFontEngineFT shears the rectangle by 0.375 of its height for the metrics while
// the glyph's record can hold it (up to 255 pixels; a larger one keeps its upright rectangle);
// FT_GlyphSlot_Oblique shears the outline by 0.2126.
inline constexpr LayoutFact SyntheticSlant{
    0.375, "QFontEngineFT::loadGlyph (fake_oblique), boundingBox; FreeType FT_GlyphSlot_Oblique", kQtFreeType};

// Synthetic bold below 64 pixels (weight asked bold, usWeightClass under 700):
// FT_GlyphSlot_Embolden with a strength of ppem / 24, which FT_Outline_EmboldenXY spends
// moving each point by half of it plus a shift along the corner's bisector of at most 2.83
// times it: 4 strengths on every side. The advance grows by it, but one of zero stays zero.
inline constexpr LayoutFact EmboldenedBelow{64, "QFontEngineFT::init (embolden), loadGlyph", kQt};
inline constexpr LayoutFact EmboldenStrength{
    1.0 / 24, "FreeType FT_GlyphSlot_Embolden (FT_MulFix(units_per_EM, y_scale) / 24)", "FreeType 2.12.1, 2.13.3"};
inline constexpr LayoutFact EmboldenReach{4, "FreeType FT_Outline_EmboldenXY", "FreeType 2.12.1, 2.13.3"};

// Marks in a font without GPOS are placed by HarfBuzz's fallback from the whole-pixel extents
// Qt gives: a mark goes ppem / 16 past what is stacked so far, which grows by its height, so
// each height is up to 4 pixels off and a stack of n marks 4 (n + 1); sideways a mark is
// centred on the base, up to 4 pixels with full hinting's sideways edges.
inline constexpr LayoutFact FallbackMark{
    4, "HarfBuzz fallback_mark_positioning, position_around_base, position_mark; "
       "Qt's extents callback (qharfbuzzng.cpp, QFontEngine::boundingBox)", kQtHarfBuzz};

// A colour bitmap font of one strike is scaled by a factor rounded to 1/64 and its whole
// strike pixels multiplied in 26.6: a value of m strike pixels is up to (m + 1) / 128 off its
// straight line; allowed (m + Strike) / 64 per advance, height and edge. This holds at the
// strike's own ppem too: fontconfig lists such a font as scalable (outline or colour), so Qt
// registers it for every size and matches no bitmap size to it, and the factor is the size
// over the strike's height, not its ppem; where the factor is exactly 1 nothing is rounded.
inline constexpr LayoutFact Strike{
    2, "QFreetypeFace::computeSize (scalableBitmapScaleFactor), QFontEngineFT::scaledBitmapMetrics; "
       "QFontconfigDatabase populateFromPattern (pixel size 0 where FC_SCALABLE); fontconfig "
       "FcFreeTypeQuery (FC_SCALABLE = outline or colour)",
    "Qt 6.4.2, 6.8.2; FreeType 2.12.1, 2.13.3; fontconfig 2.14.1, 2.15.0"};
} // namespace Fact
