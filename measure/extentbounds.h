#pragma once

#include <QSize>

// What is known of a line's extent at one size before it is measured: the width lies in
// [least.width(), most.width()] and the height in [least.height(), most.height()].
struct ExtentBounds
{
    QSize least;
    QSize most;

    bool holds(QSize extent) const
    {
        return extent.width() >= least.width() && extent.width() <= most.width()
            && extent.height() >= least.height() && extent.height() <= most.height();
    }
};
