#include "fit/fitsearch.h"

namespace {
struct Limits
{
    int width;
    int height;

    bool fits(QSize extent) const { return extent.height() < height && extent.width() < width; }
};
} // namespace

int searchFit(int clientWidth, int clientHeight, const std::function<QSize(int)> &measure)
{
    return searchFit(clientWidth, clientHeight, {}, measure);
}

int searchFit(int clientWidth, int clientHeight,
              const std::function<std::optional<ExtentBounds>(int)> &bounds,
              const std::function<QSize(int)> &measure)
{
    const Limits limits{clientWidth - kFitMargin, clientHeight - kFitMargin};
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        if (const std::optional<ExtentBounds> known = bounds ? bounds(n) : std::nullopt) {
            // Every extent within the bounds gives the answer the largest one gives, or the
            // one the smallest gives, so the size is decided without its measurement.
            if (limits.fits(known->most))
                continue;
            if (!limits.fits(known->least))
                return n - 1;
        }
        if (!limits.fits(measure(n))) // both measured before either is compared
            return n - 1;
    }
    return kLargestFitSize;
}
