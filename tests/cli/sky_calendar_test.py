#!/usr/bin/env python3
"""Reads velnor-table's sky calendar (JSON's sky_calendar, the --phases
file, the calendar's events) for a photographer's year at Madrid and
checks it against an independent reference, PyEphem: the Milky Way core's
windows (their ends at the asked altitude, inside the night's moon-free
dark windows, the highest altitude and azimuth), the meteor showers' peaks
(the Sun's J2000 longitude of the list) and their radiants before dawn,
the eclipses' places; and the calendar holds each event with its span.
Usage: sky_calendar_test.py TOOL"""

import csv
import datetime
import json
import math
import os
import subprocess
import sys
import tempfile

import ephem
import icalendar

TOOL = sys.argv[1]
SITE = ["--latitude", "40.4168N", "--longitude", "3.7038W", "--tz", "Europe/Madrid"]
YEAR = ["--year", "2026", "--whole-year", "--layout", "night"]
CORE = ephem.readdb("SgrA*,f|J,17:45:40.04,-29:00:28.1,0,2000")
# One decimal printed; PyEphem and we each precess our own way.
ALTITUDE_DEG = 0.15
# An end where the core climbs 0.15 degrees a minute at the least, to the
# second printed.
END_ALTITUDE_DEG = 0.1
# The list gives its peaks to the hour; the J2000 longitude here is the
# true one of date less the general precession, nutation (up to 17") left in.
PEAK_MINUTES = 10
SHOWER_LONGITUDES = {"Quadrantids": 283.15, "Lyrids": 32.32, "eta Aquariids": 45.5,
                     "Southern delta Aquariids": 127, "Perseids": 140.0, "Orionids": 208,
                     "Leonids": 235.27, "Geminids": 262.2, "Ursids": 270.7}
FAULTS = []


def fault(text):
    FAULTS.append(text)


def instant(text):
    return datetime.datetime.fromisoformat(text).astimezone(datetime.timezone.utc)


def observer(when):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = "40.4168", "-3.7038", 0
    o.pressure = 0
    o.date = ephem.Date(when.replace(tzinfo=None))
    return o


def altaz(body, when):
    body.compute(observer(when))
    return math.degrees(body.alt), math.degrees(body.az)


def run(*arguments, check=True):
    return subprocess.run([TOOL, *SITE, *YEAR, *arguments], capture_output=True, text=True, check=check)


def check_core(sky, rows):
    dark = []
    for row in rows:
        for span in row["dark_windows"]:
            dark.append((instant(span["start_timestamp"]), instant(span["end_timestamp"])))
    windows = [s for s in sky if s["kind"] == "milky_way_core"]
    if len(windows) < 100:
        fault(f"only {len(windows)} core windows in a year at Madrid")
    for w in windows:
        begin, end = instant(w["begin"]), instant(w["end"])
        if not any(a <= begin and end <= b for a, b in dark):
            fault(f"core window {w['begin']} to {w['end']} outside the dark windows")
        inside_dark = [(a, b) for a, b in dark if a <= begin and end <= b]
        for t in (begin, end):
            at_dark_end = any(abs((t - x).total_seconds()) <= 1 for ab in inside_dark for x in ab)
            alt = altaz(CORE, t)[0]
            if not at_dark_end and abs(alt - 10) > END_ALTITUDE_DEG:
                fault(f"core at {t} stands {alt:.2f} degrees, not 10")
            if alt < 10 - END_ALTITUDE_DEG:
                fault(f"core at {t} below the asked altitude: {alt:.2f}")
        highest = [i for i in w["instants"] if i["label"] == "highest"][0]
        alt, az = altaz(CORE, instant(highest["timestamp"]))
        if abs(alt - highest["altitude_deg"]) > ALTITUDE_DEG or abs(az - highest["azimuth_deg"]) > 0.3:
            fault(f"core's highest {highest}: PyEphem {alt:.2f} {az:.2f}")


def sun_longitude_j2000(when):
    sun = ephem.Sun(ephem.Date(when.replace(tzinfo=None)))
    return math.degrees(ephem.Ecliptic(sun, epoch=ephem.J2000).lon)


