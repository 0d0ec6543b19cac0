#!/usr/bin/env python3
"""velnor-table --place with names as people type them: each list (one
written while the matching was built, one collected before it and kept
unchanged) resolves 95% to its place, within 0.3 degrees and in its zone
(a zone that is a link to the intended one counts as it), and no name
takes another place: a name not resolved must be refused. Then random
Unicode names from a fixed seed: none takes a place unless a place has
that name, as Python's own Unicode folding reads the gazetteer's names
list beside the index.
Usage: typed_names_test.py TOOL NAMES_LIST LIST..."""

import json
import os
import random
import subprocess
import sys
import unicodedata

TOOL, NAMES, LISTS = sys.argv[1], sys.argv[2], sys.argv[3:]
ZONEINFO = "/usr/share/zoneinfo"
DEGREES = 0.3
SHARE = 0.95
RANDOM_NAMES = 1000
FAULTS = []


def run(name):
    return subprocess.run([TOOL, "--place", name, "--year", "2026", "--month", "1", "--format", "json"],
                          capture_output=True, text=True, check=False)


def same_zone(a, b):
    if a == b:
        return True
    try:
        with open(os.path.join(ZONEINFO, a), "rb") as fa, open(os.path.join(ZONEINFO, b), "rb") as fb:
            return fa.read() == fb.read()
    except OSError:
        return False


def read_list(path):
    cases = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, lat, lon, zone = line.rstrip("\n").split("\t")
            cases.append((name, float(lat), float(lon), zone))
    return cases


def check_list(path):
    cases = read_list(path)
    right, refused, wrong = 0, [], []
    for name, lat, lon, zone in cases:
        r = run(name)
        if r.returncode != 0:
            refused.append(name)
            lines = r.stderr.splitlines()
            if len(lines) != 1:
                FAULTS.append(f"{name!r}: a refusal of {len(lines)} lines: {r.stderr!r}")
            continue
        site = json.loads(r.stdout)["site"]
        if (abs(site["latitude_deg_north"] - lat) <= DEGREES and abs(site["longitude_deg_east"] - lon) <= DEGREES
                and same_zone(site["time_zone"], zone)):
            right += 1
        else:
            wrong.append(f"{name!r} took {site['name']} ({site['latitude_deg_north']}, "
                         f"{site['longitude_deg_east']}, {site['time_zone']})")
    print(f"{os.path.basename(path)}: {right} of {len(cases)} right, refused {refused}, wrong {wrong}")
    if wrong:
        FAULTS.append(f"{path}: wrong places: {wrong}")
    if right < SHARE * len(cases):
        FAULTS.append(f"{path}: only {right} of {len(cases)} right; refused {refused}")


# Characters from every script and the symbols, marks and stray bytes
# around them; a name of them must be refused, or be a name some place has.
BLOCKS = [(0x21, 0x7E), (0xA1, 0x24F), (0x370, 0x3FF), (0x400, 0x4FF), (0x590, 0x5FF), (0x600, 0x6FF),
          (0x900, 0x97F), (0x3040, 0x30FF), (0x4E00, 0x9FFF), (0xAC00, 0xD7A3), (0x2600, 0x26FF), (0x1F300, 0x1F5FF)]


def python_folds(text):
    """The text case folded, and without its marks, by Python's Unicode tables;
    hyphens as spaces, full stops and apostrophes dropped, as names are matched."""
    folded = unicodedata.normalize("NFKC", text).casefold().replace("-", " ")
    folded = " ".join(folded.translate({ord("."): None, ord("'"): None, 0x2019: None}).split())
    bare = "".join(c for c in unicodedata.normalize("NFKD", folded) if not unicodedata.combining(c))
    return {folded, bare}


def gazetteer_names():
    names = set()
    with open(NAMES, encoding="utf-8") as f:
        for line in f:
            names |= python_folds(line.rstrip("\n").split("\t", 1)[-1])
    return names


def random_name(rng):
    length = rng.randint(1, 9)
    chars = []
    for _ in range(length):
        first, last = rng.choice(BLOCKS)
        chars.append(chr(rng.randint(first, last)))
    return "".join(chars)


def check_random_names():
    rng = random.Random(20270103)
    known = gazetteer_names()
    taken = 0
    # Names some place has, among the random ones: each is taken, and passes the check.
    controls = ["Berlin", "Москва", "東京", "القاهرة", "Zürich"]
    names = [random_name(rng) for _ in range(RANDOM_NAMES)] + controls
    for name in names:
        r = run(name)
        if r.returncode == 0:
            taken += 1
            # Taken only when some place has that very name.
            if not python_folds(name) & known:
                FAULTS.append(f"random name {name!r} took {json.loads(r.stdout)['site']['name']}")
        elif name in controls:
            FAULTS.append(f"{name!r}, a name of a place, refused: {r.stderr!r}")
        elif len(r.stderr.splitlines()) != 1:
            FAULTS.append(f"random name {name!r}: a refusal of more than one line: {r.stderr!r}")
    # Bytes that are not UTF-8 never pass as a name of anything.
    for raw in (b"K\xf6ln", b"Z\xc3", b"\xff\xfe", b"Ber\x80lin"):
        r = subprocess.run([TOOL, "--place", os.fsdecode(raw), "--year", "2026", "--month", "1"],
                           capture_output=True, check=False)
        if r.returncode == 0:
            FAULTS.append(f"bytes {raw!r} took a place")
    print(f"random names: {taken - len(controls)} of {RANDOM_NAMES} taken")


for path in LISTS:
    check_list(path)
check_random_names()
for fault in FAULTS:
    print("FAIL:", fault)
sys.exit(1 if FAULTS else 0)
