#!/usr/bin/env python3
"""Whether every row of velnor-table's CSV with all --figures agrees with
itself: the figures beside the events must be those of the row's own
events, on the row's own span of time (its clock date by day, the wall
clock's noon to noon by night), however long a change of clocks or a jump
across the date line makes it.

For each row:
- every printed event, solar noon and Moon transit falls within the row;
- a pair's state is empty when both of the pair are printed, `crosses`
  when one is, `up`, `down` or `crosses` when neither is;
- an azimuth stands exactly where its event is printed;
- a transit's state is `none` exactly when it has no time, and `two` only
  in a row longer than 24 hours;
- the minor solunar periods are an hour centred on the row's printed
  moonrise and moonset (or, counted apart as "second", on another the row
  holds, PyEphem's Moon on the horizon then, where it prints one of two), the major ones two hours centred on its printed
  transits (one more when a transit's state is `two`);
- by day, the day length is the Sun's time up in the row from its
  printed sunrise and sunset (24:00:00 or the row's length when the
  state is `up`, 00:00:00 when `down`); by night, the night's date's day
  length and solar noon are the by-day table's.

The sites are clocks that change: daylight saving in both hemispheres
and jumps across the date line.

Usage (run by hand, a few seconds):
  row_consistency.py TOOL [--cases NAME,NAME] [--list N]
"""

import argparse
import collections
import sys

import zone_tables as zt
from zone_tables import compare

# name, latitude, longitude east, zone, year, month (None: the whole year)
CASES = [
    ("Berlin", 52.52, 13.405, "Europe/Berlin", 2028, None),
    ("Tromso", 69.65, 18.96, "Europe/Oslo", 2027, None),
    ("Sydney", -33.87, 151.21, "Australia/Sydney", 2027, None),
    ("Santiago", -33.45, -70.67, "America/Santiago", 2027, None),
    ("New York", 40.7128, -74.006, "America/New_York", 2027, None),
    ("Apia", -13.83, -171.75, "Pacific/Apia", 2011, 12),
    ("Kiritimati", 1.87, -157.33, "Pacific/Kiritimati", 1994, 12),
    ("Sitka", 57.05, -135.33, "America/Sitka", 1867, 10),
]
SOLUNAR = {"solunar_minor": 3600, "solunar_major": 7200}
# A period's centre is a moonrise or moonset when PyEphem's Moon lies this
# close to the threshold then (velnor's Moon is good to an arcminute or so).
HORIZON_ARCMIN = 3.0


def sun_time_up(row, begin, end):
    """The day length the row's printed sunrise and sunset and its
    sun_state give, the choices where they allow more than one; None when
    they give none (neither printed, `crosses`)."""
    rise, set_ = zt.printed_instant(row, "sunrise"), zt.printed_instant(row, "sunset")
    if rise is not None and set_ is not None:
        return [set_ - rise] if rise < set_ else [(set_ - begin) + (end - rise)]
    if rise is not None:
        return [end - rise]
    if set_ is not None:
        return [set_ - begin]
    return {"up": [zt.DAY, end - begin], "down": [0]}.get(row["sun_state"])


def moon_on_horizon(latitude, longitude, instant):
    """Whether PyEphem puts the Moon's upper limb on its rise and set
    threshold at the instant: a moonrise or moonset then."""
    observer = compare.make_observer(latitude, -longitude, "-0:34")
    margin = compare.altitude_error_arcmin(observer, compare.make_body("moon"), zt.ephem_of(instant),
                                           False)
    return abs(margin) < HORIZON_ARCMIN