def check_showers(sky):
    showers = [s for s in sky if s["kind"] == "meteor_shower"]
    if sorted(s["name"] for s in showers) != sorted(SHOWER_LONGITUDES):
        fault(f"showers {[s['name'] for s in showers]}")
    for s in showers:
        peak = instant(s["at"])
        # Degrees past the list's longitude, as minutes of the Sun's motion.
        past = (sun_longitude_j2000(peak) - SHOWER_LONGITUDES[s["name"]] + 180) % 360 - 180
        if abs(past / 0.9856 * 1440) > PEAK_MINUTES:
            fault(f"{s['name']} peak {s['at']}: the Sun {past * 3600:.0f}\" past the list's longitude")
        dawn = [i for i in s["instants"] if i["label"] == "radiant_before_dawn"][0]
        when = instant(dawn["timestamp"])
        sun_alt = altaz(ephem.Sun(), when)[0]
        if abs(sun_alt + 18) > 0.02:
            fault(f"{s['name']}: the Sun at {sun_alt:.3f} at dawn")
        if not datetime.timedelta(hours=-12) <= when - peak <= datetime.timedelta(hours=24):
            fault(f"{s['name']}: dawn {when} far from the peak {peak}")


def check_eclipses(sky):
    lunar = [s for s in sky if s["kind"] == "lunar_eclipse"]
    solar = [s for s in sky if s["kind"] == "solar_eclipse"]
    if [s["name"] for s in lunar] != ["total lunar eclipse", "partial lunar eclipse"]:
        fault(f"lunar eclipses of 2026: {[s['name'] for s in lunar]}")
    if [s["name"] for s in solar] != ["partial solar eclipse"]:
        fault(f"solar eclipses of 2026 at Madrid: {[s['name'] for s in solar]}")
    for s in lunar:
        for i in s["instants"]:
            alt, az = altaz(ephem.Moon(), instant(i["timestamp"]))
            if abs(alt - i["altitude_deg"]) > ALTITUDE_DEG:
                fault(f"{s['name']} {i['label']}: Moon {i['altitude_deg']} against {alt:.2f}")
    for s in solar:
        labels = [i["label"] for i in s["instants"]]
        if labels != ["C1", "greatest", "C4"]:
            fault(f"Madrid's partial eclipse's contacts: {labels}")
        for i in s["instants"]:
            alt, az = altaz(ephem.Sun(), instant(i["timestamp"]))
            if abs(alt - i["altitude_deg"]) > ALTITUDE_DEG or abs(az - i["azimuth_deg"]) > 0.2:
                fault(f"{i['label']}: Sun {i['altitude_deg']} {i['azimuth_deg']} against {alt:.2f} {az:.2f}")


def check_planets(sky):
    """The planets' events against PyEphem: a conjunction's two bodies at
    one geocentric ecliptic longitude and their separation, an opposition
    180 degrees from the Sun, an elongation's angle at its greatest, and
    the planet's altitude at the site."""
    kinds = {s["kind"] for s in sky}
    if not {"conjunction", "opposition", "elongation"} <= kinds:
        fault(f"the planets' events missing: {sorted(kinds)}")
    for s in sky:
        if s["kind"] not in ("conjunction", "opposition", "elongation"):
            continue
        when = instant(s["at"])
        date = ephem.Date(when.replace(tzinfo=None))
        names = s["name"].split()[0].split("-")
        bodies = [getattr(ephem, n)(date) for n in names]
        lon = [math.degrees(ephem.Ecliptic(b, epoch=date).lon) for b in bodies]
        if s["kind"] == "conjunction":
            apart = (lon[0] - lon[1] + 180) % 360 - 180
            if abs(apart) > 0.05:
                fault(f"{s['name']} {s['at']}: {apart:.3f} degrees apart in longitude")
            sep = math.degrees(ephem.separation(bodies[0], bodies[1]))
            if abs(sep - s["figures"]["separation_deg"]) > 0.05:
                fault(f"{s['name']}: separation {s['figures']['separation_deg']} against {sep:.3f}")
        elif s["kind"] == "opposition":
            sun = math.degrees(ephem.Ecliptic(ephem.Sun(date), epoch=date).lon)
            if abs((lon[0] - sun) % 360 - 180) > 0.05:
                fault(f"{s['name']} {s['at']}: {(lon[0] - sun) % 360:.3f} from the Sun")
        else:
            sep = math.degrees(ephem.separation(bodies[0], ephem.Sun(date)))
            if abs(sep - s["figures"]["elongation_deg"]) > 0.05:
                fault(f"{s['name']}: {s['figures']['elongation_deg']} against {sep:.3f}")
        alt, _ = altaz(getattr(ephem, names[-1])(), when)
        if abs(alt - s["instants"][0]["altitude_deg"]) > ALTITUDE_DEG:
            fault(f"{s['name']}: {names[-1]} {s['instants'][0]['altitude_deg']} against {alt:.2f}")


