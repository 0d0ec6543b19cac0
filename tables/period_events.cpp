#include "tables/period_events.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dates/day_count.h"
#include "dates/time_units.h"
#include "engine/sky_events.h"
#include "engine/topocentric_events.h"
#include "tables/clock_text.h"
#include "tables/threshold_margin.h"

namespace velnor {

namespace {

// The observer takes zones of -12 to +12 hours only.
constexpr std::int32_t kObserverMaxZoneSeconds = 12 * 3600;
// Two answers of one kind closer than this are one event found twice
// (from two days' samples); two events of a kind are hours apart at least.
constexpr std::int64_t kSameEventSeconds = 600;
// Events of one kind further apart than this may hide one that a day
// holding two of them lost: no kind comes back more than a day and a half
// late while it keeps happening.
constexpr std::int64_t kLongestGapSeconds = 129600;

struct Question {
    std::size_t kind;
    SkyEvent answer;
};

// The crossings of one of the day's questions: the observer's, or on the
// run's event ephemeris from the same local midnight.
class DayAsker {
public:
    DayAsker(const SkyDate& day, const RunParameters& p) : day_(day), p_(p)
    {
        if (p.event_ephemeris) {
            const GeodeticSite site(p.latitude, p.longitude);
            sun_.emplace(*p.event_ephemeris, SkyBody::sun, day.midnight_mjd(), site);
            moon_.emplace(*p.event_ephemeris, SkyBody::moon, day.midnight_mjd(), site);
        }
    }

    RiseSet moon() const
    {
        return p_.event_ephemeris ? crossings(SkyBody::moon, rise_set_threshold(astro::kMoon)) : day_.moon();
    }
    RiseSet sun() const
    {
        return p_.event_ephemeris ? crossings(SkyBody::sun, rise_set_threshold(astro::kSun)) : day_.sun();
    }
    DawnDusk sun_crossings(double altitude_deg) const
    {
        if (!p_.event_ephemeris) {
            return day_.sun_crossings(altitude_deg);
        }
        const RiseSet c = crossings(SkyBody::sun, sun_altitude_threshold(altitude_deg));
        return {c.rise, c.set};
    }

private:
    RiseSet crossings(SkyBody body, const EventThreshold& threshold) const
    {
        const SeenThreshold at = seen_threshold(p_, threshold);
        return (body == SkyBody::sun ? *sun_ : *moon_).crossings(at.altitude_deg, at.upper_limb);
    }

    const SkyDate& day_;
    const RunParameters& p_;
    std::optional<TopocentricDay> sun_;
    std::optional<TopocentricDay> moon_;
};

// Every answer of one observer's day: the ten events, then each asked
// altitude's morning and evening crossings.
std::vector<Question> day_answers(const SkyDate& date, const RunParameters& params,
                                  const std::vector<double>& sun_altitudes_deg)
{
    const DayAsker day(date, params);
    const RiseSet moon = day.moon();
    const RiseSet sun = day.sun();
    const DawnDusk civil = day.sun_crossings(astro::kCivilTwilightAltitude);
    const DawnDusk nautical = day.sun_crossings(astro::kNauticalTwilightAltitude);
    const DawnDusk astronomical = day.sun_crossings(astro::kAstronomicalTwilightAltitude);
    std::vector<Question> out{{0, moon.rise},        {1, moon.set},      {2, sun.rise},
                              {3, sun.set},          {4, civil.dawn},    {5, civil.dusk},
                              {6, nautical.dawn},    {7, nautical.dusk}, {8, astronomical.dawn},
                              {9, astronomical.dusk}};
    for (std::size_t i = 0; i < sun_altitudes_deg.size(); ++i) {
        const DawnDusk c = day.sun_crossings(sun_altitudes_deg[i]);
        out.push_back({altitude_dawn_kind(i), c.dawn});
        out.push_back({altitude_dusk_kind(i), c.dusk});
    }
    return out;
}

class Asker {
public:
    Asker(const RunParameters& params, const RunClock& clock, const std::vector<double>& altitudes, astro& observer,
          PeriodEvents& events)
        : params_(params), clock_(clock), altitudes_(altitudes), observer_(observer), events_(events)
    {
    }

