#include "ephemeris/precise_ephemeris.h"

#include <erfa.h>
#include <erfam.h>

#include <array>
#include <cmath>

#include "engine/angles.h"
#include "engine/delta_t.h"

namespace velnor {

namespace {

constexpr double kMjdZero = ERFA_DJM0;  // the Julian Date of MJD 0
constexpr double kAstronomicalUnitKm = ERFA_DAU / 1000;
constexpr double kHoursPerRadian = 12 / ERFA_DPI;

// The equator and equinox of date, and the equation of the origins: the
// nutation series alone costs more than both bodies, and it moves by
// milliarcseconds an hour, so it is evaluated at each whole TT day and
// read in between on the straight line through the two days around the
// instant (its fastest term, of 13.7 days and 0.2", strays from that line
// by 6 milliarcseconds at most).
struct Frame {
    double rbpn[3][3];       // GCRS to true equator and equinox of date
    double obliquity_rad;    // true obliquity of the ecliptic
    double origins_rad;      // equation of the origins
};

Frame frame_on_day(double day)
{
    Frame f{};
    double dpsi = 0, deps = 0, epsa = 0;
    double rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
    eraPn06a(kMjdZero, day, &dpsi, &deps, &epsa, rb, rp, rbp, rn, f.rbpn);
    f.obliquity_rad = epsa + deps;
    f.origins_rad = eraEors(f.rbpn, eraS06(kMjdZero, day, f.rbpn[2][0], f.rbpn[2][1]));
    return f;
}

// Day frames last asked on this thread: the searches ask the same few
// days again and again.
const Frame& cached_frame(double day)
{
    struct Slot {
        double day;
        Frame frame;
    };
    constexpr std::size_t kSlots = 4;
    thread_local std::array<Slot, kSlots> slots{{{NAN, {}}, {NAN, {}}, {NAN, {}}, {NAN, {}}}};
    thread_local std::size_t next = 0;
    for (const Slot& s : slots) {
        if (s.day == day) {
            return s.frame;
        }
    }
    Slot& s = slots[next];
    next = (next + 1) % kSlots;
    s = {day, frame_on_day(day)};
    return s.frame;
}

Frame frame_at(double tt_mjd)
{
    const double day = std::floor(tt_mjd);
    const double t = tt_mjd - day;
    const Frame a = cached_frame(day);
    const Frame& b = cached_frame(day + 1);
    Frame f{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            f.rbpn[i][j] = a.rbpn[i][j] + t * (b.rbpn[i][j] - a.rbpn[i][j]);
        }
    }
    f.obliquity_rad = a.obliquity_rad + t * (b.obliquity_rad - a.obliquity_rad);
    f.origins_rad = a.origins_rad + t * (b.origins_rad - a.origins_rad);
    return f;
}

// The place of a direction in the GCRS, `distance_au` away, as of date.
BodyPlace place_of(double gcrs[3], double distance_au, Frame f)
{
    double p[3];
    eraRxp(f.rbpn, gcrs, p);
    double ra = 0, dec = 0;
    eraC2s(p, &ra, &dec);
    const double c = std::cos(f.obliquity_rad);
    const double s = std::sin(f.obliquity_rad);
    const double y = c * p[1] + s * p[2];
    const double z = -s * p[1] + c * p[2];
    const double lon = std::atan2(y, p[0]);
    const double lat = std::atan2(z, std::hypot(p[0], y));
    return {eraAnp(ra) * kHoursPerRadian, dec * kDegreesPerRadian, circle_degrees(lon * kDegreesPerRadian),
            lat * kDegreesPerRadian, distance_au * kAstronomicalUnitKm};
}

class PreciseEphemeris final : public Ephemeris {
public:
    BodyPlace sun(double mjd) const override
    {
        const double tt = mjd + delta_t_days(mjd);
        double pvh[2][3], pvb[2][3];
        eraEpv00(kMjdZero, tt, pvh, pvb);
        // The Sun's barycentric place, light time back, from the Earth's now.
        double p[3];
        const double distance = eraPm(pvh[0]);
        const double light_days = distance / ERFA_DC;
        for (int i = 0; i < 3; ++i) {
            const double sun_now = pvb[0][i] - pvh[0][i];
            const double sun_velocity = pvb[1][i] - pvh[1][i];
            p[i] = sun_now - light_days * sun_velocity - pvb[0][i];
        }
        double s = 0, unit[3];
        eraPn(p, &s, unit);
        double v[3];
        eraSxp(1 / ERFA_DC, pvb[1], v);
        const double bm1 = std::sqrt(1 - eraPdp(v, v));
        double seen[3];
        eraAb(unit, v, s, bm1, seen);
        return place_of(seen, s, frame_at(tt));
    }

    BodyPlace moon(double mjd) const override
    {
        const double tt = mjd + delta_t_days(mjd);
        double pv[2][3];
        eraMoon98(kMjdZero, tt, pv);
        const double light_days = eraPm(pv[0]) / ERFA_DC;
        double p[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = pv[0][i] - light_days * pv[1][i];
        }
        return place_of(p, eraPm(p), frame_at(tt));
    }

    double local_sidereal_time_hours(double mjd, double longitude_deg) const override
    {
        const Frame f = frame_at(mjd + delta_t_days(mjd));
        const double gast = eraEra00(kMjdZero, mjd) - f.origins_rad;
        const double local = eraAnp(gast - longitude_deg / kDegreesPerRadian);
        return local * kHoursPerRadian;
    }
};

}  // namespace

const Ephemeris& precise_ephemeris()
{
    static const PreciseEphemeris precise;
    return precise;
}

}  // namespace velnor
