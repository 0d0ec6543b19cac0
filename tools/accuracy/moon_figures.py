#!/usr/bin/env python3
"""Measures velnor-table's --figures and --elevation against PyEphem 4.1.4,
with conventions matched: the Moon's upper transit (PyEphem's transit_time,
and its altitude then with pressure 0, i.e. without refraction), its
geocentric distance at each row's midnight, and how far --elevation 30
moves each sunrise (PyEphem's horizon lowered by the same dip). Prints the
Markdown table docs/accuracy.md quotes: median, 95th percentile and maximum
of |velnor - PyEphem| per latitude.
Usage: moon_figures.py TOOL [YEAR]"""

import csv
import datetime
import io
import math
import statistics
import subprocess
import sys

import ephem

TOOL = sys.argv[1]
YEAR = sys.argv[2] if len(sys.argv) > 2 else "2027"
LATITUDES = [0, 15, 30, 45, 55, 65, 78]
LONGITUDE_EAST = 10.0
DIP_ARCMIN = 1.76 * math.sqrt(30)


def rows(latitude, *extra):
    arguments = ["--latitude", f"{latitude}N", "--longitude", f"{LONGITUDE_EAST}E", "--zone", "0",
                 "--year", YEAR, "--whole-year", "--format", "csv", *extra]
    done = subprocess.run([TOOL, *arguments], capture_output=True, check=True)
    return list(csv.DictReader(io.StringIO(done.stdout.decode())))


def instant(date, time):
    return datetime.datetime.fromisoformat(date + "T" + time)


def observer(latitude, date, horizon_arcmin=None):
    o = ephem.Observer()
    o.lat, o.lon = str(latitude), str(LONGITUDE_EAST)
    o.pressure = 0
    o.date = ephem.Date(date)
    if horizon_arcmin is not None:
        o.horizon = str(horizon_arcmin / 60)
    return o


def summary(errors):
    errors = sorted(abs(e) for e in errors)
    if not errors:
        return "-", "-", "-"
    p95 = errors[min(len(errors) - 1, int(math.ceil(0.95 * len(errors))) - 1)]
    return statistics.median(errors), p95, errors[-1]


def measure(latitude):
    transit_s, altitude_deg, distance_km, shift_s = [], [], [], []
    for row in rows(latitude, "--figures", "moon-transit,moon-distance"):
        midnight = datetime.datetime.fromisoformat(row["date"])
        if row["moon_upper_transit_time"]:
            o = observer(latitude, midnight)
            moon = ephem.Moon()
            t = o.next_transit(moon)
            if t.datetime() < midnight + datetime.timedelta(days=1):
                got = instant(row["moon_upper_transit_date"], row["moon_upper_transit_time"])
                transit_s.append((got - t.datetime()).total_seconds())
                o.date = t
                moon.compute(o)
                altitude_deg.append(float(row["moon_upper_transit_altitude_deg"]) - math.degrees(moon.alt))
        moon = ephem.Moon()
        moon.compute(ephem.Date(midnight))
        distance_km.append(float(row["moon_distance_km"]) - moon.earth_distance * ephem.meters_per_au / 1000)
    standard = {r["date"]: r for r in rows(latitude)}
    for row in rows(latitude, "--elevation", "30"):
        before = standard[row["date"]]
        if not (row["sunrise_time"] and before["sunrise_time"]):
            continue
        got = (instant(row["sunrise_date"], row["sunrise_time"]) -
               instant(before["sunrise_date"], before["sunrise_time"])).total_seconds()
        if abs(got) > 3600:
            continue  # at 78 N a date with two sunrises, of which each table kept another
        midnight = datetime.datetime.fromisoformat(row["date"])
        try:
            low = observer(latitude, midnight, -50 - DIP_ARCMIN).next_rising(ephem.Sun(), use_center=True)
            std = observer(latitude, midnight, -50).next_rising(ephem.Sun(), use_center=True)
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            continue
        if not all(midnight <= t.datetime() < midnight + datetime.timedelta(days=1) for t in (low, std)):
            continue  # a sunrise of another date: the table's date has none of one kind
        shift_s.append(got - (low.datetime() - std.datetime()).total_seconds())
    return transit_s, altitude_deg, distance_km, shift_s


def main():
    print(f"| latitude | transit s | transit altitude ° | distance km | sunrise shift at 30 m, s |")
    print("|---|--:|--:|--:|--:|")
    for latitude in LATITUDES:
        cells = []
        for errors, digits in zip(measure(latitude), (0, 3, 0, 1)):
            median, p95, worst = summary(errors)
            cells.append(" / ".join(f"{v:.{digits}f}" if v != "-" else v for v in (median, p95, worst)))
        print(f"| {latitude}° N | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
