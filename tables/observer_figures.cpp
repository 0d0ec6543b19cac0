#include "tables/observer_figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/astro.h"
#include "engine/horizon_azimuth.h"
#include "engine/moon_age.h"
#include "engine/moon_distance.h"
#include "engine/planet_day.h"
#include "engine/principal_phases.h"
#include "engine/sky_events.h"
#include "engine/solunar_periods.h"
#include "engine/topocentric_events.h"
#include "dates/day_count.h"
#include "dates/time_units.h"
#include "tables/clock_text.h"
#include "tables/event_records.h"
#include "tables/threshold_margin.h"
#include "dates/zone_clock.h"

namespace velnor {

namespace {

// The dates beyond a walk whose events its figures read: a night's
// morning and the day after it.
constexpr std::int64_t kWalkMarginDays = 2;

// A crossing of a threshold at `at` (the row's counting), after which the
// body is up (`up_after`) or down. For the night's darkness "up" is dark:
// the Sun below -18 degrees.
struct Crossing {
    double at;
    bool up_after;
};

bool printed(double value)
{
    return value >= 0;
}

void add_crossing(std::vector<Crossing>& crossings, double at, bool up_after)
{
    if (printed(at)) {
        crossings.push_back({at, up_after});
    }
}

void sort_by_time(std::vector<Crossing>& crossings)
{
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.at < b.at; });
}

// The values of `kind`'s events from `from_unix` to before `to_unix`,
// counted from the start of `row`.
std::vector<double> values_between(const PeriodEvents& events, std::size_t kind, std::int64_t from_unix,
                                   std::int64_t to_unix, std::int64_t start_unix)
{
    std::vector<double> values;
    for (const SkyInstant& e : events_between(events, kind, from_unix, to_unix)) {
        values.push_back(days_from(e, start_unix));
    }
    return values;
}

std::int64_t end_unix(std::int64_t start_unix, double length_days)
{
    return start_unix + std::llround(length_days * kSecondsPerDay);
}

std::size_t kind_index(EventKind kind)
{
    return static_cast<std::size_t>(kind);
}

// Read as the run's events are searched, so that a side never contradicts
// a printed time.
bool above_threshold_at(const RunParameters& p, const EventThreshold& threshold, double mjd)
{
    return threshold_margin(p, threshold, mjd, 0) >= 0;
}

// Whether the body is up before the first of `sorted` crossings: the
// opposite of what that crossing makes it. With no crossing, as the span's
// state says (`by_state`, unset when the state does not tell); a span that
// straddles the threshold without a crossing (three samples exactly in
// line, which the search cannot solve) goes by `by_sample`.
bool up_at_start(const std::vector<Crossing>& sorted, std::optional<bool> by_state, bool by_sample)
{
    if (!sorted.empty()) {
        return !sorted.front().up_after;
    }
    return by_state.value_or(by_sample);
}

// Whether a state says the body is above its threshold all along.
std::optional<bool> above_all_along(EventState state)
{
    if (state == EventState::up || state == EventState::down) {
        return state == EventState::up;
    }
    return std::nullopt;
}

// The stretches of [begin, end] during which the body is up, given the
// crossings in time order and the side it is on at `begin`. A crossing
// that does not change the side (a second rise the search reported
// without the set between) changes nothing.
std::vector<RowSpan> up_spans(const std::vector<Crossing>& sorted, bool up, double begin, double end)
{
    std::vector<RowSpan> spans;
    double from = begin;
    for (const Crossing& c : sorted) {
        if (c.at < begin || c.at > end || c.up_after == up) {
            continue;
        }
        if (!c.up_after && c.at > from) {
            spans.push_back({from, c.at});
        }
        from = c.at;
        up = c.up_after;
    }
    if (up && end > from) {
        spans.push_back({from, end});
    }
    return spans;
}

