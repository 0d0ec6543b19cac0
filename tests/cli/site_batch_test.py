#!/usr/bin/env python3
"""velnor-table --sites: each site's file is byte for byte the single-site
command's; a bad line is reported with its line number while the others
are still written, nothing half-written stays, and the exit status is 1;
index.csv lists what was written; the progress line shows on a terminal (a
pty through script(1)) and never on a pipe. Shared folders: a planted link
is never written through, the sites file is never written over, two
batches into one folder both finish, an interrupted batch leaves no
temporary file and the next one clears what a killed one left. Sites files
as spreadsheets write them, and the refusals of what cannot be read.
Usage: site_batch_test.py TOOL SCRATCH_DIR"""

import csv
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import time

TOOL, SCRATCH = sys.argv[1], sys.argv[2]
SHARED = ["--year", "2027", "--month", "3", "--format", "csv"]
FAULTS = []

# name, the sites file's fields, the single-site command's site options.
SITES = [
    ("Berlin", "Berlin,,52.52,13.405,Europe/Berlin,", ["--latitude", "52.52N", "--longitude", "13.405E",
                                                      "--tz", "Europe/Berlin"]),
    ("Santa Rosa", "Santa Rosa,,38.34416N,122.70638W,,-8", ["--latitude", "38.34416N", "--longitude", "122.70638W",
                                                            "--zone", "-8"]),
    ("Sydney", "Sydney,,-33.86,151.21,,+10", ["--latitude", "33.86S", "--longitude", "151.21E", "--zone", "+10"]),
    ("Berlin", "Berlin,,52.52,13.405,,1", ["--latitude", "52.52N", "--longitude", "13.405E", "--zone", "1"]),
]
BAD = ["Nowhere,,95,10,,1", "Lost,,,10,,1", "Drift,,10,10,,"]
HEADER = "name,place,latitude,longitude,tz,zone"


def check(name, condition, detail=""):
    if not condition:
        FAULTS.append(f"{name}: {detail}")


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def write_sites(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join([HEADER, *lines]) + "\n")


def batch(sites, out, *extra):
    return subprocess.run([TOOL, "--sites", sites, *SHARED, "-o", out + "/", *extra], capture_output=True)


# Good sites and bad ones mixed: lines 2, 3, 5 and 7 good; 4, 6, 8 bad.
sites_file = os.path.join(SCRATCH, "sites.csv")
lines = [SITES[0][1], SITES[1][1], BAD[0], SITES[2][1], BAD[1], SITES[3][1], BAD[2]]
write_sites(sites_file, lines)
out = fresh(os.path.join(SCRATCH, "batch"))
done = batch(sites_file, out, "--jobs", "2")
errors = done.stderr.decode()
check("exit status", done.returncode == 1, str(done.returncode))
for line_number in (4, 6, 8):
    check(f"line {line_number} reported", f"{sites_file}:{line_number}: " in errors, errors)
check("summary", errors.endswith("4 written, 3 failed\n"), errors)
check("no progress on a pipe", "sites," not in errors, errors)
expected = {"Berlin.csv": SITES[0][2], "Santa_Rosa.csv": SITES[1][2], "Sydney.csv": SITES[2][2],
            "Berlin-2.csv": SITES[3][2]}
check("files", sorted(os.listdir(out)) == sorted([*expected, "index.csv"]), str(sorted(os.listdir(out))))
for file, site in expected.items():
    single = subprocess.run([TOOL, *SHARED, *site], capture_output=True, check=True).stdout
    path = os.path.join(out, file)
    if os.path.exists(path):
        with open(path, "rb") as f:
            check(f"{file} as the single run", f.read() == single)

# One job gives the same files.
out1 = fresh(os.path.join(SCRATCH, "batch1"))
batch(sites_file, out1, "--jobs", "1")
for file in expected:
    with open(os.path.join(out, file), "rb") as a, open(os.path.join(out1, file), "rb") as b:
        check(f"{file} with one job", a.read() == b.read())

