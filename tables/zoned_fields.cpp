#include "tables/zoned_fields.h"

#include "tables/timestamp_text.h"
#include "tables/zone_clock.h"

std::vector<std::string> zoned_field_names(bool by_night, bool with_timestamps)
{
    std::vector<std::string> names{by_night ? "night" : "date"};
    for (const EventKind kind : layout_order(by_night)) {
        const std::string event(event_name(kind));
        names.push_back(event + "_date");
        names.push_back(event + "_time");
        names.push_back(event + "_utc_offset");
        if (with_timestamps) {
            names.push_back(event + "_timestamp");
        }
    }
    return names;
}

std::vector<std::optional<std::string>> zoned_field_texts(const EventRecord& record,
                                                          const std::array<std::int32_t, kEventKinds>& utc_offsets,
                                                          bool by_night, bool with_timestamps)
{
    // record_field_texts gives the date, then a date and a time per event.
    const std::vector<std::optional<std::string>> plain = record_field_texts(record, by_night);
    std::vector<std::optional<std::string>> texts{plain.front()};
    std::size_t field = 1;
    for (const EventKind kind : layout_order(by_night)) {
        const std::optional<std::string>& date = plain[field];
        const std::optional<std::string>& time = plain[field + 1];
        field += 2;
        texts.push_back(date);
        texts.push_back(time);
        if (!date) {
            texts.emplace_back();
            if (with_timestamps) {
                texts.emplace_back();
            }
            continue;
        }
        const std::int32_t offset = utc_offsets[static_cast<std::size_t>(kind)];
        texts.push_back(utc_offset_iso(offset));
        if (with_timestamps) {
            texts.push_back(rfc3339_timestamp(*record.events[static_cast<std::size_t>(kind)], offset));
        }
    }
    return texts;
}
