"""What the checks of velnor-table under a named zone share: running the
tool for a site and a year, reading its CSV back (Python's csv), the
instant of every printed clock time, and the zone's wall clock from
Python's zoneinfo: which civil date an instant falls on, and where a
wall time first comes.

Instants are Unix seconds, UT. A named zone's CSV gives each clock time
its own offset, so its instant needs no zone rules; a fixed offset's
(--zone) has none and takes the offset it was asked at."""

import csv
import datetime
import io
import os
import subprocess
import sys
from zoneinfo import ZoneInfo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare  # noqa: E402

ZONE1970 = "/usr/share/zoneinfo/zone1970.tab"
DAY = 86400
HALF_DAY = 43200
EPOCH = datetime.datetime(1970, 1, 1)
EPOCH_UTC = EPOCH.replace(tzinfo=datetime.timezone.utc)

# The ten events in the order of compare.EVENTS (PyEphem's conventions).
EVENT_KINDS = [event[0] for event in compare.EVENTS]
SUN_KINDS = [kind for kind in EVENT_KINDS if not kind.startswith("moon")]
# Each pair of events and the state that says why one of it is missing.
PAIRS = [
    ("moon_state", "moonrise", "moonset"),
    ("sun_state", "sunrise", "sunset"),
    ("civil_twilight_state", "civil_dawn", "civil_dusk"),
    ("nautical_twilight_state", "nautical_dawn", "nautical_dusk"),
    ("astronomical_twilight_state", "astronomical_dawn", "astronomical_dusk"),
]
AZIMUTHS = ["moonrise", "moonset", "sunrise", "sunset"]
TRANSITS = ["moon_upper_transit", "moon_lower_transit"]
ALL_FIGURES = "moon-transit,moon-age,moon-distance,solunar"
# ephem.Date (days from 1899-12-31 12:00 UT) of the Unix epoch.
EPHEM_UNIX_EPOCH = 25567.5
# --zone takes -12 to +14 hours in whole minutes.
LEAST_ZONE, MOST_ZONE = -12 * 3600, 14 * 3600


def ephem_of(instant):
    return instant / DAY + EPHEM_UNIX_EPOCH


def unix_of(ephem_date):
    return round((ephem_date - EPHEM_UNIX_EPOCH) * DAY)


def parse_iso6709(text):
    """(latitude, longitude east) of zone1970.tab's +DDMM+DDDMM or +DDMMSS+DDDMMSS."""
    split = max(text.rfind("+"), text.rfind("-"))
    values = []
    for part, degree_digits in ((text[:split], 2), (text[split:], 3)):
        sign = -1 if part[0] == "-" else 1
        digits = part[1:]
        degrees = int(digits[:degree_digits])
        minutes = int(digits[degree_digits:degree_digits + 2])
        seconds = int(digits[degree_digits + 2:] or 0)
        values.append(sign * (degrees + minutes / 60 + seconds / 3600))
    return values[0], values[1]


