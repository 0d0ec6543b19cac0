#!/usr/bin/env python3
"""How far velnor's times are from a high-precision ephemeris.

Runs the engine (through velnor_accuracy_dump) for a handful of sites and years and
compares every event with PyEphem's, computed under the usual almanac
conventions: topocentric positions, no atmosphere in the model
(pressure 0) and an explicit horizon instead: the upper limb of the Sun or
the Moon 34 arcminutes below the horizon for rise and set, the Sun's
centre at -6, -12 and -18 degrees for the twilights.

The observer's figures are compared too: the Moon's illuminated fraction
at each local midnight (from PyEphem's geocentric places), solar noon
(PyEphem's next_transit of the Sun) and the Sun's altitude then, the
azimuth at every paired rise and set (PyEphem's az at its own instant of
the event), and the instants of the principal phases of each year
(PyEphem's next_new_moon and its kin).

Each of velnor's events is paired with the nearest reference event of its
kind within an hour. Prints a Markdown summary: per site and event, the
median (absolute and signed), 95th percentile and maximum of the difference
in seconds (velnor minus reference) over the pairs dated alike, and how many
events only one side has, or the two sides put on different dates. With
--exact, velnor's crossings are first solved exactly on its own altitude
curves, which separates the cost of the two-hour interpolation from that
of the positions and thresholds.

With --eras, only the Moon's figures that hold for any site are compared,
over the centuries instead: the principal phases and the illumination at
every 0h UT, every --era-step'th year of each era from 1000 to 3000, and a
table per era is printed.

Usage:
  compare.py --dumper PATH [--jobs N] [--sites a,b] [--years 1950,2001] [--exact]
  compare.py --dumper PATH --check SITE YYYY-MM-DD [--exact]
  compare.py --dumper PATH --eras [--era-step N] [--jobs N]
"""

import argparse
import bisect
import math
import multiprocessing
import signal
import subprocess
import sys
import time

import ephem

# name, description, latitude (north +), longitude (WEST +), zone (hours ahead of UT)
SITES = [
    ("equator", "0° N, 0° E (Gulf of Guinea), zone 0", 0.0, 0.0, 0.0),
    ("santa-rosa", "38.34416° N, 122.70638° W (Santa Rosa, California), zone -8",
     38.34416, 122.70638, -8.0),
    ("sydney", "33.86° S, 151.21° E (Sydney), zone +10", -33.86, -151.21, 10.0),
    ("64n", "64° N, 22° W (near Reykjavík), zone 0", 64.0, 22.0, 0.0),
    ("78n", "78° N, 15.6° E (near Longyearbyen), zone +1", 78.0, -15.6, 1.0),
]
YEARS = [1950, 2001, 2024, 2100]
# The principal phases are the same for every site: these years, and
# always 2027, whose phases are listed one by one.
PHASE_LISTED_YEAR = 2027

# Column order of velnor_accuracy_dump. Each event: (name, body, rising?, horizon,
# use_center). Rise and set put the upper limb 34' below the horizon;
# twilights put the Sun's centre at the stated depression.
EVENTS = [
    ("moonrise", "moon", True, "-0:34", False),
    ("moonset", "moon", False, "-0:34", False),
    ("sunrise", "sun", True, "-0:34", False),
    ("sunset", "sun", False, "-0:34", False),
    ("civil_dawn", "sun", True, "-6", True),
    ("civil_dusk", "sun", False, "-6", True),
    ("nautical_dawn", "sun", True, "-12", True),
    ("nautical_dusk", "sun", False, "-12", True),
    ("astronomical_dawn", "sun", True, "-18", True),
    ("astronomical_dusk", "sun", False, "-18", True),
]

NO_EVENT = -999.0
# velnor_accuracy_dump' columns after the ten events.
ILLUMINATION_COLUMN = 10
NOON_COLUMN = 11
NOON_ALTITUDE_COLUMN = 12
AZIMUTH_COLUMN = 13        # moonrise; then moonset, sunrise, sunset
AZIMUTH_EVENTS = 4         # the first four events have an azimuth column
# ephem.Date counts days from 1899-12-31 12:00 UT, MJD from 1858-11-17 0:00.
MJD_OF_EPHEM_ZERO = 15019.5
PHASE_NAMES = ["new moon", "first quarter", "full moon", "last quarter"]
PHASE_SEARCHES = [ephem.next_new_moon, ephem.next_first_quarter_moon,
                  ephem.next_full_moon, ephem.next_last_quarter_moon]
