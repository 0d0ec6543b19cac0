#!/usr/bin/env python3
"""Checks what --tz writes as instants against Python's zoneinfo (the
system's tz database read by other code than ours):

- the calendar (--format ics) read as RFC 5545 reads it: a DTSTART or
  DTEND with a TZID is the first instant of that clock time, one in UTC is
  that instant; every event must be the CSV's instant, read both through
  the calendar's own VTIMEZONE (vtimezone_reading.py) and through the tz
  database (zoneinfo's fold=0), and each solunar period's end its JSON end.
  The months hold clock times that occur twice: Berlin's autumn hour,
  Troll's October (its clocks go back two hours), Sitka's 18 October 1867
  (a whole day, Alaska's move from Russian to American time), and
  December 3000, the last month the tool takes; and changes that a zone's
  rules folded into recurrences would miss: Jerusalem's summer of 2014,
  St John's and Lord Howe's after 2037 (a whole year of St John's);
- every JSON _timestamp (events, solar noon, Sun altitude crossings, the
  ends of the dark windows, the principal phases) is strict RFC 3339 and means its instant, also
  before standard time, when the offset has seconds (Berlin 1890).

usage: zoneinfo_calendar_check.py VELNOR_TABLE
"""
import csv
import datetime as dt
import io
import json
import os
import re
import subprocess
import sys
from zoneinfo import ZoneInfo

import icalendar

import vtimezone_reading

TOOL = sys.argv[1]
EVENTS = ["moonrise", "moonset", "sunrise", "sunset", "civil_dawn", "civil_dusk", "nautical_dawn",
          "nautical_dusk", "astronomical_dawn", "astronomical_dusk"]
# name, latitude, longitude, zone, year, month (None: the whole year)
CALENDARS = [
    ("Jerusalem", "31.7683N", "35.2137E", "Asia/Jerusalem", 2014, 7),
    ("St John's", "47.5615N", "52.7126W", "America/St_Johns", 2050, None),
    ("Lord Howe", "31.5553S", "159.0821E", "Australia/Lord_Howe", 2045, 10),
    ("Berlin", "52.52N", "13.405E", "Europe/Berlin", 2028, 10),
    ("Troll", "72.0114S", "2.535E", "Antarctica/Troll", 2024, 10),
    ("Troll", "72.0114S", "2.535E", "Antarctica/Troll", 2031, 10),
    ("Sitka", "57.0531N", "135.33W", "America/Sitka", 1867, 10),
    ("Sydney", "33.8688S", "151.2093E", "Australia/Sydney", 3000, 12),
    ("Honolulu", "21.3069N", "157.8583W", "Pacific/Honolulu", 3000, 12),
]
RFC3339 = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$")
FAULTS = []
# Clock times the calendar's VTIMEZONE reads otherwise than the tz database.
DISAGREEMENTS = []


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


def rfc5545_instant(prop, clock):
    """The instant RFC 5545 reads from a DTSTART or DTEND: through the
    calendar's VTIMEZONE `clock` and through the tz database, or None when
    the two differ."""
    start = prop.dt
    tzid = prop.params.get("TZID")
    if tzid is None:
        check("a time without TZID is UTC", start.utcoffset() == dt.timedelta(0), prop.to_ical().decode())
        return start.astimezone(dt.timezone.utc)
    by_database = start.replace(tzinfo=ZoneInfo(str(tzid)), fold=0).astimezone(dt.timezone.utc)
    own = clock.instant_of(start.replace(tzinfo=None))
    by_calendar = None if own is None else dt.datetime.fromtimestamp(own, dt.timezone.utc)
    if by_calendar != by_database:
        DISAGREEMENTS.append(f"{start} {tzid}: {by_calendar} against {by_database}")
    return by_calendar if by_calendar == by_database else None


def calendar_of(args, events):
    text = run([*args, "--format", "ics", "--events", events])
    check(f"{args}: no empty date", b"00000000T" not in text)
    calendar = icalendar.Calendar.from_ical(text)
    zones = calendar.walk("VTIMEZONE")
    check(f"{args}: one VTIMEZONE", len(zones) == 1, str(len(zones)))
    return calendar, vtimezone_reading.Clock(zones[0])


