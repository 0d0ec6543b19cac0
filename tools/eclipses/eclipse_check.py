#!/usr/bin/env python3
"""The engine's eclipses against astronomy-engine's (reference.js).

Usage: eclipse_check.py DUMP [--lunar FROM_YEAR TO_YEAR] [--solar] [--check]

DUMP is velnor_eclipse_dump. --lunar compares every lunar eclipse of the
years (kind, and each contact); --solar the local circumstances at the
sites below. Prints each difference in seconds; with --check exits 1 when
a kind differs or a contact is more than LIMIT_S apart.

The two draw the Earth's shadow differently (Danjon's 1% against
astronomy-engine's 88 km of air over a mean radius): a contact where the
Moon only grazes a shadow moves by minutes between them, so the lunar
contacts of a shadow the Moon enters by less than GRAZE of its diameter
are printed but not checked.
"""
import argparse
import datetime
import json
import os
import subprocess
import sys

LIMIT_S = 60
GRAZE = 0.1
HERE = os.path.dirname(os.path.abspath(__file__))
EPOCH = datetime.datetime(1858, 11, 17, tzinfo=datetime.timezone.utc)
# Sites of the published local circumstances: latitude, longitude (east
# positive), the month searched.
SITES = [
    ("Dallas", 32.7767, -96.7970, "2024-04-01", "2024-05-01"),
    ("Madrid", 40.4168, -3.7038, "2026-08-01", "2026-09-01"),
    ("Luxor", 25.6872, 32.6396, "2027-07-15", "2027-08-15"),
]


def mjd(iso):
    t = datetime.datetime.fromisoformat(iso.replace("Z", "+00:00"))
    return (t - EPOCH).total_seconds() / 86400


def reference(*args):
    module = os.path.join(HERE, "node_modules", "astronomy-engine")
    if not os.path.isdir(module):
        sys.exit("astronomy-engine is missing: run 'npm ci' in " + HERE)
    return json.loads(subprocess.check_output(["node", os.path.join(HERE, "reference.js"), *args]))


def ours(dump, *args):
    return json.loads(subprocess.check_output([dump, *map(str, args)]))


def lunar(dump, first, last):
    failures = []
    mine = ours(dump, "lunar", mjd(f"{first}-01-01T00:00:00Z"), mjd(f"{last + 1}-01-01T00:00:00Z"))
    theirs = reference("lunar", str(first), str(last))
    if len(mine) != len(theirs):
        return [f"lunar: {len(mine)} eclipses against {len(theirs)}"]
    for m, t in zip(mine, theirs):
        day = t["greatest"][:10]
        if m["kind"] != t["kind"]:
            failures.append(f"{day}: {m['kind']} against {t['kind']}")
        depth = {"p1": m["penumbral_magnitude"], "p4": m["penumbral_magnitude"], "u1": m["umbral_magnitude"],
                 "u4": m["umbral_magnitude"], "u2": m["umbral_magnitude"] - 1, "u3": m["umbral_magnitude"] - 1,
                 "greatest": 1}
        line = []
        for k in ("p1", "u1", "u2", "greatest", "u3", "u4", "p4"):
            if (m[k] is None) != (t[k] is None):
                failures.append(f"{day} {k}: one side has it")
                continue
            if m[k] is None:
                continue
            d = (m[k] - mjd(t[k])) * 86400
            line.append(f"{k} {d:+.0f}")
            if abs(d) > LIMIT_S and depth[k] >= GRAZE:
                failures.append(f"{day} {k}: {d:+.0f} s")
        print(f"{day} {m['kind']:9} " + " ".join(line))
    return failures


def solar(dump):
    failures = []
    for name, lat, lon, start, end in SITES:
        mine = ours(dump, "solar", lat, -lon, mjd(start + "T00:00:00Z"), mjd(end + "T00:00:00Z"))
        theirs = reference("solar", str(lat), str(lon), "0", start, end)
        if len(mine) != len(theirs):
            failures.append(f"{name}: {len(mine)} eclipses against {len(theirs)}")
            continue
        for m, t in zip(mine, theirs):
            if m["kind"] != t["kind"]:
                failures.append(f"{name}: {m['kind']} against {t['kind']}")
            line = []
            for k in ("c1", "c2", "greatest", "c3", "c4"):
                if (m[k] is None) != (t[k] is None):
                    failures.append(f"{name} {k}: one side has it")
                    continue
                if m[k] is None:
                    continue
                d = (m[k][0] - mjd(t[k]["time"])) * 86400
                line.append(f"{k} {d:+.0f}")
                if abs(d) > LIMIT_S:
                    failures.append(f"{name} {k}: {d:+.0f} s")
            if abs(m["obscuration"] - t["obscuration"]) > 0.01:
                failures.append(f"{name}: obscuration {m['obscuration']:.4f} against {t['obscuration']:.4f}")
            print(f"{name} {m['kind']:8} " + " ".join(line))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dump")
    parser.add_argument("--lunar", nargs=2, type=int, metavar=("FROM", "TO"))
    parser.add_argument("--solar", action="store_true")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    failures = []
    if args.lunar:
        failures += lunar(args.dump, *args.lunar)
    if args.solar:
        failures += solar(args.dump)
    for f in failures:
        print("DIFFERS:", f)
    return 1 if args.check and failures else 0


if __name__ == "__main__":
    sys.exit(main())
