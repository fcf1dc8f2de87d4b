#pragma once

#include "platform/fontrecord.h"

#include <QHash>
#include <QSize>
#include <QString>

// The extent of one line as the text box lays it out: the natural width of the line and
// the height of the line with leading, glyph fallback included; an empty line has the
// font's line height. Results are kept, keyed by everything they depend on, so that
// fitting the same line again in the same font measures nothing twice. The fonts are kept
// too: a QFont resolves its glyph source once, so a new line in a font seen before is
// laid out without looking the font up again.
class TextMeasurer
{
public:
    QSize extent(const FontRecord &font, const QString &line);
    void clear();

    // Measures without the cache, for comparison.
    static QSize measure(const QFont &font, const QString &line);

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

    const QFont &fontFor(const FontKey &key, const FontRecord &font);

    QHash<Key, QSize> m_extents;
    QHash<FontKey, QFont> m_fonts;
};
