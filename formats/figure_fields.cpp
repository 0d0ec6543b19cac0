#include "formats/figure_fields.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/moon_distance.h"
#include "tables/clock_text.h"
#include "tables/timestamp_text.h"

namespace velnor {

namespace {

constexpr std::size_t kNumberBufferSize = 32;
constexpr int kOneDecimal = 1;
constexpr std::string_view kFullCircleText = "360.0";
constexpr std::string_view kNorthText = "0.0";

constexpr const char* kCommonNames[] = {
    "moon_illuminated_percent",
    "moon_phase",
    "moonrise_azimuth_deg",
    "moonset_azimuth_deg",
    "moon_state",
    "solar_noon_date",
    "solar_noon_time",
    "solar_noon_altitude_deg",
    "day_length",
    "sunrise_azimuth_deg",
    "sunset_azimuth_deg",
    "sun_state",
    "civil_twilight_state",
    "nautical_twilight_state",
    "astronomical_twilight_state",
};
constexpr const char* kNightNames[] = {"dark_windows", "dark_duration", "astronomical_night_duration"};
constexpr const char* kClockTimeSuffixes[] = {"_date", "_time"};
constexpr const char* kZonedClockTimeSuffixes[] = {"_date", "_time", "_utc_offset", "_timestamp"};
constexpr std::string_view kSolarNoonTime = "solar_noon_time";
constexpr const char* kTransitPrefixes[] = {"moon_upper_transit", "moon_lower_transit"};
constexpr const char* kTransitSuffixes[] = {"_altitude_deg", "_state"};
constexpr const char* kAgeNames[] = {"moon_age_days"};
constexpr const char* kDistanceNames[] = {"moon_distance_km", "moon_diameter_arcmin"};
constexpr const char* kSolunarNames[] = {"solunar_major", "solunar_minor"};
constexpr const char* kPlanetNumberSuffixes[] = {"_magnitude", "_elongation_deg", "_state"};
// A row without a transit, or (on a day longer than 24 hours) with two,
// of which the first is given.
constexpr std::string_view kNoTransitText = "none";
constexpr std::string_view kTwoTransitsText = "two";

FieldValue text_value(std::string text)
{
    return {FieldValue::Kind::text, std::move(text), {}};
}

FieldValue number_value(double value)
{
    return {FieldValue::Kind::number, one_decimal(value), {}};
}

FieldValue whole_number_value(double value)
{
    return {FieldValue::Kind::number, std::to_string(std::llround(value)), {}};
}

FieldValue azimuth_value(const std::optional<double>& azimuth)
{
    if (!azimuth) {
        return {};
    }
    return {FieldValue::Kind::number, azimuth_text(*azimuth), {}};
}

}  // namespace

FieldValue state_value(EventState state)
{
    return state == EventState::occurs ? FieldValue{} : text_value(std::string(event_state_text(state)));
}

void add_clock_time(std::vector<FieldValue>& values, const std::optional<ClockTime>& time, const ClockTimeMap& shown)
{
    const std::size_t fields = shown ? std::size(kZonedClockTimeSuffixes) : std::size(kClockTimeSuffixes);
    if (!time) {
        values.resize(values.size() + fields);
        return;
    }
    const ZonedTime zoned = shown ? shown(*time) : ZonedTime{*time, 0};
    values.push_back(text_value(iso_date(zoned.time.date)));
    values.push_back(text_value(clock_text(zoned.time.second_of_day)));
    if (shown) {
        values.push_back(text_value(utc_offset_iso(zoned.utc_offset_seconds)));
        values.push_back(text_value(rfc3339_timestamp(zoned.time, zoned.utc_offset_seconds)));
    }
}

void add_clock_time_names(std::vector<std::string>& names, const std::string& prefix, bool zoned)
{
    if (zoned) {
        for (const char* suffix : kZonedClockTimeSuffixes) {
            names.push_back(prefix + suffix);
        }
    } else {
        for (const char* suffix : kClockTimeSuffixes) {
            names.push_back(prefix + suffix);
        }
    }
}

namespace {

ZonedTime row_clock_time(const OleDate& row_date, bool by_night, double value, const ClockTimeMap& shown)
{
    const ClockTime clock = spanned_clock_time(row_date, by_night, value);
    return shown ? shown(clock) : ZonedTime{clock, 0};
}

void add_transit(std::vector<FieldValue>& values, const OleDate& row_date, bool by_night,
                 const std::vector<MoonTransit>& transits, const ClockTimeMap& shown)
{
    if (transits.empty()) {
        add_clock_time(values, std::nullopt, shown);
        values.emplace_back();
        values.push_back(text_value(std::string(kNoTransitText)));
        return;
    }
    add_clock_time(values, clock_time_of(row_date, by_night, transits.front().day_fraction), shown);
    values.push_back(number_value(transits.front().altitude_deg));
    values.push_back(transits.size() > 1 ? text_value(std::string(kTwoTransitsText)) : FieldValue{});
}

FieldValue spans_value(const OleDate& row_date, bool by_night, const std::vector<RowSpan>& spans,
                       const ClockTimeMap& shown)
{
    FieldValue value{FieldValue::Kind::spans, {}, {}};
    for (const RowSpan& span : spans) {
        const ZonedTime start = row_clock_time(row_date, by_night, span.begin, shown);
        const ZonedTime end = row_clock_time(row_date, by_night, span.end, shown);
        value.spans.push_back({start.time, end.time, {}, {}});
        if (shown) {
            value.spans.back().start_utc_offset_seconds = start.utc_offset_seconds;
            value.spans.back().end_utc_offset_seconds = end.utc_offset_seconds;
        }
    }
    return value;
}

// A number, or none for NaN (a planet from an ephemeris without them).
FieldValue number_or_none(double value)
{
    return std::isnan(value) ? FieldValue{} : number_value(value);
}

void add_names(std::vector<std::string>& names, bool asked, const auto& list)
{
    if (asked) {
        names.insert(names.end(), std::begin(list), std::end(list));
    }
}

}  // namespace

std::string one_decimal(double value)
{
    std::array<char, kNumberBufferSize> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, kOneDecimal);
    std::string text(buffer.data(), result.ptr);
    return text == "-0.0" ? "0.0" : text;
}