# The eras over which --eras pools its figures, first and last year.
ERAS = [(1000, 1499), (1500, 1899), (1900, 2100), (2101, 2500), (2501, 3000)]
ERA_YEAR_STEP = 5
MINUTES_PER_DAY = 1440.0
# A phase of velnor's is paired with PyEphem's first of its kind after
# this many days before it: phases of a kind are 29.5 days apart.
PHASE_LOOK_BACK_DAYS = 3.0
# The observer's figures: key, label, unit, decimals shown.
FIGURES = [
    ("illumination", "Moon illuminated at local midnight", "percentage points", 2),
    ("noon", "solar noon", "s", None),
    ("noon_altitude", "Sun's altitude at noon", "°", 3),
    ("azimuth_moonrise", "azimuth at moonrise", "°", 3),
    ("azimuth_moonset", "azimuth at moonset", "°", 3),
    ("azimuth_sunrise", "azimuth at sunrise", "°", 3),
    ("azimuth_sunset", "azimuth at sunset", "°", 3),
]
SECONDS_PER_DAY = 86400.0
# Searches start every two hours: every event is the first one after some
# start, so none hides behind a circumpolar stretch or a search that went astray.
PROBE_STEP_DAYS = 2.0 / 24.0
# Reference answers closer than this are one event found twice.
SAME_EVENT_DAYS = 60.0 / SECONDS_PER_DAY
# Two answers further apart than this are different events: the largest
# real difference measured is under ten minutes.
SAME_EVENT_LIMIT_DAYS = 1.0 / 24.0
# A reference event must lie on its altitude to this many arcminutes.
ALTITUDE_CHECK_ARCMIN = 0.05
# The altitude scan that stands in for a timed-out search: samples five
# minutes apart (a graze shorter than that may be missed), crossings
# bisected to a tenth of a second.
SCAN_STEP_DAYS = 5.0 / 1440.0
BISECTION_DAYS = 0.1 / SECONDS_PER_DAY
# How much of each site's detail the summary lists.
WORST_LISTED = 5
UNPAIRED_LISTED = 25


class SearchTimeout(Exception):
    pass


def _on_alarm(signum, frame):
    raise SearchTimeout()


def make_body(name):
    return ephem.Moon() if name == "moon" else ephem.Sun()


def make_observer(latitude, longitude_west, horizon):
    observer = ephem.Observer()
    observer.lat = math.radians(latitude)
    observer.lon = math.radians(-longitude_west)
    observer.elevation = 0.0
    observer.pressure = 0.0
    observer.horizon = horizon
    return observer


def local_midnight_ut(date_text, zone):
    """ephem.Date (UT) of the local midnight that begins date_text."""
    year, month, day = (int(part) for part in date_text.split("-"))
    # Local = UT + zone, so the local midnight is zone hours before UT midnight.
    return float(ephem.Date((year, month, day))) - zone / 24.0


def altitude_error_arcmin(observer, body, when, use_center):
    observer.date = when
    body.compute(observer)
    altitude = body.alt if use_center else body.alt + body.radius
    return math.degrees(altitude - observer.horizon) * 60.0


def margin_crossings(observer, body, use_center, rising, begin, end):
    """Crossings of the limit in one direction in [begin, end), found from
    PyEphem's altitudes alone by sampling and bisection: the way round a
    search that timed out."""
    def margin(when):
        return altitude_error_arcmin(observer, body, when, use_center)
    found = []
    before_time, before = begin, margin(begin)
    while before_time < end:
        after_time = min(before_time + SCAN_STEP_DAYS, end)
        after = margin(after_time)
        if (before < 0 <= after) if rising else (before >= 0 > after):
            low, high, low_margin = before_time, after_time, before
            while high - low > BISECTION_DAYS:
                middle = 0.5 * (low + high)
                middle_margin = margin(middle)
                if (middle_margin < 0) == (low_margin < 0):
                    low, low_margin = middle, middle_margin
                else:
                    high = middle
            found.append(0.5 * (low + high))
        before_time, before = after_time, after
    return found