# A site whose file cannot be written leaves nothing behind.
good_file = os.path.join(SCRATCH, "good.csv")
write_sites(good_file, [SITES[0][1]])
blocked = fresh(os.path.join(SCRATCH, "blocked"))
os.makedirs(os.path.join(blocked, "Berlin.csv"))  # a folder where the file would go
done = batch(good_file, blocked)
check("blocked exit", done.returncode == 1, done.stderr.decode())
check("blocked leaves no part", sorted(os.listdir(blocked)) == ["Berlin.csv", "index.csv"], str(os.listdir(blocked)))
# The fault names the output, not the hidden file it was written into.
check("blocked names the output", os.path.join(blocked, "Berlin.csv") + ": " in done.stderr.decode()
      and ".part" not in done.stderr.decode(), done.stderr.decode())

# On a terminal the progress line shows; script(1) gives the tool a pty.
if shutil.which("script"):
    tty_out = fresh(os.path.join(SCRATCH, "tty"))
    command = " ".join([TOOL, "--sites", good_file, *SHARED, "-o", tty_out + "/"])
    shown = subprocess.run(["script", "-qec", command, "/dev/null"], capture_output=True).stdout.decode()
    check("progress on a terminal", "0/1 sites, Berlin" in shown, repr(shown))
else:
    FAULTS.append("script(1) is missing (bsdutils)")


# index.csv: each site written, as the sites file gave it (coordinates
# signed east positive), in the file's order; the failed ones left out.
manifest = []
if os.path.exists(os.path.join(out, "index.csv")):
    with open(os.path.join(out, "index.csv"), newline="", encoding="utf-8") as f:
        manifest = list(csv.reader(f))
check("manifest header", manifest[:1] == [["site", "place", "latitude", "longitude", "zone", "file", "match"]],
      str(manifest[:1]))
check("manifest match by coordinates", all(row[6:] == ["coordinates"] for row in manifest[1:]), str(manifest))
wanted = [("Berlin", 52.52, 13.405, "Europe/Berlin", "Berlin.csv"), ("Santa Rosa", 38.34416, -122.70638, "-8",
          "Santa_Rosa.csv"), ("Sydney", -33.86, 151.21, "+10", "Sydney.csv"), ("Berlin", 52.52, 13.405, "+1",
          "Berlin-2.csv")]
check("manifest rows", len(manifest) == 1 + len(wanted), str(manifest))
for row, (name, lat, lon, zone, file) in zip(manifest[1:], wanted):
    check(f"manifest {file}", row[0] == name and row[1] == "" and abs(float(row[2]) - lat) < 1e-9
          and abs(float(row[3]) - lon) < 1e-9 and row[4] == zone and row[5] == file, str(row))

def index_rows(folder):
    """The rows of index.csv in `folder`, its header left out."""
    with open(os.path.join(folder, "index.csv"), newline="", encoding="utf-8") as f:
        return list(csv.reader(f))[1:]


# A site given by a place: the manifest names the place taken, where the
# gazetteer puts it (published coordinates, within a tenth of a degree),
# and its zone.
place_sites = os.path.join(SCRATCH, "places.csv")
with open(place_sites, "w", encoding="utf-8") as f:
    f.write("name,place,tz\nCapital,Berlin,\nTokyo,Tokyo,Asia/Tokyo\n")
place_out = fresh(os.path.join(SCRATCH, "places"))
done = batch(place_sites, place_out)
check("place sites written", done.returncode == 0, done.stderr.decode())
rows = index_rows(place_out)
published = [("Capital", "Berlin", 52.52, 13.40, "Europe/Berlin", "Capital.csv"),
             ("Tokyo", "Tokyo", 35.69, 139.69, "Asia/Tokyo", "Tokyo.csv")]
check("place manifest rows", len(rows) == len(published), str(rows))
for row, (name, place, lat, lon, zone, file) in zip(rows, published):
    check(f"place manifest {name}", row[0] == name and row[1].startswith(place + ",") and abs(float(row[2]) - lat) < 0.1
          and abs(float(row[3]) - lon) < 0.1 and row[4] == zone and row[5] == file and row[6] == "name", str(row))