std::string azimuth_text(double azimuth_deg)
{
    // An azimuth just short of north rounds to 360.0, which is north: 0.0.
    const std::string text = one_decimal(azimuth_deg);
    return text == kFullCircleText ? std::string(kNorthText) : text;
}

ClockTime spanned_clock_time(const OleDate& row_date, bool by_night, double value)
{
    OleDate date = row_date;
    double counted = value;
    while (counted < 0) {
        date.add_days(-1);
        counted += 1;
    }
    return *clock_time_of(date, by_night, counted);
}

std::string sun_altitude_label(double altitude_deg)
{
    std::array<char, kNumberBufferSize> buffer{};
    const double value = altitude_deg == 0 ? 0.0 : altitude_deg;  // -0 reads as +0
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const std::string text(buffer.data(), result.ptr);
    return value < 0 ? text : "+" + text;
}

std::vector<std::string> figure_field_names(bool by_night, const FigureRequest& request, bool zoned)
{
    std::vector<std::string> names;
    for (const char* name : kCommonNames) {
        names.emplace_back(name);
        if (zoned && names.back() == kSolarNoonTime) {
            names.emplace_back("solar_noon_utc_offset");
            names.emplace_back("solar_noon_timestamp");
        }
    }
    if (by_night) {
        names.insert(names.end(), std::begin(kNightNames), std::end(kNightNames));
    }
    for (const double altitude : request.sun_altitudes_deg) {
        const std::string prefix = "sun_altitude_" + sun_altitude_label(altitude);
        add_clock_time_names(names, prefix + "_morning", zoned);
        add_clock_time_names(names, prefix + "_evening", zoned);
        names.push_back(prefix + "_state");
    }
    if (request.moon_transits) {
        for (const char* prefix : kTransitPrefixes) {
            add_clock_time_names(names, prefix, zoned);
            for (const char* suffix : kTransitSuffixes) {
                names.push_back(std::string(prefix) + suffix);
            }
        }
    }
    add_names(names, request.moon_age, kAgeNames);
    add_names(names, request.moon_distance, kDistanceNames);
    add_names(names, request.solunar, kSolunarNames);
    for (const Planet planet : request.planets) {
        const std::string prefix(planet_name(planet));
        add_clock_time_names(names, prefix + "_rise", zoned);
        add_clock_time_names(names, prefix + "_transit", zoned);
        names.push_back(prefix + "_transit_altitude_deg");
        add_clock_time_names(names, prefix + "_set", zoned);
        for (const char* suffix : kPlanetNumberSuffixes) {
            names.push_back(prefix + suffix);
        }
        if (by_night) {
            names.push_back(prefix + "_dark_duration");
        }
    }
    return names;
}