def zone1970_sites(path=ZONE1970):
    """{zone: (latitude, longitude east)} of each zone's own main city."""
    sites = {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            sites[fields[2]] = parse_iso6709(fields[1])
    return sites


def site_arguments(latitude, longitude_east):
    return ["--latitude", f"{abs(latitude):.4f}{'N' if latitude >= 0 else 'S'}",
            "--longitude", f"{abs(longitude_east):.4f}{'E' if longitude_east >= 0 else 'W'}"]


def zone_argument(offset_seconds):
    """--zone's text of a whole-minute offset: +5:30, -9:01."""
    sign = "-" if offset_seconds < 0 else "+"
    minutes = abs(offset_seconds) // 60
    return f"{sign}{minutes // 60}:{minutes % 60:02d}"


def run_csv(tool, latitude, longitude_east, clock, year, layout="day", figures=None, month=None):
    """The CSV rows (dicts) of the whole year (or `month`); `clock` is
    ["--tz", NAME] or ["--zone", TEXT]."""
    arguments = [tool, *site_arguments(latitude, longitude_east), *clock, "--year", str(year),
                 *(["--month", str(month)] if month else ["--whole-year"]),
                 "--layout", layout, "--format", "csv"]
    if figures:
        arguments += ["--figures", figures]
    done = subprocess.run(arguments, capture_output=True, check=True)
    return list(csv.DictReader(io.StringIO(done.stdout.decode())))


def row_date(row):
    return datetime.date.fromisoformat(row.get("date") or row["night"])


def parse_offset(text):
    """Seconds of "+05:30", "-00:44:30"."""
    sign = -1 if text[0] == "-" else 1
    parts = [int(p) for p in text[1:].split(":")] + [0]
    return sign * (parts[0] * 3600 + parts[1] * 60 + parts[2])


def wall_seconds(date, time_text="00:00:00"):
    """A wall date and time counted as Unix seconds are."""
    h, m, s = (int(p) for p in time_text.split(":"))
    return (date - EPOCH.date()).days * DAY + h * 3600 + m * 60 + s


def printed_instant(row, prefix, fixed_offset=None):
    """The instant of the row's clock time `prefix` (sunrise, solar_noon,
    moon_upper_transit), None when the row has none."""
    time_text = row.get(prefix + "_time")
    if not time_text:
        return None
    offset = fixed_offset if fixed_offset is not None else parse_offset(row[prefix + "_utc_offset"])
    return wall_seconds(datetime.date.fromisoformat(row[prefix + "_date"]), time_text) - offset


def parse_duration(text):
    """Seconds of HH:MM:SS."""
    h, m, s = (int(p) for p in text.split(":"))
    return h * 3600 + m * 60 + s


def duration_text(seconds):
    return f"{seconds // 3600:02d}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def timestamp_instant(text):
    """The instant of an RFC 3339 end of a span, 2027-08-11T00:00:53-04:00."""
    return int(datetime.datetime.fromisoformat(text).timestamp())


def spans(text):
    """[(start, end)] of a CSV list of spans START/END;START/END."""
    return [tuple(timestamp_instant(end) for end in span.split("/")) for span in text.split(";") if span]


class WallClock:
    """A named zone's wall clock, by Python's zoneinfo."""

    def __init__(self, name):
        self.name = name
        self.zone = ZoneInfo(name)

    def offset(self, instant):
        when = EPOCH_UTC + datetime.timedelta(seconds=instant)
        return int(when.astimezone(self.zone).utcoffset().total_seconds())

    def wall(self, instant):
        return instant + self.offset(instant)

    def date(self, instant, by_night=False):
        """The civil date the instant falls on; by night the date whose
        evening begins the night (the wall clock's noon to noon)."""
        wall = self.wall(instant) - (HALF_DAY if by_night else 0)
        return EPOCH.date() + datetime.timedelta(days=wall // DAY)

    def first_instant_showing(self, wall):
        """The first instant whose wall time is `wall` or later: a skipped
        wall time starts at the change that skips it, a repeated one at
        its first pass."""
        naive = EPOCH + datetime.timedelta(seconds=wall)
        candidates = sorted(int((naive.replace(tzinfo=self.zone, fold=fold) - EPOCH_UTC).total_seconds())
                            for fold in (0, 1))
        shown = [t for t in candidates if self.wall(t) == wall]
        if shown:
            return shown[0]
        low, high = candidates  # skipped: the clock passes `wall` between them
        while high - low > 1:
            middle = (low + high) // 2
            if self.wall(middle) >= wall:
                high = middle
            else:
                low = middle
        return high

    def reading_from(self, wall):
        """The instant from which on the wall time is `wall` or later, as
        velnor's rows begin: a skipped wall time at the change that skips
        it, a repeated one at its last pass (the time read twice is the
        earlier date's)."""
        naive = EPOCH + datetime.timedelta(seconds=wall)
        candidates = sorted(int((naive.replace(tzinfo=self.zone, fold=fold) - EPOCH_UTC).total_seconds())
                            for fold in (0, 1))
        shown = [t for t in candidates if self.wall(t) == wall]
        return shown[-1] if shown else self.first_instant_showing(wall)

    def stretch(self, date, by_night=False):
        """[start, end) of velnor's row of `date`: from when on the clock
        reads its midnight (by night its noon) to when on it reads the next
        one; one stretch even where the clock went back across the date."""
        start = wall_seconds(date) + (HALF_DAY if by_night else 0)
        return self.reading_from(start), self.reading_from(start + DAY)

    def changes(self, start, end, step=3 * 3600):
        """The instants from start to end at which the offset changes (none
        comes within `step` of another)."""
        found = []
        t, offset = start, self.offset(start)
        while t < end:
            after = min(t + step, end)
            offset_after = self.offset(after)
            if offset_after != offset:
                low, high = t, after
                while high - low > 1:
                    middle = (low + high) // 2
                    low, high = (middle, high) if self.offset(middle) == offset else (low, middle)
                found.append(high)
            t, offset = after, offset_after
        return found

    def pieces(self, date, by_night=False):
        """[(start, end), ...] of the instants whose civil date (by night,
        the date of the wall time less 12 hours) is `date`: one span but
        where the clock went back across a date (Sitka's 18 October 1867
        came twice, a day apart), none for a date skipped."""
        first = wall_seconds(date) + (HALF_DAY if by_night else 0)
        # Offsets lie within a day of UT either way.
        bounds = [first - DAY, *self.changes(first - DAY, first + 2 * DAY), first + 2 * DAY]
        found = []
        for start, end in zip(bounds, bounds[1:]):
            offset = self.offset(start)
            piece = (max(start, first - offset), min(end, first + DAY - offset))
            if piece[0] < piece[1]:
                if found and found[-1][1] == piece[0]:
                    found[-1] = (found[-1][0], piece[1])
                else:
                    found.append(piece)
        return found

    def span(self, date, by_night=False):
        """[start, end) of the row of `date`: its midnight to the next, by
        night its noon to the next."""
        hour = HALF_DAY if by_night else 0
        start = wall_seconds(date) + hour
        return self.first_instant_showing(start), self.first_instant_showing(start + DAY)

    def offsets_between(self, start, end, step=3600):
        """The offsets in force from start to end, sampled hourly."""
        return sorted({self.offset(t) for t in range(start, end + step, step)})


def fixed_span(date, offset_seconds, by_night=False):
    start = wall_seconds(date) + (HALF_DAY if by_night else 0) - offset_seconds
    return start, start + DAY


def clock_text(instant, clock):
    """A readable wall time of an instant, for the reports."""
    when = EPOCH_UTC + datetime.timedelta(seconds=instant)
    return when.astimezone(clock.zone).strftime("%Y-%m-%d %H:%M:%S%z")
