// velnor-calendar.so: the calendar file through libical, which does the
// escaping, the line folding and the zone's VTIMEZONE.

#include <cstdlib>

#include <libical/ical.h>

#include "calendar_export/calendar_module_abi.h"

namespace velnor {

namespace {

// A UT-based count of seconds as calendar fields, without a zone.
icaltimetype wall_time(int64_t seconds)
{
    icaltimetype time = icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, nullptr);
    time.zone = nullptr;
    return time;
}

icaltimetype utc_time(int64_t seconds)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

// DTSTART or DTEND of one event: the zone's clock with its TZID, or UT.
icalproperty* event_time(icalproperty* (*make)(icaltimetype), int64_t utc_seconds, int64_t local_seconds, int in_utc,
                         const char* tzid)
{
    if (tzid == nullptr || in_utc != 0) {
        return make(utc_time(utc_seconds));
    }
    icalproperty* property = make(wall_time(local_seconds));
    icalproperty_add_parameter(property, icalparameter_new_tzid(tzid));
    return property;
}

icalcomponent* event_component(const velnor_calendar_event& event, const char* tzid, int64_t stamp)
{
    icalcomponent* component = icalcomponent_new_vevent();
    icalcomponent_add_property(component, icalproperty_new_uid(event.uid));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(utc_time(stamp)));
    // An instant: a DATE-TIME start with neither end nor duration, which
    // RFC 5545 reads as taking no time. An end equal to the start is
    // refused by some clients ("end must be later than start"). A span
    // (a solunar period) has its end.
    icalcomponent_add_property(
        component, event_time(icalproperty_new_dtstart, event.utc_seconds, event.local_seconds, event.in_utc, tzid));
    if (event.has_end != 0) {
        icalcomponent_add_property(component, event_time(icalproperty_new_dtend, event.end_utc_seconds,
                                                         event.end_local_seconds, event.end_in_utc, tzid));
    }
    icalcomponent_add_property(component, icalproperty_new_summary(event.summary));
    if (event.description[0] != '\0') {
        icalcomponent_add_property(component, icalproperty_new_description(event.description));
    }
    icalcomponent_add_property(component, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return component;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int velnor_calendar_text(const char* product, const char* zone_name,
                                                                           int64_t stamp,
                                                                           const velnor_calendar_event* events,
                                                                           size_t count, velnor_sink text_sink)
{
    // libical keeps the zones it has read in a cache of its own until told
    // to let them go: free it on every way out, so a call leaves nothing.
    struct BuiltinZones {
        ~BuiltinZones() { icaltimezone_free_builtin_timezones(); }
    } builtin_zones;
    icaltimezone* zone = nullptr;
    if (zone_name[0] != '\0') {
        zone = icaltimezone_get_builtin_timezone(zone_name);
        if (zone == nullptr) {
            return VELNOR_CALENDAR_UNKNOWN_ZONE;
        }
    }
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid(product));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    const char* tzid = nullptr;
    if (zone != nullptr) {
        // The zone's plain IANA name as its TZID, which calendar apps know,
        // instead of libical's prefixed one.
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone));
        icalproperty_set_tzid(icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY), zone_name);
        icalcomponent_add_component(calendar, vtimezone);
        tzid = zone_name;
    }
    for (size_t i = 0; i < count; ++i) {
        // libical takes no year after 3000 and would write the time as
        // 00000000T000000: an event it cannot date is not written at all.
        const bool in_zone = tzid != nullptr && events[i].in_utc == 0;
        const bool end_in_zone = tzid != nullptr && events[i].end_in_utc == 0;
        const bool end_valid =
            events[i].has_end == 0 || icaltime_is_valid_time(end_in_zone ? wall_time(events[i].end_local_seconds)
                                                                         : utc_time(events[i].end_utc_seconds));
        if (!end_valid ||
            !icaltime_is_valid_time(in_zone ? wall_time(events[i].local_seconds) : utc_time(events[i].utc_seconds))) {
            icalcomponent_free(calendar);
            return VELNOR_CALENDAR_DATE_OUT_OF_RANGE;
        }
        icalcomponent_add_component(calendar, event_component(events[i], tzid, stamp));
    }
    char* text = icalcomponent_as_ical_string_r(calendar);
    text_sink.put(text_sink.context, text);
    std::free(text);
    icalcomponent_free(calendar);
    return VELNOR_CALENDAR_WRITTEN;
}

}  // namespace velnor
