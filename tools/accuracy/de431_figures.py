#!/usr/bin/env python3
"""Measures the precise ephemeris' orbital instants (velnor_precise_dump)
against the Swiss Ephemeris' compressed JPL DE431 (Debian's libswe2.0 and
swe-basic-data, read through ctypes): the equinoxes and solstices (the
Sun's apparent geocentric longitude of date at 0, 90, 180, 270 degrees),
the principal phases (the Moon's apparent longitude less the Sun's at 0,
90, 180, 270) and the perigees and apogees (the turning points of the
Moon's geometric geocentric distance). All on TT: the numerical
integration is the sky's best account, and the two ephemerides with
Delta T in common, so what is left is velnor's ephemeris alone.

This is the reference PyEphem is not for these instants: PyEphem's
truncated VSOP87 puts the seasons up to 16 s from DE431 (1900-2100), and
its distance is single precision, flat within a step for a quarter of an
hour at an apogee.

Usage: de431_figures.py DUMP [--years FIRST LAST] [--step N] [--check]
Prints per figure: count, median, 95th percentile and maximum of
|velnor - DE431| in seconds. With --check, exits 1 when a limit of LIMITS
is passed. The files cover 1800-2400."""

import ctypes
import sys

from precise_figures import DAY, dump, mjd_of_year, report, sampled_years

EPHEMERIS_FOLDER = b"/usr/share/libswe/ephe"
SE_SUN, SE_MOON = 0, 1
SEFLG_SWIEPH = 2  # the compressed DE431 files
SEFLG_TRUEPOS = 16  # geometric: no light time
MJD_ZERO = 2400000.5

# The stated limits (docs/accuracy.md), seconds, over 1900-2100.
LIMITS = {
    "seasons": {"max": 2},
    "phases": {"p95": 20, "max": 40},
    "apsides": {"max": 60},
}


class Swiss:
    def __init__(self):
        self.lib = ctypes.CDLL("libswe.so.2")
        self.lib.swe_set_ephe_path(EPHEMERIS_FOLDER)
        self.lib.swe_calc.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
        self.lib.swe_calc.restype = ctypes.c_int

    def calc(self, tt_mjd, body, flags):
        xx = (ctypes.c_double * 6)()
        err = ctypes.create_string_buffer(256)
        flags |= SEFLG_SWIEPH
        used = self.lib.swe_calc(tt_mjd + MJD_ZERO, body, flags, xx, err)
        if used < 0:
            raise RuntimeError(err.value.decode())
        # Without its files the library falls back to an analytical theory
        # and says so in the flags it returns: such an answer is no reference.
        if not used & SEFLG_SWIEPH:
            raise RuntimeError("the DE431 files were not read: " + err.value.decode())
        return xx

    def longitude(self, tt_mjd, body):
        return self.calc(tt_mjd, body, 0)[0]

    def distance_km(self, tt_mjd):
        return self.calc(tt_mjd, SE_MOON, SEFLG_TRUEPOS)[2] * 149597870.7


def signed_degrees(x):
    return (x + 180) % 360 - 180


def secant_root(f, t0, half_width=0.02):
    a, b = t0 - half_width, t0 + half_width
    fa, fb = f(a), f(b)
    for _ in range(50):
        if fb == fa:
            break
        c = b - fb * (b - a) / (fb - fa)
        a, fa, b = b, fb, c
        fb = f(b)
        if abs(b - a) < 1e-9:
            break
    return b


def quarter_errors(tool, year, figure, angle):
    """Seconds between each of the year's `figure` instants (its kind k at
    90k degrees) and where `angle` (degrees at a TT MJD) reaches it."""
    errs = []
    for kind, mjd, dt in dump(tool, False, figure, mjd_of_year(year), mjd_of_year(year + 1)):
        ours = mjd + dt / DAY
        target = 90 * int(kind)
        theirs = secant_root(lambda t: signed_degrees(angle(t) - target), ours)
        errs.append((mjd, abs(ours - theirs) * DAY))
    return errs


def seasons(swiss, tool, year):
    return quarter_errors(tool, year, "seasons", lambda t: swiss.longitude(t, SE_SUN))


def phases(swiss, tool, year):
    return quarter_errors(tool, year, "phases", lambda t: swiss.longitude(t, SE_MOON) - swiss.longitude(t, SE_SUN))


def apsides(swiss, tool, year):
    errs = []
    for _kind, mjd, dt, _km in dump(tool, False, "apsides", mjd_of_year(year), mjd_of_year(year + 1)):
        ours = mjd + dt / DAY
        # The slope of the distance, by central differences of a minute,
        # is zero at the turning point: the numerical theory's distance is
        # smooth to far below a metre.
        h = 60 / DAY
        theirs = secant_root(lambda t: swiss.distance_km(t + h) - swiss.distance_km(t - h), ours, 0.01)
        errs.append((mjd, abs(ours - theirs) * DAY))
    return errs


def main():
    args = sys.argv[1:]
    tool = args.pop(0)
    y0, y1, step = sampled_years(args, 1)
    swiss = Swiss()
    found = {"seasons": [], "phases": [], "apsides": []}
    for year in range(y0, y1, step):
        found["seasons"] += seasons(swiss, tool, year)
        found["phases"] += phases(swiss, tool, year)
        found["apsides"] += apsides(swiss, tool, year)
    failures = []
    for name, errs in found.items():
        report(name, errs, LIMITS, failures)
    if "--check" in args and failures:
        print("\n".join(failures), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
