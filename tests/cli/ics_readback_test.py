#!/usr/bin/env python3
"""Reads velnor-table's --format ics back with an independent parser
(Python's icalendar) and checks every event's instant against the CSV of
the same run: Berlin 2027 under --tz Europe/Berlin (both sides of both
change-overs) and at a fixed --zone. Usage: ics_readback_test.py TOOL"""

import csv
import datetime
import io
import json
import os
import subprocess
import tempfile
import sys

import icalendar

TOOL = sys.argv[1]
SITE = ["--latitude", "52.52N", "--longitude", "13.405E", "--year", "2027", "--whole-year"]
EVENTS = "sunrise,sunset,moonrise,civil_dusk"
FAULTS = []


def run(*arguments):
    done = subprocess.run([TOOL, *SITE, *arguments], capture_output=True, check=True)
    return done.stdout


def offset(text):
    sign = -1 if text[0] == "-" else 1
    hours, minutes = text[1:].split(":")[:2]
    return datetime.timedelta(hours=sign * int(hours), minutes=sign * int(minutes))


def csv_instants(zone_arguments, zoned):
    """(event, instant) of every event of the CSV, the instants in UT."""
    rows = csv.DictReader(io.StringIO(run(*zone_arguments, "--format", "csv", "--events", EVENTS).decode()))
    instants = set()
    for row in rows:
        for event in EVENTS.split(","):
            if not row[event + "_date"]:
                continue
            local = datetime.datetime.fromisoformat(row[event + "_date"] + "T" + row[event + "_time"])
            ahead = offset(row[event + "_utc_offset"]) if zoned else datetime.timedelta(hours=1)
            instants.add((event, (local - ahead).replace(tzinfo=datetime.timezone.utc)))
    return instants


def calendar(zone_arguments):
    return icalendar.Calendar.from_ical(run(*zone_arguments, "--format", "ics", "--events", EVENTS))


def ics_instants(cal):
    instants = set()
    for event in cal.walk("VEVENT"):
        start = event.decoded("DTSTART")
        title = str(event["SUMMARY"]).split(" \u2014 ")[0].lower().replace(" ", "_")
        instants.add((title, start.astimezone(datetime.timezone.utc)))
    return instants


def check(name, condition, detail=""):
    if not condition:
        FAULTS.append(f"{name}: {detail}")


for label, zone_arguments, zoned in [("tz", ["--tz", "Europe/Berlin"], True), ("zone", ["--zone", "1"], False)]:
    cal = calendar(zone_arguments)
    from_csv = csv_instants(zone_arguments, zoned)
    from_ics = ics_instants(cal)
    check(f"{label}: events", from_csv == from_ics,
          f"only in CSV {sorted(from_csv - from_ics)[:3]}, only in ics {sorted(from_ics - from_csv)[:3]}")
    check(f"{label}: a year of events", len(from_ics) > 4 * 360, str(len(from_ics)))
    starts = [e["DTSTART"] for e in cal.walk("VEVENT")]
    if zoned:
        check("tz: VTIMEZONE", [str(z["TZID"]) for z in cal.walk("VTIMEZONE")] == ["Europe/Berlin"])
        check("tz: every DTSTART has the TZID", all(s.params.get("TZID") == "Europe/Berlin" for s in starts))
        # Both sides of each change-over: a sunrise at +01:00 and at +02:00.
        offsets = {e.decoded("DTSTART").utcoffset() for e in cal.walk("VEVENT")}
        check("tz: both offsets", offsets == {datetime.timedelta(hours=1), datetime.timedelta(hours=2)}, str(offsets))
    else:
        check("zone: no VTIMEZONE", not cal.walk("VTIMEZONE"))
        check("zone: every DTSTART in UT", all(s.dt.utcoffset() == datetime.timedelta(0) for s in starts))
    # Each instant a minute long, which every client's day view shows.
    check(f"{label}: instants a minute long", all(
        "DURATION" not in e and e.decoded("DTEND") - e.decoded("DTSTART") == datetime.timedelta(minutes=1)
        for e in cal.walk("VEVENT")))
    check(f"{label}: where", all(str(e["LOCATION"]) == "52.52N 13.405E" and (e["GEO"].latitude, e["GEO"].longitude) == (52.52, 13.405)
                                 for e in cal.walk("VEVENT")))
    uids = [str(e["UID"]) for e in cal.walk("VEVENT")]
    check(f"{label}: UIDs unique", len(uids) == len(set(uids)))
    again = [str(e["UID"]) for e in calendar(zone_arguments).walk("VEVENT")]
    check(f"{label}: UIDs stable", uids == again)

# The default is sunrise and sunset.
default = icalendar.Calendar.from_ical(run("--tz", "Europe/Berlin", "--format", "ics"))
titles = {str(e["SUMMARY"]).split(" \u2014 ")[0] for e in default.walk("VEVENT")}
check("default events", titles == {"Sunrise", "Sunset"}, str(titles))

