#pragma once

// The C interface of velnor-table's zone module (velnor-zones.so), which
// the tool loads only when an option asks for a zone name: the tz library
// and the C++ runtime it needs stay out of every other start. Plain C
// types only, and no exception crosses it.

#include <stdint.h>

#include "modules/module_sink_abi.h"

extern "C" {

// One change of a zone's offset: from `utc_seconds` (Unix seconds) the
// clock is `offset_seconds` ahead of UTC, `save_seconds` of it daylight
// saving.
typedef struct {
    int64_t utc_seconds;
    int32_t offset_seconds;
    int32_t save_seconds;
} velnor_zone_change;

enum { VELNOR_ZONE_FOUND = 0, VELNOR_ZONE_UNKNOWN = 1, VELNOR_ZONE_DATABASE_ERROR = 2 };

// The offsets of zone `name` from `from` to `to` (Unix seconds), as
// zone_clock: `canonical` gets the zone's own name (a string), then
// `changes` each change (a velnor_zone_change). Returns one of the codes
// above; on a database error `canonical` gets the reason instead, and
// `changes` nothing.
typedef int (*velnor_zone_offsets_function)(const char* name, int64_t from, int64_t to, velnor_sink canonical,
                                            velnor_sink changes);

// Every zone and link name, one string to `names` each. Returns
// VELNOR_ZONE_FOUND, or VELNOR_ZONE_DATABASE_ERROR with the reason given
// to `names` as the only string.
typedef int (*velnor_zone_names_function)(velnor_sink names);
}

inline constexpr const char* kZoneModuleFile = "velnor-zones.so";
inline constexpr const char* kZoneOffsetsSymbol = "velnor_zone_offsets";
inline constexpr const char* kZoneNamesSymbol = "velnor_zone_names";
