#pragma once

// The line drawn whole at once, the reference the measure with ink is checked against.

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

// The line's box and how far its ink passes it on each side.
struct DrawnLine
{
    QSize box;
    QMargins overhang;

    QSize extent() const { return box.grownBy(overhang); }
};

// The line laid out as the text box lays it out and drawn whole into one image, its origin
// on a whole pixel, with room enough all around that no ink reaches the image's edge; none
// when that image would hold more than `largestImage` pixels.
std::optional<DrawnLine> drawnWholeWithin(const QFont &font, const QString &line, qint64 largestImage);

inline DrawnLine drawnWhole(const QFont &font, const QString &line)
{
    return *drawnWholeWithin(font, line, std::numeric_limits<qint64>::max());
}
