#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/almanac_run.h"
#include "tables/zone_run.h"

// The text table of a zone run: the window's layout, its times in the
// zone's clock time.

// The line after the site line that names a named zone:
// "Time zone Europe/Berlin, daylight saving time included\n", the words
// on daylight saving only when `saves_daylight`.
std::string zone_line(std::string_view zone_name, bool saves_daylight);

// Whether daylight saving is in force at some instant of the period of
// `run`'s rows; false for a fixed offset.
bool period_saves_daylight(const ZoneRun& run);

// The text table of `run` as write_almanac writes a plain one (CR LF
// through the descriptor `fd`), the site line with the rows' offset. For a
// named zone zone_line follows it, and the rows are its clock_rows,
// printed as any table prints its times. Returns done, or write_failed
// with the system's reason.
RunResult write_zone_almanac(const ZoneRun& run, int fd);

// As write_zone_almanac, into the file at `path` as run_almanac_file opens it.
RunResult write_zone_almanac_file(const ZoneRun& run, const std::string& path);
