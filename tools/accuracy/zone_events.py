#!/usr/bin/env python3
"""Whether velnor-table under a named zone (--tz) loses, moves or invents
events: its whole year, by day and by night, against references that know
nothing of the zone's rules.

- velnor's own tables of the same site at fixed offsets (--zone): 0, and
  every offset the zone keeps that year (standard and daylight), each
  event at its instant. An event of the --tz table must be the one of the
  table at the offset in force at it, within SAME_SECONDS: the same search
  on the same grid. Where that table cannot show it (a second of its kind
  in one of its dates), the other tables' grids put it up to GRID_SECONDS
  away.
- PyEphem, with compare.py's conventions (tools/accuracy/compare.py: no
  atmosphere, upper limb 34' below the horizon, twilights on the Sun's
  centre), within the tolerance docs/accuracy.md measures.

Every event a reference has within the --tz table's clock dates must
stand in the --tz table, in the row of the clock date (by night, the
wall clock's noon to noon) its instant falls on; the --tz table prints
nothing the references lack; and each row's day length is the time the
Sun is up in its clock date, from the references' sunrises and sunsets.

Not faults, but counted and listed: a row whose clock date really holds
two events of one kind (a 25-hour day, a high-latitude Moon) shows one,
so the other is "second of its kind"; a PyEphem event where the body
turns back within GRAZE_ARCMIN of its threshold ("graze"), where the
method cannot tell whether it happens; an event where PyEphem and
velnor's fixed-offset tables alike differ from the --tz table by more
than the documented tolerance, or one that the --zone table at the offset
in force does not find either ("engine"), which is the engine's, not the
zone's.

Usage (run by hand; a whole run of zone1970.tab, 1950, 2027 and 2050,
takes about ten minutes with --jobs 5):
  zone_events.py TOOL [--zones A,B] [--years 1950,2027,2050] [--jobs N]
                      [--no-pyephem] [--list N]
"""

import argparse
import bisect
import collections
import multiprocessing
import signal
import sys

import zone_tables as zt
from zone_tables import compare

# Two tables of the same engine put one event within this of each other.
SAME_SECONDS = 3
# velnor's fixed-offset tables search on a grid that starts at their own
# midnight, so one event's instants differ by up to half a minute between
# them: a cluster within this is one event.
CLUSTER_SECONDS = 600
# Tables whose grids start at other hours put one event up to this far apart.
GRID_SECONDS = 60
# How far off a --tz event may be and still be the reference's, however wrong.
MATCH_SECONDS = 1200
# A reference event this close to either end of the table may lie outside it.
EDGE_SECONDS = 120
# Day lengths are sums of two instants, each up to half a minute apart
# between the engine's tables.
DAY_LENGTH_SECONDS = 90
GRAZE_ARCMIN = 1.0
PYEPHEM_TIMEOUT_S = 1.0


def pyephem_tolerance(latitude, kind):
    """Seconds PyEphem and velnor may differ by (docs/accuracy.md: the Sun
    within 26 s and the Moon within 47 s up to the mid-latitudes, 204 s and
    233 s at 64 degrees, 190 s and 466 s at 78)."""
    moon = kind.startswith("moon")
    if abs(latitude) <= 45:
        return 60 if moon else 30
    if abs(latitude) <= 60:
        return 150 if moon else 90
    return 600 if moon else 300


def clusters(instants):
    """Sorted instants of one kind from several tables gathered into events:
    lists of instants within CLUSTER_SECONDS of the previous."""
    groups = []
    for t in sorted(instants):
        if groups and t - groups[-1][-1] <= CLUSTER_SECONDS:
            groups[-1].append(t)
        else:
            groups.append([t])
    return groups


def velnor_references(tool, latitude, longitude, year, clock, begin, end):
    """{kind: [[instants of one event], ...]} from the --zone tables at 0 and
    at each offset the zone keeps from begin to end, with those offsets."""
    offsets = {0}
    for offset in clock.offsets_between(begin, end):
        minutes = round(offset / 60) * 60
        if zt.LEAST_ZONE <= minutes <= zt.MOST_ZONE:
            offsets.add(minutes)
    found = collections.defaultdict(list)
    by_offset = collections.defaultdict(set)
    covered = [None, None]
    for offset in sorted(offsets):
        # The months either side too: a named zone's first and last clock
        # dates reach into them at another offset.
        clock_args = ["--zone", zt.zone_argument(offset)]
        rows = zt.run_csv(tool, latitude, longitude, clock_args, year - 1, month=12)
        rows += zt.run_csv(tool, latitude, longitude, clock_args, year)
        rows += zt.run_csv(tool, latitude, longitude, clock_args, year + 1, month=1)
        first = zt.fixed_span(zt.row_date(rows[0]), offset)[0]
        last = zt.fixed_span(zt.row_date(rows[-1]), offset)[1]
        covered = [min(first, covered[0] or first), max(last, covered[1] or last)]
        for row in rows:
            for kind in zt.EVENT_KINDS:
                t = zt.printed_instant(row, kind, offset)
                if t is not None:
                    found[kind].append(t)
                    by_offset[offset, kind].add(t)
    return {kind: clusters(found[kind]) for kind in zt.EVENT_KINDS}, sorted(offsets), covered, by_offset


