#!/usr/bin/env python3
"""What a photographer and an angler ask of the calendar, read back with
Python's icalendar and csv: Lisbon's golden and blue hours as spans (two
of each a day in March, of a plausible length, titled, their times in the
description, at the CSV's start and end), the hours missing where an edge
is (Tromsø's polar night and midnight Sun: a state, no half-span), the
single crossing of -4 degrees naming both hours, one reminder per event,
any range of dates in every format, and identifiers that depend on the
event alone, not on the range asked.

usage: calendar_range_test.py VELNOR_TABLE"""

import csv
import datetime as dt
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

import icalendar

TOOL = sys.argv[1]
LISBON = ["--latitude", "38.72N", "--longitude", "9.14W", "--tz", "Europe/Lisbon"]
MARCH = ["--year", "2027", "--month", "3"]
HOURS = "golden_hour,blue_hour"
FAULTS = []


def check(name, condition, detail=""):
    if not condition:
        FAULTS.append(f"{name}: {detail}")


def run(*arguments):
    return subprocess.run([TOOL, *arguments], check=True, capture_output=True).stdout


def events(*arguments):
    return icalendar.Calendar.from_ical(run(*arguments, "--format", "ics")).walk("VEVENT")


def title(event):
    return str(event["SUMMARY"]).split(" \u2014 ")[0]


def stamp(row, field):
    return dt.datetime.fromisoformat(f"{row[field + '_date']}T{row[field + '_time']}{row[field + '_utc_offset']}")


# Lisbon's March: two golden hours and two blue hours a day, as spans.
march = events(*LISBON, *MARCH, "--events", HOURS)
by_day = {}
for event in march:
    start, end = event.decoded("DTSTART"), event.decoded("DTEND")
    minutes = (end - start).total_seconds() / 60
    by_day.setdefault(start.date(), []).append((title(event), minutes))
    low, high = (20, 90) if title(event) == "Golden hour" else (10, 40)
    check("March: a plausible length", low <= minutes <= high, f"{title(event)} {start} {minutes:.1f}")
    check("March: the times in the description",
          f"{start:%H:%M} to {end:%H:%M}" in str(event["DESCRIPTION"]), str(event["DESCRIPTION"]))
check("March: every date", len(by_day) == 31, str(len(by_day)))
for day, hours in sorted(by_day.items()):
    check(f"March {day}: two of each", sorted(t for t, _ in hours) == ["Blue hour"] * 2 + ["Golden hour"] * 2,
          str(hours))

# The spans are the CSV's start and end fields.
rows = list(csv.DictReader(io.StringIO(run(*LISBON, *MARCH, "--format", "csv", "--events", HOURS).decode())))
wanted = set()
for row in rows:
    for hour, name in [("golden_hour", "Golden hour"), ("blue_hour", "Blue hour")]:
        check("March: no state", row[hour + "_state"] == "", row[hour + "_state"])
        for part in ["morning", "evening"]:
            wanted.add((name, stamp(row, f"{hour}_{part}_start"), stamp(row, f"{hour}_{part}_end")))
got = {(title(e), e.decoded("DTSTART"), e.decoded("DTEND")) for e in march}
check("March: the calendar's spans are the CSV's", got == wanted and len(got) == 124,
      f"only in ics {sorted(got - wanted)[:2]}, only in CSV {sorted(wanted - got)[:2]}")
# The morning's blue hour ends where its golden hour begins, and the
# evening's golden hour where its blue hour begins: the same -4 degrees.
for row in rows:
    check("March: the hours meet at -4", stamp(row, "blue_hour_morning_end") == stamp(row, "golden_hour_morning_start")
          and stamp(row, "golden_hour_evening_end") == stamp(row, "blue_hour_evening_start"), row["date"])
crossings = {title(e) for e in events(*LISBON, *MARCH, "--sun-altitude", "blue-hour")}
check("the -4 crossing names both hours", crossings == {"Sunrise", "Sunset", "Blue hour ends, golden hour begins",
                                                        "Golden hour ends, blue hour begins"}, str(crossings))

# Tromsø: in the polar night the Sun never reaches +6 (no golden hour's
# upper edge), under the midnight Sun never sinks to -4; the state says so
# and no half-span is written.
TROMSO = ["--latitude", "69.65N", "--longitude", "18.96E", "--tz", "Europe/Oslo", "--year", "2027"]
for month, state in [("12", "down"), ("6", "up")]:
    table = json.loads(run(*TROMSO, "--month", month, "--format", "json", "--events", HOURS))
    states = {row["golden_hour_state"] for row in table["rows"]}
    check(f"Tromsø {month}: the golden hour's state", states == {state}, str(states))
    check(f"Tromsø {month}: no half-span", all(row["golden_hour_morning_start_date"] is None
                                                and row["golden_hour_morning_end_date"] is None
                                                for row in table["rows"]))
    spans = [e for e in events(*TROMSO, "--month", month, "--events", "golden_hour")]
    check(f"Tromsø {month}: no golden hour in the calendar", not spans, str(len(spans)))

# Helsinki's June: the evening's blue hour ends after midnight, by day
# on the next date, the same span as by night, the month's last included.
HELSINKI = ["--latitude", "60.17N", "--longitude", "24.94E", "--tz", "Europe/Helsinki", "--year", "2027",
            "--month", "6", "--format", "csv", "--events", "blue_hour"]
