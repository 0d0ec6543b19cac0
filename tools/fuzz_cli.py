#!/usr/bin/env python3
"""A bounded, seeded fuzz of velnor-table, run by hand: random command
lines, sites files, damaged zone files and damaged place indexes against
the built tool, each run bounded in time. It counts the runs tried, the
crashes (a signal the tool was not sent), the sanitizer reports (an
ASan or UBSan build), the hangs (timeouts), the files lost (an earlier
output that a failed run changed or removed), the temporaries left, and
exit statuses other than 0, 1 and 2; it prints each kind's first cases
with the seed that makes them again.

    tools/fuzz_cli.py TOOL [--seed N] [--runs N] [--timeout SECONDS] [--keep] [--only RUN_SEED]

Everything is written in a scratch folder it makes (removed at the end
unless --keep); no path it passes points outside it."""

import argparse
import os
import random
import re
import resource
import signal
import shutil
import subprocess
import sys
import tempfile
import time

OPTIONS_WITH_VALUES = ["--latitude", "--longitude", "--zone", "--tz", "--year", "--month", "--format", "--layout",
                       "--events", "--figures", "--sun-altitude", "--elevation", "--pressure", "--temperature",
                       "--positions", "--place", "--find-place", "--jobs"]
FLAGS = ["--whole-year", "--no-table", "--help", "--version"]
HOSTILE = ["", "0", "-0", "-0.0", "1e20", "-1e20", "1e308", "nan", "inf", "-inf", "0x10", "90", "90.0000001",
           "-90", "180", "180.5", "1100", "1100.01", "10000", "-500", "-500.5", "60", "61", "-90.1", "12", "13",
           "3000", "3001", "999", "1000", "2027", "+5:30", "UTC+1", "UTC-12", "14", "14.01", "52.5N", "13.4E",
           "N", "S", "52.5X", "1,2,3", ",", "golden-hour", "moon-age,moon-age", "csv", "json", "ics", "text",
           "night", "day", "Europe/Berlin", "Europ/Berlin", "../../etc/passwd", "Berlin", "Tōkyō", "東京",
           "Berlin, DE", "a\nb", "\x1b[31m", "K\xf6ln", "x" * 5000, "1" * 400, " 1", "1 ", "\t", "--", "-"]
EARLIER = b"earlier output\n"
# A NaN or an infinity where a number belongs (printf's and to_chars's words).
NON_NUMBER = re.compile(rb"(?<![A-Za-z])-?(nan|inf)(?![A-Za-z])")
ZONES = ["Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Lord_Howe", "Pacific/Chatham", "UTC"]


def hostile_value(chance):
    value = chance.choice(HOSTILE)
    if chance.random() < 0.2:
        # A random byte string, kept free of NUL (argv cannot hold one).
        raw = bytes(chance.randrange(1, 256) for _ in range(chance.randrange(1, 12)))
        value = raw.decode("latin-1")
    return value


def command_line(chance, scratch):
    args = []
    if chance.random() < 0.8:
        args += ["--latitude", f"{chance.uniform(-90, 90):.3f}",
                 "--longitude", f"{chance.uniform(0, 180):.3f}{chance.choice('EW')}"]
        args += chance.choice([["--zone", str(chance.randrange(-12, 15))], ["--tz", chance.choice(ZONES)]])
        args += ["--year", str(chance.choice([chance.randrange(990, 3010), 2027, 3000, 1000])),
                 "--month", str(chance.randrange(0, 14))]
    for _ in range(chance.choice([0, 0, 1, 1, 2, 3])):
        if chance.random() < 0.15:
            args.append(chance.choice(FLAGS))
        else:
            args += [chance.choice(OPTIONS_WITH_VALUES), hostile_value(chance)]
    outputs = {}
    for option in ("-o", "--chart", "--phases"):
        if chance.random() < 0.4:
            path = os.path.join(scratch, f"out{option.strip('-')}.{chance.choice(['txt', 'csv', 'svg'])}")
            args += [option, path]
            outputs[path] = None
    return args, outputs


