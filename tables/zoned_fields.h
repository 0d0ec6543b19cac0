#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/event_records.h"

// The event fields of a named zone's CSV and JSON: each event's clock date
// and time with the offset in force at it.

// record_field_names with "<event>_utc_offset" after each event's time and,
// `with_timestamps`, "<event>_timestamp" after that.
std::vector<std::string> zoned_field_names(bool by_night, bool with_timestamps);

// The texts of those fields for `record` whose events have the offsets
// `utc_offsets` (seconds ahead of UT, indexed by EventKind): the offset as
// utc_offset_iso ("+02:00"), the timestamp as rfc3339_timestamp writes it
// ("2027-03-28T07:01:12+02:00"); nullopt for every field of an event that
// does not occur.
std::vector<std::optional<std::string>> zoned_field_texts(const EventRecord& record,
                                                          const std::array<std::int32_t, kEventKinds>& utc_offsets,
                                                          bool by_night, bool with_timestamps);
