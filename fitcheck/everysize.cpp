/*
 * Measures a line at each size the fit may try, then looks for the first size whose measurement
 * falls outside its forecast. The measurements travel between the two steps as a list indexed by
 * size.
 */
#include "fitcheck/everysize.h"

#include "fit/fitsearch.h"
#include "measure/textmeasurer.h"

Extents measureEverySize(FontRecord font, const QString &line)
{
    // One more than the largest size, so that the size is the index; entry 0 keeps its default
    // value.
    Extents extents(kLargestFitSize + 1);
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        font.setSize(n);
        extents[n] = TextMeasurer::measure(font.toQFont(), line);
    }
    return extents;
}

QString ForecastMiss::text() const
{
    return QStringLiteral("size %1: %2x%3 outside %4..%5 x %6..%7")
        .arg(size)
        .arg(measured.width())
        .arg(measured.height())
        .arg(bounds.least.width())
        .arg(bounds.most.width())
        .arg(bounds.least.height())
        .arg(bounds.most.height());
}

std::optional<ForecastMiss> forecastMiss(const FontRecord &face, const ExtentForecast &forecast,
                                         const Extents &extents)
{
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        FontRecord font = face;
        font.setSize(n);
        const std::optional<ExtentBounds> b = forecast.at(-font.height);
        // A size the forecast gives no bounds for is passed over, not counted as a miss.
        if (b && !b->holds(extents[n]))
            return ForecastMiss{n, extents[n], *b};
    }
    return std::nullopt;
}

QString describeMiss(const FontRecord &face, const QString &line, const ForecastMiss &miss)
{
    // Line and miss go in with a single arg call: one after the other, a "%4" inside the line
    // would itself be filled in.
    return QStringLiteral("%1 (style %2) \"%3\" %4").arg(face.name).arg(face.style).arg(line, miss.text());
}