def sites_file(chance, scratch):
    headers = ["name,place,latitude,longitude,tz,zone", "name,latitude,longitude,zone", "name,place",
               "\ufeffname,latitude,longitude,tz", "place,zone", "name,latitude,longitude,zone,zone"]
    lines = [chance.choice(headers)]
    names = ["Berlin", "Berlin", "東京", "東京", "", "a\x00b", "\x1b[2J", "\"quoted, name\"", "x" * 300, ".", "..",
             "index", "Index", "CON", "a/b", "\x7f", "Santa\r\nRosa"]
    values = {
        "name": lambda: chance.choice(names),
        "place": lambda: chance.choice(["", "Berlin", "Tokyo", "Xyzzy", "\"Paris, Texas\"", "Wien"]),
        "latitude": lambda: chance.choice([f"{chance.uniform(-90, 90):.2f}", f"{chance.uniform(-95, 95):.2f}",
                                           "52.5N", "", "nan", "1e400"]),
        "longitude": lambda: chance.choice([f"{chance.uniform(-180, 180):.2f}", f"{chance.uniform(-185, 185):.2f}",
                                            "13.4E", "", "-inf"]),
        "tz": lambda: chance.choice(["", *ZONES, "Nowhere/Land", "Europ/Berlin"]),
        "zone": lambda: chance.choice(["1", "+5.5", "-8", "15", "-12", ""]),
    }
    columns = lines[0].lstrip("\ufeff").split(",")
    for _ in range(chance.randrange(0, 40)):
        fields = [values.get(column, lambda: "x")() for column in columns]
        if chance.random() < 0.1:
            fields = fields[:chance.randrange(len(fields) + 1)] + ["extra"] * chance.randrange(2)
        lines.append(",".join(fields))
    text = chance.choice(["\n", "\r\n"]).join(lines) + chance.choice(["", "\n"])
    data = text.encode("utf-8", errors="surrogatepass")
    if chance.random() < 0.15:
        at = chance.randrange(0, len(data) + 1)
        data = data[:at] + bytes([chance.randrange(0x80, 0x100)]) + data[at:]
    path = os.path.join(scratch, "sites.csv")
    with open(path, "wb") as f:
        f.write(data)
    out = os.path.join(scratch, "batch")
    os.makedirs(out, exist_ok=True)
    args = ["--sites", path, "--year", "2027", "--month", str(chance.randrange(1, 13)), "--format",
            chance.choice(["csv", "json", "text", "ics"]), "-o", out + "/",
            "--jobs", str(chance.choice([1, 2, 4, 8, 400, 1024]))]
    if chance.random() < 0.3:
        charts = os.path.join(scratch, "charts")
        os.makedirs(charts, exist_ok=True)
        args += ["--chart", charts + "/"]
    return args, {}


def damaged(chance, data):
    data = bytearray(data)
    for _ in range(chance.randrange(1, 8)):
        kind = chance.random()
        if kind < 0.5 and data:
            data[chance.randrange(len(data))] = chance.randrange(256)
        elif kind < 0.7:
            del data[chance.randrange(len(data) + 1):]
        elif kind < 0.85 and len(data) > 44:
            # A count of the header set to something large.
            at = 20 + 4 * chance.randrange(6)
            data[at:at + 4] = chance.randrange(2**32).to_bytes(4, "big")
        else:
            data += bytes(chance.randrange(256) for _ in range(chance.randrange(1, 64)))
    return bytes(data)


def many_changes(changes):
    """A sound zone file of `changes` changes between two daylight clocks."""
    times = b"".join((20_000 * n - 2**31).to_bytes(4, "big", signed=True) for n in range(changes))
    kinds = (3600).to_bytes(4, "big") + b"\x01\x00" + (7200).to_bytes(4, "big") + b"\x01\x04"
    counts = b"".join(n.to_bytes(4, "big") for n in (0, 0, 0, changes, 2, 9))
    return b"TZif" + b"\x00" * 16 + counts + times + bytes([1]) * changes + kinds + b"CET\x00CEST\x00"


