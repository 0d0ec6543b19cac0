#include "tables/event_records.h"

#include <cstdint>

#include "dates/time_units.h"
#include "dates/zone_clock.h"
#include "tables/clock_text.h"
#include "tables/timestamp_text.h"

namespace velnor {

namespace {

// Indexed by EventKind.
struct EventField {
    std::string_view name;
    double DayEvents::*field;
};
constexpr std::array<EventField, kEventKinds> kEventFields = {{
    {"moonrise", &DayEvents::moonrise},
    {"moonset", &DayEvents::moonset},
    {"sunrise", &DayEvents::sunrise},
    {"sunset", &DayEvents::sunset},
    {"civil_dawn", &DayEvents::civil_dawn},
    {"civil_dusk", &DayEvents::civil_dusk},
    {"nautical_dawn", &DayEvents::nautical_dawn},
    {"nautical_dusk", &DayEvents::nautical_dusk},
    {"astronomical_dawn", &DayEvents::astronomical_dawn},
    {"astronomical_dusk", &DayEvents::astronomical_dusk},
}};

constexpr std::array<EventKind, kEventKinds> kByDayOrder = {
    EventKind::moonrise,
    EventKind::moonset,
    EventKind::astronomical_dawn,
    EventKind::nautical_dawn,
    EventKind::civil_dawn,
    EventKind::sunrise,
    EventKind::sunset,
    EventKind::civil_dusk,
    EventKind::nautical_dusk,
    EventKind::astronomical_dusk,
};
constexpr std::array<EventKind, kEventKinds> kByNightOrder = {
    EventKind::moonrise,          EventKind::moonset,       EventKind::sunset,
    EventKind::civil_dusk,        EventKind::nautical_dusk, EventKind::astronomical_dusk,
    EventKind::astronomical_dawn, EventKind::nautical_dawn, EventKind::civil_dawn,
    EventKind::sunrise,
};

}  // namespace

std::string_view event_name(EventKind kind)
{
    return kEventFields[static_cast<std::size_t>(kind)].name;
}

double event_value(const DayEvents& values, EventKind kind)
{
    return values.*kEventFields[static_cast<std::size_t>(kind)].field;
}

void set_event_value(DayEvents& values, EventKind kind, double value)
{
    values.*kEventFields[static_cast<std::size_t>(kind)].field = value;
}

const std::array<EventKind, kEventKinds>& layout_order(bool by_night)
{
    return by_night ? kByNightOrder : kByDayOrder;
}

std::optional<ClockTime> clock_time_of(const OleDate& row_date, bool by_night, double value)
{
    // Strictly below zero, as the table: 0 is midnight (by night, noon).
    if (value < 0) {
        return std::nullopt;
    }
    // By night the table counts from noon of the row's date; the seconds are
    // rounded on that same value, then moved to midnight.
    const std::int64_t from_midnight = span_seconds(value) + (by_night ? kSecondsPerHalfDay : 0);
    ClockTime time{row_date, static_cast<int>(from_midnight % kSecondsPerDay)};
    time.date.add_days(static_cast<double>(from_midnight / kSecondsPerDay));
    return time;
}

EventRecord make_event_record(const OleDate& row_date, bool by_night, const DayEvents& values)
{
    EventRecord record{row_date, {}};
    for (std::size_t i = 0; i < kEventKinds; ++i) {
        record.events[i] = clock_time_of(row_date, by_night, event_value(values, static_cast<EventKind>(i)));
    }
    return record;
}

std::vector<EventRecord> event_records(const RunParameters& params, astro& observer)
{
    return event_records(walk_period(params, observer), params.by_night);
}

std::vector<EventRecord> event_records(const std::vector<PeriodRow>& rows, bool by_night)
{
    std::vector<EventRecord> records;
    records.reserve(rows.size());
    for (const PeriodRow& row : rows) {
        records.push_back(make_event_record(row.date, by_night, row.values));
    }
    return records;
}

std::vector<std::string> record_field_names(bool by_night, OffsetFields offset_fields)
{
    std::vector<std::string> names{by_night ? "night" : "date"};
    for (const EventKind kind : layout_order(by_night)) {
        const std::string event(event_name(kind));
        names.push_back(event + "_date");
        names.push_back(event + "_time");
        if (offset_fields.offsets) {
            names.push_back(event + "_utc_offset");
            if (offset_fields.timestamps) {
                names.push_back(event + "_timestamp");
            }
        }
    }
    return names;
}

std::vector<std::optional<std::string>> record_field_texts(const EventRecord& record, bool by_night,
                                                           OffsetFields offset_fields,
                                                           const std::array<std::int32_t, kEventKinds>& utc_offsets)
{
    const std::size_t fields_per_event = 2 + (offset_fields.offsets ? 1 : 0) + (offset_fields.timestamps ? 1 : 0);
    std::vector<std::optional<std::string>> texts{iso_date(record.date)};
    for (const EventKind kind : layout_order(by_night)) {
        const auto& time = record.events[static_cast<std::size_t>(kind)];
        if (!time) {
            texts.resize(texts.size() + fields_per_event);
            continue;
        }
        texts.emplace_back(iso_date(time->date));
        texts.emplace_back(clock_text(time->second_of_day));
        if (offset_fields.offsets) {
            const std::int32_t offset = utc_offsets[static_cast<std::size_t>(kind)];
            texts.emplace_back(utc_offset_iso(offset));
            if (offset_fields.timestamps) {
                texts.emplace_back(rfc3339_timestamp(*time, offset));
            }
        }
    }
    return texts;
}

}  // namespace velnor