# How each place was matched: a region's main town says so, and a wrong
# place never passes as a success.
loose_sites = os.path.join(SCRATCH, "loose.csv")
with open(loose_sites, "w", encoding="utf-8") as f:
    f.write("name,place\nIsland,Madeira\nScript,\u0421\u0430\u0440\u0430\u0442\u043e\u0432\nSnow,Agr\u2603\n")
loose_out = fresh(os.path.join(SCRATCH, "loose"))
done = batch(loose_sites, loose_out)
check("loose places: the unknown one fails", done.returncode == 1, done.stderr.decode())
rows = {row[0]: row for row in index_rows(loose_out)}
check("region's main town marked", rows.get("Island", [""] * 7)[1].startswith("Funchal,")
      and rows["Island"][6] == "region", str(rows))
check("Cyrillic name by its own letters", rows.get("Script", [""] * 7)[1].startswith("Saratov,")
      and rows["Script"][6] in ("name", "other name"), str(rows))
check("a symbol is no wildcard", "Snow" not in rows, str(rows))


def hidden(folder):
    return sorted(name for name in os.listdir(folder) if name.startswith("."))


def many_sites(path, count):
    write_sites(path, [f"Site {n},,{-60 + n % 120},{-170 + n % 340},,{n % 12}" for n in range(count)])


# A link planted at the hidden name an earlier version wrote through, in a
# folder others may write: the file it points to is untouched.
planted = fresh(os.path.join(SCRATCH, "planted"))
victim = os.path.join(SCRATCH, "victim.txt")
with open(victim, "w") as f:
    f.write("mine")
os.symlink(victim, os.path.join(planted, ".Berlin.csv.part"))
done = batch(good_file, planted)
with open(victim) as f:
    check("planted link not followed", f.read() == "mine", done.stderr.decode())
check("planted: site written", done.returncode == 0 and os.path.isfile(os.path.join(planted, "Berlin.csv"))
      and not os.path.islink(os.path.join(planted, "Berlin.csv")), done.stderr.decode())

# A site whose file would be the sites file itself: refused, nothing written.
own = fresh(os.path.join(SCRATCH, "own"))
own_sites = os.path.join(own, "sites.csv")
write_sites(own_sites, [SITES[0][1], "sites,,10,10,,1"])
with open(own_sites, "rb") as f:
    own_bytes = f.read()
for folder in (own + "/", own + "/./"):
    done = subprocess.run([TOOL, "--sites", own_sites, *SHARED, "-o", folder], capture_output=True)
    err = done.stderr.decode()
    check(f"own sites file refused ({folder})", done.returncode == 2 and err.count("\n") == 1 and "line 3" in err, err)
    with open(own_sites, "rb") as f:
        check(f"own sites file kept ({folder})", f.read() == own_bytes)
    check(f"own: nothing written ({folder})", os.listdir(own) == ["sites.csv"], str(os.listdir(own)))
# index.csv is an output too.
index_sites = os.path.join(own, "index.csv")
shutil.move(own_sites, index_sites)
done = subprocess.run([TOOL, "--sites", index_sites, *SHARED, "-o", own + "/"], capture_output=True)
check("index.csv as the sites file refused", done.returncode == 2, done.stderr.decode())

# Two batches into one folder at once both write every site.
shared_sites = os.path.join(SCRATCH, "forty.csv")
many_sites(shared_sites, 40)
for round_number in range(3):
    together = fresh(os.path.join(SCRATCH, "together"))
    command = [TOOL, "--sites", shared_sites, "--year", "2027", "--whole-year", "--format", "csv", "-o",
               together + "/", "--jobs", "2"]
    first = subprocess.Popen(command, stderr=subprocess.PIPE)
    second = subprocess.Popen(command, stderr=subprocess.PIPE)
    for run in (first, second):
        err = run.communicate()[1].decode()
        check(f"together, round {round_number}", run.returncode == 0 and err.endswith("40 written, 0 failed\n"),
              err)
    check(f"together leaves no temporary, round {round_number}", hidden(together) == [], str(hidden(together)))

