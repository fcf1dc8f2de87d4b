#pragma once

// The slow way the fast fit is checked against: every size measured with a font of its own
// and nothing kept, and whether a forecast holds each of those measurements.

#include "measure/extentbounds.h"
#include "measure/extentforecast.h"
#include "platform/fontrecord.h"

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

using Extents = QList<QSize>; // index: size

Extents measureEverySize(FontRecord font, const QString &line);

// A size whose measurement lies outside the bounds the forecast gives for it.
struct ForecastMiss
{
    int size = 0;
    QSize measured;
    ExtentBounds bounds;

    // "size 12: 80x14 outside 81..83 x 14..15", for a person to read.
    QString text() const;
};

// The first size the forecast misses; none when every measurement lies within its bounds.
std::optional<ForecastMiss> forecastMiss(const FontRecord &face, const ExtentForecast &forecast,
                                         const Extents &extents);

// The miss with the face, style and line it was found in, for a person to read.
QString describeMiss(const FontRecord &face, const QString &line, const ForecastMiss &miss);