std::vector<FieldValue> figure_field_values(const OleDate& row_date, bool by_night, const ObserverFigures& f,
                                            const ClockTimeMap& shown)
{
    // Room for every field at once: a year's rows hold a few hundred
    // thousand, which growing by doubling would copy over again.
    constexpr std::size_t kZonedClockFields = 4;
    constexpr std::size_t kFieldsBesidesPlanets = 64;
    constexpr std::size_t kFieldsPerPlanet = 3 * kZonedClockFields + 5;
    std::vector<FieldValue> values;
    values.reserve(kFieldsBesidesPlanets + kFieldsPerPlanet * f.planets.size() +
                   3 * kZonedClockFields * f.sun_altitudes.size());
    values.push_back(number_value(f.moon.illuminated_percent));
    values.push_back(text_value(std::string(moon_phase_text(f.moon.name))));
    values.push_back(azimuth_value(f.moonrise_azimuth_deg));
    values.push_back(azimuth_value(f.moonset_azimuth_deg));
    values.push_back(state_value(f.moon_state));
    // Solar noon is a fraction of its date, by night too.
    add_clock_time(values, f.solar_noon ? clock_time_of(row_date, false, f.solar_noon->day_fraction) : std::nullopt,
                   shown);
    values.push_back(f.solar_noon ? number_value(f.solar_noon->altitude_deg) : FieldValue{});
    values.push_back(text_value(duration_text(f.day_length_seconds)));
    values.push_back(azimuth_value(f.sunrise_azimuth_deg));
    values.push_back(azimuth_value(f.sunset_azimuth_deg));
    for (const EventState state : {f.sun_state, f.civil_state, f.nautical_state, f.astronomical_state}) {
        values.push_back(state_value(state));
    }
    if (by_night) {
        values.push_back(spans_value(row_date, true, f.dark_windows, shown));
        values.push_back(text_value(duration_text(f.dark_seconds)));
        values.push_back(text_value(duration_text(f.astronomical_night_seconds)));
    }
    for (const AltitudeCrossings& a : f.sun_altitudes) {
        add_clock_time(values, clock_time_of(row_date, by_night, a.morning), shown);
        add_clock_time(values, clock_time_of(row_date, by_night, a.evening), shown);
        values.push_back(state_value(a.state));
    }
    if (f.moon_transits) {
        add_transit(values, row_date, by_night, f.moon_transits->upper, shown);
        add_transit(values, row_date, by_night, f.moon_transits->lower, shown);
    }
    if (f.moon_age_days) {
        values.push_back(number_value(*f.moon_age_days));
    }
    if (f.moon_distance_km) {
        values.push_back(whole_number_value(*f.moon_distance_km));
        values.push_back(number_value(moon_diameter_arcmin(*f.moon_distance_km)));
    }
    if (f.solunar) {
        values.push_back(spans_value(row_date, by_night, f.solunar->major, shown));
        values.push_back(spans_value(row_date, by_night, f.solunar->minor, shown));
    }
    for (const RowPlanet& p : f.planets) {
        add_clock_time(values, clock_time_of(row_date, by_night, p.rise), shown);
        add_clock_time(values, clock_time_of(row_date, by_night, p.transit), shown);
        values.push_back(number_or_none(p.transit_altitude_deg));
        add_clock_time(values, clock_time_of(row_date, by_night, p.set), shown);
        values.push_back(number_or_none(p.magnitude));
        values.push_back(number_or_none(p.elongation_deg));
        values.push_back(state_value(p.state));
        if (by_night) {
            values.push_back(text_value(duration_text(p.nautical_night_up_seconds)));
        }
    }
    return values;
}

}  // namespace velnor
