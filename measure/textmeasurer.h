#pragma once

#include "measure/extentforecast.h"
#include "platform/fontrecord.h"

#include <QHash>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class QTextLayout;
class QTextLine;

// The extent of one line as the text box lays it out and draws it: the natural width of the
// line and the height of the line with leading, glyph fallback included, grown by the ink the
// glyphs draw outside that rectangle (left of the line's start, above or below the line); an empty
// line has the font's line height. Results are kept, keyed by everything they depend on, so that
// fitting the same line again in the same font measures nothing twice. The fonts are kept
// too: a QFont resolves its glyph source once, so a new line in a font seen before is
// laid out without looking the font up again. So are the forecasts of a line's extent in
// a face at every size, which spare measuring most sizes in a face not seen before.
class TextMeasurer
{
public:
    QSize extent(const FontRecord &font, const QString &line);
    // The forecast for the line in the font's face, style and pitch, whatever its size;
    // none where every size must be measured.
    const std::optional<ExtentForecast> &forecast(const FontRecord &font, const QString &line);
    void clear();

    // Measures without the cache, for comparison.
    static QSize measure(const QFont &font, const QString &line);
    // How far the line's ink passes its rectangle of advances and line height on each side, in whole
    // pixels, as the raster engine draws it with the line's origin on a whole pixel.
    static QMargins inkOverhang(const QFont &font, const QString &line);
    // The same left of the line's start and above it alone, which is less to draw.
    static QPoint inkBeforeAndAbove(const QFont &font, const QString &line);
    // Lays the layout out as the text box's document lays out a line: no wrapping, leading
    // included, emoji from the colour emoji face.
    static QTextLine layOutLine(QTextLayout &layout);
    // Sets each face of the line back to drawing at no sub-pixel offset, as the measure does
    // before it draws, so that a line drawn whole next is drawn as the measure saw it.
    static void settleFaces(const QTextLine &line);

private:
    struct FontKey
    {
        QString name;
        int height;
        int pitch;
        int style;
        bool operator==(const FontKey &) const = default;
    };
    friend size_t qHash(const FontKey &k, size_t seed) noexcept
    {
        return qHashMulti(seed, k.name, k.height, k.pitch, k.style);
    }
    struct Key
    {
        FontKey font;
        QString line;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed) noexcept
    {
        return qHashMulti(seed, k.font.name, k.font.height, k.font.pitch, k.font.style, k.line);
    }

    static FontKey keyOf(const FontRecord &font)
    {
        return {font.name, font.height, int(font.pitch), font.style};
    }
    const QFont &fontFor(const FontKey &key, const FontRecord &font);

    QHash<Key, QSize> m_extents;
    QHash<FontKey, QFont> m_fonts;
    QHash<Key, std::optional<ExtentForecast>> m_forecasts; // keyed without the height
};
