#pragma once

#include <cstdint>

#include "tables/almanac_run.h"

// The main dialog's fields and what a run takes from them, without the
// widgets.

// The fields, with the values they have when the dialog is made.
struct DialogFields {
    double latitude = 0;   // magnitude, degrees
    double longitude = 0;  // magnitude, degrees
    double timeZone = 0;   // magnitude, hours
    std::int32_t saveOnExit = 0;     // 0 unchecked, 1 checked
    std::int32_t outputFormat = -1;  // -1 neither, 0 by day, 1 by night
    std::int32_t wholeYear = 0;      // 1 By Year, 0 By Month
};

// The built-in site shown when no settings record is applied.
inline constexpr double kDefaultLatitude = 38.34416;
inline constexpr double kDefaultLongitude = 122.70638;
inline constexpr double kDefaultTimeZone = 8;

// The five selectors' positions: 0 or 1 for the three sign choices
// (1 = "S", "E", "-"), 0..11 for the month (0 = January), the year.
struct SelectorPositions {
    int latitude_hemisphere = 0;
    int longitude_hemisphere = 0;
    int zone_sign = 0;
    int month = 0;
    int year = 0;
};

// A magnitude with the sign of its choice: position 0 keeps it, 1 negates.
double signed_by_choice(double magnitude, int position);

// The run parameters of the fields and the selectors: signed site, month
// 1..12, whole year when wholeYear is not 0, by night whenever
// outputFormat is not 0 (so with neither layout chosen, by night).
RunParameters gather_run_parameters(const DialogFields& fields, const SelectorPositions& positions);

// saveOnExit as the check box can show it: 0..2 kept, anything else 0.
std::int32_t normalized_save_on_exit(std::int32_t value);
