#pragma once

#include <cstdint>

// A date and time as an OLE Automation day count: the integer part counts
// days from 1899-12-30 (negative before it), the fraction is the time of day,
// counting forward from the start of the day also for negative values
// (-1.25 is 1899-12-29 06:00).
class OleDate {
public:
    enum class Status : std::int32_t { valid = 0, invalid = 1 };

    double value = 0.0;
    Status status = Status::valid;
};