def turning_point(latitude, longitude_west, event, when):
    """(time, arcminutes) of the extremum of the reference's altitude above
    its limit nearest to `when`, within three hours: how close a grazing
    event came to not happening, or to happening."""
    _, body_name, _, horizon, use_center = event
    observer = make_observer(latitude, longitude_west, horizon)
    body = make_body(body_name)
    times = [when + (minute - 180) / 1440.0 for minute in range(0, 361, 5)]
    margins = [altitude_error_arcmin(observer, body, t, use_center) for t in times]
    turns = [i for i in range(1, len(times) - 1)
             if (margins[i] - margins[i - 1]) * (margins[i + 1] - margins[i]) <= 0]
    if not turns:
        return None
    nearest = min(turns, key=lambda i: abs(times[i] - when))
    return times[nearest], margins[nearest]


def reference_events(latitude, longitude_west, event, begin, end, timeout_s):
    """All reference events of one kind in [begin, end) (UT ephem dates).

    Returns (sorted times, timeouts, events found only by the altitude scan
    after a timeout, answers dropped by the altitude check)."""
    _, body_name, rising, horizon, use_center = event
    observer = make_observer(latitude, longitude_west, horizon)
    body = make_body(body_name)
    search = observer.next_rising if rising else observer.next_setting
    found = []
    timeouts = 0
    rescued = 0
    off_altitude = 0

    def add(when):
        index = bisect.bisect_left(found, when)
        near = [found[i] for i in (index - 1, index) if 0 <= i < len(found)]
        if begin <= when < end and all(abs(when - other) > SAME_EVENT_DAYS for other in near):
            found.insert(index, when)
            return True
        return False

    start = begin - PROBE_STEP_DAYS
    while start < end:
        try:
            signal.setitimer(signal.ITIMER_REAL, timeout_s)
            try:
                when = float(search(body, start=start, use_center=use_center))
            finally:
                signal.setitimer(signal.ITIMER_REAL, 0)
        except SearchTimeout:
            timeouts += 1
            # PyEphem loops when the limb only grazes the limit: find what
            # this search should have found from the altitudes themselves.
            for crossing in margin_crossings(observer, body, use_center, rising,
                                             start, start + PROBE_STEP_DAYS):
                rescued += add(crossing)
            when = None
        except ephem.CircumpolarError:
            when = None
        if when is not None:
            if abs(altitude_error_arcmin(observer, body, when, use_center)) > ALTITUDE_CHECK_ARCMIN:
                off_altitude += 1
            else:
                add(when)
        start += PROBE_STEP_DAYS
    return found, timeouts, rescued, off_altitude


def run_dumper(dumper, latitude, longitude_west, zone, year, exact=False):
    output = subprocess.run(
        [dumper] + (["--exact"] if exact else [])
        + [repr(latitude), repr(longitude_west), repr(zone), str(year)],
        check=True, capture_output=True, text=True).stdout
    rows = []
    for line in output.splitlines():
        fields = line.split()
        rows.append((fields[0], [float(value) for value in fields[1:]]))
    return rows


def signed_degrees(value):
    """value brought into -180 to below 180."""
    return (value + 180.0) % 360.0 - 180.0


def reference_azimuth(latitude, longitude_west, body_name, when):
    observer = make_observer(latitude, longitude_west, "0")
    observer.date = when
    body = make_body(body_name)
    body.compute(observer)
    return math.degrees(body.az)


def reference_illumination(when):
    """The Moon's illuminated percentage at `when` as seen from the centre of
    the Earth, from PyEphem's geocentric places and distances of the Moon and
    the Sun: the phase angle from their elongation. PyEphem's own moon_phase
    is not used: it departs from this geometry by 0.2 points near 2000 and by
    2.6 points ten centuries away."""
    date = ephem.Date(when)
    moon, sun = ephem.Moon(date), ephem.Sun(date)
    elongation = float(ephem.separation((moon.g_ra, moon.g_dec), (sun.g_ra, sun.g_dec)))
    phase_angle = math.atan2(sun.earth_distance * math.sin(elongation),
                             moon.earth_distance - sun.earth_distance * math.cos(elongation))
    return 50.0 * (1.0 + math.cos(phase_angle))


