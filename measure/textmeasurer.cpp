#include "measure/textmeasurer.h"

#include "measure/emojiruns.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

namespace {
// Enough entries for several lines at all 200 sizes; past it the cache starts afresh.
constexpr qsizetype kMaxEntries = 8192;
// All 200 sizes of a few faces and styles.
constexpr qsizetype kMaxFonts = 1024;
// Lines in faces; each forecast is a few numbers.
constexpr qsizetype kMaxForecasts = 256;
// The line is drawn in strips this wide, so that a long line needs no image of its length.
constexpr int kStripWidth = 2048;
// Ink is looked for this far around the line's advance rectangle at most.
constexpr int kLargestReach = 4096;

// The line's glyphs, with a rectangle around each that holds its ink: the glyph's rectangle grown
// by `grow` for hinting and the antialiased edge, and by what a synthetic slant and bold draw
// past it. A line drawn with an underline, overline or strikeout reaches over the line's
// height along its glyphs too.
struct PlacedGlyphs
{
    QGlyphRun run;
    QList<QRectF> reach;
};

// How far a glyph's ink may pass its rectangle (the font engine's, QRawFont::boundingRect) on each
// side, besides hinting. A synthetic slant leans the outline by 0.21 of its height above or
// below the baseline (FT_GlyphSlot_Oblique's shear, 0x366A / 0x10000); 0.375 is allowed, and
// a real italic face's rectangle holds its own slant anyway. FreeType's emboldening
// (FT_GlyphSlot_Embolden, which QFontEngineFT applies to a face with no bold of its own)
// grows the outline by a 24th of its pixel size, a sharp corner somewhat more: a 12th is
// allowed. Both scale with the size, so they hold at every size and pixel density; ink
// past them at the canvas's edge is looked for again further out.
QMarginsF inkPastGlyphRect(const QRawFont &font, const QRectF &glyphRect)
{
    const qreal sideways = font.style() != QFont::StyleNormal
        ? 0.375 * qMax(std::abs(glyphRect.top()), std::abs(glyphRect.bottom())) : 0;
    const qreal bolder = font.weight() > QFont::Medium ? font.pixelSize() / 12 : 0;
    return QMarginsF(sideways + bolder, bolder, sideways + bolder, bolder);
}

QList<PlacedGlyphs> placedGlyphs(const QTextLine &line, qreal grow)
{
    const QRectF lineRect(0, 0, line.naturalTextWidth(), line.height());
    const QMarginsF hinting(grow, grow, grow, grow);
    QList<PlacedGlyphs> placed;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const bool decorated = run.underline() || run.overline() || run.strikeOut();
        PlacedGlyphs p{run, {}};
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF glyphRect = font.boundingRect(glyphs[i]);
            QRectF reach = glyphRect.translated(positions[i]) + inkPastGlyphRect(font, glyphRect) + hinting;
            if (decorated) {
                const QRectF along(positions[i].x(), lineRect.top(), lineRect.height(), lineRect.height());
                reach |= along + hinting;
            }
            p.reach.append(reach);
        }
        placed.append(p);
    }
    return placed;
}

// The glyphs that may colour `area`, so that each part of the canvas draws only its own.
QList<QGlyphRun> partsWithin(const QList<PlacedGlyphs> &placed, const QRectF &area)
{
    QList<QGlyphRun> parts;
    for (const PlacedGlyphs &p : placed) {
        const QList<quint32> glyphs = p.run.glyphIndexes();
        const QList<QPointF> positions = p.run.positions();
        QList<quint32> partGlyphs;
        QList<QPointF> partPositions;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (p.reach[i].intersects(area)) {
                partGlyphs.append(glyphs[i]);
                partPositions.append(positions[i]);
            }
        }
        if (partGlyphs.isEmpty())
            continue;
        QGlyphRun part = p.run;
        part.setGlyphIndexes(partGlyphs);
        part.setPositions(partPositions);
        parts.append(part);
    }
    return parts;
}

