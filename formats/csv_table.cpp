#include "formats/csv_table.h"

#include "dates/zone_clock.h"
#include "tables/clock_text.h"

namespace velnor {

namespace {

constexpr std::string_view kNeedsQuotes = ",\"\r\n";
constexpr std::size_t kLineCapacity = 512;
constexpr std::string_view kTimestampSuffix = "_timestamp";

bool is_timestamp(std::string_view name)
{
    return name.size() > kTimestampSuffix.size() &&
           name.substr(name.size() - kTimestampSuffix.size()) == kTimestampSuffix;
}

// `kept` (when given) says which fields are written.
void append_line(std::string& out, const std::vector<std::optional<std::string>>& fields,
                 const std::vector<bool>& kept = {})
{
    bool first = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!kept.empty() && !kept[i]) {
            continue;
        }
        if (!first) {
            out += ',';
        }
        first = false;
        if (fields[i]) {
            out += csv_field(*fields[i]);
        }
    }
    out += '\n';
}

// A span's end as ISO 8601, with the offset in a named zone's table.
std::string iso_date_time(const ClockTime& time, const std::optional<std::int32_t>& offset = {})
{
    return iso_date(time.date) + "T" + clock_text(time.second_of_day) + (offset ? utc_offset_iso(*offset) : "");
}

std::optional<std::string> cell_text(const FieldValue& value)
{
    switch (value.kind) {
    case FieldValue::Kind::none:
        return std::nullopt;
    case FieldValue::Kind::text:
    case FieldValue::Kind::number:
        return value.text;
    case FieldValue::Kind::spans:
        break;
    }
    std::string spans;
    for (const ClockSpan& span : value.spans) {
        if (!spans.empty()) {
            spans += ';';
        }
        spans += iso_date_time(span.start, span.start_utc_offset_seconds) + "/" +
                 iso_date_time(span.end, span.end_utc_offset_seconds);
    }
    return spans;
}

}  // namespace

std::string csv_field(std::string_view text)
{
    if (text.find_first_of(kNeedsQuotes) == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string csv_table(const DataTable& table)
{
    std::string out;
    out.reserve((table.rows.size() + 1) * kLineCapacity);
    const bool by_night = table.params.by_night;
    // A named zone's events carry their offsets; the timestamps stay JSON's.
    const bool zoned = has_named_clock(table);
    const OffsetFields offset_fields{zoned, false};
    std::vector<std::string> names = record_field_names(by_night, offset_fields);
    names.insert(names.end(), table.figure_names.begin(), table.figure_names.end());
    std::vector<bool> kept = kept_columns(table, names);
    // The CSV gives a clock time its date, time and offset in columns of
    // their own, which JSON's timestamps would only repeat.
    for (std::size_t i = 0; i < names.size(); ++i) {
        kept[i] = kept[i] && !is_timestamp(names[i]);
    }
    append_line(out, std::vector<std::optional<std::string>>(names.begin(), names.end()), kept);
    for (const DataRow& row : table.rows) {
        std::vector<std::optional<std::string>> fields =
            record_field_texts(row.record, by_night, offset_fields, row.utc_offsets);
        for (const FieldValue& value : row.figure_values) {
            fields.push_back(cell_text(value));
        }
        append_line(out, fields, kept);
    }
    return out;
}

std::string phases_csv(const std::vector<PeriodPhase>& phases)
{
    // A named zone's phases carry the offset in force, as its events do.
    const bool zoned = !phases.empty() && phases.front().utc_offset_seconds.has_value();
    std::string out = zoned ? "date,time,utc_offset,phase\n" : "date,time,phase\n";
    for (const PeriodPhase& p : phases) {
        std::vector<std::optional<std::string>> fields{iso_date(p.local.date), clock_text(p.local.second_of_day)};
        if (zoned) {
            fields.emplace_back(utc_offset_iso(p.utc_offset_seconds.value_or(0)));
        }
        fields.emplace_back(std::string(period_phase_name(p)));
        append_line(out, fields);
    }
    return out;
}

}  // namespace velnor