// The spans within [low, high], cut to it; spans that print as no time at
// all (both ends on the same second) are dropped.
std::vector<RowSpan> clipped(const std::vector<RowSpan>& spans, double low, double high)
{
    std::vector<RowSpan> out;
    for (const RowSpan& s : spans) {
        const RowSpan cut{std::max(s.begin, low), std::min(s.end, high)};
        if (cut.begin < cut.end && span_length_seconds(cut) > 0) {
            out.push_back(cut);
        }
    }
    return out;
}

// `spans` less every stretch of `cuts` (both in time order, neither
// overlapping itself).
std::vector<RowSpan> subtracted(const std::vector<RowSpan>& spans, const std::vector<RowSpan>& cuts)
{
    std::vector<RowSpan> out;
    for (const RowSpan& s : spans) {
        double begin = s.begin;
        for (const RowSpan& c : cuts) {
            if (c.end <= begin || c.begin >= s.end) {
                continue;
            }
            if (c.begin > begin) {
                out.push_back({begin, c.begin});
            }
            begin = c.end;
        }
        if (begin < s.end) {
            out.push_back({begin, s.end});
        }
    }
    return spans.empty() ? out : clipped(out, spans.front().begin, spans.back().end);
}

std::int64_t total_seconds(const std::vector<RowSpan>& spans)
{
    std::int64_t total = 0;
    for (const RowSpan& s : spans) {
        total += span_length_seconds(s);
    }
    return total;
}

EventState row_state(const RunParameters& p, const PeriodRow& row, const EventThreshold& threshold, double first,
                     double second)
{
    const auto answer = [](double v) { return printed(v) ? v : astro::kNoEvent; };
    return event_state(answer(first), answer(second), threshold_margin(p, threshold, row.start_mjd), row.length_days);
}

std::optional<double> azimuth_at(const RunParameters& p, const PeriodRow& row, int body, double value)
{
    if (!printed(value)) {
        return std::nullopt;
    }
    return body_azimuth_deg(figure_ephemeris(p), body, row.start_mjd + value, p.latitude, p.longitude);
}

// The instant the Moon's phase is given for, in the row's counting.
double moon_instant(const PeriodRow& row, bool by_night)
{
    if (!by_night) {
        return 0;
    }
    const DayEvents& v = row.values;
    return printed(v.sunset) && printed(v.sunrise) ? (v.sunset + v.sunrise) / 2 : row.midnight_days;
}

// The Sun's time above the horizon within the date the row's day belongs
// to, from the date's printed sunrise and sunset, so that it never
// contradicts them (a second sunset in one date, which the row cannot
// print, is left to the calendar).
std::int64_t day_length_seconds(const RunParameters& p, const DateAnswers& date)
{
    const DayEvents& e = date.events;
    std::vector<Crossing> crossings;
    add_crossing(crossings, e.sunrise, true);
    add_crossing(crossings, e.sunset, false);
    sort_by_time(crossings);
    const EventThreshold horizon = rise_set_threshold(astro::kSun);
    const EventState state =
        event_state(e.sunrise, e.sunset, threshold_margin(p, horizon, date.midnight_mjd), date.length_days);
    const bool up = up_at_start(crossings, above_all_along(state), above_threshold_at(p, horizon, date.midnight_mjd));
    return total_seconds(up_spans(crossings, up, 0, date.length_days));
}

std::vector<RowSpan> moon_up_spans(const RunParameters& p, const PeriodRow& row, const PeriodEvents& events,
                                   EventState moon_state, double end)
{
    std::vector<Crossing> crossings;
    add_crossing(crossings, row.values.moonrise, true);
    add_crossing(crossings, row.values.moonset, false);
    if (p.by_night && end > row.length_days) {
        // A night that ends after the next noon meets the next night's
        // Moon, which that night's row prints.
        const std::int64_t row_end = end_unix(row.start_unix, row.length_days);
        const std::int64_t night_end = end_unix(row.start_unix, end) + 1;
        for (const double at : values_between(events, kind_index(EventKind::moonrise), row_end, night_end, row.start_unix)) {
            crossings.push_back({at, true});
        }
        for (const double at : values_between(events, kind_index(EventKind::moonset), row_end, night_end, row.start_unix)) {
            crossings.push_back({at, false});
        }
    }
    sort_by_time(crossings);
    const double start = row.start_mjd;
    const bool up = up_at_start(crossings, above_all_along(moon_state),
                                above_threshold_at(p, rise_set_threshold(astro::kMoon), start));
    return up_spans(crossings, up, 0, end);
}