# The crossings of --sun-altitude as events, titled as a person reads them,
# at the CSV's instants (its date, time and offset).
CROSSING_TITLES = {("+6", "morning"): "Golden hour ends", ("+6", "evening"): "Golden hour begins",
                   ("-4", "morning"): "Blue hour ends, golden hour begins",
                   ("-4", "evening"): "Golden hour ends, blue hour begins",
                   ("-12.5", "morning"): "Sun rises through -12.5\u00b0",
                   ("-12.5", "evening"): "Sun sets through -12.5\u00b0"}
for layout in ["day", "night"]:
    crossing_args = ["--tz", "Europe/Berlin", "--layout", layout, "--sun-altitude", "golden-hour,blue-hour,-12.5"]
    rows = csv.DictReader(io.StringIO(run(*crossing_args, "--format", "csv").decode()))
    wanted = set()
    for row in rows:
        for (altitude, part), title in CROSSING_TITLES.items():
            field = f"sun_altitude_{altitude}_{part}"
            if row[field + "_date"]:
                local = datetime.datetime.fromisoformat(row[field + "_date"] + "T" + row[field + "_time"])
                instant = (local - offset(row[field + "_utc_offset"])).replace(tzinfo=datetime.timezone.utc)
                wanted.add((title, instant))
    events = icalendar.Calendar.from_ical(run(*crossing_args, "--format", "ics")).walk("VEVENT")
    got = {(str(e["SUMMARY"]).split(" \u2014 ")[0], e.decoded("DTSTART").astimezone(datetime.timezone.utc))
           for e in events}
    crossings = {item for item in got if item[0] not in ("Sunrise", "Sunset")}
    check(f"{layout}: crossings as events", crossings == wanted and len(wanted) > 6 * 360,
          f"{len(crossings)} against {len(wanted)}; only in ics {sorted(crossings - wanted)[:2]}, "
          f"only in CSV {sorted(wanted - crossings)[:2]}")
    check(f"{layout}: sunrise and sunset beside them", {t for t, _ in got} - set(CROSSING_TITLES.values()) ==
          {"Sunrise", "Sunset"})

# By night the moon-free dark windows' beginnings and ends are events at
# the JSON's instants (at 52.5 N no window reaches the rows' noon).
dark_args = ["--tz", "Europe/Berlin", "--layout", "night"]
dark_json = json.loads(run(*dark_args, "--format", "json"))
wanted = set()
for row in dark_json["rows"]:
    for span in row["dark_windows"]:
        for end, title in [("start", "Moon-free darkness begins"), ("end", "Moon-free darkness ends")]:
            check("dark windows inside the night", span[end + "_time"] != "12:00:00", str(span))
            wanted.add((title, datetime.datetime.fromisoformat(span[end + "_timestamp"])))
events = icalendar.Calendar.from_ical(run(*dark_args, "--format", "ics", "--events",
                                          "dark_window_begins,dark_window_ends")).walk("VEVENT")
got = {(str(e["SUMMARY"]).split(" \u2014 ")[0], e.decoded("DTSTART")) for e in events}
check("dark windows as events", got == wanted and len(wanted) > 40,
      f"{len(got)} against {len(wanted)}: only in ics {sorted(got - wanted)[:2]}, only in JSON {sorted(wanted - got)[:2]}")

# A solunar period's and a Moon transit's identifier is the same in a
# month's calendar and in the year's: it depends on the site, the kind and
# the instant only, not on which neighbouring periods the file holds.
def uids_by_event(*arguments):
    events = icalendar.Calendar.from_ical(
        run(*arguments, "--format", "ics", "--events", "solunar_major,solunar_minor,moon_transit")).walk("VEVENT")
    return {(str(e["SUMMARY"]), e.decoded("DTSTART")): str(e["UID"]) for e in events}


for layout in ["day", "night"]:
    year = uids_by_event("--tz", "Europe/Berlin", "--layout", layout)
    check(f"{layout}: solunar UIDs unique", len(set(year.values())) == len(year) > 4 * 360, str(len(year)))
    for month in ["1", "3", "10", "12"]:
        SITE[-1:] = ["--month", month]
        chosen = uids_by_event("--tz", "Europe/Berlin", "--layout", layout)
        SITE[-2:] = ["--whole-year"]
        differing = [(key, uid, year.get(key)) for key, uid in chosen.items() if year.get(key) != uid]
        check(f"{layout} month {month}: the year's UIDs", chosen and not differing, str(differing[:2]))

# An event the calendar cannot date (after the year 3000) is refused in one
# line as input the calendar cannot hold (2, not the file error's 1), and
# no file is left.
for zone_arguments in [["--zone", "-10"], ["--tz", "Pacific/Honolulu", "--layout", "night"]]:
    target = os.path.join(tempfile.mkdtemp(prefix="velnor-ics-"), "3000.ics")
    done = subprocess.run([TOOL, "--latitude", "21.3N", "--longitude", "157.86W", *zone_arguments, "--year", "3000",
                           "--month", "12", "--format", "ics", "--events", "sunrise,sunset", "-o", target],
                          capture_output=True, text=True)
    check(f"3000 {zone_arguments}: refused", done.returncode == 2 and done.stderr.count("\n") == 1
          and "3000" in done.stderr, f"{done.returncode} {done.stderr!r}")
    check(f"3000 {zone_arguments}: no file", not os.path.exists(target))

for fault in FAULTS:
    print(fault)
sys.exit(1 if FAULTS else 0)
