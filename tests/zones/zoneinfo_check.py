#!/usr/bin/env python3
"""Checks velnor-table --tz against an independent conversion: for zones
in the months in which their clocks change, in years after 2037 (where
only the zone file's closing rule gives the changes), across Apia's
skipped day (2011-2012) and Kiritimati's (1995), and in Berlin's local
mean time (1890), every event equals the instant of the --zone table at
the offset in force at it, converted with Python's zoneinfo (the system's
tz database read by other code than ours), to the second: the same clock
date, time and offset.

By day each row is a date of the zone's clock, so the --tz rows of a month
must hold every such event whose converted date falls in it (one of a kind
a date: where a date holds two, another of its kind stands in its cell),
and no other. By night every event must be one of them, between clock noon
of its night's date and clock noon of the next.

The tables come from --sites batches, one per period and layout, whose
files are what single runs write (site_batch_test.py checks that): the
--zone years of all sites at each offset in one process per year, the --tz months of
all sites in one process per month, a third fewer processes than a run
per table.

usage: zoneinfo_check.py VELNOR_TABLE SCRATCH_FOLDER
"""
import csv
import datetime as dt
import os
import shutil
import subprocess
import sys
import tempfile
from zoneinfo import ZoneInfo

# name, latitude, longitude, zone, year, months: the change-over months
# (Phoenix and Kiritimati keep one offset in 2027; their months are
# checked all the same).
SITES = [
    ("Berlin", "52.52N", "13.405E", "Europe/Berlin", 2027, (3, 10)),
    ("New York", "40.7128N", "74.006W", "America/New_York", 2027, (3, 11)),
    ("Auckland", "36.8485S", "174.7633E", "Pacific/Auckland", 2027, (4, 9)),
    ("Lord Howe Island", "31.5553S", "159.0821E", "Australia/Lord_Howe", 2027, (4, 10)),
    ("Phoenix", "33.4484N", "112.074W", "America/Phoenix", 2027, (3, 11)),
    ("Kiritimati", "1.87N", "157.43W", "Pacific/Kiritimati", 2027, (1, 12)),
    ("Berlin", "52.52N", "13.405E", "Europe/Berlin", 2050, (3, 7, 10)),
    ("Sydney", "33.8688S", "151.2093E", "Australia/Sydney", 2061, (4, 6, 10)),
    ("Santiago", "33.4489S", "70.6693W", "America/Santiago", 2045, (4, 7, 9)),
    ("Apia", "13.8333S", "171.75W", "Pacific/Apia", 2011, (12,)),
    ("Apia", "13.8333S", "171.75W", "Pacific/Apia", 2012, (1, 7)),
    ("Kiritimati", "1.87N", "157.43W", "Pacific/Kiritimati", 1995, (1,)),
    ("Kiritimati", "1.87N", "157.43W", "Pacific/Kiritimati", 1994, (12,)),
    ("Berlin", "52.52N", "13.405E", "Europe/Berlin", 1890, (6,)),
]


def run_batch(tool, scratch, sites, period):
    """The CSV rows of each site of `sites` ({key: (latitude, longitude,
    clock column, clock)}) for the `period` arguments, by one --sites run."""
    folder = tempfile.mkdtemp(dir=scratch)
    try:
        names = {key: f"s{number}" for number, key in enumerate(sites)}
        with open(os.path.join(folder, "sites.csv"), "w", newline="") as f:
            writer = csv.writer(f)
            writer.writerow(["name", "latitude", "longitude", "zone", "tz"])
            for key, (latitude, longitude, column, clock) in sites.items():
                writer.writerow([names[key], latitude, longitude, clock if column == "zone" else "",
                                 clock if column == "tz" else ""])
        out = os.path.join(folder, "out")
        os.mkdir(out)
        run = subprocess.run([tool, "--sites", os.path.join(folder, "sites.csv"), *period, "--format", "csv",
                              "-o", out, "--jobs", "4"], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"FAIL {' '.join(period)}: exit {run.returncode}: {run.stderr}")
        rows = {}
        for key, name in names.items():
            with open(os.path.join(out, name + ".csv"), newline="") as f:
                rows[key] = list(csv.DictReader(f))
        return rows
    finally:
        shutil.rmtree(folder, ignore_errors=True)


EVENTS = ["moonrise", "moonset", "sunrise", "sunset", "civil_dawn", "civil_dusk", "nautical_dawn",
          "nautical_dusk", "astronomical_dawn", "astronomical_dusk"]


def kinds_of(rows):
    """The table's event columns; its figures' dated fields are not events."""
    return [kind for kind in EVENTS if kind + "_date" in rows[0]]


def zone_offsets(zone_name, year):
    """The offsets, seconds, the zone's clock shows in the years around `year`."""
    zone = ZoneInfo(zone_name)
    start = dt.datetime(year - 1, 1, 1, 12, tzinfo=dt.timezone.utc)
    return sorted({int((start + dt.timedelta(hours=6 * i)).astimezone(zone).utcoffset().total_seconds())
                   for i in range(4 * 366 * 3)})