def check_row(row, within, length, by_night, site, fault):
    """Every check of one row: `within(instant)` whether the instant falls
    in the row, `length` the row's seconds, `site` (latitude, longitude
    east)."""
    def inside(prefix):
        t = zt.printed_instant(row, prefix)
        if t is not None and not within(t):
            fault(prefix, f"{row[prefix + '_date']} {row[prefix + '_time']} lies outside the row")
        return t

    instants = {kind: inside(kind) for kind in zt.EVENT_KINDS}
    if not by_night:
        # By night solar noon is the night's own date's: checked against the day's.
        inside("solar_noon")
    for state, first, second in zt.PAIRS:
        printed = sum(instants[k] is not None for k in (first, second))
        allowed = {2: {""}, 1: {"crosses"}, 0: {"up", "down", "crosses"}}[printed]
        if row[state] not in allowed:
            fault(state, f"'{row[state]}' beside {printed} of {first} and {second}")
    for kind in zt.AZIMUTHS:
        if bool(row[kind + "_azimuth_deg"]) != (instants[kind] is not None):
            fault(kind + "_azimuth_deg", f"'{row[kind + '_azimuth_deg']}' beside {kind} '{row[kind + '_time']}'")
    transits, two = [], 0
    for prefix in zt.TRANSITS:
        t = inside(prefix)
        state = row[prefix + "_state"]
        if (state == "none") != (t is None) or state not in ("", "none", "two"):
            fault(prefix + "_state", f"'{state}' beside time '{row[prefix + '_time']}'")
        if state == "two":
            two += 1
            if length <= zt.DAY:
                fault(prefix + "_state", f"'two' in a row of {zt.duration_text(length)}")
        if t is not None:
            transits.append(t)
    centres = {"solunar_minor": sorted(t for k, t in instants.items() if k.startswith("moon") and t is not None),
               "solunar_major": sorted(transits)}
    for field, width in SOLUNAR.items():
        periods = zt.spans(row[field])
        if any(b - a != width for a, b in periods):
            fault(field, f"a period not {width // 60} minutes long: {row[field]}")
        got = sorted((a + b) // 2 for a, b in periods)
        want = centres[field]
        extra = [c for c in got if not any(abs(c - w) <= 1 for w in want)]
        missing = [w for w in want if not any(abs(c - w) <= 1 for c in got)]
        # With two transits in the row only the first is printed; its
        # period and the second's may both be given (upper and lower both,
        # in a row of two days).
        spare = two if field == "solunar_major" else 0
        if field == "solunar_minor" and extra and len(missing) <= len(extra) \
                and all(within(c) and moon_on_horizon(*site, c) for c in extra):
            # The row holds two moonrises (or moonsets) and prints one; a
            # period is centred on the other.
            fault(field, f"'{row[field]}' is centred on a moonrise or moonset the row holds but does "
                  "not print", "second")
        elif missing or len(extra) > spare or not all(within(c) for c in extra):
            fault(field, f"'{row[field]}' is not centred on the row's "
                  f"{'moonrise and moonset' if field == 'solunar_minor' else 'transits'}")


def check_case(tool, name, latitude, longitude, zone, year, month):
    """Findings of one site and period, by day and by night: {"fault": [...],
    "second": [...]}, each a (field, text); "second" a row's figure from
    a second event of a kind the row holds but does not print."""
    clock = zt.WallClock(zone)
    found = collections.defaultdict(list)
    by_day = {}
    for layout in ("day", "night"):
        by_night = layout == "night"
        rows = zt.run_csv(tool, latitude, longitude, ["--tz", zone], year, layout, zt.ALL_FIGURES, month)
        for row in rows:
            date = zt.row_date(row)
            begin, end = clock.stretch(date, by_night)

            def fault(field, text, what="fault", date=date, layout=layout):
                found[what].append((field, f"{name} {date} by {layout}: {field} {text}"))

            def within(instant, begin=begin, end=end):
                return begin <= instant < end

            check_row(row, within, end - begin, by_night, (latitude, longitude), fault)
            if not by_night:
                by_day[date] = row
                allowed = sun_time_up(row, begin, end)
                if allowed is not None and zt.parse_duration(row["day_length"]) not in allowed:
                    fault("day_length", f"{row['day_length']} beside sunrise '{row['sunrise_time']}', "
                          f"sunset '{row['sunset_time']}', state '{row['sun_state']}'")
            elif date in by_day:
                for field in ("day_length", "solar_noon_date", "solar_noon_time"):
                    if row[field] != by_day[date][field]:
                        fault(field, f"'{row[field]}', the same date by day '{by_day[date][field]}'")
    return found


def report(title, found, listed, out):
    """Counts by field of the faults and the seconds of a kind, and the
    first `listed` of each field; the number of faults."""
    for what in ("fault", "second"):
        by_field = collections.Counter(field for field, _ in found[what])
        out.write(f"{title}: {len(found[what])} {what}" +
                  (": " + ", ".join(f"{f} {n}" for f, n in by_field.most_common()) if by_field else "") + "\n")
        shown = collections.Counter()
        for field, text in found[what]:
            shown[field] += 1
            if shown[field] <= listed:
                out.write("  " + text + "\n")
    return len(found["fault"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tool")
    parser.add_argument("--cases", help="comma-separated names of CASES (default: all)")
    parser.add_argument("--list", type=int, default=5, help="faults listed per case and field")
    args = parser.parse_args()
    names = args.cases.split(",") if args.cases else [c[0] for c in CASES]
    total = 0
    for case in (c for c in CASES if c[0] in names):
        total += report(f"{case[0]} ({case[3]} {case[4]})", check_case(args.tool, *case), args.list, sys.stdout)
    return 1 if total else 0

if __name__ == "__main__":
    sys.exit(main())
