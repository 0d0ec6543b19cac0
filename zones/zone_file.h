#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dates/zone_clock.h"
#include "zones/posix_rule.h"

namespace velnor {

// A binary zone file of the tz database (TZif, RFC 8536), read and checked
// whole before anything uses it: a damaged file is refused, never handed on.

struct ZoneFile {
    struct Transition {
        std::int64_t utc_seconds;
        std::size_t type;  // into types
        // The part of the type's offset that is daylight saving here: one
        // type may save by other amounts in other eras, as the standard
        // clock beside it changed.
        std::int32_t save_seconds = 0;
    };
    std::vector<Transition> transitions;  // strictly in time order
    std::vector<RuleClock> types;         // at least one; the first holds before the first transition
    // The daylight saving of the first type before the first transition.
    std::int32_t initial_save_seconds = 0;
    // The rule past the last transition, when the file has one.
    std::optional<PosixRule> rule;
};

// Whether `bytes` begin as a zone file does ("TZif").
bool looks_like_zone_file(std::string_view bytes);

// The zone file in `bytes`, or the reason it is not a sound one in `why`.
std::optional<ZoneFile> parse_zone_file(std::string_view bytes, std::string& why);

// The offsets of `file` from `from_unix_seconds` to `to_unix_seconds`
// named `name`: as zone_clock gives them. Daylight saving is always
// counted forward: where the file's saving clock is the one behind (Dublin's
// winter), the summer clock is taken as the one that saves daylight.
ZoneClock zone_file_clock(const ZoneFile& file, const std::string& name, std::int64_t from_unix_seconds,
                          std::int64_t to_unix_seconds);

}  // namespace velnor