def pyephem_references(latitude, longitude, begin, end):
    """{kind: [instant, ...]} of PyEphem's events from begin to end."""
    signal.signal(signal.SIGALRM, compare._on_alarm)
    found = {}
    for event in compare.EVENTS:
        times, _, _, _ = compare.reference_events(latitude, -longitude, event, zt.ephem_of(begin), zt.ephem_of(end),
                                                  PYEPHEM_TIMEOUT_S)
        found[event[0]] = [zt.unix_of(t) for t in times]
    return found


def grazes(latitude, longitude, kind, instant):
    """Whether the body turns back within GRAZE_ARCMIN of its threshold near
    the instant (compare.turning_point)."""
    event = compare.EVENTS[zt.EVENT_KINDS.index(kind)]
    turn = compare.turning_point(latitude, -longitude, event, zt.ephem_of(instant))
    return turn is not None and abs(turn[1]) < GRAZE_ARCMIN


def sun_up_at(latitude, longitude, instant):
    observer = compare.make_observer(latitude, -longitude, "-0:34")
    return compare.altitude_error_arcmin(observer, compare.make_body("sun"), zt.ephem_of(instant), False) > 0


class TzTable:
    """A --tz table's events by kind, with their rows, and its span."""

    def __init__(self, rows, clock, by_night):
        self.rows, self.clock, self.by_night = rows, clock, by_night
        self.dates = [zt.row_date(row) for row in rows]
        self.row_of_date = {date: i for i, date in enumerate(self.dates)}
        self.begin = clock.span(self.dates[0], by_night)[0]
        self.end = clock.span(self.dates[-1], by_night)[1]
        self.events = {}
        for kind in zt.EVENT_KINDS:
            printed = [(zt.printed_instant(row, kind), i) for i, row in enumerate(rows)]
            self.events[kind] = sorted((t, i) for t, i in printed if t is not None)

    def nearest(self, kind, instant, within):
        """(instant, row) of the table's event of `kind` nearest to instant, or None."""
        events = self.events[kind]
        index = bisect.bisect_left(events, (instant, -1))
        near = [events[j] for j in (index - 1, index) if 0 <= j < len(events)]
        near = [e for e in near if abs(e[0] - instant) <= within]
        return min(near, key=lambda e: abs(e[0] - instant)) if near else None

    def date_of(self, instant):
        return self.clock.date(instant, self.by_night)


