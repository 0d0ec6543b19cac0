#!/usr/bin/env python3
"""No event lost, moved or invented under a named zone: velnor-table --tz
for a whole year, by day and by night, against the same site's --zone
tables at every offset the zone keeps and against PyEphem
(tools/accuracy/zone_events.py, which runs every zone of zone1970.tab).
A fixed sample: both hemispheres, daylight saving's changes at midnight
and in the small hours, offsets of half an hour and +14, the date line
crossed, a high latitude, and the sites where events were seen lost.
A row that really holds two events of one kind shows one: counted and
printed, not failed. Usage: zone_events_test.py TOOL"""

import multiprocessing
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "accuracy"))
import zone_events  # noqa: E402
import zone_tables  # noqa: E402

TOOL = sys.argv[1]
SITES = zone_tables.zone1970_sites()
# zone, year, site (None: the zone's own city in zone1970.tab)
SAMPLE = [
    ("America/New_York", 2027, None),         # a sunset at 19:59 EDT, 23:59 UT
    ("America/Chicago", 2027, None),
    ("Europe/London", 2027, (50.15, -5.07)),  # Falmouth: an astronomical dusk after midnight BST
    ("Europe/Berlin", 2050, None),
    ("Asia/Kolkata", 1950, None),             # +05:30: sunrise at 00:00 UT
    ("Asia/Tokyo", 1950, None),               # daylight saving of the years after the war
    ("Australia/Sydney", 2027, None),
    ("America/Santiago", 2050, None),         # its clocks change at midnight
    ("Pacific/Auckland", 2027, None),
    ("Pacific/Kiritimati", 2027, None),       # +14
    ("Pacific/Apia", 2011, None),             # 30 December skipped across the date line
    ("America/Nuuk", 2050, None),             # 64 N: the midsummer sunset near midnight
]
LISTED = 6


def main():
    tasks = [(TOOL, zone, *(site or SITES[zone]), year, True) for zone, year, site in SAMPLE]
    with multiprocessing.Pool(2) as pool:
        results = pool.map(zone_events.check_zone_year, tasks, chunksize=1)
    # Counts by finding and kind, then the first few of each zone-year.
    return 1 if zone_events.summary(results, LISTED, sys.stdout) else 0


if __name__ == "__main__":
    sys.exit(main())
