#pragma once

#include "platform/fontrecord.h"

#include <QHash>
#include <QSize>
#include <QString>

// The extent of one line as the text box lays it out: the natural width of the line and
// the height of the line with leading, glyph fallback included; an empty line has the
// font's line height. Results are kept, keyed by everything they depend on, so that
// fitting the same line again in the same font measures nothing twice.
class TextMeasurer
{
public:
    QSize extent(const FontRecord &font, const QString &line);
    void clear();

    // Measures without the cache, for comparison.
    static QSize measure(const QFont &font, const QString &line);

private:
    struct Key
    {
        QString name;
        int height;
        int pitch;
        int style;
        QString line;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed) noexcept
    {
        return qHashMulti(seed, k.name, k.height, k.pitch, k.style, k.line);
    }

    QHash<Key, QSize> m_extents;
};