def zone_run(chance, scratch, zone_bytes):
    zones = os.path.join(scratch, "zoneinfo")
    shutil.rmtree(zones, ignore_errors=True)
    os.makedirs(os.path.join(zones, "Europe"))
    with open(os.path.join(zones, "Europe", "Berlin"), "wb") as f:
        f.write(zone_bytes["Europe/Berlin"])
    source = chance.choice(sorted(zone_bytes))
    with open(os.path.join(zones, "Fuzz"), "wb") as f:
        f.write(damaged(chance, zone_bytes[source]))
    if chance.random() < 0.03:
        # Many changes: a file far larger than any zone's.
        with open(os.path.join(zones, "Fuzz"), "wb") as f:
            f.write(many_changes(chance.randrange(3000, 200_000)))
    for link in ("Loop", "Europe/Loop")[:chance.randrange(3)]:
        os.symlink(chance.choice([".", "..", "Fuzz", "Loop"]), os.path.join(zones, link))
    name = chance.choice(["Fuzz", "Fuzz", "Fuz", "Europe/Berlin", "Loop"])
    args = ["--latitude", "52.5N", "--longitude", "13.4E", "--year", str(chance.randrange(1900, 2100)),
            chance.choice(["--month", "--month", "--whole-year"]), "--tz", name]
    if args[-3] == "--month":
        args.insert(-2, str(chance.randrange(1, 13)))
    return args, {}, {"VELNOR_ZONEINFO": zones}