def zone_text(seconds):
    """The offset as --zone takes it: hours, exactly as the tool's named zone asks."""
    return repr(seconds / 3600)


def utc_events(tool, scratch):
    """{(latitude, longitude): [(kind, instant)]}: every event of the --zone
    tables of each site's year and the years either side, at each offset its
    zone shows, whose instant has that offset in force."""
    years = {}
    for _, latitude, longitude, zone_name, year, _ in SITES:
        for offset in zone_offsets(zone_name, year):
            for y in (year - 1, year, year + 1):
                years.setdefault((y, offset), {})[(latitude, longitude, offset)] = (
                    latitude, longitude, "zone", zone_text(offset))
    zones = {(latitude, longitude): ZoneInfo(zone_name) for _, latitude, longitude, zone_name, _, _ in SITES}
    events = {}
    for (year, offset), sites in sorted(years.items()):
        for (latitude, longitude, _), rows in run_batch(tool, scratch, sites,
                                                       ["--year", str(year), "--whole-year"]).items():
            zone = zones[(latitude, longitude)]
            for row in rows:
                for kind in kinds_of(rows):
                    if row[kind + "_date"]:
                        clock = dt.datetime.fromisoformat(row[kind + "_date"] + "T" + row[kind + "_time"])
                        instant = clock.replace(tzinfo=dt.timezone(dt.timedelta(seconds=offset)))
                        if int(instant.astimezone(zone).utcoffset().total_seconds()) == offset:
                            events.setdefault((latitude, longitude), []).append((kind, instant))
    return events


def zone_tables(tool, scratch):
    """{(site, month, layout): rows} of each site's --tz months by day and by night."""
    months = {}
    for site in SITES:
        _, latitude, longitude, zone_name, year, site_months = site
        for month in site_months:
            months.setdefault((year, month), {})[site] = (latitude, longitude, "tz", zone_name)
    tables = {}
    for (year, month), sites in sorted(months.items()):
        for layout in ("day", "night"):
            period = ["--year", str(year), "--month", str(month), "--layout", layout]
            for site, rows in run_batch(tool, scratch, sites, period).items():
                tables[(site, month, layout)] = rows
    return tables


def offset_text(offset):
    seconds = int(offset.total_seconds())
    sign = "-" if seconds < 0 else "+"
    seconds = abs(seconds)
    text = f"{sign}{seconds // 3600:02d}:{seconds // 60 % 60:02d}"
    return text + (f":{seconds % 60:02d}" if seconds % 60 else "")


def converted(kind, instant, zone):
    local = instant.astimezone(zone)
    return (kind, local.strftime("%Y-%m-%d"), local.strftime("%H:%M:%S"), offset_text(local.utcoffset()))


def table_events(rows):
    return [(kind, row[kind + "_date"], row[kind + "_time"], row[kind + "_utc_offset"])
            for row in rows for kind in kinds_of(rows) if row[kind + "_date"]]


def night_strays(rows):
    """Events of a night outside clock noon of its date to clock noon of the next."""
    strays = []
    for row in rows:
        start = dt.datetime.fromisoformat(row["night"] + "T12:00:00")
        for kind in kinds_of(rows):
            if row[kind + "_date"]:
                clock = dt.datetime.fromisoformat(row[kind + "_date"] + "T" + row[kind + "_time"])
                if not start <= clock < start + dt.timedelta(days=1):
                    strays.append((row["night"], kind, str(clock)))
    return strays


def check_site(site, events, tables):
    name, latitude, longitude, zone_name, year, months = site
    zone = ZoneInfo(zone_name)
    all_converted = {converted(kind, instant, zone) for kind, instant in events[(latitude, longitude)]}
    failures = []
    for month in months:
        label = f"{name} {zone_name} {year}-{month:02d}"
        by_day = table_events(tables[(site, month, "day")])
        expected = sorted(event for event in all_converted if event[1].startswith(f"{year:04d}-{month:02d}-"))
        cells = {(event[0], event[1]) for event in by_day}
        missing = sorted(e for e in set(expected) - set(by_day) if (e[0], e[1]) not in cells)[:5]
        extra = sorted(set(by_day) - set(expected))[:5]
        if missing or extra:
            failures.append(f"{label} by day: not in the table {missing}, not converted {extra}")
        night_rows = tables[(site, month, "night")]
        by_night = table_events(night_rows)
        stray = [e for e in by_night if e not in all_converted]
        if stray or not by_night:
            failures.append(f"{label} by night: not converted {stray[:5]}")
        outside = night_strays(night_rows)
        if outside:
            failures.append(f"{label} by night: outside their nights {outside[:5]}")
        print(f"{label}: {len(by_day)} events by day, {len(by_night)} by night")
    return failures


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tool, scratch = sys.argv[1], sys.argv[2]
    events = utc_events(tool, scratch)
    tables = zone_tables(tool, scratch)
    failures = []
    for site in SITES:
        failures += check_site(site, events, tables)
    for failure in failures:
        print("FAIL " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