// By night: where the Sun is below -18 degrees between the printed dusk
// and dawn. Every crossing of -18 degrees the observer reports for the two
// dates takes part, printed or not: an evening one before the dawn of a
// night that was not dark by the evening of its date, a morning one
// before a dawn printed after the next noon (a zone far from the site's
// longitude). So the Sun's side is right throughout; the result is then
// kept to the printed times.
std::vector<RowSpan> astronomical_night_spans(const RunParameters& p, const PeriodRow& row, const PeriodEvents& events,
                                              EventState state, double low, double high)
{
    // From the row's start to the end of the next date.
    const std::int64_t to = end_unix(row.tomorrow.midnight_unix, row.tomorrow.length_days);
    std::vector<Crossing> crossings;
    for (const double at :
         values_between(events, kind_index(EventKind::astronomical_dusk), row.start_unix, to, row.start_unix)) {
        crossings.push_back({at, true});
    }
    for (const double at :
         values_between(events, kind_index(EventKind::astronomical_dawn), row.start_unix, to, row.start_unix)) {
        crossings.push_back({at, false});
    }
    sort_by_time(crossings);
    // Dark is the Sun below the threshold: the opposite of "up".
    const std::optional<bool> above = above_all_along(state);
    const bool dark = up_at_start(
        crossings, above ? std::optional<bool>(!*above) : std::nullopt,
        !above_threshold_at(p, sun_altitude_threshold(astro::kAstronomicalTwilightAltitude), row.start_mjd));
    return clipped(up_spans(crossings, dark, 0, std::max(row.length_days, high)), low, high);
}

// The latest event of `kind` within the row's own stretch, or none.
double latest_in_row(const PeriodRow& row, const PeriodEvents& events, std::size_t kind)
{
    const std::vector<double> values =
        values_between(events, kind, row.start_unix, end_unix(row.start_unix, row.length_days), row.start_unix);
    return values.empty() ? astro::kNoEvent : values.back();
}

// Each asked altitude's crossings, by the instant as the row's twilights
// are: the morning's and the evening's within the row.
std::vector<AltitudeCrossings> altitude_crossings(const RunParameters& p, const FigureRequest& request,
                                                  const PeriodRow& row, const PeriodEvents& events)
{
    std::vector<AltitudeCrossings> out;
    out.reserve(request.sun_altitudes_deg.size());
    for (std::size_t i = 0; i < request.sun_altitudes_deg.size(); ++i) {
        const double altitude = request.sun_altitudes_deg[i];
        const double morning = latest_in_row(row, events, altitude_dawn_kind(i));
        const double evening = latest_in_row(row, events, altitude_dusk_kind(i));
        out.push_back(
            {altitude, morning, evening, row_state(p, row, sun_altitude_threshold(altitude), morning, evening)});
    }
    return out;
}

std::vector<RowSpan> row_spans(const std::vector<SolunarPeriod>& periods)
{
    std::vector<RowSpan> spans;
    spans.reserve(periods.size());
    for (const SolunarPeriod& period : periods) {
        spans.push_back({period.begin, period.end});
    }
    return spans;
}

// The Moon's age looks back a month from each row: a period's rows read
// the phases found once for all of them.
constexpr double kAgeLookBackDays = 30;