    // Asks the observer for the clock's date `ole_day` at `offset_seconds`
    // (a fixed clock's own offset in its hours exactly as given); keeps the
    // day as an asked day when `own` (the clock's own date at the offset in
    // force). False when the observer refused the site.
    bool ask(std::int64_t ole_day, std::int32_t offset_seconds, bool own)
    {
        // Outside the observer's zones the same day is another date at an
        // offset a whole day nearer: its answers are that date's unchanged.
        std::int64_t asked_day = ole_day;
        std::int32_t asked_offset = offset_seconds;
        double hours = clock_.zone == nullptr && offset_seconds == clock_.row_offset_seconds
                           ? clock_.zone_hours
                           : static_cast<double>(offset_seconds) / kSecondsPerHour;
        if (asked_offset > kObserverMaxZoneSeconds) {
            asked_offset -= static_cast<std::int32_t>(kSecondsPerDay);
            hours -= kHoursPerDay;
            asked_day -= 1;
        } else if (asked_offset < -kObserverMaxZoneSeconds) {
            asked_offset += static_cast<std::int32_t>(kSecondsPerDay);
            hours += kHoursPerDay;
            asked_day += 1;
        }
        if (!site_ || site_hours_ != hours) {
            site_ = SkySite::take(observer_, params_.latitude, params_.longitude, hours);
            site_hours_ = hours;
            if (!site_) {
                return false;
            }
            observer_.set_rise_set_altitudes(sun_rise_altitude_deg(params_), moon_rise_altitude_deg(params_));
        }
        const std::optional<SkyDate> day = site_->on(OleDate{static_cast<double>(asked_day), OleDate::Status::valid});
        if (!day) {
            site_.reset();
            return true;
        }
        const std::int64_t start = unix_seconds_of_ole_day(asked_day) - asked_offset;
        if (own) {
            events_.asked_days.push_back({start, day->midnight_mjd()});
        }
        for (const Question& q : day_answers(*day, params_, altitudes_)) {
            if (q.answer && *q.answer >= 0) {
                events_.kinds[q.kind].push_back({start + span_seconds(*q.answer), start, offset_seconds, *q.answer});
            }
        }
        return true;
    }

private:
    const RunParameters& params_;
    const RunClock& clock_;
    const std::vector<double>& altitudes_;
    astro& observer_;
    PeriodEvents& events_;
    std::optional<SkySite> site_;
    double site_hours_ = 0;
};

// One answer per event, in time order: of two answers for one event the
// one asked at the offset in force at it (the table of that offset's),
// else the first asked.
void join_by_instant(std::vector<SkyInstant>& found, const RunClock& clock)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const SkyInstant& a, const SkyInstant& b) { return a.unix_seconds < b.unix_seconds; });
    std::vector<SkyInstant> joined;
    for (const SkyInstant& e : found) {
        if (!joined.empty() && e.unix_seconds - joined.back().unix_seconds < kSameEventSeconds) {
            const bool kept_in_force = joined.back().asked_offset_seconds == clock.offset_at(joined.back().unix_seconds);
            if (!kept_in_force && e.asked_offset_seconds == clock.offset_at(e.unix_seconds)) {
                joined.back() = e;
            }
            continue;
        }
        joined.push_back(e);
    }
    found = std::move(joined);
}

// The clock's dates to ask again half a day off, in order, none twice.
// A day that held two events of a kind answered one of them, so an event
// lost in a gap wider than any day can leave lies in the day of an event
// at either end of the gap: that date's own day, whose halves the shifted
// days of the dates either side of it and its own hold (half a day later
// or earlier, as the offset allows).
std::vector<std::int64_t> dates_with_gaps(const PeriodEvents& events, const RunClock& clock, std::int64_t first_day,
                                          std::int64_t last_day)
{
    std::vector<bool> wanted(static_cast<std::size_t>(last_day - first_day + 1), false);
    const auto mark = [&](std::int64_t instant) {
        const std::int64_t day = floor_quotient(instant + clock.offset_at(instant), kSecondsPerDay) + kUnixEpochOleDay;
        for (const std::int64_t d : {day - 1, day, day + 1}) {
            if (d >= first_day && d <= last_day) {
                wanted[static_cast<std::size_t>(d - first_day)] = true;
            }
        }
    };
    for (const std::vector<SkyInstant>& kind : events.kinds) {
        for (std::size_t i = 1; i < kind.size(); ++i) {
            if (kind[i].unix_seconds - kind[i - 1].unix_seconds > kLongestGapSeconds) {
                mark(kind[i - 1].unix_seconds);
                mark(kind[i].unix_seconds);
            }
        }
    }
    std::vector<std::int64_t> days;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i]) {
            days.push_back(first_day + static_cast<std::int64_t>(i));
        }
    }
    return days;
}

}  // namespace