def compare_figures(rows, midnights, latitude, longitude_west):
    """The daily figures: differences (velnor minus reference) of the
    illumination, solar noon and its altitude, and how many noons only
    one side has."""
    figures = {"illumination": [], "noon": [], "noon_altitude": []}
    noon_unpaired = 0
    observer = make_observer(latitude, longitude_west, "0")
    sun = ephem.Sun()
    for (_, values), midnight in zip(rows, midnights):
        figures["illumination"].append(values[ILLUMINATION_COLUMN] - reference_illumination(midnight))
        observer.date = midnight
        transit = float(observer.next_transit(sun, start=midnight))
        ours = values[NOON_COLUMN]
        if ours == NO_EVENT or transit >= midnight + 1.0:
            noon_unpaired += (ours == NO_EVENT) != (transit >= midnight + 1.0)
            continue
        figures["noon"].append((midnight + ours - transit) * SECONDS_PER_DAY)
        observer.date = transit
        sun.compute(observer)
        figures["noon_altitude"].append(values[NOON_ALTITUDE_COLUMN] - math.degrees(sun.alt))
    return figures, noon_unpaired


def compare_phases(task):
    """velnor's principal phases of one year against PyEphem's."""
    dumper, year = task
    output = subprocess.run([dumper, "--phases", str(year)], check=True, capture_output=True,
                            text=True).stdout
    phases = []
    for line in output.splitlines():
        kind_text, mjd_text = line.split()
        kind = int(kind_text)
        ours = float(mjd_text) - MJD_OF_EPHEM_ZERO
        reference = float(PHASE_SEARCHES[kind](ephem.Date(ours - PHASE_LOOK_BACK_DAYS)))
        phases.append((kind, ours, reference, (ours - reference) * SECONDS_PER_DAY))
    return {"year": year, "phases": phases}


def compare_illumination(task):
    """velnor's illumination at each 0h UT of one year against PyEphem's."""
    dumper, year = task
    output = subprocess.run([dumper, "--illumination", str(year)], check=True,
                            capture_output=True, text=True).stdout
    differences = []
    for line in output.splitlines():
        mjd_text, percent_text = line.split()
        when = float(mjd_text) - MJD_OF_EPHEM_ZERO
        differences.append(float(percent_text) - reference_illumination(when))
    return {"year": year, "illumination": differences}


def era_years(step):
    return [year for first, last in ERAS for year in range(first, last + 1, step)]


def summarise_eras(phase_results, illumination_results, step, out):
    out.write(f"Every {step}th year of each era from its first; Δ = velnor minus PyEphem. "
              "Principal phases in minutes of time (every one from 0h UT on 1 January "
              "to the next), illumination in percentage points of the disc (every 0h UT).\n\n")
    out.write("| years | phases | median \\|Δ\\| | median Δ | 95th pct \\|Δ\\| | max \\|Δ\\| "
              "| illumination: median \\|Δ\\| | median Δ | 95th pct \\|Δ\\| | max \\|Δ\\| |\n")
    out.write("|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n")
    for first, last in ERAS:
        def within(result):
            return first <= result["year"] <= last
        minutes = [p[3] / 60.0 for r in phase_results if within(r) for p in r["phases"]]
        points = [d for r in illumination_results if within(r) for d in r["illumination"]]
        cells = [f"{first}-{last}", str(len(minutes))]
        cells += figure_cells(minutes, 1) + figure_cells(points, 2)
        out.write("| " + " | ".join(cells) + " |\n")
    out.write("\n")