void add_moon_figures(const RunParameters& p, const FigureRequest& request, const PeriodRow& row,
                      const std::vector<PhaseInstant>* period_phases, ObserverFigures& f)
{
    const Ephemeris& e = figure_ephemeris(p);
    const double start = row.start_mjd;
    RowTransits transits;
    if (request.moon_transits || request.solunar) {
        // Searched from the row's start, so the answers count as the row's.
        transits.upper = moon_transits(e, Meridian::upper, start, p.latitude, p.longitude, row.length_days);
        transits.lower = moon_transits(e, Meridian::lower, start, p.latitude, p.longitude, row.length_days);
    }
    const double moon_mjd = start + moon_instant(row, p.by_night);
    if (request.moon_age) {
        f.moon_age_days = period_phases ? moon_age_days(*period_phases, moon_mjd) : moon_age_days(e, moon_mjd);
    }
    if (request.moon_distance) {
        f.moon_distance_km = e.moon(moon_mjd).distance_km;
    }
    if (request.solunar) {
        std::vector<double> centres;
        for (const auto* list : {&transits.upper, &transits.lower}) {
            for (const MoonTransit& t : *list) {
                centres.push_back(t.day_fraction);
            }
        }
        std::vector<double> horizon;
        for (const double event : {row.values.moonrise, row.values.moonset}) {
            if (printed(event)) {
                horizon.push_back(event);
            }
        }
        f.solunar = SolunarSpans{row_spans(solunar_periods(SolunarKind::major, centres)),
                                 row_spans(solunar_periods(SolunarKind::minor, horizon))};
    }
    if (request.moon_transits) {
        f.moon_transits = std::move(transits);
    }
}

}  // namespace

std::int64_t span_length_seconds(const RowSpan& span)
{
    return span_seconds(span.end) - span_seconds(span.begin);
}

