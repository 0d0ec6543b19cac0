#!/usr/bin/env python3
"""Measures velnor-table --ephemeris precise's rises, sets and twilights
and the planets' (--planets all) rises, transits and sets against
PyEphem 4.1.4 under its conventions: pressure 0 and an explicit
horizon, the upper limb of the Sun or the Moon 34' below it for rise and
set (PyEphem's topocentric place and semi-diameter), the Sun's centre at
-6, -12 and -18 degrees for the twilights. One site at 40 N, 105 W, UT
(--zone 0), a month in `step` years' Januaries and Julys. Times on UT;
velnor prints whole seconds, so half a second of the difference is its
rounding.

Usage: precise_events.py TOOL [--years FIRST LAST] [--step N] [--check]
Prints per event: count, median, 95th percentile and maximum of
|velnor - PyEphem| in seconds. With --check, exits 1 when a limit is
passed."""

import csv
import datetime
import io
import subprocess
import sys

import ephem

from precise_figures import report, sampled_years

LATITUDE, LONGITUDE_WEST = 40.0, 105.0
# name: (body, rising, horizon, use_center); the stated limits, seconds.
EVENTS = {
    "sunrise": ("sun", True, "-0:34", False),
    "sunset": ("sun", False, "-0:34", False),
    "moonrise": ("moon", True, "-0:34", False),
    "moonset": ("moon", False, "-0:34", False),
    "civil_dawn": ("sun", True, "-6", True),
    "civil_dusk": ("sun", False, "-6", True),
    "nautical_dawn": ("sun", True, "-12", True),
    "nautical_dusk": ("sun", False, "-12", True),
    "astronomical_dawn": ("sun", True, "-18", True),
    "astronomical_dusk": ("sun", False, "-18", True),
}
# And each planet's rise, transit and set (--planets all): rising True,
# False, or None for the transit.
for _planet in ("mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"):
    EVENTS[f"{_planet}_rise"] = (_planet, True, "-0:34", False)
    EVENTS[f"{_planet}_transit"] = (_planet, None, "-0:34", False)
    EVENTS[f"{_planet}_set"] = (_planet, False, "-0:34", False)
LIMITS = {"sun": 5, "moon": 10}
PLANET_LIMIT = 60


def velnor_events(tool, year, month):
    out = subprocess.run(
        [tool, "--latitude", f"{LATITUDE}N", "--longitude", f"{LONGITUDE_WEST}W", "--zone", "0",
         "--year", str(year), "--month", str(month), "--format", "csv", "--ephemeris", "precise",
         "--planets", "all"],
        check=True, capture_output=True, text=True).stdout
    for row in csv.DictReader(io.StringIO(out)):
        for name in EVENTS:
            d, t = row.get(f"{name}_date"), row.get(f"{name}_time")
            if d and t:
                yield name, datetime.datetime.strptime(f"{d} {t}", "%Y-%m-%d %H:%M:%S")


def pyephem_near(name, when):
    body_name, rising, horizon, use_center = EVENTS[name]
    obs = ephem.Observer()
    obs.lat, obs.lon = str(LATITUDE), str(-LONGITUDE_WEST)
    obs.elevation, obs.pressure, obs.horizon = 0, 0, horizon
    obs.date = ephem.Date(when - datetime.timedelta(hours=2))
    body = getattr(ephem, body_name.capitalize())()
    if rising is None:
        return obs.next_transit(body).datetime()
    search = obs.next_rising if rising else obs.next_setting
    return search(body, use_center=use_center).datetime()


def main():
    args = sys.argv[1:]
    tool = args.pop(0)
    y0, y1, step = sampled_years(args, 25)
    errors = {name: [] for name in EVENTS}
    for year in range(y0, y1 + 1, step):
        for month in (1, 7):
            for name, when in velnor_events(tool, year, month):
                errors[name].append(abs((when - pyephem_near(name, when)).total_seconds()))
    failures = []
    for name, errs in errors.items():
        limit = LIMITS.get(EVENTS[name][0], PLANET_LIMIT)
        report(name, [(None, e) for e in errs], {name: {"max": limit}}, failures)
    if "--check" in args and failures:
        print("\n".join(failures), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