def compare_site_year(task):
    """Pairs velnor's events with the reference's for one site and year."""
    dumper, site, year, timeout_s, exact = task
    name, _, latitude, longitude_west, zone = site
    signal.signal(signal.SIGALRM, _on_alarm)
    rows = run_dumper(dumper, latitude, longitude_west, zone, year, exact)
    midnights = [local_midnight_ut(date_text, zone) for date_text, _ in rows]
    year_end = midnights[-1] + 1.0
    result = {"site": name, "year": year, "events": {}}
    result["figures"], result["noon_unpaired"] = compare_figures(
        rows, midnights, latitude, longitude_west)

    def local_day(when):
        """Index of the local date of `when`: -1 before the year, len(rows) after it."""
        return len(rows) if when >= year_end else bisect.bisect_right(midnights, when) - 1

    for column, event in enumerate(EVENTS):
        # The reference reaches a little past the year's ends, so that an
        # event the two sides date either side of New Year still pairs.
        refs, timeouts, rescued, off_altitude = reference_events(
            latitude, longitude_west, event, midnights[0] - SAME_EVENT_LIMIT_DAYS,
            year_end + SAME_EVENT_LIMIT_DAYS, timeout_s)
        ours = [(day, midnights[day] + values[column])
                for day, (_, values) in enumerate(rows) if values[column] != NO_EVENT]
        # Pair each of ours with the nearest reference event of the kind,
        # closest pairs first, each event used once, whatever their dates.
        candidates = []
        for i, (_, when) in enumerate(ours):
            index = bisect.bisect_left(refs, when)
            for j in (index - 1, index):
                if 0 <= j < len(refs) and abs(refs[j] - when) <= SAME_EVENT_LIMIT_DAYS:
                    candidates.append((abs(refs[j] - when), i, j))
        candidates.sort()
        ours_partner, ref_partner = {}, {}
        for _, i, j in candidates:
            if i not in ours_partner and j not in ref_partner:
                ours_partner[i], ref_partner[j] = j, i
        pairs = []        # (signed difference s, date, ours UT, reference UT)
        across = []       # the same, for a pair the two sides date differently
        azimuths = []     # velnor minus reference, degrees, for a rise or set
        for i, j in ours_partner.items():
            day, when = ours[i]
            item = ((when - refs[j]) * SECONDS_PER_DAY, rows[day][0], when, refs[j])
            (pairs if local_day(refs[j]) == day else across).append(item)
            if column < AZIMUTH_EVENTS:
                ours_azimuth = rows[day][1][AZIMUTH_COLUMN + column]
                azimuths.append(signed_degrees(ours_azimuth - reference_azimuth(
                    latitude, longitude_west, event[1], refs[j])))
        if column < AZIMUTH_EVENTS:
            result["figures"]["azimuth_" + event[0]] = azimuths
        ours_only = [(rows[day][0], when) for i, (day, when) in enumerate(ours)
                     if i not in ours_partner]
        # The engine answers one event of a kind per day; the reference may
        # have two (a Moon that rises twice in a local day).
        answered_days = {day for day, _ in ours}
        refs_only, refs_second = [], []
        for j, when in enumerate(refs):
            if j in ref_partner:
                continue
            day = local_day(when)
            if not 0 <= day < len(rows):
                continue  # outside the year, and no partner in it
            (refs_second if day in answered_days else refs_only).append((rows[day][0], when))
        result["events"][event[0]] = {
            "pairs": pairs, "ours_only": ours_only, "refs_only": refs_only,
            "refs_second": refs_second, "across": across, "timeouts": timeouts,
            "rescued": rescued, "off_altitude": off_altitude,
        }
    return result


def percentile(sorted_values, fraction):
    """Linear interpolation between closest ranks."""
    if not sorted_values:
        return float("nan")
    position = (len(sorted_values) - 1) * fraction
    low = math.floor(position)
    high = min(low + 1, len(sorted_values) - 1)
    return sorted_values[low] + (sorted_values[high] - sorted_values[low]) * (position - low)


def local_text(when_ut, zone):
    return str(ephem.Date(when_ut + zone / 24.0))


def seconds_text(value):
    if math.isnan(value):
        return "–"
    # Tenths only below ten seconds, judged after rounding (9.96 is "10").
    return f"{value:.0f}" if abs(round(value, 1)) >= 10 else f"{value:.1f}"


def pooled(results, site_name, event_name):
    """One site's figures for one event, over all its years."""
    totals = {"pairs": [], "ours_only": 0, "refs_only": 0, "refs_second": 0,
              "across": 0, "timeouts": 0, "rescued": 0, "off_altitude": 0}
    for result in results:
        if result["site"] != site_name:
            continue
        data = result["events"][event_name]
        totals["pairs"].extend(data["pairs"])
        for key in ("ours_only", "refs_only", "refs_second", "across"):
            totals[key] += len(data[key])
        for key in ("timeouts", "rescued", "off_altitude"):
            totals[key] += data[key]
    return totals


