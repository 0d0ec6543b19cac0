#pragma once

#include <cstdint>

namespace velnor {

// The units of time every layer counts in, and the one epoch that joins the
// OLE day count to Unix seconds. Integers, so that seconds stay exact; a
// caller that wants a fraction divides a double by them.

inline constexpr std::int64_t kSecondsPerMinute = 60;
inline constexpr std::int64_t kSecondsPerHour = 3600;
inline constexpr std::int64_t kSecondsPerDay = 86400;
// Noon, where a night's row begins.
inline constexpr std::int64_t kSecondsPerHalfDay = 43200;
inline constexpr std::int64_t kMinutesPerHour = 60;
inline constexpr std::int64_t kMinutesPerDay = 1440;
inline constexpr std::int64_t kHoursPerDay = 24;

// OLE day of 1970-01-01, the Unix epoch.
inline constexpr std::int64_t kUnixEpochOleDay = 25569;

// Modified Julian Date of 1970-01-01, the Unix epoch.
inline constexpr std::int64_t kUnixEpochMjd = 40587;

}  // namespace velnor