# An interrupted batch removes its temporary files; one killed outright
# leaves them, and the next batch into the folder clears them.
slow_sites = os.path.join(SCRATCH, "slow.csv")
many_sites(slow_sites, 400)


def interrupted(folder, signal_number):
    charts = fresh(folder + "-charts")
    command = [TOOL, "--sites", slow_sites, "--year", "2027", "--whole-year", "--format", "csv", "-o", folder + "/",
               "--chart", charts + "/", "--jobs", "2"]
    run = subprocess.Popen(command, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while len(os.listdir(folder)) < 3 and time.monotonic() < deadline and run.poll() is None:
        time.sleep(0.01)
    run.send_signal(signal_number)
    run.wait()
    return run.returncode, charts


for signal_number in (signal.SIGINT, signal.SIGTERM):
    folder = fresh(os.path.join(SCRATCH, f"interrupted-{signal_number}"))
    status, charts = interrupted(folder, signal_number)
    check(f"ended by signal {signal_number}", status == -signal_number, str(status))
    check(f"no temporary after signal {signal_number}", hidden(folder) == [] and hidden(charts) == [],
          str(hidden(folder) + hidden(charts)))

killed = fresh(os.path.join(SCRATCH, "killed"))
leftovers = []
for attempt in range(5):
    interrupted(killed, signal.SIGKILL)
    leftovers += hidden(killed)
    if leftovers:
        break
done = batch(good_file, killed)
check("killed batch's temporaries cleared", hidden(killed) == [], str(hidden(killed)))
if not leftovers:
    print("note: no kill left a temporary file this time")

# Temporaries of the batch's own pattern: cleared when stale, kept while a
# run holds one (locked) or a young one's process lives; other files kept.
with open("/proc/sys/kernel/pid_max") as f:
    gone_pid = int(f.read())  # ids stay below pid_max: no process has it
stale = fresh(os.path.join(SCRATCH, "stale"))
old = time.time() - 3600
names = {
    f".Old.csv.velnor.{gone_pid}.0123456789abcdef.part": False,
    f".Older.csv.velnor.{os.getpid()}.00000000000000ff.part": False,  # its process lives, but an hour old
    f".Held.csv.velnor.{os.getpid()}.0000000000000001.part": True,   # locked by a run
    f".Young.csv.velnor.{os.getpid()}.0000000000000002.part": True,  # a run that has not locked it yet
    ".notes.part": True,
    f".Odd.csv.velnor.{gone_pid}.0123456789ABCDEF.part": True,
    "Old.csv": True,
}
for name, young in ((n, n.startswith(".Young")) for n in names):
    with open(os.path.join(stale, name), "w") as f:
        f.write("x")
    if not young:
        os.utime(os.path.join(stale, name), (old, old))
holder = open(os.path.join(stale, f".Held.csv.velnor.{os.getpid()}.0000000000000001.part"), "w")
fcntl.flock(holder, fcntl.LOCK_EX)
done = batch(good_file, stale)
holder.close()
kept = sorted(name for name, stays in names.items() if stays)
check("stale temporaries cleared", sorted(os.listdir(stale)) == sorted([*kept, "Berlin.csv", "index.csv"]),
      str(sorted(os.listdir(stale))))

# Sites files as spreadsheets write them: a byte-order mark, CR LF, a
# quoted field holding a comma, a quote and a line break.
sheet = os.path.join(SCRATCH, "sheet.csv")
with open(sheet, "wb") as f:
    f.write(b"\xef\xbb\xbf" + HEADER.encode() + b"\r\n" + b'"Santa\nRosa, CA",,38.34416N,122.70638W,,-8\r\n'
            + b'"Say ""Hi""",,52.52,13.405,Europe/Berlin,\r\n' + b"Sydney,,-33.86,151.21,,+10\r\n")
sheet_out = fresh(os.path.join(SCRATCH, "sheet"))
done = batch(sheet, sheet_out)
check("spreadsheet CSV read", done.returncode == 0 and done.stderr.decode().endswith("3 written, 0 failed\n"),
      done.stderr.decode())
check("spreadsheet CSV files", sorted(os.listdir(sheet_out)) == ["Santa_Rosa_CA.csv", "Say_Hi_.csv", "Sydney.csv",
                                                               "index.csv"], str(sorted(os.listdir(sheet_out))))
single = subprocess.run([TOOL, *SHARED, *SITES[1][2]], capture_output=True, check=True).stdout
if os.path.exists(os.path.join(sheet_out, "Santa_Rosa_CA.csv")):
    with open(os.path.join(sheet_out, "Santa_Rosa_CA.csv"), "rb") as f:
        check("quoted line break: the site as the single run", f.read() == single)

# A European spreadsheet's file: semicolons between fields, decimal
# commas, headers in any case and lat/lng for latitude and longitude; the
# tables are those of the same sites given with full stops.
euro = os.path.join(SCRATCH, "euro.csv")
with open(euro, "wb") as f:
    f.write(b"\xef\xbb\xbfName;Lat;LNG;TZ\r\nBerlin;52,52;13,405;Europe/Berlin\r\n"
            b"\"Santa Rosa; CA\";38,34416;-122,70638;America/Los_Angeles\r\n")
euro_out = fresh(os.path.join(SCRATCH, "euro"))
done = batch(euro, euro_out)
check("European spreadsheet read", done.returncode == 0, done.stderr.decode())
single = subprocess.run([TOOL, *SHARED, *SITES[0][2]], capture_output=True, check=True).stdout
if os.path.exists(os.path.join(euro_out, "Berlin.csv")):
    with open(os.path.join(euro_out, "Berlin.csv"), "rb") as f:
        check("decimal commas: the site as the single run", f.read() == single)
if os.path.exists(os.path.join(euro_out, "index.csv")):
    rows = index_rows(euro_out)
    check("European file said in the index", [row[0] for row in rows] == ["Berlin", "Santa Rosa; CA"]
          and all(row[6] == "coordinates; semicolons and decimal commas" for row in rows), str(rows))

# Long names are cut and kept apart.
long_sites = os.path.join(SCRATCH, "long.csv")
write_sites(long_sites, ["A" * 300 + "1,,10,10,,1", "A" * 300 + "2,,10,10,,1"])
long_out = fresh(os.path.join(SCRATCH, "long"))
done = batch(long_sites, long_out)
check("long names written", done.returncode == 0, done.stderr.decode())
check("long names kept apart", len(os.listdir(long_out)) == 3, str(os.listdir(long_out)))

# What cannot be read is refused on one line, with the system's reason or
# with the bad bytes escaped; nothing is written.
latin1 = os.path.join(SCRATCH, "latin1.csv")
with open(latin1, "wb") as f:
    f.write(HEADER.encode() + b"\nK\xf6ln,K\xf6ln,,,,\n")
refusals = [
    ("missing", os.path.join(SCRATCH, "no-such.csv"), 1, os.strerror(2)),
    ("folder", SCRATCH, 1, os.strerror(21)),
    ("endless", "/dev/zero", 2, "larger than"),
    ("Latin-1", latin1, 2, "K\\xf6ln"),
]
for name, path, status, reason in refusals:
    refused_out = fresh(os.path.join(SCRATCH, "refused"))
    done = batch(path, refused_out)
    err = done.stderr.decode()
    check(f"{name}: refused", done.returncode == status and err.count("\n") == 1 and reason in err, err)
    check(f"{name}: nothing written", os.listdir(refused_out) == [], str(os.listdir(refused_out)))

for fault in FAULTS:
    print(fault)
sys.exit(1 if FAULTS else 0)
