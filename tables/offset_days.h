#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "dates/ole_date.h"
#include "engine/astro.h"
#include "tables/event_records.h"
#include "tables/period_walk.h"

namespace velnor {

// The events of dates reckoned at one offset from Universal Time, made from
// the observer's days at another: the observer takes -12..+12 hours only,
// and a named zone's rows are best asked on Universal Time's own days, so
// that an event has the same instant whichever zone shows it.

// A date at the row offset and its events, each at its instant (Unix
// seconds, indexed by EventKind; none when it has no such event).
struct OffsetDay {
    OleDate date;
    std::int64_t midnight_unix_seconds;  // the date's midnight at the row offset
    std::array<std::optional<std::int64_t>, kEventKinds> instants;
    double midnight_mjd;  // the same midnight, MJD in UT, as the observer reckons it
};

// The date's events as the observer would answer them at the row offset:
// day fractions from its midnight, or astro::kNoEvent.
DateAnswers date_answers(const OffsetDay& day);

// The observer, given the site (latitude north positive, longitude WEST
// positive) at `observer_zone_hours` (-12..12), is asked once for every
// date at that zone that overlaps one of `dates` (consecutive whole days, in
// order) at `row_offset_seconds`. Each event's instant is rounded to the
// second as the table prints it, and placed on the date that holds it: on the
// date the observer's own date lands on when that date holds it, its end
// included, else on the date whose day [midnight, next midnight) holds it.
// Two events of one kind on one date keep the later, as the observer does.
// When the observer refuses the site, no date has an event.
//
// When the two offsets differ by whole days (row offset +13 h, observer
// -11 h), each date's answers (date_answers) are exactly those of the
// observer's date one day earlier, unchanged.
std::vector<OffsetDay> offset_days(const std::vector<OleDate>& dates, std::int32_t row_offset_seconds, double latitude,
                                   double longitude, double observer_zone_hours, astro& observer);

}  // namespace velnor
