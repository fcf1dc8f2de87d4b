#pragma once

#include <QSize>
#include <functional>

constexpr int kSmallestFitSize = 1;
constexpr int kLargestFitSize = 200;
constexpr int kFitMargin = 6; // taken from the client width and from the client height

// The largest size N in 1..200 whose line extent fits the client area less the margin,
// trying N upwards and stopping at the first that does not fit: 0 when size 1 fails,
// 200 when none fails. Height is compared before width; equality does not fit.
int searchFit(int clientWidth, int clientHeight, const std::function<QSize(int size)> &measure);
