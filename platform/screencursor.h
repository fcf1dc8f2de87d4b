#pragma once

// The hourglass for work that may take a moment; the default cursor comes back on
// every path out of the scope, an exception included.
class HourglassCursor
{
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};
