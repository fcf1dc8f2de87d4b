#pragma once

#include <QString>

// A hint holds two halves divided at the first "|": a short one for tooltips and a long
// one for the status line. A hint without "|" is both halves.
inline QString shortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

inline QString longHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}
