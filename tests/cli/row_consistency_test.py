#!/usr/bin/env python3
"""Every row of velnor-table's CSV with all --figures agrees with itself
under a named zone, by day and by night (tools/accuracy/row_consistency.py):
the states, azimuths, transits, solunar periods and day length are those
of the row's printed events on the row's own span, through daylight
saving's changes in both hemispheres and the date line's jumps. A figure
of a second event of a kind the row holds but does not print is counted
and printed, not failed.

And a day of 25 hours that holds two transits of the Moon says so: the
state `two` and the first of them, PyEphem's, as two dates found among
the zones' autumn changes pin it. Usage: row_consistency_test.py TOOL"""

import datetime
import os
import sys

import ephem

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "accuracy"))
import row_consistency  # noqa: E402
import zone_tables as zt  # noqa: E402

TOOL = sys.argv[1]
LISTED = 3
# The transit is good to a quarter of a minute (docs/accuracy.md).
TRANSIT_SECONDS = 30
# zone, date of its 25-hour day, transit, and the zone's city of zone1970.tab
TWO_TRANSITS = [
    ("America/Anchorage", datetime.date(2022, 11, 6), "moon_upper_transit", (61.2181, -149.9003)),
    ("America/Chicago", datetime.date(2040, 11, 4), "moon_lower_transit", (41.85, -87.65)),
]


def pyephem_transits(latitude, longitude, prefix, begin, end):
    """PyEphem's transits of the Moon (upper or lower) from begin to end."""
    observer = ephem.Observer()
    observer.lat, observer.lon, observer.pressure = str(latitude), str(longitude), 0
    search = observer.next_transit if prefix == "moon_upper_transit" else observer.next_antitransit
    found, t = [], begin
    while True:
        observer.date = zt.ephem_of(t)
        t = zt.unix_of(float(search(ephem.Moon())))
        if t >= end:
            return found
        found.append(t)
        t += 60


def two_transits(faults):
    for zone, date, prefix, (latitude, longitude) in TWO_TRANSITS:
        clock = zt.WallClock(zone)
        begin, end = clock.span(date)
        reference = pyephem_transits(latitude, longitude, prefix, begin, end)
        if end - begin <= zt.DAY or len(reference) != 2:
            faults.append(f"{zone} {date}: not a 25-hour day with two {prefix} by PyEphem: {reference}")
            continue
        rows = zt.run_csv(TOOL, latitude, longitude, ["--tz", zone], date.year, "day", "moon-transit", date.month)
        row = next(r for r in rows if zt.row_date(r) == date)
        printed = zt.printed_instant(row, prefix)
        if row[prefix + "_state"] != "two" or printed is None or abs(printed - reference[0]) > TRANSIT_SECONDS:
            faults.append(f"{zone} {date}: {prefix} '{row[prefix + '_time']}' state '{row[prefix + '_state']}', "
                          f"PyEphem's two at {zt.clock_text(reference[0], clock)} and "
                          f"{zt.clock_text(reference[1], clock)}")


def main():
    total = 0
    for case in row_consistency.CASES:
        found = row_consistency.check_case(TOOL, *case)
        total += row_consistency.report(f"{case[0]} ({case[3]} {case[4]})", found, LISTED, sys.stdout)
    faults = []
    two_transits(faults)
    print(f"two transits in a day: {len(faults)} faults")
    for text in faults:
        print("  " + text)
    return 1 if total or faults else 0

if __name__ == "__main__":
    sys.exit(main())
