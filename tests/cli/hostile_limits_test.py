#!/usr/bin/env python3
"""velnor-table under limits and hostile input: no abort, no lost output,
no hang. A batch under a memory limit runs on the threads it can have; an
interrupted batch leaves no temporary file however the interrupt falls; a
place index replaced or cut short while a batch reads it does not fault
the run; a single -o file is replaced whole or not at all (a size limit
leaves the earlier one), through a link to the file it names, and directly into
/dev/stdout; a zone folder with a huge zone file or links that go round
answers at once. Each run is bounded in time, and writes only in SCRATCH.
Usage: hostile_limits_test.py TOOL SCRATCH_DIR"""

import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import time

TOOL, SCRATCH = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SITE = ["--latitude", "52.52N", "--longitude", "13.405E", "--zone", "1", "--year", "2027"]
HEADER = "name,place,latitude,longitude,tz,zone"
FAULTS = []
RUN_SECONDS = 60


def check(name, condition, detail=""):
    if not condition:
        FAULTS.append(f"{name}: {detail}")


def fresh(name):
    folder = os.path.join(SCRATCH, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def hidden(folder):
    return sorted(name for name in os.listdir(folder) if name.startswith("."))


def write_sites(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join([HEADER, *lines]) + "\n")


def run(args, limits=(), tool=TOOL, env=None, seconds=RUN_SECONDS, **kwargs):
    """The tool with `limits` ((resource, value) pairs) set in its own
    process only; (status, stderr), status None when it did not end."""
    def limited():
        for which, value in limits:
            resource.setrlimit(which, (value, value))
    try:
        done = subprocess.run([tool, *args], preexec_fn=limited, env=env, timeout=seconds,
                              stdout=kwargs.pop("stdout", subprocess.DEVNULL), stderr=subprocess.PIPE, **kwargs)
    except subprocess.TimeoutExpired:
        return None, ""
    return done.returncode, done.stderr.decode(errors="replace")


# A batch asking for more threads than a memory limit allows (each thread's
# stack is 8 MB of address space: 400 of them are more than 2 GB) runs on
# those it can have.
SITES = 400
sites = os.path.join(SCRATCH, "limited.csv")
write_sites(sites, [f"Site {n},,{n % 80},{n % 170},,1" for n in range(SITES)])
# The calendar's library is loaded by the first thread that needs it, with
# the others waiting; a load that failed there under the limit once
# aborted the tool (about one run in three), hence the rounds.
# A sanitized build reserves terabytes of shadow memory: an address-space
# limit stops it at its start, so there only the other limits are tried.
with open(TOOL, "rb") as f:
    SANITIZED = b"__asan_init" in f.read()
for round_number, extension in enumerate([] if SANITIZED else ["csv", "ics", "ics", "ics", "ics"]):
    limited_out = fresh("limited")
    status, err = run(["--sites", sites, "--year", "2027", "--month", "3", "--format", extension,
                       "-o", limited_out + "/", "--jobs", str(SITES)], limits=[(resource.RLIMIT_AS, 2_000_000 * 1024)])
    check(f"memory limit, {extension} round {round_number}: batch ends well",
          status == 0 and err.endswith(f"{SITES} written, 0 failed\n"), f"{status} {err[-300:]!r}")
    check(f"memory limit, {extension} round {round_number}: every file and the list",
          sorted(os.listdir(limited_out)) == sorted([f"Site_{n}.{extension}" for n in range(SITES)] + ["index.csv"]),
          str(sorted(os.listdir(limited_out))[:5]))

# Interrupts at any moment of a batch of several jobs: none leaves a
# temporary file. Seeded, so that a failure can be run again.
many = os.path.join(SCRATCH, "many.csv")
write_sites(many, [f"Site {n},,{-60 + n % 120},{-170 + n % 340},,{n % 12}" for n in range(300)])
chance = random.Random(20270103)
left = []
for attempt in range(120):
    folder = fresh("interrupted")
    command = [TOOL, "--sites", many, "--year", "2027", "--month", "1", "--format", "csv", "-o", folder + "/",
               "--jobs", "4"]
    batch = subprocess.Popen(command, stderr=subprocess.DEVNULL)
    time.sleep(chance.uniform(0.005, 0.25))
    batch.send_signal(chance.choice([signal.SIGINT, signal.SIGTERM, signal.SIGHUP]))
    try:
        batch.wait(timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        batch.kill()
        FAULTS.append(f"interrupt {attempt}: the batch did not end")
    if hidden(folder):
        left.append((attempt, hidden(folder)[:2]))
check("no temporary left by an interrupt", not left, f"{len(left)} of 120 runs: {left[:3]}")

# The place index replaced while a batch looks places up: renamed over
# (as a package upgrade does), the batch reads on in the old file and
# finishes; cut short and rewritten in place (as cp over it does), it is
# not killed by a fault: each lookup after says the index was damaged.
# The tool and its files are copied into the scratch folder, so that
# only a copy is damaged.
tool_root = fresh("installed")
os.makedirs(os.path.join(tool_root, "bin"))
shutil.copy2(TOOL, os.path.join(tool_root, "bin"))
library = os.path.join(os.path.dirname(TOOL), "..", "lib", "velnor")
shutil.copytree(library, os.path.join(tool_root, "lib", "velnor"))
copied_tool = os.path.join(tool_root, "bin", os.path.basename(TOOL))
index_copy = os.path.join(tool_root, "lib", "velnor", "velnor-places.index")
towns = ["Berlin", "Paris", "Tokyo", "Madrid", "Roma", "Wien", "Oslo", "Lima", "Cairo", "Sydney", "Toronto", "Dublin"]
TOWN_SITES = 600
place_sites = os.path.join(SCRATCH, "towns.csv")
with open(place_sites, "w", encoding="utf-8") as f:
    f.write("name,place\n" + "".join(f"{towns[n % len(towns)]} {n},{towns[n % len(towns)]}\n"
                                     for n in range(TOWN_SITES)))
for renamed in (True, False):
    how = "index renamed over" if renamed else "index cut short"
    shutil.copy2(os.path.join(library, "velnor-places.index"), index_copy)
    town_out = fresh("towns")
    batch = subprocess.Popen([copied_tool, "--sites", place_sites, "--year", "2027", "--month", "1", "--format",
                              "csv", "-o", town_out + "/", "--jobs", "2"], stderr=subprocess.PIPE)
    deadline = time.monotonic() + RUN_SECONDS
    while len(os.listdir(town_out)) < 5 and time.monotonic() < deadline and batch.poll() is None:
        time.sleep(0.005)
    if renamed:
        with open(index_copy + ".new", "wb") as f:
            f.write(b"x" * 4096)
        os.replace(index_copy + ".new", index_copy)
    else:
        with open(index_copy, "r+b") as f:
            f.truncate(0)
            f.write(b"x" * 4096)
    try:
        err = batch.communicate(timeout=RUN_SECONDS)[1].decode(errors="replace")
    except subprocess.TimeoutExpired:
        batch.kill()
        err = "did not end"
    written = [name for name in os.listdir(town_out) if name.endswith(".csv") and not name.startswith(".")
               and name != "index.csv"]
    failures = [line for line in err.splitlines() if "cannot look the site up" in line]
    if renamed:
        check(f"{how}: the batch finishes", batch.returncode == 0 and len(written) == TOWN_SITES,
              f"{batch.returncode} {len(written)} {err[-300:]!r}")
    else:
        check(f"{how}: the batch is not killed", batch.returncode == 1, f"{batch.returncode} {err[-300:]!r}")
        check(f"{how}: each site not written says why",
              len(failures) == TOWN_SITES - len(written) and len(written) >= 5 and
              all("damaged or replaced while in use" in line for line in failures),
              f"{len(written)} written {failures[:2]!r}")

# A single -o file: a size limit stops the write part way, the earlier
# file stays whole and nothing is left beside it.
single = fresh("single")
table = os.path.join(single, "berlin.txt")
with open(table, "w") as f:
    f.write("earlier table\n")
status, err = run([*SITE, "--whole-year", "-o", table], limits=[(resource.RLIMIT_FSIZE, 4096)])
with open(table) as f:
    kept = f.read()
check("size limit: refused", status == 1 and "File too large" in err, f"{status} {err!r}")
check("size limit: earlier file kept", kept == "earlier table\n", repr(kept[:80]))
check("size limit: no temporary", os.listdir(single) == ["berlin.txt"], str(os.listdir(single)))

expected = subprocess.run([TOOL, *SITE, "--month", "5"], capture_output=True, check=True).stdout
# What a run killed part way left beside the file (its process gone, or an
# hour old) is cleared by the next run of that file; another file's stays.
with open("/proc/sys/kernel/pid_max") as f:
    gone_pid = int(f.read())
killed = [f".berlin.txt.velnor.{gone_pid}.0123456789abcdef.part", f".berlin.txt.velnor.{os.getpid()}.00000000000000ff.part"]
kept_beside = f".other.txt.velnor.{gone_pid}.0123456789abcdef.part"
for name in [*killed, kept_beside]:
    with open(os.path.join(single, name), "w") as f:
        f.write("cut")
    os.utime(os.path.join(single, name), (time.time() - 3600,) * 2)
status, err = run([*SITE, "--month", "5", "-o", table])
with open(table, "rb") as f:
    check("after a kill: the file written", status == 0 and f.read() == expected, f"{status} {err!r}")
check("after a kill: its temporaries cleared", hidden(single) == [kept_beside], str(hidden(single)))
os.remove(os.path.join(single, kept_beside))
# Through a link (and a dangling one) the file it names is written, the
# link kept; a hard-linked file keeps both names.
os.makedirs(os.path.join(single, "real"))
targets = {"link.txt": "real/linked.txt", "dangling.txt": "real/new.txt"}
with open(os.path.join(single, "real", "linked.txt"), "w") as f:
    f.write("earlier")
for link, target in targets.items():
    os.symlink(target, os.path.join(single, link))
os.link(os.path.join(single, "real", "linked.txt"), os.path.join(single, "hard.txt"))
for name, target in [*targets.items(), ("hard.txt", "hard.txt")]:
    status, err = run([*SITE, "--month", "5", "-o", os.path.join(single, name)])
    with open(os.path.join(single, target), "rb") as f:
        check(f"{name}: the file it names written", status == 0 and f.read() == expected, f"{status} {err!r}")
check("links kept", all(os.path.islink(os.path.join(single, link)) for link in targets), str(os.listdir(single)))
with open(os.path.join(single, "real", "linked.txt"), "rb") as f:
    check("hard link: both names one file", f.read() == expected)
check("links: no temporary", hidden(single) == [] and hidden(os.path.join(single, "real")) == [],
      str(hidden(single) + hidden(os.path.join(single, "real"))))
# /dev/stdout is written as it is, whether a pipe or a file the shell opened.
with open(os.path.join(single, "stdout.txt"), "wb") as out:
    status, err = run([*SITE, "--month", "5", "-o", "/dev/stdout"], stdout=out)
with open(os.path.join(single, "stdout.txt"), "rb") as f:
    check("/dev/stdout into a file", status == 0 and f.read() == expected, f"{status} {err!r}")
piped = subprocess.run([TOOL, *SITE, "--month", "5", "-o", "/dev/stdout"], capture_output=True, timeout=RUN_SECONDS)
check("/dev/stdout into a pipe", piped.returncode == 0 and piped.stdout == expected, piped.stderr.decode())
check("/dev/stdout is still a link", os.path.islink("/dev/stdout"))


# A hostile zone folder: a valid zone file of 1 MB (200,000 changes between
# two daylight clocks) and one of fewer bytes but
# still thousands of changes are refused at once as damaged; two links to
# the folder itself leave a misspelt --tz its suggestions, soon.
def zone_file(changes):
    times = b"".join((20_000 * n - 2**31).to_bytes(4, "big", signed=True) for n in range(changes))
    types = bytes([1]) * changes
    # Two daylight clocks and no standard one: each change's search for a
    # standard clock beside it finds none, a search as long as the list.
    kinds = (3600).to_bytes(4, "big") + b"\x01\x00" + (7200).to_bytes(4, "big") + b"\x01\x04"
    counts = b"".join(n.to_bytes(4, "big") for n in (0, 0, 0, changes, 2, 9))
    return b"TZif" + b"\x00" * 16 + counts + times + types + kinds + b"CET\x00CEST\x00"


zones = fresh("zoneinfo")
os.makedirs(os.path.join(zones, "Europe"))
shutil.copy2("/usr/share/zoneinfo/Europe/Berlin", os.path.join(zones, "Europe", "Berlin"))
for name, changes in (("Huge", 200_000), ("Busy", 12_000)):
    with open(os.path.join(zones, name), "wb") as f:
        f.write(zone_file(changes))
os.symlink(".", os.path.join(zones, "loop-a"))
os.symlink("..", os.path.join(zones, "Europe", "loop-b"))
zone_env = dict(os.environ, VELNOR_ZONEINFO=zones)
# Each of these takes milliseconds; ten seconds is a hang, not a slow run
# (the huge file took 17 s a lookup before it was bounded).
for name in ("Huge", "Busy"):
    status, err = run([*SITE[:4], "--year", "2027", "--month", "3", "--tz", name], env=zone_env, seconds=10)
    check(f"zone {name}: refused at once", status == 1 and "damaged" in err and err.count("\n") == 1,
          f"{status} {err!r}")
status, err = run([*SITE[:4], "--year", "2027", "--month", "3", "--tz", "Europ/Berlin"], env=zone_env, seconds=10)
check("misspelt zone among looping links: suggestions, soon", status == 2 and "Europe/Berlin" in err,
      f"{status} {err!r}")
status, err = run([*SITE[:4], "--year", "2027", "--month", "3", "--tz", "Europe/Berlin"], env=zone_env, seconds=10)
check("the sound zone beside them", status == 0, f"{status} {err!r}")

for fault in FAULTS:
    print(fault)
sys.exit(1 if FAULTS else 0)
