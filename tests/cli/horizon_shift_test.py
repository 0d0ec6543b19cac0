#!/usr/bin/env python3
"""Checks how far --elevation, --pressure and --temperature move
velnor-table's sunrises and sunsets against an independent reference,
PyEphem: for every date of a month at sea level, at a latitude of 65 N and
on the equator, the shift of each time from the standard table's must match
the shift PyEphem gives for the same change of the rising altitude.
Usage: horizon_shift_test.py TOOL"""

import csv
import datetime
import io
import math
import subprocess
import sys

import ephem

TOOL = sys.argv[1]
# Both sides round to the second: each shift is the difference of two
# rounded times (1 s). The table's times come from parabolas through hourly
# altitudes, whose slope at a crossing is a few parts in a hundred from the
# true one where the Sun rises slantwise: so a further 4 % of the shift.
TOLERANCE_SECONDS = 1.5
TOLERANCE_FRACTION = 0.04
FAULTS = []

SITES = [
    # name, latitude, longitude (east positive), month
    ("Solent, June", 50.8, -1.1, 6),
    ("Solent, December", 50.8, -1.1, 12),
    ("65 N, March", 65.0, 20.0, 3),
    ("equator, September", 0.0, -30.0, 9),
]
CHANGES = [
    # options, PyEphem's horizon for the Sun's upper limb, arcminutes of
    # geometric altitude: the standard -50' less the dip, or with the 34' of
    # refraction scaled by (P/1010) * (283/(273+T)).
    (["--elevation", "30"], -50 - 1.76 * math.sqrt(30)),
    (["--elevation", "2.5"], -50 - 1.76 * math.sqrt(2.5)),
    (["--pressure", "1040", "--temperature", "-25"], -16 - 34 * (1040 / 1010) * (283 / 248)),
    (["--pressure", "700", "--temperature", "25"], -16 - 34 * (700 / 1010) * (283 / 298)),
]


def table(latitude, longitude, month, extra):
    arguments = ["--latitude", str(latitude), "--longitude", f"{abs(longitude)}{'E' if longitude >= 0 else 'W'}", "--zone", "0",
                 "--year", "2027", "--month", str(month), "--format", "csv", *extra]
    done = subprocess.run([TOOL, *arguments], capture_output=True, check=True)
    rows = {}
    for row in csv.DictReader(io.StringIO(done.stdout.decode())):
        for event in ("sunrise", "sunset"):
            if row[event + "_date"]:
                rows[(row["date"], event)] = datetime.datetime.fromisoformat(
                    row[event + "_date"] + "T" + row[event + "_time"])
    return rows


def pyephem_time(latitude, longitude, date, event, horizon_arcmin):
    observer = ephem.Observer()
    observer.lat = str(latitude)
    observer.lon = str(longitude)
    observer.pressure = 0  # the horizon below carries the refraction
    observer.horizon = str(horizon_arcmin / 60)
    observer.date = ephem.Date(date)
    sun = ephem.Sun()
    find = observer.next_rising if event == "sunrise" else observer.next_setting
    return find(sun, use_center=True).datetime()


def main():
    checked = 0
    worst = 0
    for name, latitude, longitude, month in SITES:
        standard = table(latitude, longitude, month, [])
        for extra, horizon in CHANGES:
            changed = table(latitude, longitude, month, extra)
            for (date, event), before in standard.items():
                if (date, event) not in changed:
                    continue
                after = changed[(date, event)]
                midnight = datetime.datetime.fromisoformat(date)
                want = (pyephem_time(latitude, longitude, midnight, event, horizon) -
                        pyephem_time(latitude, longitude, midnight, event, -50)).total_seconds()
                got = (after - before).total_seconds()
                checked += 1
                worst = max(worst, abs(got - want) / max(abs(want), 1))
                if abs(got - want) > TOLERANCE_SECONDS + TOLERANCE_FRACTION * abs(want):
                    FAULTS.append(f"{name} {' '.join(extra)} {date} {event}: moved {got:+.0f} s, "
                                  f"PyEphem {want:+.1f} s")
    if checked < 200:
        FAULTS.append(f"only {checked} times compared")
    print(f"{checked} times compared, worst {100 * worst:.1f} % of the shift")
    for fault in FAULTS:
        print(fault)
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
