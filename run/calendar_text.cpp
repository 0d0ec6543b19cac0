#include "run/calendar_text.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "calendar_export/calendar_module_abi.h"
#include "run/module_sink.h"
#include "run/modules.h"

namespace velnor {

namespace {

constexpr const char* kProduct = "-//velnor//velnor-table " VELNOR_VERSION "//EN";

}  // namespace

std::string calendar_text(const CalendarFile& file)
{
    const auto write = module_function<velnor_calendar_text_function>(Module::calendar, kCalendarTextSymbol);
    std::vector<velnor_calendar_event> events;
    events.reserve(file.events.size());
    for (const CalendarEvent& e : file.events) {
        const CalendarEvent::End end = e.end.value_or(CalendarEvent::End{0, 0, false});
        events.push_back({e.uid.c_str(), e.summary.c_str(), e.description.c_str(), e.utc_seconds, e.local_seconds,
                          e.in_utc ? 1 : 0, e.end ? 1 : 0, end.utc_seconds, end.local_seconds, end.in_utc ? 1 : 0});
    }
    std::vector<velnor_calendar_onset> onsets;
    onsets.reserve(file.zone_onsets.size());
    for (const ZoneOnset& o : file.zone_onsets) {
        onsets.push_back({o.utc_seconds, o.offset_from_seconds, o.offset_to_seconds, o.daylight ? 1 : 0});
    }
    std::string text;
    auto take = [&text](const char* piece) { text += piece; };
    // libical keeps shared tables (its UTC zone) without a lock of its own.
    const std::lock_guard<std::mutex> lock(module_turns(Module::calendar));
    const velnor_calendar_site site{file.location.c_str(), file.latitude_deg, file.longitude_east_deg,
                                    file.remind_minutes.value_or(-1)};
    switch (write(kProduct, file.zone_name.c_str(), onsets.data(), onsets.size(), file.stamp_seconds, &site,
                  events.data(), events.size(), sink_to<char>(take))) {
    case VELNOR_CALENDAR_WRITTEN:
        return text;
    case VELNOR_CALENDAR_DATE_OUT_OF_RANGE:
        throw std::range_error("the calendar cannot hold a date after the year 3000, and an event of the period "
                               "falls in 3001: choose an earlier period");
    default:
        throw std::runtime_error("the calendar has no clock of the zone " + file.zone_name);
    }
}

}  // namespace velnor
