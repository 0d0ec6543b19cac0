#!/usr/bin/env python3
"""Checks the VTIMEZONE of a calendar, read as RFC 5545 reads it, against
Python's zoneinfo (the system's tz database read by other code than ours):
for every zone name our zone reader knows, over the tool's years
1000-3000, the VTIMEZONE's changes of offset are zoneinfo's, each at its
instant and to the second, and the offset in force before the first is
zoneinfo's. Each onset also starts from the offset the VTIMEZONE itself
has in force just before it, as RFC 5545's TZOFFSETFROM means.

The calendars come from zone_calendar_tool (one process for all zones),
read as vtimezone_reading.py reads them. zoneinfo's own list of changes is read from its
pure-Python reader's table, past the zone file's last listed change by
bisecting zoneinfo's offsets.

usage: vtimezone_check.py ZONE_CALENDAR_TOOL SCRATCH_FOLDER [NAME...]
"""
import datetime as dt
import os
import shutil
import subprocess
import sys
import tempfile
import zoneinfo
from zoneinfo import _zoneinfo

import icalendar

import vtimezone_reading
from vtimezone_reading import seconds

TOOL, SCRATCH, NAMES = sys.argv[1], sys.argv[2], sys.argv[3:]
UTC = dt.timezone.utc
FIRST = int(dt.datetime(1000, 1, 1, tzinfo=UTC).timestamp())
AFTER_LAST = int(dt.datetime(3001, 1, 1, tzinfo=UTC).timestamp())
# Past its last listed change a zone's rule changes its clock twice a year
# at most, months apart: a week's steps find each change.
STEP = 7 * 86400
FAULTS = []


def calendar_onsets(text):
    """The onsets of the one VTIMEZONE of `text`, or None and why."""
    zones = icalendar.Calendar.from_ical(text).walk("VTIMEZONE")
    if len(zones) != 1:
        return None, f"{len(zones)} VTIMEZONEs"
    return vtimezone_reading.onsets(zones[0]), ""


def offset_at(zone, instant):
    return seconds(dt.datetime.fromtimestamp(instant, tz=zone).utcoffset())


def zoneinfo_changes(name):
    """(offset in force at FIRST, [(instant, offset)] of every change of
    offset in FIRST..AFTER_LAST) by zoneinfo."""
    table = _zoneinfo.ZoneInfo.no_cache(name)
    zone = zoneinfo.ZoneInfo.no_cache(name)
    first = offset_at(zone, FIRST)
    changes = []
    current = first
    for instant, info in zip(table._trans_utc, table._ttinfos):
        if FIRST < instant < AFTER_LAST and seconds(info.utcoff) != current:
            current = seconds(info.utcoff)
            changes.append((instant, current))
    start = max(FIRST, table._trans_utc[-1] if table._trans_utc else FIRST)
    if isinstance(table._tz_after, _zoneinfo._TZStr):
        # The rule's changes: bisect each step whose ends differ.
        low = start
        low_offset = offset_at(zone, low)
        while low < AFTER_LAST:
            high = min(low + STEP, AFTER_LAST)
            high_offset = offset_at(zone, high)
            if high_offset != low_offset:
                a, b = low, high
                while b - a > 1:
                    middle = (a + b) // 2
                    if offset_at(zone, middle) == low_offset:
                        a = middle
                    else:
                        b = middle
                changes.append((b, high_offset))
            low, low_offset = high, high_offset
    return first, changes


def check_zone(name, text):
    onsets, why = calendar_onsets(text)
    if onsets is None or not onsets:
        return f"{name}: no onsets ({why})"
    # The offset in force before the first onset is its TZOFFSETFROM; each
    # onset must start from the offset in force just before it.
    current = onsets[0][1]
    first = current
    read = []
    for instant, offset_from, offset_to in onsets:
        if offset_from != current:
            return f"{name}: the onset at {dt.datetime.fromtimestamp(instant, UTC)} starts from {offset_from} s, " \
                   f"but {current} s is in force"
        if offset_to != current:
            read.append((instant, offset_to))
        current = offset_to
    read = [(t, o) for t, o in read if FIRST < t < AFTER_LAST]
    expected_first, expected = zoneinfo_changes(name)
    if first != expected_first:
        return f"{name}: {first} s in force at the start, zoneinfo {expected_first} s"
    if read != expected:
        only_ours = sorted(set(read) - set(expected))[:2]
        only_theirs = sorted(set(expected) - set(read))[:2]
        show = lambda items: [(str(dt.datetime.fromtimestamp(t, UTC)), o) for t, o in items]
        return f"{name}: {len(read)} changes against zoneinfo's {len(expected)}; only in the calendar " \
               f"{show(only_ours)}, only in zoneinfo {show(only_theirs)}"
    return None


folder = tempfile.mkdtemp(dir=SCRATCH)
try:
    listing = subprocess.run([TOOL, folder, *NAMES], capture_output=True, text=True)
    if listing.returncode != 0:
        sys.exit(f"FAIL zone_calendar_tool: exit {listing.returncode}: {listing.stderr}")
    zones = [line.split(" ", 1) for line in listing.stdout.splitlines()]
    if not NAMES and len(zones) < 300:
        FAULTS.append(f"only {len(zones)} zones")
    for number, name in zones:
        with open(os.path.join(folder, number + ".ics"), "rb") as f:
            fault = check_zone(name, f.read())
        if fault:
            FAULTS.append(fault)
finally:
    shutil.rmtree(folder, ignore_errors=True)

for fault in FAULTS:
    print(fault)
print(f"{len(zones)} zones, {len(FAULTS)} wrong")
sys.exit(1 if FAULTS else 0)
