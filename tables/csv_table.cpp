#include "tables/csv_table.h"

#include "tables/clock_text.h"
#include "tables/zoned_fields.h"

namespace {

constexpr std::string_view kNeedsQuotes = ",\"\r\n";
constexpr std::size_t kLineCapacity = 512;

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

std::string iso_date_time(const ClockTime& time)
{
    return iso_date(time.date) + "T" + clock_text(time.second_of_day);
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
        spans += iso_date_time(span.start) + "/" + iso_date_time(span.end);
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
    out.reserve((table.records.size() + 1) * kLineCapacity);
    const bool zoned = !table.utc_offsets.empty();
    std::vector<std::string> names =
        zoned ? zoned_field_names(table.by_night, false) : record_field_names(table.by_night);
    names.insert(names.end(), table.figure_names.begin(), table.figure_names.end());
    const std::vector<bool> kept = kept_columns(table, names);
    append_line(out, std::vector<std::optional<std::string>>(names.begin(), names.end()), kept);
    for (std::size_t r = 0; r < table.records.size(); ++r) {
        std::vector<std::optional<std::string>> fields =
            zoned ? zoned_field_texts(table.records[r], table.utc_offsets[r], table.by_night, false)
                  : record_field_texts(table.records[r], table.by_night);
        if (r < table.figure_values.size()) {
            for (const FieldValue& value : table.figure_values[r]) {
                fields.push_back(cell_text(value));
            }
        }
        append_line(out, fields, kept);
    }
    return out;
}

std::string phases_csv(const std::vector<PeriodPhase>& phases)
{
    std::string out = "date,time,phase\n";
    for (const PeriodPhase& p : phases) {
        append_line(out, {iso_date(p.local.date), clock_text(p.local.second_of_day),
                          std::string(period_phase_name(p))});
    }
    return out;
}
