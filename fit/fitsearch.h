#pragma once

#include "measure/extentbounds.h"

#include <QSize>
#include <functional>
#include <optional>

constexpr int kSmallestFitSize = 1;
constexpr int kLargestFitSize = 200;
constexpr int kFitMargin = 6; // taken from the client width and from the client height

// The largest size N in 1..200 whose line extent fits the client area less the margin,
// trying N upwards and stopping at the first that does not fit: 0 when size 1 fails,
// 200 when none fails. Height is compared before width; equality does not fit.
int searchFit(int clientWidth, int clientHeight, const std::function<QSize(int size)> &measure);

// The same rule, measuring only the sizes whose bounds leave the answer open. A size whose
// bounds lie wholly inside the limits fits and one whose bounds reach a limit fails, as its
// measurement would; `bounds` gives nothing for a size it cannot bound. The result equals the
// rule above whenever every measurement lies within its bounds.
int searchFit(int clientWidth, int clientHeight,
              const std::function<std::optional<ExtentBounds>(int size)> &bounds,
              const std::function<QSize(int size)> &measure);