def statistics_cells(differences):
    absolute = sorted(abs(d) for d in differences)
    return [seconds_text(percentile(absolute, 0.5)),
            seconds_text(percentile(sorted(differences), 0.5)),
            seconds_text(percentile(absolute, 0.95)),
            seconds_text(absolute[-1] if absolute else float("nan"))]


def value_text(value, decimals):
    if math.isnan(value):
        return "–"
    return seconds_text(value) if decimals is None else f"{value:.{decimals}f}"


def figure_cells(differences, decimals):
    absolute = sorted(abs(d) for d in differences)
    values = [percentile(absolute, 0.5), percentile(sorted(differences), 0.5),
              percentile(absolute, 0.95), absolute[-1] if absolute else float("nan")]
    return [value_text(v, decimals) for v in values]


def summarise_figures(results, sites, out):
    out.write("#### The observer's figures\n\n")
    out.write("Δ = velnor minus reference; |Δ| its size. Illumination in percentage "
              "points of the disc, noon in seconds of time, altitude and azimuths in "
              "degrees. Azimuths at the rises and sets paired above, each side at its "
              "own instant of the event.\n\n")
    for site in sites:
        out.write(f"##### {site[1]}\n\n")
        out.write("| figure | unit | compared | median \\|Δ\\| | median Δ | 95th pct \\|Δ\\| "
                  "| max \\|Δ\\| |\n")
        out.write("|---|---|--:|--:|--:|--:|--:|\n")
        for key, label, unit, decimals in FIGURES:
            differences = [d for result in results if result["site"] == site[0]
                           for d in result["figures"][key]]
            cells = [label, unit, str(len(differences))] + figure_cells(differences, decimals)
            out.write("| " + " | ".join(cells) + " |\n")
        unpaired = sum(result["noon_unpaired"] for result in results if result["site"] == site[0])
        if unpaired:
            out.write(f"\nSolar noons only one side finds on a date: {unpaired}.\n")
        out.write("\n")


def summarise_phases(phase_results, out):
    out.write("#### Principal phases\n\n")
    out.write("Δ = velnor minus PyEphem, in seconds of time, every new Moon, first "
              "quarter, full Moon and last quarter from 0h UT on 1 January to the next.\n\n")
    out.write("| year | phases | median \\|Δ\\| | median Δ | 95th pct \\|Δ\\| | max \\|Δ\\| |\n")
    out.write("|---|--:|--:|--:|--:|--:|\n")
    ordered = sorted(phase_results, key=lambda r: r["year"])
    for result in ordered + [None]:
        chosen = ordered if result is None else [result]
        differences = [p[3] for r in chosen for p in r["phases"]]
        label = "all" if result is None else str(result["year"])
        cells = [label, str(len(differences))] + statistics_cells(differences)
        out.write("| " + " | ".join(cells) + " |\n")
    out.write("\n")
    for result in ordered:
        if result["year"] != PHASE_LISTED_YEAR:
            continue
        out.write(f"The principal phases of {PHASE_LISTED_YEAR} (UT):\n\n")
        out.write("| phase | velnor | PyEphem | Δ (s) |\n|---|---|---|--:|\n")
        for kind, ours, reference, difference in result["phases"]:
            out.write(f"| {PHASE_NAMES[kind]} | {ephem.Date(ours)} | {ephem.Date(reference)} "
                      f"| {difference:+.0f} |\n")
        out.write("\n")


def describe_turn(site, event, when, zone):
    turn = turning_point(site[2], site[3], event, when)
    if turn is None:
        return ""
    part = "centre" if event[4] else "upper limb"
    body = "Moon" if event[1] == "moon" else "Sun"
    side = "above" if turn[1] >= 0 else "below"
    return (f"; reference: the {body}'s {part} turns back {abs(turn[1]):.1f}' {side} "
            f"its limit at {local_text(turn[0], zone)[-8:]}")


