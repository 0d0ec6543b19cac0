#pragma once

// The C interface of velnor-table's calendar module (velnor-calendar.so),
// which the tool loads only for --format ics: libical stays out of every
// other start. Plain C types only, and no exception crosses it.

#include <stddef.h>
#include <stdint.h>

#include "modules/module_sink_abi.h"

extern "C" {

// One entry: its texts (UTF-8), its instant and the same instant on the
// zone's clock, both Unix seconds. `in_utc` (0 or 1) asks for the instant
// in UTC even in a zone's calendar: its clock time would name another
// instant (the first pass of a repeated hour). `has_end` (0 or 1) gives
// the entry its end, on the same terms as the start.
typedef struct {
    const char* uid;
    const char* summary;
    const char* description;  // "" for none
    int64_t utc_seconds;
    int64_t local_seconds;
    int in_utc;
    int has_end;
    int64_t end_utc_seconds;
    int64_t end_local_seconds;
    int end_in_utc;
} velnor_calendar_event;

// One onset of a named zone's clock: from `utc_seconds` (Unix seconds)
// on, clocks read `offset_to_seconds` ahead of UT instead of
// `offset_from_seconds`; `daylight` (0 or 1) when that is daylight saving.
// An onset whose offsets are equal only states the offset in force.
typedef struct {
    int64_t utc_seconds;
    int32_t offset_from_seconds;
    int32_t offset_to_seconds;
    int daylight;
} velnor_calendar_onset;

// What every entry of the calendar shares: where it is (LOCATION, and
// GEO in degrees, north and east positive) and its reminder, a DISPLAY
// alarm `remind_minutes` before the start (-1 for none).
typedef struct {
    const char* location;
    double latitude;
    double longitude;
    int remind_minutes;
} velnor_calendar_site;

enum { VELNOR_CALENDAR_WRITTEN = 0, VELNOR_CALENDAR_UNKNOWN_ZONE = 1, VELNOR_CALENDAR_DATE_OUT_OF_RANGE = 2 };

// The RFC 5545 calendar of `events` given to `text` as one string. With a
// zone name (not "") the calendar holds its VTIMEZONE, made of `onsets`
// (`onset_count` of them, in time order, the first giving the offset in
// force before the others), and each event its clock time with that TZID
// (in UTC when in_utc, or when the clock time falls after the year 3000
// and the instant does not); with "" each event is written in UT. An
// event without an end has DTSTART alone; one with an end has its DTEND.
// Each has the LOCATION, GEO and alarm of `site`. `stamp`
// (Unix seconds) is every DTSTAMP. Returns VELNOR_CALENDAR_WRITTEN,
// VELNOR_CALENDAR_UNKNOWN_ZONE when a zone name comes without onsets, or
// VELNOR_CALENDAR_DATE_OUT_OF_RANGE, giving `text` nothing, when an
// event's instant falls after the year 3000, which libical cannot write.
// An onset whose clock time falls after 3000 is left out: every event it
// could bear on is refused.
typedef int (*velnor_calendar_text_function)(const char* product, const char* zone_name,
                                             const velnor_calendar_onset* onsets, size_t onset_count, int64_t stamp,
                                             const velnor_calendar_site* site, const velnor_calendar_event* events,
                                             size_t count, velnor_sink text);
}

inline constexpr const char* kCalendarModuleFile = "velnor-calendar.so";
inline constexpr const char* kCalendarTextSymbol = "velnor_calendar_text";
