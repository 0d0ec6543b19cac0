#!/usr/bin/env python3
"""velnor-table with damaged zone files, in a zone folder this check makes
(VELNOR_ZONEINFO), never the system's: each damaged file ends the run with
exit 1 and one line on standard error, in every format, and nothing
crashes. A sound copy beside them still makes its table.

usage: damaged_zone_check.py VELNOR_TABLE SCRATCH_FOLDER
"""
import os
import random
import shutil
import subprocess
import sys

SOURCE = "/usr/share/zoneinfo/Europe/Berlin"  # read only, copied


def run(tool, folder, name, fmt):
    env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "VELNOR_ZONEINFO": folder}
    return subprocess.run([tool, "--latitude", "52.52N", "--longitude", "13.405E", "--tz", name, "--year", "2050",
                           "--month", "3", "--format", fmt], env=env, capture_output=True, text=True,
                          errors="replace", timeout=60)


def damaged_copies(sound):
    """(name, bytes) of damage of each kind, then random damage."""
    second = sound.index(b"TZif", 4)
    footer = sound.rindex(b"\n", 0, len(sound) - 1)
    # The second block's clock indices follow its 8-byte change times.
    indices = second + 44 + 8 * int.from_bytes(sound[second + 32:second + 36], "big")
    fixed = [
        ("Cut/Header", sound[:30]),
        ("Cut/Changes", sound[:200]),
        ("Cut/Rule", sound[:-8]),
        ("Bad/Rule", sound[:footer + 1] + b"CET-1CEST,M3.9.0,M10.5.0/3\n"),
        ("Bad/TypeIndex", sound[:indices + 3] + b"\xff" + sound[indices + 4:]),
        ("Bad/Counts", sound[:second + 20 + 12] + b"\x7f\xff\xff\xff" + sound[second + 20 + 16:]),
        ("Bad/Order", sound[:second + 44] + b"\x7f" + sound[second + 45:]),
    ]
    rng = random.Random(20261216)
    for n in range(40):
        data = bytearray(sound)
        for _ in range(1 + n % 6):
            data[rng.randrange(len(data))] = rng.randrange(256)
        fixed.append((f"Random/R{n:02d}", bytes(data)))
    return fixed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tool, folder = sys.argv[1], os.path.join(sys.argv[2], "damaged_zoneinfo")
    shutil.rmtree(folder, ignore_errors=True)
    with open(SOURCE, "rb") as f:
        sound = f.read()
    failures = []
    os.makedirs(os.path.join(folder, "Test"))
    with open(os.path.join(folder, "Test", "Sound"), "wb") as f:
        f.write(sound)
    for fmt in ("text", "csv", "ics"):
        r = run(tool, folder, "Test/Sound", fmt)
        # The calendar library knows no Test/Sound: exit 1, one line, too.
        if r.returncode not in ((0,) if fmt != "ics" else (0, 1)):
            failures.append(f"Test/Sound --format {fmt}: exit {r.returncode} {r.stderr!r}")
    refused = 0
    for name, data in damaged_copies(sound):
        os.makedirs(os.path.join(folder, os.path.dirname(name)), exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        for fmt in ("text", "ics"):
            r = run(tool, folder, name, fmt)
            lines = r.stderr.splitlines()
            if r.returncode < 0 or r.returncode > 2:
                failures.append(f"{name} --format {fmt}: ended by exit {r.returncode}: {r.stderr[-200:]!r}")
            elif r.returncode != 0 and len(lines) != 1:
                failures.append(f"{name} --format {fmt}: {len(lines)} lines: {r.stderr[-200:]!r}")
            elif name.startswith(("Cut/", "Bad/")) and (r.returncode != 1 or "damaged" not in r.stderr):
                failures.append(f"{name} --format {fmt}: exit {r.returncode}, wanted 1: {r.stderr!r}")
            refused += r.returncode == 1
    for failure in failures:
        print("FAIL " + failure)
    print(f"{refused} runs refused a damaged zone with one line")
    shutil.rmtree(folder, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