def ics_instants(args):
    calendar, clock = calendar_of(args, ",".join(EVENTS))
    instants = set()
    for event in calendar.walk("VEVENT"):
        title = str(event["SUMMARY"]).split(" \u2014 ")[0].lower().replace(" ", "_")
        start = rfc5545_instant(event["DTSTART"], clock)
        # An instant is shown a minute long, across a change of the clock too.
        length = (rfc5545_instant(event["DTEND"], clock) - start).total_seconds() if "DTEND" in event else None
        check(f"{args}: an instant lasts a minute", length == 60 and "DURATION" not in event, f"{title} {length}")
        instants.add((title, start))
    return instants


def json_solunar_spans(args):
    """(start, end) of every major and minor solunar period of the JSON."""
    table = json.loads(run([*args, "--format", "json", "--figures", "solunar"]))
    spans = set()
    for row in table["rows"]:
        for kind in ["major", "minor"]:
            for span in row[f"solunar_{kind}"]:
                spans.add((kind, dt.datetime.fromisoformat(span["start_timestamp"]),
                           dt.datetime.fromisoformat(span["end_timestamp"])))
    return spans


def ics_solunar_spans(args, zone):
    """The calendar's solunar periods, as ics_instants reads them; None
    when the calendar is refused (a period ends after 3000 by the clock and
    by UT), where the zone's offset as a fixed --zone must be refused too."""
    done = subprocess.run([TOOL, *args, "--format", "ics", "--events", "solunar_major,solunar_minor"],
                          capture_output=True)
    if done.returncode != 0:
        hours = ZoneInfo(zone).utcoffset(dt.datetime(3000, 12, 31)).total_seconds() / 3600
        fixed = [*args[:args.index("--tz")], "--zone", f"{hours:g}", *args[args.index("--tz") + 2:]]
        refused = subprocess.run([TOOL, *fixed, "--format", "ics", "--events", "solunar_major,solunar_minor"],
                                 capture_output=True)
        check(f"{args}: solunar calendar refused only where a fixed zone is", refused.returncode != 0,
              done.stderr.decode())
        return None
    calendar, clock = calendar_of(args, "solunar_major,solunar_minor")
    return {(str(event["SUMMARY"]).split(" ")[1], rfc5545_instant(event["DTSTART"], clock),
             rfc5545_instant(event["DTEND"], clock)) for event in calendar.walk("VEVENT")}


for name, latitude, longitude, zone, year, month in CALENDARS:
    period = ["--whole-year"] if month is None else ["--month", str(month)]
    args = ["--latitude", latitude, "--longitude", longitude, "--tz", zone, "--year", str(year), *period]
    label = f"{name} {year}-{month or 'year'}"
    from_csv = csv_instants(args)
    from_ics = ics_instants(args)
    # The calendar lists every event; a row's cell holds one of a kind, so
    # the calendar may add a second of a kind within about a day (26 hours) of
    # the row's: a 25-hour day, the 48 hours of a repeated date.
    seconds_of_a_kind = {e for e in from_ics - from_csv
                         if any(k == e[0] and abs((t - e[1]).total_seconds()) < 93600 for k, t in from_csv)}
    check(f"{label}: calendar as RFC 5545 reads it", from_csv <= from_ics and from_csv
          and from_ics - from_csv == seconds_of_a_kind,
          f"only in the CSV {sorted(from_csv - from_ics)[:2]}, "
          f"only in the calendar {sorted(from_ics - from_csv - seconds_of_a_kind)[:2]}")
    from_json = json_solunar_spans(args)
    spans = ics_solunar_spans(args, zone)
    check(f"{label}: the calendar's VTIMEZONE as the tz database", not DISAGREEMENTS,
          f"{len(DISAGREEMENTS)} times, first {DISAGREEMENTS[:1]}")
    DISAGREEMENTS.clear()
    if spans is not None:
        check(f"{label}: solunar periods", from_json == spans and from_json,
              f"only in the JSON {sorted(from_json - spans)[:2]}, "
              f"only in the calendar {sorted(spans - from_json)[:2]}")