namespace {

constexpr double kNoTime = -1;

// The spans of [0, length] a body is up in, from its rise and set within
// them and whether it is up at the start.
std::vector<RowSpan> up_spans(double rise, double set, bool up_at_start, double length)
{
    std::vector<RowSpan> spans;
    if (rise >= 0 && set >= 0) {
        if (rise < set) {
            spans.push_back({rise, set});
        } else {
            spans.push_back({0, set});
            spans.push_back({rise, length});
        }
    } else if (rise >= 0) {
        spans.push_back({rise, length});
    } else if (set >= 0) {
        spans.push_back({0, set});
    } else if (up_at_start) {
        spans.push_back({0, length});
    }
    return spans;
}

void add_planets(const RunParameters& p, const FigureRequest& request, const PeriodRow& row, ObserverFigures& f)
{
    const Ephemeris& e = figure_ephemeris(p);
    const double limb = limb_rise_altitude_deg(p);
    const double look_mjd = row.start_mjd + moon_instant(row, p.by_night);
    for (const Planet planet : request.planets) {
        const std::optional<PlanetLook> look = planet_look(e, planet, look_mjd);
        if (!look) {
            // An ephemeris without planets: the planet's fields stay empty.
            f.planets.push_back({planet, kNoTime, kNoTime, kNoTime, NAN, NAN, NAN, EventState::occurs, 0});
            continue;
        }
        // A named zone's 23-hour date: what falls in its last hour is the
        // next row's; a 25-hour date's last hour is its own.
        const PlanetDay day = planet_day(e, planet, row.start_mjd, p.latitude, p.longitude, limb, row.length_days);
        RowPlanet r{planet,
                    day.rise.value_or(kNoTime),
                    day.transit.value_or(kNoTime),
                    day.set.value_or(kNoTime),
                    day.transit_altitude_deg,
                    look->magnitude,
                    look->elongation_deg,
                    EventState::occurs,
                    0,
                    day.second_rise.value_or(kNoTime),
                    day.second_transit.value_or(kNoTime),
                    day.second_set.value_or(kNoTime),
                    day.second_transit_altitude_deg};
        const SeenBody& start = day.at_start;
        const bool up_at_start = start.altitude_deg + start.semi_diameter_deg >= limb;
        if (r.rise < 0 && r.set < 0) {
            r.state = up_at_start ? EventState::up : EventState::down;
        } else if (r.rise < 0 || r.set < 0) {
            r.state = EventState::crosses;
        }
        if (p.by_night) {
            const DayEvents& v = row.values;
            const double dusk = printed(v.nautical_dusk) ? v.nautical_dusk : 0.0;
            const double dawn = printed(v.nautical_dawn) ? v.nautical_dawn : 1.0;
            // With neither printed the Sun stays on one side of -12
            // degrees all night: dark all night or not at all.
            const bool never_dark =
                !printed(v.nautical_dusk) && !printed(v.nautical_dawn) && f.nautical_state != EventState::down;
            if (!never_dark && dusk < dawn) {
                const std::vector<RowSpan> night{{dusk, dawn}};
                r.nautical_night_up_seconds =
                    total_seconds(subtracted(night, subtracted(night, up_spans(r.rise, r.set, up_at_start, 1.0))));
            }
        }
        f.planets.push_back(r);
    }
}

ObserverFigures row_figures(const RunParameters& params, const FigureRequest& request, const PeriodRow& row,
                            const PeriodEvents& events, const std::vector<PhaseInstant>* period_phases)
{
    const RunParameters& p = params;
    const DayEvents& v = row.values;
    const Ephemeris& e = figure_ephemeris(p);
    ObserverFigures f{};
    f.moon = moon_phase(e, row.start_mjd + moon_instant(row, p.by_night));
    f.moonrise_azimuth_deg = azimuth_at(p, row, astro::kMoon, v.moonrise);
    f.moonset_azimuth_deg = azimuth_at(p, row, astro::kMoon, v.moonset);
    f.sunrise_azimuth_deg = azimuth_at(p, row, astro::kSun, v.sunrise);
    f.sunset_azimuth_deg = azimuth_at(p, row, astro::kSun, v.sunset);
    f.solar_noon = solar_noon(e, row.today.midnight_mjd, p.latitude, p.longitude, row.today.length_days);
    if (f.solar_noon) {
        // Solar noon counts from its date's midnight, which a named zone's
        // clock may read at another offset than the row's start (a change
        // between midnight and noon): counted so that the row's reading
        // of it names its instant.
        const std::int64_t midnight_reading = unix_seconds_of_ole_day(whole_ole_day(row.date));
        const std::int64_t row_reading = midnight_reading + (p.by_night ? kSecondsPerHalfDay : 0);
        const std::int64_t shift =
            (row_reading - row.start_unix) - (midnight_reading - row.today.midnight_unix);
        if (shift != 0) {
            f.solar_noon->day_fraction += static_cast<double>(shift) / kSecondsPerDay;
        }
    }
    f.day_length_seconds = day_length_seconds(p, row.today);

    f.moon_state = row_state(p, row, rise_set_threshold(astro::kMoon), v.moonrise, v.moonset);
    f.sun_state = row_state(p, row, rise_set_threshold(astro::kSun), v.sunrise, v.sunset);
    f.civil_state =
        row_state(p, row, sun_altitude_threshold(astro::kCivilTwilightAltitude), v.civil_dawn, v.civil_dusk);
    f.nautical_state =
        row_state(p, row, sun_altitude_threshold(astro::kNauticalTwilightAltitude), v.nautical_dawn, v.nautical_dusk);
    f.astronomical_state = row_state(p, row, sun_altitude_threshold(astro::kAstronomicalTwilightAltitude),
                                     v.astronomical_dawn, v.astronomical_dusk);

    const double night_begin = printed(v.astronomical_dusk) ? v.astronomical_dusk : 0.0;
    const double night_end = p.by_night && printed(v.astronomical_dawn) ? v.astronomical_dawn : row.length_days;
    f.moon_up = moon_up_spans(p, row, events, f.moon_state, std::max(row.length_days, night_end));
    if (p.by_night) {
        f.astronomical_night = astronomical_night_spans(p, row, events, f.astronomical_state, night_begin, night_end);
        f.dark_windows = subtracted(f.astronomical_night, f.moon_up);
        f.astronomical_night_seconds = total_seconds(f.astronomical_night);
        f.dark_seconds = total_seconds(f.dark_windows);
    }
    f.sun_altitudes = altitude_crossings(p, request, row, events);
    add_moon_figures(p, request, row, period_phases, f);
    add_planets(p, request, row, f);
    return f;
}

}  // namespace

