#include "formats/csv_table.h"

#include <algorithm>

#include "dates/zone_clock.h"
#include "tables/clock_text.h"

namespace velnor {

namespace {

constexpr std::string_view kNeedsQuotes = ",\"\r\n";
constexpr std::string_view kTimestampSuffix = "_timestamp";

bool is_timestamp(std::string_view name)
{
    return name.size() > kTimestampSuffix.size() &&
           name.substr(name.size() - kTimestampSuffix.size()) == kTimestampSuffix;
}

// One line's fields in turn: next() says whether the next column is
// written (`kept`, when given, says which are) and puts the comma before it.
class LineFields {
public:
    LineFields(std::string& out, const std::vector<bool>& kept) : out_(out), kept_(kept) {}

    bool next()
    {
        const bool written = kept_.empty() || kept_[column_];
        ++column_;
        if (written) {
            if (wrote_any_) {
                out_ += ',';
            }
            wrote_any_ = true;
        }
        return written;
    }

    void end() { out_ += '\n'; }

private:
    std::string& out_;
    const std::vector<bool>& kept_;
    std::size_t column_ = 0;
    bool wrote_any_ = false;
};

// `text` as one field at the end of `out` (csv_field's text, unbuilt).
void append_field(std::string& out, std::string_view text)
{
    // One pass over the field (find_first_of makes one for each of the
    // four characters).
    const auto needs_quotes = [](char c) { return kNeedsQuotes.find(c) != std::string_view::npos; };
    if (std::none_of(text.begin(), text.end(), needs_quotes)) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void append_line(std::string& out, const std::vector<std::optional<std::string>>& fields,
                 const std::vector<bool>& kept = {})
{
    LineFields line(out, kept);
    for (const std::optional<std::string>& field : fields) {
        if (line.next() && field) {
            append_field(out, *field);
        }
    }
    line.end();
}

// A span's end as ISO 8601, with the offset in a named zone's table.
std::string iso_date_time(const ClockTime& time, const std::optional<std::int32_t>& offset = {})
{
    return iso_date(time.date) + "T" + clock_text(time.second_of_day) + (offset ? utc_offset_iso(*offset) : "");
}

// A figure's value as its field: none empty, a list of spans joined.
void append_cell(std::string& out, const FieldValue& value)
{
    switch (value.kind) {
    case FieldValue::Kind::none:
        return;
    case FieldValue::Kind::text:
    case FieldValue::Kind::number:
        append_field(out, value.text);
        return;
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
    append_field(out, spans);
}

}  // namespace

std::string csv_field(std::string_view text)
{
    std::string field;
    append_field(field, text);
    return field;
}

std::string csv_table(const DataTable& table)
{
    std::string out;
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
        const std::size_t line_start = out.size();
        LineFields line(out, kept);
        for (const std::optional<std::string>& field :
             record_field_texts(row.record, by_night, offset_fields, row.utc_offsets)) {
            if (line.next() && field) {
                append_field(out, *field);
            }
        }
        for (const FieldValue& value : row.figure_values) {
            if (line.next()) {
                append_cell(out, value);
            }
        }
        line.end();
        if (&row == &table.rows.front()) {
            // The lines of a table are much of a length: room for all of
            // them at the first's, and an eighth more, spares the copies
            // of a string grown by doubling.
            const std::size_t length = out.size() - line_start;
            out.reserve(out.size() + (table.rows.size() - 1) * (length + length / 8));
        }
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
