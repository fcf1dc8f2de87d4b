#include "fit/fitsearch.h"

int searchFit(int clientWidth, int clientHeight, const std::function<QSize(int)> &measure)
{
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        const QSize extent = measure(n); // both measured before either is compared
        if (extent.height() >= clientHeight - kFitMargin || extent.width() >= clientWidth - kFitMargin)
            return n - 1;
    }
    return kLargestFitSize;
}
