#!/usr/bin/env python3
"""Checks what --tz writes as instants against Python's zoneinfo (the
system's tz database read by other code than ours):

- the calendar (--format ics) read as RFC 5545 reads it: a DTSTART with a
  TZID is the first instant of that clock time (zoneinfo's fold=0), one in
  UTC is that instant; every event must be the CSV's instant. The months
  hold clock times that occur twice: Berlin's autumn hour, Troll's
  October (its clocks go back two hours), Sitka's 18 October 1867 (a whole
  day, Alaska's move from Russian to American time), and December 3000,
  the last month the tool takes;
- every JSON _timestamp (events, solar noon, Sun altitude crossings, the
  ends of the dark windows) is strict RFC 3339 and means its instant, also
  before standard time, when the offset has seconds (Berlin 1890).

usage: zoneinfo_calendar_check.py VELNOR_TABLE
"""
import csv
import datetime as dt
import io
import json
import re
import subprocess
import sys
from zoneinfo import ZoneInfo

import icalendar

TOOL = sys.argv[1]
EVENTS = ["moonrise", "moonset", "sunrise", "sunset", "civil_dawn", "civil_dusk", "nautical_dawn",
          "nautical_dusk", "astronomical_dawn", "astronomical_dusk"]
# name, latitude, longitude, zone, year, month
CALENDARS = [
    ("Berlin", "52.52N", "13.405E", "Europe/Berlin", 2028, 10),
    ("Troll", "72.0114S", "2.535E", "Antarctica/Troll", 2024, 10),
    ("Troll", "72.0114S", "2.535E", "Antarctica/Troll", 2031, 10),
    ("Sitka", "57.0531N", "135.33W", "America/Sitka", 1867, 10),
    ("Sydney", "33.8688S", "151.2093E", "Australia/Sydney", 3000, 12),
    ("Honolulu", "21.3069N", "157.8583W", "Pacific/Honolulu", 3000, 12),
]
RFC3339 = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$")
FAULTS = []


def check(name, condition, detail=""):
    if not condition:
        FAULTS.append(f"{name}: {detail}")


def run(args):
    return subprocess.run([TOOL, *args], check=True, capture_output=True).stdout


def offset_of(text):
    """'+02:00' or '+00:53:28' as a timedelta."""
    sign = -1 if text[0] == "-" else 1
    parts = [int(p) for p in text[1:].split(":")] + [0]
    return sign * dt.timedelta(hours=parts[0], minutes=parts[1], seconds=parts[2])


def csv_instants(args):
    """(title, instant) of every event of the CSV, from its clock time and offset."""
    rows = list(csv.DictReader(io.StringIO(run([*args, "--format", "csv"]).decode())))
    instants = set()
    for row in rows:
        for kind in EVENTS:
            if row[kind + "_date"]:
                clock = dt.datetime.fromisoformat(row[kind + "_date"] + "T" + row[kind + "_time"])
                instant = (clock - offset_of(row[kind + "_utc_offset"])).replace(tzinfo=dt.timezone.utc)
                instants.add((kind, instant))
    return instants


def rfc5545_instant(prop):
    """The instant RFC 5545 reads from a DTSTART."""
    start = prop.dt
    tzid = prop.params.get("TZID")
    if tzid is not None:
        return start.replace(tzinfo=ZoneInfo(str(tzid)), fold=0).astimezone(dt.timezone.utc)
    check("DTSTART without TZID is UTC", start.utcoffset() == dt.timedelta(0), prop.to_ical().decode())
    return start.astimezone(dt.timezone.utc)


def ics_instants(args):
    text = run([*args, "--format", "ics", "--events", ",".join(EVENTS)])
    check(f"{args}: no empty date", b"00000000T" not in text)
    instants = set()
    for event in icalendar.Calendar.from_ical(text).walk("VEVENT"):
        check(f"{args}: an instant has no end", "DTEND" not in event and "DURATION" not in event)
        title = str(event["SUMMARY"]).split(" \u2014 ")[0].lower().replace(" ", "_")
        instants.add((title, rfc5545_instant(event["DTSTART"])))
    return instants


for name, latitude, longitude, zone, year, month in CALENDARS:
    args = ["--latitude", latitude, "--longitude", longitude, "--tz", zone, "--year", str(year), "--month",
            str(month)]
    from_csv = csv_instants(args)
    from_ics = ics_instants(args)
    check(f"{name} {year}-{month:02}: calendar as RFC 5545 reads it", from_csv == from_ics and from_csv,
          f"only in the CSV {sorted(from_csv - from_ics)[:2]}, only in the calendar {sorted(from_ics - from_csv)[:2]}")

# JSON timestamps: strict RFC 3339, the event's instant, the offset with its
# seconds in its own field.
def timestamped(row):
    """(name, fields) of every clock time of a row that has a timestamp: the
    events, solar noon, the crossings, and each end of the dark windows."""
    for key, value in row.items():
        if key.endswith("_timestamp") and value is not None:
            yield key, row
    for span in row.get("dark_windows") or []:
        for end in ["start", "end"]:
            check("dark window's timestamp", end + "_timestamp" in span, str(span))
            yield end + "_timestamp", span


for zone, latitude, longitude, year, layout in [("Europe/Berlin", "52.52N", "13.405E", 1890, "day"),
                                                ("Europe/Berlin", "52.52N", "13.405E", 1890, "night"),
                                                ("Europe/Berlin", "52.52N", "13.405E", 2027, "night"),
                                                ("Asia/Kolkata", "22.5726N", "88.3639E", 1900, "day")]:
    table = json.loads(run(["--latitude", latitude, "--longitude", longitude, "--tz", zone, "--year", str(year),
                            "--month", "10", "--layout", layout, "--format", "json", "--sun-altitude", "6"]))
    count = 0
    for whole_row in table["rows"]:
        for key, row in timestamped(whole_row):
            value = row[key]
            count += 1
            event = key[: -len("_timestamp")]
            check(f"{zone} {year} {key}: RFC 3339", RFC3339.match(value) is not None, value)
            clock = dt.datetime.fromisoformat(row[event + "_date"] + "T" + row[event + "_time"])
            instant = (clock - offset_of(row[event + "_utc_offset"])).replace(tzinfo=dt.timezone.utc)
            stamped = dt.datetime.fromisoformat(value.replace("Z", "+00:00"))
            check(f"{zone} {year} {key}: its instant", stamped == instant, f"{value} for {instant}")
            expected = instant.astimezone(ZoneInfo(zone))
            check(f"{zone} {year} {key}: zoneinfo's offset", expected.utcoffset() == offset_of(row[event + "_utc_offset"]),
                  f"{row[event + '_utc_offset']} against {expected.utcoffset()}")
    check(f"{zone} {year} {layout}: timestamps", count > 100, str(count))

for fault in FAULTS:
    print(fault)
sys.exit(1 if FAULTS else 0)