def summarise(results, phase_results, sites, years, exact, out):
    if exact:
        out.write("velnor's positions and thresholds, each crossing solved exactly "
                  "(velnor_accuracy_dump --exact), not the almanac's own answers. ")
    out.write("Δ = velnor minus reference, in seconds of time; |Δ| its size. "
              f"Years pooled: {', '.join(str(y) for y in years)}.\n\n")
    for site in sites:
        out.write(f"#### {site[1]}\n\n")
        out.write("| event | paired | median \\|Δ\\| | median Δ | 95th pct \\|Δ\\| | max \\|Δ\\| "
                  "| velnor only | reference only | reference's 2nd that day "
                  "| dated across midnight | searches timed out |\n")
        out.write("|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n")
        for event in EVENTS:
            totals = pooled(results, site[0], event[0])
            cells = [event[0], str(len(totals["pairs"]))] + statistics_cells(
                [p[0] for p in totals["pairs"]])
            cells += [str(totals[key]) for key in ("ours_only", "refs_only", "refs_second", "across")]
            timeouts = str(totals["timeouts"])
            if totals["rescued"]:
                timeouts += f" ({totals['rescued']} events recovered)"
            cells.append(timeouts)
            out.write("| " + " | ".join(cells) + " |\n")
            if totals["off_altitude"]:
                out.write(f"<!-- {totals['off_altitude']} reference answers off their altitude, dropped -->\n")
        out.write("\n")

    out.write("#### By site and year, all Sun events and all Moon events\n\n")
    out.write("| site | year | Sun: median \\|Δ\\| | 95th pct | max "
              "| Moon: median \\|Δ\\| | 95th pct | max |\n")
    out.write("|---|---|--:|--:|--:|--:|--:|--:|\n")
    for site in sites:
        for year in years + ["all"]:
            cells = [site[0], str(year)]
            for body in ("sun", "moon"):
                differences = [p[0] for result in results
                               if result["site"] == site[0] and year in (result["year"], "all")
                               for event in EVENTS if event[1] == body
                               for p in result["events"][event[0]]["pairs"]]
                absolute = statistics_cells(differences)
                cells += [absolute[0], absolute[2], absolute[3]]
            out.write("| " + " | ".join(cells) + " |\n")
    out.write("\n")

    out.write("#### By year, all sites pooled\n\n")
    out.write("| year | body | paired | median \\|Δ\\| | median Δ | 95th pct \\|Δ\\| | max \\|Δ\\| |\n")
    out.write("|---|---|--:|--:|--:|--:|--:|\n")
    for year in years:
        for body in ("moon", "sun"):
            differences = [p[0] for result in results if result["year"] == year
                           for event in EVENTS if event[1] == body
                           for p in result["events"][event[0]]["pairs"]]
            cells = [str(year), body, str(len(differences))] + statistics_cells(differences)
            out.write("| " + " | ".join(cells) + " |\n")
    out.write("\n")

    summarise_figures(results, sites, out)
    summarise_phases(phase_results, out)

    out.write("#### Largest differences and unpaired events\n\n")
    out.write("Local clock times of the site; the turning point is the reference's "
              "nearest extremum of altitude minus the event's limit, in arcminutes.\n\n")
    for site in sites:
        zone = site[4]
        worst, unpaired, across = [], [], []
        for result in results:
            if result["site"] != site[0]:
                continue
            for event in EVENTS:
                data = result["events"][event[0]]
                worst.extend((abs(p[0]), event, p) for p in data["pairs"])
                unpaired.extend((d, event, "velnor only", t) for d, t in data["ours_only"])
                unpaired.extend((d, event, "reference only", t) for d, t in data["refs_only"])
                across.extend((event, p) for p in data["across"])
        out.write(f"{site[1]}:\n\n")
        worst.sort(key=lambda item: item[0], reverse=True)
        for _, event, (diff, date_text, ours, ref) in worst[:WORST_LISTED]:
            out.write(f"- {event[0]} {date_text}: velnor {local_text(ours, zone)[-8:]}, "
                      f"reference {local_text(ref, zone)[-8:]} ({diff:+.0f} s)"
                      f"{describe_turn(site, event, ref, zone)}\n")
        for event, (diff, date_text, ours, ref) in across:
            out.write(f"- dated across midnight: {event[0]} velnor {local_text(ours, zone)}, "
                      f"reference {local_text(ref, zone)} ({diff:+.0f} s)\n")
        unpaired.sort(key=lambda item: (item[0], item[1][0]))
        for date_text, event, kind, when in unpaired[:UNPAIRED_LISTED]:
            out.write(f"- {kind}: {event[0]} {date_text} {local_text(when, zone)[-8:]}"
                      f"{describe_turn(site, event, when, zone)}\n")
        if len(unpaired) > UNPAIRED_LISTED:
            out.write(f"- ... and {len(unpaired) - UNPAIRED_LISTED} more unpaired events\n")
        out.write("\n")