def check_table(table, references, latitude, longitude, site):
    """The findings for one --tz table: {"fault": [...], "second": [...],
    "graze": [...], "engine": [...]}, each a (kind, finding, text), the
    finding "lost", "off", "misdated", "extra" or the like."""
    velnor, pyephem, covered, velnor_covered, by_offset = references
    found = collections.defaultdict(list)
    layout = "night" if table.by_night else "day"

    def note(what, kind, text):
        found[what].append((kind, text.split(":")[0], f"{site} by {layout}: {kind} {text}"))

    def in_force_sees(source, group, kind):
        """Whether the --zone table at the offset in force has the event."""
        centre = sorted(group)[len(group) // 2]
        in_force = round(table.clock.offset(centre) / 60) * 60
        tables = by_offset[in_force, kind]
        if source == "velnor":
            return any(t in tables for t in group)
        return any(abs(t - centre) <= MATCH_SECONDS for t in tables)

    for kind in zt.EVENT_KINDS:
        matched = set()
        # The references' events of the kind by the row their instant falls on.
        expected_rows = collections.Counter()
        references = [("velnor", group) for group in velnor.get(kind, [])]
        references += [("PyEphem", [t]) for t in pyephem.get(kind, [])]
        for source, group in references:
            centre = sorted(group)[len(group) // 2]
            if table.begin <= centre < table.end:
                expected_rows[source, table.date_of(centre)] += 1
        for source, group in references:
            centre = sorted(group)[len(group) // 2]
            if not table.begin <= centre < table.end:
                continue
            near_edge = min(centre - table.begin, table.end - centre) < EDGE_SECONDS
            hit = table.nearest(kind, centre, MATCH_SECONDS)
            when = zt.clock_text(centre, table.clock)
            if hit is None:
                date = table.date_of(centre)
                row = table.row_of_date.get(date)
                if near_edge:
                    continue
                shown = zt.printed_instant(table.rows[row], kind) if row is not None else None
                if source == "PyEphem" and grazes(latitude, longitude, kind, centre):
                    note("graze", kind, f"PyEphem {when}: grazes its threshold")
                elif shown is not None and (expected_rows[source, date] > 1 or abs(shown - centre) > MATCH_SECONDS):
                    # The row's one cell of the kind holds another event
                    # (PyEphem may put that one a few seconds over midnight).
                    note("second", kind, f"{source} {when}: row {date} shows one, at "
                         f"{zt.clock_text(zt.printed_instant(table.rows[row], kind), table.clock)}")
                elif not in_force_sees(source, group, kind):
                    # The table at the offset in force does not find it
                    # either (a grazing body its two-hour search steps over,
                    # which another grid or PyEphem catches): the engine's
                    # limit, not the zone's.
                    note("engine", kind, f"unseen: {source} has {when}, which the --zone table in force lacks")
                else:
                    note("fault", kind, f"lost: {source} has {when} (row {date})")
                continue
            matched.add(hit)
            if source == "velnor":
                in_force = round(table.clock.offset(hit[0]) / 60) * 60
                own = [t for t in group if t in by_offset[in_force, kind]]
                own_grid = bool(own)
                # Against the table at the offset in force where it shows
                # the event: the same search, so the same second.
                apart = min(abs(hit[0] - t) for t in (own or group))
                if apart > SAME_SECONDS and not own_grid and apart <= GRID_SECONDS:
                    # The --zone table at the offset in force cannot show
                    # it (a second of a kind in one of its dates): the other
                    # tables search on other grids.
                    note("second", kind, f"{zt.clock_text(hit[0], table.clock)}: the --zone table in force "
                         f"holds another of its kind; the others put it {apart} s away")
                elif apart > SAME_SECONDS:
                    note("fault", kind, f"off: {zt.clock_text(hit[0], table.clock)}, "
                         f"--zone tables {when} ({apart} s)")
            else:
                apart = abs(hit[0] - centre)
                if apart > pyephem_tolerance(latitude, kind):
                    same = any(abs(hit[0] - t) <= SAME_SECONDS for g in velnor.get(kind, []) for t in g
                               if abs(t - hit[0]) < MATCH_SECONDS)
                    note("engine" if same else "fault", kind,
                         f"{'engine' if same else 'off'}: {zt.clock_text(hit[0], table.clock)}, "
                         f"PyEphem {when} ({apart} s)")
        for t, i in table.events[kind]:
            if table.dates[i] != table.date_of(t):
                note("fault", kind, f"misdated: {zt.clock_text(t, table.clock)} on row {table.dates[i]}")
            if (t, i) not in matched and max(table.begin, covered[0]) + EDGE_SECONDS <= t \
                    < min(table.end, covered[1]) - EDGE_SECONDS:
                note("fault", kind, f"extra: {zt.clock_text(t, table.clock)} on row {table.dates[i]}, "
                     "which no reference has")
    check_day_lengths(table, velnor, velnor_covered, latitude, longitude, note, found)
    return found


def check_day_lengths(table, velnor, covered, latitude, longitude, note, found):
    """Each row's day_length against the Sun's time up in its clock date (by
    night the night's own date) from the velnor references' sunrises and
    sunsets."""
    seconds_of = set()
    for kind, _, text in found["second"]:
        if kind in ("sunrise", "sunset"):
            seconds_of.add(text)
    # Each crossing at its cluster's middle instant, with how far apart the
    # fixed-offset tables put it (minutes where the Sun skims the horizon).
    crossings = [(sorted(g)[len(g) // 2], kind, max(g) - min(g))
                 for kind in ("sunrise", "sunset") for g in velnor.get(kind, [])]
    crossings.sort()
    times = [t for t, _, _ in crossings]
    for row, date in zip(table.rows, table.dates):
        if not row.get("day_length"):
            continue
        begin, end = table.clock.span(date)
        if not covered[0] <= begin <= end <= covered[1]:
            continue  # outside the days the fixed-offset tables cover
        length, spread, inside, up = 0, 0, False, False
        for begin, end in table.clock.pieces(date):
            up = sun_up_at(latitude, longitude, begin)
            since = begin
            for t, kind, apart in crossings[bisect.bisect_left(times, begin):bisect.bisect_left(times, end)]:
                if up:
                    length += t - since
                up, since, spread, inside = kind == "sunrise", t, spread + apart, True
            if up:
                length += end - since
        printed = zt.parse_duration(row["day_length"])
        allowed = [length]
        if not inside and up:
            allowed.append(zt.DAY)  # "24:00:00 when it never sets", whatever the day's length
        if min(abs(printed - a) for a in allowed) > DAY_LENGTH_SECONDS + spread:
            # Two sunrises or two sunsets in the date: its row prints one of each.
            first, after = table.clock.span(date)
            in_date = [k for t, k, _ in crossings if first <= t < after]
            two = any(str(date) in text for text in seconds_of) or max(in_date.count("sunrise"),
                                                                          in_date.count("sunset")) > 1
            note("second" if two else "fault", "day_length",
                 f"off: {date}: {row['day_length']}, the Sun is up {zt.duration_text(length)} of it")


def check_zone_year(task):
    """All findings for one zone and year: {"zone", "year", "site", findings by what}."""
    tool, zone, latitude, longitude, year, with_pyephem = task
    clock = zt.WallClock(zone)
    site = f"{zone} {year}"
    tables = [TzTable(zt.run_csv(tool, latitude, longitude, ["--tz", zone], year, layout), clock, layout == "night")
              for layout in ("day", "night")]
    begin = min(t.begin for t in tables) - zt.DAY
    end = max(t.end for t in tables) + zt.DAY
    velnor, offsets, covered, by_offset = velnor_references(tool, latitude, longitude, year, clock, begin, end)
    pyephem = pyephem_references(latitude, longitude, begin, end) if with_pyephem else {}
    # With PyEphem every instant of the tables is covered by a reference.
    references = (velnor, pyephem, (begin, end) if with_pyephem else covered, covered, by_offset)
    result = {"zone": zone, "year": year, "offsets": offsets, "found": collections.defaultdict(list)}
    for table in tables:
        for what, items in check_table(table, references, latitude, longitude, site).items():
            result["found"][what] += items
    return result


def summary(results, listed, out):
    """Counts by zone, kind and finding, and the first `listed` of each zone."""
    totals = collections.Counter()
    kinds = collections.defaultdict(collections.Counter)
    zones = collections.defaultdict(set)
    for r in results:
        for what, items in r["found"].items():
            totals[what] += len(items)
            for kind, _, _ in items:
                kinds[what][kind] += 1
            if items:
                zones[what].add(r["zone"])
    out.write(f"{len(results)} zone-years, {len({r['zone'] for r in results})} zones\n")
    for what in ("fault", "second", "graze", "engine"):
        by_kind = ", ".join(f"{k} {n}" for k, n in kinds[what].most_common())
        out.write(f"{what}: {totals[what]} in {len(zones[what])} zones ({by_kind})\n")
    faults_by_type = collections.Counter(kind if kind == "day_length" else finding
                                         for r in results for kind, finding, _ in r["found"]["fault"])
    out.write("faults by type: " + ", ".join(f"{k} {n}" for k, n in faults_by_type.most_common()) + "\n")
    for r in results:
        faults = collections.Counter(kind for kind, _, _ in r["found"]["fault"])
        if faults or r["found"]["second"]:
            out.write(f"{r['zone']} {r['year']}: {sum(faults.values())} faults ("
                      + ", ".join(f"{k} {n}" for k, n in faults.most_common())
                      + f"), {len(r['found']['second'])} second of a kind\n")
        for what in ("fault", "second", "engine"):
            for _, _, text in r["found"][what][:listed]:
                out.write(f"  {what}: {text}\n")
    return totals["fault"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tool")
    parser.add_argument("--zones", help="comma-separated zones of zone1970.tab (default: all)")
    parser.add_argument("--years", default="1950,2027,2050")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--no-pyephem", action="store_true", help="the fixed-offset tables only")
    parser.add_argument("--list", type=int, default=3, help="findings listed per zone-year and kind of finding")
    args = parser.parse_args()
    sites = zt.zone1970_sites()
    zones = args.zones.split(",") if args.zones else sorted(sites)
    tasks = [(args.tool, zone, *sites[zone], int(year), not args.no_pyephem)
             for zone in zones for year in args.years.split(",")]
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(check_zone_year, tasks, chunksize=1)
    return 1 if summary(results, args.list, sys.stdout) else 0


if __name__ == "__main__":
    sys.exit(main())
