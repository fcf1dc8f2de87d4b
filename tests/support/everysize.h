#pragma once

// The slow way the fast fit is checked against, shared by the tests and the fitting
// benchmark: every size measured with a font of its own and nothing kept, and whether a
// forecast holds each of those measurements.

#include "fit/fitsearch.h"
#include "measure/extentforecast.h"
#include "platform/fontrecord.h"
#include "measure/textmeasurer.h"

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

using Extents = QList<QSize>; // index: size

inline Extents measureEverySize(FontRecord font, const QString &line)
{
    Extents extents(kLargestFitSize + 1);
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        font.setSize(n);
        extents[n] = TextMeasurer::measure(font.toQFont(), line);
    }
    return extents;
}

// The first size whose measurement lies outside the bounds the forecast gives for it,
// described; none when every one lies within.
inline std::optional<QString> forecastMiss(const FontRecord &face, const QString &line,
                                           const ExtentForecast &forecast, const Extents &extents)
{
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        FontRecord font = face;
        font.setSize(n);
        const std::optional<ExtentBounds> b = forecast.at(-font.height);
        const QSize e = extents[n];
        if (b && !b->holds(e))
            return QStringLiteral("%1 (style %2) \"%3\" size %4: %5x%6 outside %7..%8 x %9..%10")
                .arg(face.name)
                .arg(face.style)
                .arg(line)
                .arg(n)
                .arg(e.width())
                .arg(e.height())
                .arg(b->least.width())
                .arg(b->most.width())
                .arg(b->least.height())
                .arg(b->most.height());
    }
    return std::nullopt;
}