std::int64_t clock_row_start(const RunClock& clock, std::int64_t ole_day, bool by_night)
{
    return clock.instant_reading_from(unix_seconds_of_ole_day(ole_day) + (by_night ? kSecondsPerHalfDay : 0));
}

PeriodEvents find_period_events(const RunParameters& params, const RunClock& clock, std::int64_t first_ole_day,
                                std::int64_t last_ole_day, std::int64_t margin_days,
                                const std::vector<double>& sun_altitudes_deg, bool fill_gaps, astro& observer)
{
    PeriodEvents events;
    events.kinds.resize(kTableEventKinds + 2 * sun_altitudes_deg.size());
    const std::int64_t first = first_ole_day - margin_days;
    const std::int64_t last = last_ole_day + margin_days;
    events.from_unix = clock_row_start(clock, first, false);
    events.to_unix = clock_row_start(clock, last + 1, false);
    Asker asker(params, clock, sun_altitudes_deg, observer, events);
    events.site_taken = true;
    for (std::int64_t d = first; d <= last && events.site_taken; ++d) {
        const std::int64_t start = clock_row_start(clock, d, false);
        const std::int32_t opening = clock.offset_at(start);
        events.site_taken = asker.ask(d, opening, true);
        // A change within the date: its later hours at the later offset.
        const std::int32_t closing = clock.offset_at(clock_row_start(clock, d + 1, false) - 1);
        if (events.site_taken && closing != opening) {
            events.site_taken = asker.ask(d, closing, false);
        }
    }
    if (!events.site_taken) {
        events = PeriodEvents{{}, {}, events.from_unix, events.to_unix, false};
        events.kinds.resize(kTableEventKinds + 2 * sun_altitudes_deg.size());
        return events;
    }
    for (std::vector<SkyInstant>& kind : events.kinds) {
        join_by_instant(kind, clock);
    }
    // Half a day later (or earlier) a day that held two of a kind holds one.
    const std::vector<std::int64_t> gaps =
        fill_gaps ? dates_with_gaps(events, clock, first, last) : std::vector<std::int64_t>{};
    for (const std::int64_t d : gaps) {
        const std::int32_t opening = clock.offset_at(clock_row_start(clock, d, false));
        const std::int32_t shifted = opening >= 0 ? opening - static_cast<std::int32_t>(kSecondsPerHalfDay)
                                                  : opening + static_cast<std::int32_t>(kSecondsPerHalfDay);
        asker.ask(d, shifted, false);
    }
    if (!gaps.empty()) {
        for (std::vector<SkyInstant>& kind : events.kinds) {
            join_by_instant(kind, clock);
        }
    }
    std::sort(events.asked_days.begin(), events.asked_days.end(),
              [](const AskedDay& a, const AskedDay& b) { return a.start_unix < b.start_unix; });
    return events;
}

std::vector<SkyInstant> events_between(const PeriodEvents& events, std::size_t kind, std::int64_t from_unix,
                                       std::int64_t to_unix)
{
    std::vector<SkyInstant> out;
    if (kind >= events.kinds.size()) {
        return out;
    }
    const std::vector<SkyInstant>& all = events.kinds[kind];
    auto it = std::lower_bound(all.begin(), all.end(), from_unix,
                               [](const SkyInstant& e, std::int64_t t) { return e.unix_seconds < t; });
    for (; it != all.end() && it->unix_seconds < to_unix; ++it) {
        out.push_back(*it);
    }
    return out;
}

double days_from(const SkyInstant& event, std::int64_t start_unix)
{
    const std::int64_t shift = event.asked_start_unix - start_unix;
    return shift == 0 ? event.day_fraction : static_cast<double>(shift) / kSecondsPerDay + event.day_fraction;
}

double start_mjd_of(const PeriodEvents& events, std::int64_t unix_seconds)
{
    const auto it = std::lower_bound(events.asked_days.begin(), events.asked_days.end(), unix_seconds - kSecondsPerHalfDay,
                                     [](const AskedDay& d, std::int64_t t) { return d.start_unix < t; });
    for (auto d = it; d != events.asked_days.end() && d->start_unix <= unix_seconds; ++d) {
        if (d->start_unix == unix_seconds) {
            return d->start_mjd;
        }
        if (d->start_unix + kSecondsPerHalfDay == unix_seconds) {
            return d->start_mjd + 0.5;
        }
    }
    return static_cast<double>(unix_seconds) / kSecondsPerDay + kUnixEpochMjd;
}

}  // namespace velnor