void ask_planets(FigureRequest& request, const std::vector<Planet>& planets)
{
    std::vector<Planet> asked;
    for (const Planet planet : kPlanets) {
        const auto in = [planet](const std::vector<Planet>& list) {
            return std::find(list.begin(), list.end(), planet) != list.end();
        };
        if (in(request.planets) || in(planets)) {
            asked.push_back(planet);
        }
    }
    request.planets = std::move(asked);
}

ObserverFigures observer_figures(const RunParameters& params, const FigureRequest& request, const PeriodRow& row,
                                 const PeriodEvents& events)
{
    return row_figures(params, request, row, events, nullptr);
}

std::vector<ObserverFigures> observer_figures(const RunParameters& params, const FigureRequest& request,
                                              const std::vector<PeriodRow>& rows, const PeriodEvents& events)
{
    std::vector<ObserverFigures> figures;
    if (rows.empty()) {
        return figures;
    }
    std::vector<PhaseInstant> phases;
    if (request.moon_age) {
        const PeriodRow& last = rows.back();
        phases = principal_phases(figure_ephemeris(params), rows.front().start_mjd - kAgeLookBackDays,
                                  last.start_mjd + last.length_days + 1);
    }
    figures.reserve(rows.size());
    for (const PeriodRow& row : rows) {
        figures.push_back(row_figures(params, request, row, events, request.moon_age ? &phases : nullptr));
    }
    return figures;
}

std::vector<ObserverFigures> observer_figures(const RunParameters& params, const FigureRequest& request,
                                              const std::vector<PeriodRow>& rows)
{
    if (rows.empty()) {
        return {};
    }
    const RunClock clock{nullptr, static_cast<std::int32_t>(std::llround(params.time_zone * kSecondsPerHour)),
                         params.time_zone};
    if (!request.sun_altitudes_deg.empty()) {
        // The walk asked no other altitude: its dates again, of an observer
        // of the figures' own, so that the walk's observer keeps its state.
        astro observer;
        const PeriodEvents events =
            find_period_events(params, clock, whole_ole_day(rows.front().date), whole_ole_day(rows.back().date),
                               kWalkMarginDays, request.sun_altitudes_deg, false, observer);
        return observer_figures(params, request, rows, events);
    }
    // The walk's own answers are the per-date search's: each date's events
    // by their instants, the next date's of each night too, asked once.
    PeriodEvents events;
    events.kinds.resize(kTableEventKinds);
    events.site_taken = true;
    const auto add = [&](const DateAnswers& day) {
        if (!events.asked_days.empty() && events.asked_days.back().start_unix >= day.midnight_unix) {
            return;
        }
        events.asked_days.push_back({day.midnight_unix, day.midnight_mjd});
        for (std::size_t k = 0; k < kTableEventKinds; ++k) {
            const double value = event_value(day.events, static_cast<EventKind>(k));
            if (value >= 0) {
                events.kinds[k].push_back(
                    {day.midnight_unix + span_seconds(value), day.midnight_unix, clock.row_offset_seconds, value});
            }
        }
    };
    for (const PeriodRow& row : rows) {
        add(row.today);
        if (params.by_night) {
            add(row.tomorrow);
        }
    }
    events.from_unix = events.asked_days.front().start_unix;
    events.to_unix = events.asked_days.back().start_unix + kSecondsPerDay;
    return observer_figures(params, request, rows, events);
}

}  // namespace velnor