def check_one_date(dumper, site, date_text, timeout_s, exact):
    """Both sets of local times for one date, side by side."""
    signal.signal(signal.SIGALRM, _on_alarm)
    _, description, latitude, longitude_west, zone = site
    rows = dict(run_dumper(dumper, latitude, longitude_west, zone, int(date_text[:4]), exact))
    values = rows[date_text]
    begin = local_midnight_ut(date_text, zone)
    print(f"{description}, {date_text} (local clock times)")
    print(f"{'event':<18} {'velnor':<10} {'reference':<20} difference")
    for column, event in enumerate(EVENTS):
        refs, timeouts, _, _ = reference_events(latitude, longitude_west, event,
                                                begin, begin + 1.0, timeout_s)
        ours = None if values[column] == NO_EVENT else begin + values[column]
        ours_text = local_text(ours, zone)[-8:] if ours is not None else "-"
        ref_text = ", ".join(local_text(r, zone)[-8:] for r in refs) or "-"
        diff = ""
        if ours is not None and refs:
            nearest = min(refs, key=lambda r: abs(r - ours))
            diff = f"{(ours - nearest) * SECONDS_PER_DAY:+.1f} s"
        if timeouts:
            diff += f" ({timeouts} searches timed out)"
        print(f"{event[0]:<18} {ours_text:<10} {ref_text:<20} {diff}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dumper", required=True, help="path of the built velnor_accuracy_dump")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--sites", default=",".join(site[0] for site in SITES))
    parser.add_argument("--years", default=",".join(str(year) for year in YEARS))
    parser.add_argument("--timeout", type=float, default=1.0,
                        help="seconds allowed to one PyEphem search")
    parser.add_argument("--check", nargs=2, metavar=("SITE", "DATE"))
    parser.add_argument("--exact", action="store_true",
                        help="solve each of velnor's crossings exactly instead of by its parabolas")
    parser.add_argument("--eras", action="store_true",
                        help="the Moon's phases and illumination per era, 1000 to 3000")
    parser.add_argument("--era-step", type=int, default=ERA_YEAR_STEP,
                        help="with --eras, every how many years one is compared")
    args = parser.parse_args()

    started = time.monotonic()
    if args.eras:
        tasks = [(args.dumper, year) for year in era_years(args.era_step)]
        with multiprocessing.Pool(args.jobs) as pool:
            phase_results = pool.map(compare_phases, tasks)
            illumination_results = pool.map(compare_illumination, tasks)
        summarise_eras(phase_results, illumination_results, args.era_step, sys.stdout)
        print(f"PyEphem {ephem.__version__}; {time.monotonic() - started:.0f} s on "
              f"{args.jobs} processes", file=sys.stderr)
        return 0

    site_by_name = {site[0]: site for site in SITES}
    if args.check:
        check_one_date(args.dumper, site_by_name[args.check[0]], args.check[1], args.timeout,
                       args.exact)
        return 0
    sites = [site_by_name[name] for name in args.sites.split(",")]
    years = [int(year) for year in args.years.split(",")]
    tasks = [(args.dumper, site, year, args.timeout, args.exact) for site in sites for year in years]
    phase_years = sorted(set(years) | {PHASE_LISTED_YEAR})
    with multiprocessing.Pool(args.jobs) as pool:
        phase_results = pool.map(compare_phases, [(args.dumper, year) for year in phase_years])
        results = []
        for result in pool.imap_unordered(compare_site_year, tasks):
            results.append(result)
            print(f"done {result['site']} {result['year']} "
                  f"({time.monotonic() - started:.0f} s)", file=sys.stderr)
    summarise(results, phase_results, sites, years, args.exact, sys.stdout)
    print(f"PyEphem {ephem.__version__}; {time.monotonic() - started:.0f} s on {args.jobs} processes",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