def index_run(chance, scratch, tool, index_bytes):
    """The tool copied with a damaged place index beside it."""
    root = os.path.join(scratch, "installed")
    index = os.path.join(root, "lib", "velnor", "velnor-places.index")
    with open(index, "wb") as f:
        data = bytearray(index_bytes)
        for _ in range(chance.randrange(1, 6)):
            at = chance.randrange(24, min(len(data), 24 + 40 * 2000))
            data[at:at + 8] = chance.choice([b"\x00\x00\x00\x00\x00\x00\xf8\x7f", b"\xff" * 8,
                                             bytes(chance.randrange(256) for _ in range(8))])
        f.write(bytes(data))
    query = chance.choice(["Berlin", "Paris", "Tokyo", "Xyz", "São Paulo", "Wien", "Portsmouth, England"])
    return [chance.choice(["--place", "--find-place"]), query, "--year", "2027", "--month", "3"], {}, {}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("--seed", type=int, default=20270103)
    parser.add_argument("--runs", type=int, default=2000)
    parser.add_argument("--timeout", type=float, default=30)
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--only", type=int, help="the one run of this seed (as a report prints it)")
    options = parser.parse_args()
    tool = os.path.abspath(options.tool)
    scratch = tempfile.mkdtemp(prefix="velnor-fuzz-")
    installed = os.path.join(scratch, "installed")
    os.makedirs(os.path.join(installed, "bin"))
    shutil.copy2(tool, os.path.join(installed, "bin"))
    shutil.copytree(os.path.join(os.path.dirname(tool), "..", "lib", "velnor"), os.path.join(installed, "lib", "velnor"))
    copied = os.path.join(installed, "bin", os.path.basename(tool))
    with open(os.path.join(os.path.dirname(tool), "..", "lib", "velnor", "velnor-places.index"), "rb") as f:
        index_bytes = f.read()
    zone_bytes = {}
    for name in ZONES:
        with open(os.path.join("/usr/share/zoneinfo", name), "rb") as f:
            zone_bytes[name] = f.read()

    counts = {"runs": 0, "crashes": 0, "sanitizer reports": 0, "hangs": 0, "files lost": 0, "temporaries left": 0,
              "other exit statuses": 0, "non-numbers written": 0}
    # An address-space limit and a sanitizer's shadow memory do not mix.
    sanitized = b"__asan_init" in open(tool, "rb").read()
    examples = {key: [] for key in counts}
    statuses = {}

    def note(kind, seed, args, detail=""):
        counts[kind] += 1
        if len(examples[kind]) < 3:
            examples[kind].append(f"run seed {seed}: {args!r} {detail}"[:600])

    for number in range(options.runs if options.only is None else 1):
        seed = options.seed * 100003 + number if options.only is None else options.only
        chance = random.Random(seed)
        work = os.path.join(scratch, "work")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        env_extra = {}
        run_tool = tool
        kind = chance.random()
        if kind < 0.45:
            args, outputs = command_line(chance, work)
        elif kind < 0.7:
            args, outputs = sites_file(chance, work)
        elif kind < 0.9:
            args, outputs, env_extra = zone_run(chance, work, zone_bytes)
        else:
            args, outputs, env_extra = index_run(chance, scratch, tool, index_bytes)
            run_tool = copied
        # An earlier file at each output, to see whether a failed run loses it.
        for path in outputs:
            with open(path, "wb") as f:
                f.write(EARLIER)
        env = dict(os.environ, **env_extra)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
        # Limits the tool meets in the field: a file-size limit (a disk
        # that fills), an address-space limit (a container's memory).
        limits = []
        if chance.random() < 0.2:
            limits.append((resource.RLIMIT_FSIZE, chance.randrange(0, 20000)))
        if "--sites" in args and chance.random() < 0.2 and not sanitized:
            limits.append((resource.RLIMIT_AS, 1_500_000 * 1024))
        interrupt = chance.uniform(0.001, 0.2) if "--sites" in args and chance.random() < 0.3 else None

        def limited():
            for which, value in limits:
                resource.setrlimit(which, (value, value))
        counts["runs"] += 1
        process = subprocess.Popen([run_tool, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                   cwd=work, stdin=subprocess.DEVNULL, preexec_fn=limited)
        if interrupt is not None:
            time.sleep(interrupt)
            if process.poll() is None:
                process.send_signal(signal.SIGINT)
            else:
                interrupt = None
        try:
            out, err_bytes = process.communicate(timeout=options.timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            note("hangs", seed, args)
            continue
        done = subprocess.CompletedProcess(args, process.returncode, out, err_bytes)
        err = done.stderr.decode(errors="replace")
        if interrupt is not None and done.returncode == -signal.SIGINT:
            statuses["SIGINT"] = statuses.get("SIGINT", 0) + 1
            done.returncode = 0  # ended as asked; only its temporaries are checked
            outputs = {}
        else:
            statuses[done.returncode] = statuses.get(done.returncode, 0) + 1
        if done.returncode == 0 and interrupt is None and NON_NUMBER.search(done.stdout + done.stderr):
            note("non-numbers written", seed, args, repr(done.stdout[:200]))
        if done.returncode < 0:
            note("crashes", seed, args, f"limits {limits} signal {-done.returncode} {err[:300]!r}")
        elif done.returncode not in (0, 1, 2):
            note("other exit statuses", seed, args, f"{done.returncode} {err[-300:]!r}")
        if "ERROR: AddressSanitizer" in err or "runtime error:" in err or "ERROR: LeakSanitizer" in err:
            note("sanitizer reports", seed, args, err[-400:])
        if done.returncode != 0:
            # A failed run leaves each output as it was, or written whole
            # (those before the one that failed): never gone, emptied, cut
            # short (no final line end), nor touched at all by a refusal.
            for path in outputs:
                data = open(path, "rb").read() if os.path.isfile(path) else None
                if data != EARLIER and (data is None or data == b"" or not data.endswith(b"\n")
                                        or done.returncode == 2):
                    note("files lost", seed, args, f"{path} {err[-200:]!r}")
        for folder, _, names in os.walk(work):
            if any(name.endswith(".part") for name in names):
                note("temporaries left", seed, args, folder)
                break

    for key, value in counts.items():
        print(f"{key}: {value}")
    print("exit statuses: " + ", ".join(f"{status}: {n}" for status, n in sorted(statuses.items(), key=str)))
    for key, cases in examples.items():
        for case in cases:
            print(f"  {key}: {case}")
    if options.keep:
        print(f"scratch kept: {scratch}")
    else:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
