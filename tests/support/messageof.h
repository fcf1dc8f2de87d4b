#pragma once

#include "platform/exception.h"

#include <QString>
#include <functional>

// The message of the exception `f` throws; empty when it throws none.
inline QString messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}