MINUTE = datetime.timedelta(minutes=1)


def check_calendar(sky, folder):
    path = os.path.join(folder, "sky.ics")
    run("--format", "ics", "--events", "lunar_eclipse,solar_eclipse,milky_way_core,meteor_shower,supermoon,"
        "conjunction,opposition,elongation", "--core-altitude", "10", "--conjunction-separation", "3", "-o", path)
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    events = [c for c in calendar.walk("VEVENT")]
    if len(events) != len(sky):
        fault(f"calendar holds {len(events)} events, JSON {len(sky)}")
    starts = sorted((e.decoded("DTSTART").astimezone(datetime.timezone.utc),
                     e.decoded("DTEND").astimezone(datetime.timezone.utc) if "DTEND" in e else None) for e in events)
    # An instant lasts a minute in the calendar, so that every client shows it.
    wanted = sorted((instant(s["begin"]), instant(s["end"]) if s["end"] else instant(s["begin"]) + MINUTE)
                    for s in sky)
    if starts != wanted:
        fault("the calendar's spans differ from JSON's")
    eclipse = [e for e in events if "lunar eclipse" in str(e.get("SUMMARY")).lower()]
    if not eclipse or "umbral magnitude" not in str(eclipse[0].get("DESCRIPTION")):
        fault("a lunar eclipse's description without its magnitude")


def check_phases_file(folder):
    path = os.path.join(folder, "phases.csv")
    run("--format", "csv", "--figures", "lunar-eclipses,solar-eclipses,meteor-showers,supermoons", "--phases", path,
        "-o", os.path.join(folder, "table.csv"))
    with open(path, newline="") as f:
        names = [r["phase"] for r in csv.DictReader(f)]
    for name in ("total lunar eclipse", "partial solar eclipse", "Perseids", "supermoon", "full moon"):
        if name not in names:
            fault(f"the phases file lacks {name}")
    # Chosen by --events alone, the file holds them and no phase.
    run("--format", "csv", "--events", "sunrise,lunar_eclipse", "--phases", path, "-o", os.path.join(folder, "t.csv"))
    with open(path, newline="") as f:
        names = [r["phase"] for r in csv.DictReader(f)]
    if names != ["total lunar eclipse", "partial lunar eclipse"]:
        fault(f"the phases file of --events lunar_eclipse: {names}")


def check_chart_alone(folder):
    # A chart alone (--no-table) takes the sky's events without a --phases file.
    path = os.path.join(folder, "sky.svg")
    run("--no-table", "--chart", path, "--figures", "lunar-eclipses,solar-eclipses")
    with open(path) as f:
        text = f.read()
    if text.count('class="lunar_eclipse"') != 3 or text.count('class="solar_eclipse"') != 2:
        fault("the chart alone lacks the year's eclipses (two lunar, one solar, and their legend)")


def check_refusals():
    for arguments, words in [
        (["--format", "json", "--core-altitude", "15"], "--core-altitude"),
        (["--format", "json", "--figures", "milky-way-core", "--core-altitude", "95"], "0 to 90"),
        (["--format", "json", "--conjunction-separation", "2"], "--conjunction-separation"),
        (["--format", "csv", "--figures", "lunar-eclipses"], "only into --phases"),
    ]:
        done = run(*arguments, check=False)
        if done.returncode == 0 or words not in done.stderr:
            fault(f"{arguments} not refused as expected: {done.stderr.strip()}")
    done = subprocess.run([TOOL, *SITE, "--year", "2026", "--month", "8", "--format", "json", "--figures",
                           "milky-way-core"], capture_output=True, text=True)
    if done.returncode == 0 or "--layout night" not in done.stderr:
        fault(f"the core by day not refused: {done.stderr.strip()}")


def main():
    with tempfile.TemporaryDirectory() as folder:
        done = run("--format", "json", "--figures", "lunar-eclipses,solar-eclipses,milky-way-core,meteor-showers,supermoons,"
                   "conjunctions,oppositions,elongations", "--conjunction-separation", "3")
        table = json.loads(done.stdout)
        sky = table["sky_calendar"]
        check_core(sky, table["rows"])
        check_showers(sky)
        check_eclipses(sky)
        check_planets(sky)
        check_calendar(sky, folder)
        check_phases_file(folder)
        check_chart_alone(folder)
        check_refusals()
    for f in FAULTS[:40]:
        print("FAULT:", f)
    print(f"{len(FAULTS)} faults")
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
