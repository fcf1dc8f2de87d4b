#pragma once

#include <cstdint>

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
constexpr int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t n = std::int64_t(a) * b;
    std::int64_t d = c;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const std::int64_t magnitude = ((n < 0 ? -n : n) * 2 + d) / (2 * d);
    return int(n < 0 ? -magnitude : magnitude);
}