# JSON timestamps: strict RFC 3339, the event's instant, the offset with its
# seconds in its own field.
def timestamped(row):
    """(name, timestamp, date, time, offset) of every clock time of a row
    that has a timestamp: the events, solar noon, the crossings, and each
    end of the dark windows."""
    for key, value in row.items():
        if key.endswith("_timestamp") and value is not None:
            field = key[: -len("_timestamp")]
            yield key, value, row[field + "_date"], row[field + "_time"], row[field + "_utc_offset"]
    for span in row.get("dark_windows") or []:
        for end in ["start", "end"]:
            check("dark window's timestamp", end + "_timestamp" in span, str(span))
            yield (f"dark window {end}", span.get(end + "_timestamp"), span[end + "_date"], span[end + "_time"],
                   span.get(end + "_utc_offset"))


def check_timestamp(label, zone, value, date, time, offset_text):
    """A timestamp (None: missing; "": none to check): RFC 3339, the instant
    of its clock time and offset, and that offset zoneinfo's at the instant."""
    clock = dt.datetime.fromisoformat(date + "T" + time)
    instant = (clock - offset_of(offset_text)).replace(tzinfo=dt.timezone.utc)
    if value != "":
        check(f"{label}: RFC 3339", value is not None and RFC3339.match(value) is not None, value)
    if value:
        stamped = dt.datetime.fromisoformat(value.replace("Z", "+00:00"))
        check(f"{label}: its instant", stamped == instant, f"{value} for {instant}")
    expected = instant.astimezone(ZoneInfo(zone)).utcoffset()
    check(f"{label}: zoneinfo's offset", expected == offset_of(offset_text), f"{offset_text} against {expected}")


for zone, latitude, longitude, year, layout in [("Europe/Berlin", "52.52N", "13.405E", 1890, "day"),
                                                ("Europe/Berlin", "52.52N", "13.405E", 1890, "night"),
                                                ("Europe/Berlin", "52.52N", "13.405E", 2027, "night"),
                                                ("Asia/Kolkata", "22.5726N", "88.3639E", 1900, "day")]:
    table = json.loads(run(["--latitude", latitude, "--longitude", longitude, "--tz", zone, "--year", str(year),
                            "--month", "10", "--layout", layout, "--format", "json", "--sun-altitude", "6"]))
    stamps = [stamp for row in table["rows"] for stamp in timestamped(row)]
    stamps += [("phase", p.get("timestamp"), p["date"], p["time"], p.get("utc_offset"))
               for p in table["principal_phases"]]
    check(f"{zone} {year} {layout}: phases", len(table["principal_phases"]) >= 3)
    check(f"{zone} {year} {layout}: timestamps", len(stamps) > 100, str(len(stamps)))
    for name, value, date, time, offset_text in stamps:
        if offset_text is None:
            check(f"{zone} {year} {layout} {name} {date}: an offset", False)
            continue
        check_timestamp(f"{zone} {year} {layout} {name} {date}", zone, value, date, time, offset_text)

# The --phases file of a named zone: each phase's clock time with zoneinfo's
# offset at its instant.
phases = list(csv.DictReader(io.StringIO(run(["--latitude", "52.52N", "--longitude", "13.405E", "--tz",
                                              "Europe/Berlin", "--year", "2027", "--whole-year", "--format", "csv",
                                              "-o", os.devnull, "--phases", "-"]).decode())))
check("phases of a year", len(phases) > 48, str(len(phases)))
for phase in phases:
    check(f"--phases {phase['date']}: an offset", "utc_offset" in phase)
    if "utc_offset" in phase:
        check_timestamp(f"--phases {phase['date']}", "Europe/Berlin", "", phase["date"], phase["time"],
                        phase["utc_offset"])

for fault in FAULTS:
    print(fault)
sys.exit(1 if FAULTS else 0)