// Qt fills a glyph larger than its glyph cache takes as its outline, loaded from the FreeType
// face that every size of the font shares, under whatever transform the face was last given:
// that includes the sub-pixel offset of the last glyph rendered from it, at any size, which
// moves the outline by a fraction of a pixel (QFontEngineFT::loadGlyph sets it, lockFace
// does not reset it). Loading one glyph's metrics in a fresh copy of the font sets it back to
// no offset, so what is drawn here does not depend on what was drawn before. The sweep
// (sweep/sweep.sh) showed the offset: "AVAWAY" eight times in DejaVu Sans bold italic at
// 64 pt, drawn whole after the sweep's earlier lines in that face, was one pixel wider than
// drawn in a fresh process. No short history found reproduces it, so no test row does: five
// faces in four styles at 66 to 266 px, each drawn after the same face drew at 20 px from
// quarter-pixel offsets, draw alike.
void settleFace(const QGlyphRun &part)
{
    // Qt's glyph cache takes glyphs up to 64 pixels, unless told otherwise.
    constexpr qreal kCachedGlyphsUpTo = 64;
    if (part.rawFont().pixelSize() <= kCachedGlyphsUpTo && !qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        return;
    QRawFont fresh = part.rawFont();
    fresh.setPixelSize(fresh.pixelSize() + 1); // a new font engine on the same face, empty
    fresh.boundingRect(part.glyphIndexes().constFirst());
}

// One axis of `nearestPart`: pixels [from, to] of the glyph's rectangle, within two of the area [start, end].
std::pair<int, int> nearestSpan(int from, int to, int start, int end)
{
    if (to <= start)
        return {qMax(from, to - 1), to};
    if (from >= end)
        return {from, qMin(to, from + 1)};
    return {qMax(from, start), qMin(to, end)};
}

// The pixels of a glyph's rectangle nearest to `area`, two deep where it has them.
QRect nearestPart(const QRect &glyphRect, const QRect &area)
{
    const auto [left, right] = nearestSpan(glyphRect.left(), glyphRect.right(), area.left(), area.right());
    const auto [top, bottom] = nearestSpan(glyphRect.top(), glyphRect.bottom(), area.top(), area.bottom());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// What is drawn to find the ink within `area`: the area, reaching into every glyph's rectangle.
// Qt's raster engine leaves out of a run drawn as outlines (larger than its glyph cache takes)
// the glyphs at either end whose rectangle lies wholly outside the image (visibleGlyphRange in
// QRasterPaintEngine::drawStaticTextItem). That rectangle is the font engine's boundingBox, which
// QRawFont::boundingRect gives, and for QFontEngineFT it holds the emboldening but not a
// synthetic slant: the ink a slanted glyph draws past its rectangle would be lost. The image
// overlaps each rectangle by two pixels, past the rounding of positions to 1/64 pixel, so no
// glyph is left out; only the pixels of `area` are counted.
QRect drawnArea(const QList<QGlyphRun> &parts, const QRect &area)
{
    QRect drawn = area;
    for (const QGlyphRun &part : parts) {
        const QRawFont font = part.rawFont();
        const QList<quint32> glyphs = part.glyphIndexes();
        const QList<QPointF> positions = part.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF glyphRect = font.boundingRect(glyphs[i]);
            if (!glyphRect.isEmpty())
                drawn |= nearestPart(glyphRect.translated(positions[i]).toAlignedRect(), area);
        }
    }
    return drawn;
}

// The pixels within `area` of the image that are not white, in the image's coordinates.
QRect inkIn(const QImage &image, const QRect &area)
{
    const QRgb white = qRgb(255, 255, 255);
    int left = area.right() + 1, right = -1, top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = area.left();
        while (first <= area.right() && row[first] == white)
            ++first;
        if (first > area.right())
            continue;
        int last = area.right();
        while (row[last] == white)
            --last;
        left = qMin(left, first);
        right = qMax(right, last);
        top = top < 0 ? y : top;
        bottom = y;
    }
    if (top < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The pixels of `area` (in the line's coordinates) that the glyphs colour, drawn black on
// white as the text box draws them, the line's origin on a whole pixel.
QRect inkWithin(const QList<QGlyphRun> &parts, const QRect &area)
{
    const QRect drawn = drawnArea(parts, area);
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        for (const QGlyphRun &part : parts) {
            settleFace(part);
            painter.drawGlyphRun(QPointF(-drawn.left(), -drawn.top()), part);
        }
    }
    const QRect ink = inkIn(image, area.translated(-drawn.topLeft()));
    return ink.isNull() ? ink : ink.translated(drawn.topLeft());
}

// Where the ink may lie: the line's advance rectangle and every glyph's reach, no further
// than kLargestReach past it.
QRect canvasFor(const QList<PlacedGlyphs> &glyphs, const QRect &advanceRect)
{
    QRectF reach(advanceRect);
    for (const PlacedGlyphs &placed : glyphs) {
        for (const QRectF &r : placed.reach)
            reach |= r;
    }
    const QRect most = advanceRect.adjusted(-kLargestReach, -kLargestReach, kLargestReach, kLargestReach);
    return reach.toAlignedRect().intersected(most);
}

// Which sides of the advance rectangle the ink is looked for past.
enum class Sides { All, StartAndTop };

// The parts of the canvas outside the advance rectangle: only ink there changes the extent.
// For the start and the top alone, ink below the line counts only left of its start.
QList<QRect> outsideAdvanceRect(const QRect &canvas, const QRect &advanceRect, Sides sides)
{
    const int belowUpTo = sides == Sides::All ? canvas.right() : advanceRect.left() - 1;
    const QRect above(QPoint(canvas.left(), canvas.top()), QPoint(canvas.right(), advanceRect.top() - 1));
    const QRect below(QPoint(canvas.left(), advanceRect.bottom() + 1), QPoint(belowUpTo, canvas.bottom()));
    const QRect before(QPoint(canvas.left(), advanceRect.top()), QPoint(advanceRect.left() - 1, advanceRect.bottom()));
    const QRect after = sides == Sides::All
        ? QRect(QPoint(advanceRect.right() + 1, advanceRect.top()), QPoint(canvas.right(), advanceRect.bottom()))
        : QRect();
    QList<QRect> parts;
    for (const QRect &r : {above, below, before, after}) {
        if (r.isValid())
            parts.append(r);
    }
    return parts;
}

// The pixels the line colours outside its advance rectangle, relative to its origin, found by drawing it:
// whatever the face, its hinting, a synthetic bold or slant, and whether Qt draws a glyph
// from its glyph cache or, large, as a path, this is the ink a person sees. Each part of the
// canvas is drawn in strips with only the glyphs that reach it, so a long line costs little.
// Null when nothing is drawn outside it.
QRect inkOutside(const QTextLine &line, const QRect &advanceRect, Sides sides)
{
    for (qreal grow = 4;; grow *= 4) {
        const QList<PlacedGlyphs> glyphs = placedGlyphs(line, grow);
        const QRect canvas = canvasFor(glyphs, advanceRect);
        QRect ink;
        for (const QRect &part : outsideAdvanceRect(canvas, advanceRect, sides)) {
            for (int x = part.left(); x <= part.right(); x += kStripWidth) {
                const QRect strip(x, part.top(), qMin(kStripWidth, part.right() + 1 - x), part.height());
                const QList<QGlyphRun> parts = partsWithin(glyphs, strip);
                if (!parts.isEmpty())
                    ink |= inkWithin(parts, strip);
            }
        }
        // Ink at the canvas's edge may go on past it: look again further out.
        if (ink.isNull() || canvas.adjusted(1, 1, -1, -1).contains(ink) || grow >= kLargestReach)
            return ink;
    }
}

QSize advanceSizeOf(const QTextLine &line)
{
    return QSize(int(std::ceil(line.naturalTextWidth())), int(std::ceil(line.height())));
}

// How far the ink passes the advance rectangle on each side; nothing where it stays inside.
QMargins overhangOf(const QTextLine &line, QSize advanceSize, Sides sides = Sides::All)
{
    const QRect ink = inkOutside(line, QRect(QPoint(), advanceSize), sides);
    if (ink.isNull())
        return QMargins();
    return QMargins(qMax(0, -ink.left()), qMax(0, -ink.top()), qMax(0, ink.right() + 1 - advanceSize.width()),
                    qMax(0, ink.bottom() + 1 - advanceSize.height()));
}
} // namespace

QTextLine TextMeasurer::layOutLine(QTextLayout &layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(emojiFormats(layout.text())); // as the text box's highlighter formats it
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLeadingIncluded(true); // as the text box's document layout does
    textLine.setLineWidth(1e6);
    layout.endLayout();
    return textLine;
}

void TextMeasurer::settleFaces(const QTextLine &line)
{
    for (const QGlyphRun &run : line.glyphRuns()) {
        if (!run.glyphIndexes().isEmpty())
            settleFace(run);
    }
}

QSize TextMeasurer::measure(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    const QTextLine textLine = layOutLine(layout);
    const QSize advanceSize = advanceSizeOf(textLine);
    const QMargins ink = overhangOf(textLine, advanceSize);
    return QSize(advanceSize.width() + ink.left() + ink.right(), advanceSize.height() + ink.top() + ink.bottom());
}

QMargins TextMeasurer::inkOverhang(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    const QTextLine textLine = layOutLine(layout);
    return overhangOf(textLine, advanceSizeOf(textLine));
}

QPoint TextMeasurer::inkBeforeAndAbove(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    const QTextLine textLine = layOutLine(layout);
    const QMargins ink = overhangOf(textLine, advanceSizeOf(textLine), Sides::StartAndTop);
    return QPoint(ink.left(), ink.top());
}

const QFont &TextMeasurer::fontFor(const FontKey &key, const FontRecord &font)
{
    if (const auto it = m_fonts.constFind(key); it != m_fonts.constEnd())
        return *it;
    if (m_fonts.size() >= kMaxFonts)
        m_fonts.clear();
    return *m_fonts.insert(key, font.toQFont());
}

QSize TextMeasurer::extent(const FontRecord &font, const QString &line)
{
    const Key key{keyOf(font), line};
    if (const auto it = m_extents.constFind(key); it != m_extents.constEnd())
        return *it;
    if (m_extents.size() >= kMaxEntries)
        m_extents.clear();
    const QSize size = measure(fontFor(key.font, font), line);
    m_extents.insert(key, size);
    return size;
}

const std::optional<ExtentForecast> &TextMeasurer::forecast(const FontRecord &font, const QString &line)
{
    Key key{keyOf(font), line};
    key.font.height = 0;
    if (const auto it = m_forecasts.constFind(key); it != m_forecasts.constEnd())
        return *it;
    if (m_forecasts.size() >= kMaxForecasts)
        m_forecasts.clear();
    return *m_forecasts.insert(key, ExtentForecast::make(font, line));
}

void TextMeasurer::clear()
{
    m_extents.clear();
    m_fonts.clear();
    m_forecasts.clear();
}
