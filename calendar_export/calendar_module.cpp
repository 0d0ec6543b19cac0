// velnor-calendar.so: the calendar file through libical, which does the
// escaping and the line folding. The zone's VTIMEZONE is made of the
// onsets our own zone reader gives, one by one: libical's builtin zones
// fold the rules into recurrences that miss years.

#include <cstdlib>
#include <tuple>
#include <vector>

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

// Whether a time of an event goes in UTC: in a calendar without a zone, when
// asked, or when its clock time falls after 3000 (libical writes no later
// year) while the instant may not (the end of a span past the last night).
bool written_in_utc(const char* tzid, int in_utc, int64_t local_seconds)
{
    return tzid == nullptr || in_utc != 0 || icaltime_is_valid_time(wall_time(local_seconds)) == 0;
}

// DTSTART or DTEND of one event: the zone's clock with its TZID, or UT.
icalproperty* event_time(icalproperty* (*make)(icaltimetype), int64_t utc_seconds, int64_t local_seconds, int in_utc,
                         const char* tzid)
{
    if (written_in_utc(tzid, in_utc, local_seconds)) {
        return make(utc_time(utc_seconds));
    }
    icalproperty* property = make(wall_time(local_seconds));
    icalproperty_add_parameter(property, icalparameter_new_tzid(tzid));
    return property;
}

// The VTIMEZONE of `onsets`: one STANDARD or DAYLIGHT per distinct pair of
// offsets and kind, its first onset as DTSTART and the others as RDATEs,
// each on the clock it ends (RFC 5545's TZOFFSETFROM), so that a reader
// finds exactly these changes and no rule to extend past them.
icalcomponent* zone_component(const char* zone_name, const velnor_calendar_onset* onsets, size_t count)
{
    icalcomponent* vtimezone = icalcomponent_new_vtimezone();
    icalcomponent_add_property(vtimezone, icalproperty_new_tzid(zone_name));
    using Kind = std::tuple<int32_t, int32_t, int>;
    std::vector<std::pair<Kind, icalcomponent*>> kinds;
    for (size_t i = 0; i < count; ++i) {
        const velnor_calendar_onset& onset = onsets[i];
        const icaltimetype start = wall_time(onset.utc_seconds + onset.offset_from_seconds);
        if (icaltime_is_valid_time(start) == 0) {
            continue;
        }
        const Kind kind{onset.offset_from_seconds, onset.offset_to_seconds, onset.daylight != 0 ? 1 : 0};
        auto known = kinds.begin();
        while (known != kinds.end() && known->first != kind) {
            ++known;
        }
        if (known != kinds.end()) {
            icaldatetimeperiodtype date{};
            date.time = start;
            date.period = icalperiodtype_null_period();
            icalcomponent_add_property(known->second, icalproperty_new_rdate(date));
            continue;
        }
        icalcomponent* part = onset.daylight != 0 ? icalcomponent_new_xdaylight() : icalcomponent_new_xstandard();
        icalcomponent_add_property(part, icalproperty_new_dtstart(start));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(onset.offset_from_seconds));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetto(onset.offset_to_seconds));
        kinds.emplace_back(kind, part);
    }
    for (const auto& [kind, part] : kinds) {
        icalcomponent_add_component(vtimezone, part);
    }
    return vtimezone;
}

// The reminder: shown `minutes` before the event starts.
icalcomponent* alarm_component(int minutes)
{
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(-minutes * 60);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    // RFC 5545 requires a DISPLAY alarm's DESCRIPTION.
    icalcomponent_add_property(alarm, icalproperty_new_description("Reminder"));
    return alarm;
}

icalcomponent* event_component(const velnor_calendar_event& event, const char* tzid, int64_t stamp,
                               const velnor_calendar_site& site)
{
    icalcomponent* component = icalcomponent_new_vevent();
    icalcomponent_add_property(component, icalproperty_new_uid(event.uid));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(utc_time(stamp)));
    // Every entry the caller makes has an end: a day or week view skips an
    // entry that takes no time (an instant is given a minute).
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
    icalcomponent_add_property(component, icalproperty_new_location(site.location));
    icalgeotype geo{};
    geo.lat = site.latitude;
    geo.lon = site.longitude;
    icalcomponent_add_property(component, icalproperty_new_geo(geo));
    icalcomponent_add_property(component, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (site.remind_minutes >= 0) {
        icalcomponent_add_component(component, alarm_component(site.remind_minutes));
    }
    return component;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int
velnor_calendar_text(const char* product, const char* zone_name, const velnor_calendar_onset* onsets,
                     size_t onset_count, int64_t stamp, const velnor_calendar_site* site,
                     const velnor_calendar_event* events, size_t count, velnor_sink text_sink)
{
    const char* tzid = zone_name[0] != '\0' ? zone_name : nullptr;
    if (tzid != nullptr && onset_count == 0) {
        return VELNOR_CALENDAR_UNKNOWN_ZONE;
    }
    // libical takes no year after 3000 and would write the time as
    // 00000000T000000: an event it cannot date is not written at all.
    for (size_t i = 0; i < count; ++i) {
        const velnor_calendar_event& event = events[i];
        const bool start_valid = written_in_utc(tzid, event.in_utc, event.local_seconds)
                                     ? icaltime_is_valid_time(utc_time(event.utc_seconds)) != 0
                                     : true;
        const bool end_valid = event.has_end == 0 || !written_in_utc(tzid, event.end_in_utc, event.end_local_seconds) ||
                               icaltime_is_valid_time(utc_time(event.end_utc_seconds)) != 0;
        if (!start_valid || !end_valid) {
            return VELNOR_CALENDAR_DATE_OUT_OF_RANGE;
        }
    }
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid(product));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    if (tzid != nullptr) {
        // The zone's plain IANA name as its TZID, which calendar apps know.
        icalcomponent_add_component(calendar, zone_component(tzid, onsets, onset_count));
    }
    for (size_t i = 0; i < count; ++i) {
        icalcomponent_add_component(calendar, event_component(events[i], tzid, stamp, *site));
    }
    char* text = icalcomponent_as_ical_string_r(calendar);
    text_sink.put(text_sink.context, text);
    std::free(text);
    icalcomponent_free(calendar);
    return VELNOR_CALENDAR_WRITTEN;
}

}  // namespace velnor
