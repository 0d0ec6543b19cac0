#include "formats/json_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

#include "dates/time_units.h"
#include "dates/zone_clock.h"
#include "formats/figure_fields.h"
#include "formats/sky_item_text.h"
#include "tables/clock_text.h"
#include "tables/date_range.h"
#include "tables/timestamp_text.h"

namespace velnor {

namespace {

constexpr std::string_view kSiteNote =
    "latitude_deg_north: degrees, north positive; longitude_deg_east: degrees, east positive; "
    "utc_offset_hours: local clock time minus Universal Time";
constexpr std::string_view kZonedSiteNote =
    "latitude_deg_north: degrees, north positive; longitude_deg_east: degrees, east positive; "
    "utc_offset_hours: the zone's standard time minus Universal Time; <event>_utc_offset: the clock time "
    "in force at the event minus Universal Time, daylight saving included";
constexpr std::string_view kHexDigits = "0123456789abcdef";
// Room for the shortest form of any double: sign, 17 digits, point, exponent.
constexpr std::size_t kNumberBufferSize = 32;
constexpr std::size_t kRowCapacity = 1500;

std::string json_text_or_null(const std::optional<std::string>& text)
{
    return text ? json_string(*text) : "null";
}

std::string member(std::string_view name, const std::string& value)
{
    return json_string(name) + ": " + value;
}

// One end of a span: its date and time, and in a named zone's table its
// offset and timestamp, as an event's.
std::string json_span_end(std::string_view end, const ClockTime& time, const std::optional<std::int32_t>& offset)
{
    const std::string prefix(end);
    std::string out = member(prefix + "_date", json_string(iso_date(time.date))) + ", " +
                      member(prefix + "_time", json_string(clock_text(time.second_of_day)));
    if (offset) {
        out += ", " + member(prefix + "_utc_offset", json_string(utc_offset_iso(*offset))) + ", " +
               member(prefix + "_timestamp", json_string(rfc3339_timestamp(time, *offset)));
    }
    return out;
}

std::string json_clock_span(const ClockSpan& span)
{
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + string for
    // an overlapping copy (a false -Wrestrict).
    std::string out = "{";
    out.append(json_span_end("start", span.start, span.start_utc_offset_seconds))
        .append(", ")
        .append(json_span_end("end", span.end, span.end_utc_offset_seconds))
        .append("}");
    return out;
}

std::string json_value(const FieldValue& value)
{
    switch (value.kind) {
    case FieldValue::Kind::none:
        return "null";
    case FieldValue::Kind::text:
        return json_string(value.text);
    case FieldValue::Kind::number:
        return value.text;
    case FieldValue::Kind::spans:
        break;
    }
    std::string list = "[";
    for (const ClockSpan& span : value.spans) {
        list += list.size() > 1 ? ", " : "";
        list += json_clock_span(span);
    }
    return list + "]";
}

std::string json_phases(const std::vector<PeriodPhase>& all_phases, const EventSelection& events)
{
    const std::vector<PeriodPhase> phases = kept_phases(all_phases, events);
    std::string out = "  " + json_string("principal_phases") + ": [";
    for (std::size_t i = 0; i < phases.size(); ++i) {
        out += i == 0 ? "\n    {" : ",\n    {";
        out += member("date", json_string(iso_date(phases[i].local.date))) + ", " +
               member("time", json_string(clock_text(phases[i].local.second_of_day))) + ", ";
        if (const auto offset = phases[i].utc_offset_seconds) {
            out += member("utc_offset", json_string(utc_offset_iso(*offset))) + ", " +
                   member("timestamp", json_string(rfc3339_timestamp(phases[i].local, *offset))) + ", ";
        }
        out += member("phase", json_string(period_phase_name(phases[i]))) + "}";
    }
    out += phases.empty() ? "],\n" : "\n  ],\n";
    return out;
}

// The sky's events, each instant as an RFC 3339 timestamp on the table's
// clock; written when asked, [] for none found.
std::string json_sky(const DataTable& table)
{
    const auto timestamp = [&](double mjd) {
        const std::int64_t utc = sky_unix_seconds(mjd);
        const std::int32_t offset = table.clock.offset_at(utc);
        const std::int64_t local = utc + offset;
        const std::int64_t day = (local - ((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay) / kSecondsPerDay;
        OleDate date;
        date.value = kUnixEpochOleDay;
        date.add_days(static_cast<double>(day));
        return json_string(rfc3339_timestamp({date, static_cast<int>(local - day * kSecondsPerDay)}, offset));
    };
    std::string out = "  " + json_string("sky_calendar") + ": [";
    for (std::size_t i = 0; i < table.sky.size(); ++i) {
        const SkyItem& item = table.sky[i];
        out += i == 0 ? "\n    {" : ",\n    {";
        out += member("kind", json_string(sky_item_kind_name(item.kind))) + ", " +
               member("name", json_string(item.name)) + ", " + member("begin", timestamp(item.begin_mjd)) + ", " +
               member("end", item.end_mjd ? timestamp(*item.end_mjd) : "null") + ", " +
               member("at", timestamp(item.main_mjd)) + ", " + json_string("instants") + ": [";
        for (std::size_t k = 0; k < item.instants.size(); ++k) {
            const SkyItemInstant& instant = item.instants[k];
            out += (k == 0 ? "{" : ", {") + member("label", json_string(instant.label)) + ", " +
                   member("timestamp", timestamp(instant.mjd));
            if (instant.altitude_deg) {
                out += ", " + member("altitude_deg", one_decimal(*instant.altitude_deg));
            }
            if (instant.azimuth_deg) {
                out += ", " + member("azimuth_deg", azimuth_text(*instant.azimuth_deg));
            }
            out += "}";
        }
        out += "], " + json_string("figures") + ": {";
        for (std::size_t k = 0; k < item.figures.size(); ++k) {
            out += (k == 0 ? "" : ", ") + member(item.figures[k].label, sky_figure_text(item.figures[k]));
        }
        out += "}}";
    }
    out += table.sky.empty() ? "],\n" : "\n  ],\n";
    return out;
}

}  // namespace

std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Bytes of multi-byte UTF-8 sequences are above 0x7f and pass
            // unchanged; only the controls below a space must be escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                const auto byte = static_cast<unsigned char>(c);
                out += "\\u00";
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string json_number(double value)
{
    if (value == 0) {
        return "0";  // a signed zero means nothing to a reader of JSON
    }
    std::array<char, kNumberBufferSize> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string json_table(const DataTable& table)
{
    const RunParameters& params = table.params;
    const std::vector<DataRow>& rows = table.rows;
    const bool by_night = params.by_night;
    std::string out = "{\n";
    const bool zoned = has_named_clock(table);
    out += "  " + json_string("site") + ": {";
    if (!table.place_name.empty()) {
        out += member("name", json_string(table.place_name)) + ", ";
    }
    out += member("latitude_deg_north", json_number(params.latitude)) + ", " +
           member("longitude_deg_east", json_number(-params.longitude)) + ", " +
           member("utc_offset_hours", json_number(params.time_zone)) + ", ";
    if (zoned) {
        out += member("time_zone", json_string(table.clock.name())) + ", ";
    }
    out += member("note", json_string(zoned ? kZonedSiteNote : kSiteNote)) + "},\n";

    const std::string first = rows.empty() ? "null" : json_string(iso_date(rows.front().record.date));
    const std::string last = rows.empty() ? "null" : json_string(iso_date(rows.back().record.date));
    // A range of dates is neither a year's nor a month's: its dates say it.
    const bool range = has_date_range(params);
    out += "  " + json_string("period") + ": {" + member("year", range ? "null" : std::to_string(params.year)) + ", " +
           member("month", params.whole_year || range ? "null" : std::to_string(params.month)) + ", " +
           member("first_date", first) + ", " + member("last_date", last) + "},\n";
    out += "  " + member("layout", json_string(by_night ? "night" : "day")) + ",\n";
    out += json_phases(table.phases, table.events);
    if (table.sky_asked) {
        out += json_sky(table);
    }

    out += "  " + json_string("rows") + ": [";
    out.reserve(out.size() + rows.size() * kRowCapacity);
    // A named zone's events carry their offsets and timestamps.
    const OffsetFields offset_fields{zoned, zoned};
    const std::vector<std::string> names = record_field_names(by_night, offset_fields);
    const std::vector<bool> kept = kept_columns(table, names);
    const std::vector<bool> kept_figures = kept_columns(table, table.figure_names);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += r == 0 ? "\n    {" : ",\n    {";
        const DataRow& row = rows[r];
        const std::vector<std::optional<std::string>> texts =
            record_field_texts(row.record, by_night, offset_fields, row.utc_offsets);
        const char* separator = "";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (kept[i]) {
                out += separator + member(names[i], json_text_or_null(texts[i]));
                separator = ", ";
            }
        }
        for (std::size_t i = 0; i < row.figure_values.size(); ++i) {
            if (kept_figures[i]) {
                out += separator + member(table.figure_names[i], json_value(row.figure_values[i]));
                separator = ", ";
            }
        }
        out += '}';
    }
    out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace velnor