by_layout = {}
for layout in ["day", "night"]:
    by_layout[layout] = [tuple(row[f"blue_hour_evening_{end}_{part}"] for end in ("start", "end")
                               for part in ("date", "time"))
                         for row in csv.DictReader(io.StringIO(run(*HELSINKI, "--layout", layout).decode()))]
check("Helsinki: every evening's blue hour", all(all(span) for span in by_layout["day"]), str(by_layout["day"][:2]))
check("Helsinki: past midnight", sum(span[0] != span[2] for span in by_layout["day"]) > 20)
check("Helsinki: by day as by night", by_layout["day"] == by_layout["night"])

# --remind 30: one alarm per event, half an hour before it.
reminded = events(*LISBON, *MARCH, "--events", f"sunrise,sunset,{HOURS}", "--remind", "30")
alarms = [[a for a in e.subcomponents if a.name == "VALARM"] for e in reminded]
check("remind: one alarm per event", len(reminded) > 180 and all(len(a) == 1 for a in alarms), str(len(reminded)))
check("remind: displayed 30 minutes before", all(
    str(a[0]["ACTION"]) == "DISPLAY" and a[0].decoded("TRIGGER") == -dt.timedelta(minutes=30) for a in alarms))
check("no --remind: no alarm", all(not e.subcomponents for e in events(*LISBON, *MARCH)))

# Where: the place's name when a place is given.
placed = events("--place", "Lisbon", *MARCH)
check("LOCATION: the place's name", all(str(e["LOCATION"]).startswith("Lisbon") for e in placed),
      str(placed[0].get("LOCATION")))
check("GEO beside it", all(abs(e["GEO"].latitude - 38.72) < 0.1 for e in placed))

# Any range: its dates, in CSV, JSON and the text table, across a year's end.
RANGE = ["--from", "2027-03-15", "--to", "2027-05-14"]
dates = [row["date"] for row in csv.DictReader(io.StringIO(run(*LISBON, *RANGE, "--format", "csv").decode()))]
first = dt.date(2027, 3, 15)
check("range: CSV rows", dates == [str(first + dt.timedelta(days=i)) for i in range(61)], f"{len(dates)} rows")
period = json.loads(run(*LISBON, *RANGE, "--format", "json"))["period"]
check("range: JSON period", period == {"year": None, "month": None, "first_date": "2027-03-15",
                                       "last_date": "2027-05-14"}, str(period))
for layout in ["day", "night"]:
    text = run(*LISBON, "--from", "2027-12-30", "--to", "2028-01-02", "--layout", layout).decode()
    table_rows = [line[:10] for line in text.split("\r\n") if line[:4].isdigit()]
    check(f"range: the text table by {layout}", table_rows == ["2027/12/30", "2027/12/31", "2028/01/01",
                                                              "2028/01/02"], str(table_rows))
    month = run(*LISBON, "--year", "2027", "--month", "12", "--layout", layout).decode()
    check(f"range: the month's heading by {layout}", text.split("2027/12/30")[0] == month.split("2027/12/01")[0])

# April's identifiers: the same in a second run and in a range over it.
def april_uids(*period):
    found = {}
    for event in events(*LISBON, *period, "--events", f"sunrise,sunset,civil_dawn,moon_transit,solunar_major,"
                                                      f"full_moon,{HOURS}"):
        start = event.decoded("DTSTART")
        if start.month == 4 and start.year == 2027:
            found[(title(event), start)] = str(event["UID"])
    return found


april = april_uids("--year", "2027", "--month", "4")
check("UIDs: a second run", april == april_uids("--year", "2027", "--month", "4"))
check("UIDs: unique", len(set(april.values())) == len(april) > 8 * 30, str(len(april)))
in_range = april_uids("--from", "2027-03-01", "--to", "2027-05-31")
check("UIDs: March to May holds April's", in_range == april,
      f"{len(in_range)} against {len(april)}: "
      f"{[(k, v, april.get(k)) for k, v in in_range.items() if april.get(k) != v][:2]}")

# A batch takes the range: each site's file is its single run's, byte for byte.
folder = tempfile.mkdtemp(prefix="velnor-range-")
sites = os.path.join(folder, "sites.csv")
with open(sites, "w", encoding="utf-8") as out:
    out.write("name,latitude,longitude,tz\nlisbon,38.72N,9.14W,Europe/Lisbon\ntromso,69.65N,18.96E,Europe/Oslo\n")
os.mkdir(os.path.join(folder, "out"))
BATCH = ["--from", "2027-12-30", "--days", "4", "--format", "ics", "--events", f"sunrise,{HOURS}", "--remind", "5"]
run("--sites", sites, *BATCH, "-o", os.path.join(folder, "out") + "/")
for name, site in [("lisbon", LISBON), ("tromso", ["--latitude", "69.65N", "--longitude", "18.96E", "--tz",
                                                  "Europe/Oslo"])]:
    with open(os.path.join(folder, "out", name + ".ics"), "rb") as written:
        check(f"batch {name}: the single run's bytes", written.read() == run(*site, *BATCH))
shutil.rmtree(folder)

for fault in FAULTS:
    print(fault)
sys.exit(1 if FAULTS else 0)
