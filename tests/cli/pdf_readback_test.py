#!/usr/bin/env python3
"""Reads velnor-table's --format pdf back with poppler's tools (pdfinfo,
pdffonts, pdftotext -layout) and checks it against the CSV of the same
run: a year at Falmouth in the zone's clock with the Moon's transits and a
height of eye, on A4 and on Letter, one page a month and the chart last,
its fonts embedded, and on each month's page exactly the clock times the
CSV and its phases give for that month, no more and no fewer; a month in
Tromso's polar day, whose missing events say up or down as the CSV's
states do; the same command writing the same bytes. Usage:
pdf_readback_test.py TOOL"""

import collections
import csv
import os
import re
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
FALMOUTH = ["--latitude", "50.15N", "--longitude", "5.07W", "--tz", "Europe/London", "--year", "2027",
            "--whole-year", "--figures", "moon-transit", "--elevation", "3"]
TROMSO = ["--latitude", "69.65N", "--longitude", "18.96E", "--tz", "Europe/Oslo", "--year", "2027", "--month", "6"]
EVENTS = ["moonrise", "moonset", "sunrise", "sunset", "civil_dawn", "civil_dusk", "nautical_dawn", "nautical_dusk",
          "astronomical_dawn", "astronomical_dusk"]
# The state that says why each event is missing.
STATES = {"moonrise": "moon_state", "moonset": "moon_state", "sunrise": "sun_state", "sunset": "sun_state",
          "civil_dawn": "civil_twilight_state", "civil_dusk": "civil_twilight_state",
          "nautical_dawn": "nautical_twilight_state", "nautical_dusk": "nautical_twilight_state",
          "astronomical_dawn": "astronomical_twilight_state", "astronomical_dusk": "astronomical_twilight_state"}
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
TIME = re.compile(r"^\d\d:\d\d:\d\d$")
FAULTS = []


def check(condition, message):
    if not condition:
        FAULTS.append(message)


def run(*arguments):
    subprocess.run([TOOL, *arguments], check=True, capture_output=True)


def output(*command):
    return subprocess.run(list(command), check=True, capture_output=True, text=True).stdout


def info(path):
    fields = {}
    for line in output("pdfinfo", path).splitlines():
        name, _, value = line.partition(":")
        fields[name.strip()] = value.strip()
    return fields


def page_text(path, page):
    return output("pdftotext", "-layout", "-f", str(page), "-l", str(page), path, "-")


def csv_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def month_of(date):
    return int(date.split("-")[1])


def check_fonts(path, name):
    lines = output("pdffonts", path).splitlines()[2:]
    check(lines, f"{name}: pdffonts lists no font")
    for line in lines:
        # name type encoding emb sub uni object generation: emb is the
        # fourth column from the end.
        check(line.split()[-5] == "yes", f"{name}: a font is not embedded: {line}")


def expected_times(rows, phases):
    """Per month, the clock times the page must show: every event's, solar
    noon's and the upper transit's of its rows, and its phases'."""
    times = collections.defaultdict(collections.Counter)
    for row in rows:
        month = month_of(row["date"])
        for field in [e + "_time" for e in EVENTS] + ["solar_noon_time", "moon_upper_transit_time"]:
            if row[field]:
                times[month][row[field]] += 1
    for phase in phases:
        times[month_of(phase["date"])][phase["time"]] += 1
    return times


def check_year(scratch, paper, size):
    name = f"Falmouth on {paper}"
    pdf = os.path.join(scratch, f"falmouth-{paper}.pdf")
    run(*FALMOUTH, "--format", "pdf", "--paper", paper, "-o", pdf)
    fields = info(pdf)
    check(fields.get("Pages") == "13", f"{name}: {fields.get('Pages')} pages, not 12 months and the chart")
    check(fields.get("Page size", "").startswith(size), f"{name}: page size {fields.get('Page size')}, not {size}")
    check("CreationDate" not in fields, f"{name}: dated {fields.get('CreationDate')}")
    check_fonts(pdf, name)
    table = os.path.join(scratch, "falmouth.csv")
    phases = os.path.join(scratch, "falmouth-phases.csv")
    run(*FALMOUTH, "--format", "csv", "--phases", phases, "-o", table)
    wanted = expected_times(csv_rows(table), csv_rows(phases))
    for month in range(1, 13):
        text = page_text(pdf, month)
        check(f"{MONTHS[month - 1]} 2027" in text, f"{name}: page {month} is not headed {MONTHS[month - 1]} 2027")
        check("Height of eye 3 m" in text, f"{name}: page {month} does not give the height of eye")
        check("Europe/London" in text, f"{name}: page {month} does not name the zone")
        shown = collections.Counter(t for t in text.split() if TIME.match(t))
        missing = wanted[month] - shown
        extra = shown - wanted[month]
        check(not missing, f"{name}: {MONTHS[month - 1]} lacks the CSV's times {sorted(missing)[:6]}")
        check(not extra, f"{name}: {MONTHS[month - 1]} shows times the CSV has not {sorted(extra)[:6]}")
    chart = page_text(pdf, 13)
    check("one column per date" in chart and "Dec" in chart, f"{name}: the last page is not the year's chart")
    return pdf


def check_polar(scratch):
    pdf = os.path.join(scratch, "tromso.pdf")
    table = os.path.join(scratch, "tromso.csv")
    run(*TROMSO, "--format", "pdf", "-o", pdf)
    run(*TROMSO, "--format", "csv", "-o", table)
    fields = info(pdf)
    check(fields.get("Pages") == "2", f"Tromso: {fields.get('Pages')} pages, not a month and the chart")
    wanted = collections.Counter()
    for row in csv_rows(table):
        for event in EVENTS:
            state = row[STATES[event]]
            if not row[event + "_time"] and state in ("up", "down"):
                wanted[state] += 1
    check(wanted["up"] > 0, "Tromso: the CSV has no polar day to compare")
    words = page_text(pdf, 1).split()
    shown = collections.Counter(w for w in words if w in ("up", "down"))
    check(shown == wanted, f"Tromso: the page says {dict(shown)} where the CSV's states say {dict(wanted)}")


def main():
    scratch = tempfile.mkdtemp(prefix="velnor-pdf-")
    first = check_year(scratch, "a4", "595 x 842")
    check_year(scratch, "letter", "612 x 792")
    again = os.path.join(scratch, "again.pdf")
    run(*FALMOUTH, "--format", "pdf", "--paper", "a4", "-o", again)
    with open(first, "rb") as a, open(again, "rb") as b:
        check(a.read() == b.read(), "the same command wrote other bytes")
    check_polar(scratch)
    for fault in FAULTS:
        print(fault)
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
