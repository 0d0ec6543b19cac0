#!/usr/bin/env python3
"""Checks velnor-table --positions against an independent reference,
PyEphem: every row's Sun and Moon altitude and azimuth (no refraction, the
Moon seen from the site) and the Moon's illumination, for a month at three
sites, and the rows' clock times under a named zone, with and without a
change of clocks. Usage: positions_test.py TOOL"""

import csv
import datetime
import io
import json
import math
import subprocess
import sys
from zoneinfo import ZoneInfo

import ephem

TOOL = sys.argv[1]
# The series place the Sun to 0.01 degree and the Moon to a few arcminutes,
# PyEphem's ellipsoid moves the Moon's parallax by 0.2'; one decimal printed.
SUN_DEG = 0.07
MOON_DEG = 0.15
# Near the zenith the azimuth turns fast: left out above this altitude.
AZIMUTH_UNTIL_DEG = 80
ILLUMINATED_POINTS = 0.5
FAULTS = []

SITES = [
    # name, latitude, longitude (east positive), zone, month, step
    ("Solent", 50.8, -1.1, 0, 6, 30),
    ("Sydney", -33.86, 151.21, 10, 1, 47),
    ("78 N", 78.22, 15.65, 1, 10, 240),
]


def run(*arguments):
    return subprocess.run([TOOL, *arguments], capture_output=True, check=True).stdout.decode()


def site_arguments(latitude, longitude):
    return ["--latitude", f"{abs(latitude)}{'N' if latitude >= 0 else 'S'}",
            "--longitude", f"{abs(longitude)}{'E' if longitude >= 0 else 'W'}"]


def angle_apart(a, b):
    return abs((a - b + 180) % 360 - 180)


def check_row(name, row, latitude, longitude, utc):
    o = ephem.Observer()
    o.lat, o.lon = str(latitude), str(longitude)
    o.pressure = 0
    o.date = ephem.Date(utc)
    for body, prefix, tolerance in ((ephem.Sun(), "sun", SUN_DEG), (ephem.Moon(), "moon", MOON_DEG)):
        body.compute(o)
        altitude = math.degrees(body.alt)
        if abs(float(row[prefix + "_altitude_deg"]) - altitude) > tolerance:
            FAULTS.append(f"{name} {row['date']} {row['time']} {prefix} altitude {row[prefix + '_altitude_deg']}, "
                          f"PyEphem {altitude:.2f}")
        if abs(altitude) < AZIMUTH_UNTIL_DEG and \
           angle_apart(float(row[prefix + "_azimuth_deg"]), math.degrees(body.az)) > tolerance / math.cos(body.alt):
            FAULTS.append(f"{name} {row['date']} {row['time']} {prefix} azimuth {row[prefix + '_azimuth_deg']}, "
                          f"PyEphem {math.degrees(body.az):.2f}")
        if prefix == "moon" and abs(float(row["moon_illuminated_percent"]) - 100 * body.moon_phase) > ILLUMINATED_POINTS:
            FAULTS.append(f"{name} {row['date']} {row['time']} illuminated {row['moon_illuminated_percent']}, "
                          f"PyEphem {100 * body.moon_phase:.2f}")


def fixed_offsets():
    for name, latitude, longitude, zone, month, step in SITES:
        text = run(*site_arguments(latitude, longitude), "--zone", str(zone), "--year", "2027", "--month", str(month),
                   "--format", "csv", "--positions", str(step))
        rows = list(csv.DictReader(io.StringIO(text)))
        first = datetime.datetime(2027, month, 1)
        days = ((first.replace(month=month % 12 + 1, year=2027 + month // 12)) - first).days
        if len(rows) != math.ceil(days * 1440 / step):
            FAULTS.append(f"{name}: {len(rows)} rows for {days} days at {step} min")
        for i, row in enumerate(rows):
            local = datetime.datetime.fromisoformat(row["date"] + "T" + row["time"])
            if local != first + datetime.timedelta(minutes=i * step):
                FAULTS.append(f"{name}: row {i} at {local}")
            check_row(name, row, latitude, longitude, local - datetime.timedelta(hours=zone))


def named_zone():
    """Berlin at an hour, a month without a change of clocks and the months
    of both changes: the rows run from the wall clock's midnight starting
    the month to the one ending it, every UT hour once between, each shown
    in the clock in force."""
    berlin = ZoneInfo("Europe/Berlin")
    for month in (3, 7, 10):
        text = run(*site_arguments(52.52, 13.405), "--tz", "Europe/Berlin", "--year", "2027", "--month", str(month),
                   "--format", "json", "--positions", "60")
        rows = json.loads(text)["positions"]
        start = datetime.datetime(2027, month, 1, tzinfo=berlin).astimezone(datetime.timezone.utc)
        end = datetime.datetime(2027 + month // 12, month % 12 + 1, 1, tzinfo=berlin).astimezone(datetime.timezone.utc)
        hours = int((end - start).total_seconds()) // 3600
        if len(rows) != hours:
            FAULTS.append(f"Berlin 2027-{month:02}: {len(rows)} rows, want {hours}")
        for i, row in enumerate(rows):
            want = (start + datetime.timedelta(hours=i)).astimezone(berlin)
            if (row["date"], row["time"]) != (want.date().isoformat(), want.strftime("%H:%M:%S")):
                FAULTS.append(f"Berlin row {i}: {row['date']} {row['time']}, want {want}")
                break
        middle = len(rows) // 2
        check_row("Berlin", rows[middle], 52.52, 13.405,
                  (start + datetime.timedelta(hours=middle)).replace(tzinfo=None))


def main():
    fixed_offsets()
    named_zone()
    for f in FAULTS[:40]:
        print(f)
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
