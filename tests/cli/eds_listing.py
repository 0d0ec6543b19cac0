#!/usr/bin/env python3
"""Imports a calendar file into evolution-data-server (GNOME Calendar's
store) and lists what the store gives back, as GNOME Calendar's week
view asks it: one time-range query a week over the span listed. Run
inside a private D-Bus session (dbus-run-session) with a scratch HOME:
the store starts its own registry and calendar factory there.

Each listed event is printed "SPAN|start|end|title" (or without --spans
"EVENT|start|title"), its start and end read through the store's own
zone of the event and shown on the clock of VIEW_ZONE by zoneinfo.

usage: eds_listing.py CALENDAR_FILE VIEW_ZONE FIRST_DATE DAYS [--spans]"""

import datetime as dt
import sys
from zoneinfo import ZoneInfo

import gi

gi.require_version("ECal", "2.0")
gi.require_version("EDataServer", "1.2")
gi.require_version("ICalGLib", "3.0")
from gi.repository import ECal, EDataServer, ICalGLib  # noqa: E402

CALENDAR_FILE, VIEW_ZONE, FIRST_DATE, DAYS = sys.argv[1:5]
SPANS = "--spans" in sys.argv[5:]
# The local calendar signals no network state: a short wait is enough.
CONNECT_SECONDS = 1
WEEK = dt.timedelta(days=7)


def components(calendar, kind):
    found = []
    part = calendar.get_first_component(kind)
    while part is not None:
        found.append(part.clone())
        part = calendar.get_next_component(kind)
    return found


def instant(client, time):
    """The instant of a DTSTART or DTEND as the store reads it: its TZID
    through the store's zone of that name, else UTC."""
    tzid = time.get_tzid()
    zone = client.get_timezone_sync(tzid, None)[1] if tzid else ICalGLib.Timezone.get_utc_timezone()
    return dt.datetime.fromtimestamp(time.as_timet_with_zone(zone), dt.timezone.utc)


def main():
    registry = EDataServer.SourceRegistry.new_sync(None)
    client = ECal.Client.connect_sync(registry.ref_builtin_calendar(), ECal.ClientSourceType.EVENTS,
                                      CONNECT_SECONDS, None)
    with open(CALENDAR_FILE, encoding="utf-8") as source:
        calendar = ICalGLib.Component.new_from_string(source.read())
    for vtimezone in components(calendar, ICalGLib.ComponentKind.VTIMEZONE_COMPONENT):
        zone = ICalGLib.Timezone.new()
        zone.set_component(vtimezone)
        client.add_timezone_sync(zone, None)
    events = components(calendar, ICalGLib.ComponentKind.VEVENT_COMPONENT)
    _, uids = client.create_objects_sync(events, ECal.OperationFlags.NONE, None)
    if len(uids) != len(events):
        print(f"FAULT|the store took {len(uids)} of {len(events)} events")
    view = ZoneInfo(VIEW_ZONE)
    start = dt.datetime.fromisoformat(FIRST_DATE).replace(tzinfo=dt.timezone.utc)
    end = start + dt.timedelta(days=int(DAYS))
    listed = {}
    while start < end:
        query = (f'(occur-in-time-range? (make-time "{start:%Y%m%dT%H%M%SZ}") '
                 f'(make-time "{(start + WEEK):%Y%m%dT%H%M%SZ}"))')
        _, found = client.get_object_list_as_comps_sync(query, None)
        for component in found:
            event = component.get_icalcomponent()
            listed[event.get_uid()] = event
        start += WEEK
    for event in listed.values():
        begins = instant(client, event.get_dtstart()).astimezone(view).replace(tzinfo=None)
        ends = instant(client, event.get_dtend()).astimezone(view).replace(tzinfo=None)
        if SPANS:
            print(f"SPAN|{begins.isoformat()}|{ends.isoformat()}|{event.get_summary()}")
        else:
            print(f"EVENT|{begins.isoformat()}|{event.get_summary()}")
    return 0


sys.exit(main())
