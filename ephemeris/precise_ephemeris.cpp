#include "ephemeris/precise_ephemeris.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/lunar.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

#include "engine/angles.h"
#include "engine/delta_t.h"
#include "ephemeris/turn_radians.h"

namespace velnor {

namespace {

constexpr double kMjdZero = ERFA_DJM0;  // the Julian Date of MJD 0
constexpr double kAstronomicalUnitKm = ERFA_DAU / 1000;
constexpr double kHoursPerRadian = 12 / ERFA_DPI;

// The series are read at fixed nodes of TT and the bodies read between
// them, so that a search asking hundreds of instants a day costs a few
// series evaluations, and every answer depends on its instant alone (not
// on what was asked before). Node spacings, days, and what the reading
// between costs:
// - the equator and equinox of date and the equation of the origins, on
//   the cubic through four nodes two days apart (the two around the
//   instant and one more each side): the nutation's terms of 13.7, 9.1
//   and 5.6 days leave some 5 milliarcseconds;
// - the Earth (eraEpv00), cubic Hermite on position and velocity between
//   nodes four days apart: the Moon's 4700 km pull on the Earth, the
//   fastest motion in it, leaves 12 milliarcseconds;
// - the Moon (eraMoon98), cubic Hermite between quarter days: its orbit's
//   13 degrees a day leave 6 milliarcseconds.
// Velocities (for light time and aberration, where a part in 10^4 is
// nothing) on the straight line.
constexpr double kFrameNodeDays = 2;
constexpr double kEarthNodeDays = 4;
constexpr double kMoonNodeDays = 0.25;
// - the planets (eraPlan94), heliocentric, cubic Hermite between whole
//   days: Mercury's 4 degrees a day leave some 15 milliarcseconds.
constexpr double kPlanetNodeDays = 1;

struct Frame {
    double rbpn[3][3];     // GCRS to true equator and equinox of date
    double obliquity_rad;  // true obliquity of the ecliptic
    double origins_rad;    // equation of the origins
    // The obliquity's cosine and sine, once an instant's frame is read
    // (frame_between), for every place then; 0 at the nodes.
    double cos_obliquity;
    double sin_obliquity;
};

// The nutation of date: IAU 2000B, with the IAU 2006 adjustments for the
// precession's obliquity rate that eraNut06a applies to 2000A (the J2
// rate and the factor on the longitude). 2000B keeps 2000A's 77 largest
// luni-solar terms and a fixed offset for the planetary ones: within a
// milliarcsecond of it from 1995 to 2050 (McCarthy and Luzum 2003), a
// fortieth of a second of any instant here, at a fifteenth of its cost,
// which was a sixth of a precise year's.
void nutation_of_date(double tt, double& dpsi, double& deps)
{
    constexpr double kLongitudeFactor = 0.4697e-6;
    constexpr double kJ2RatePerCentury = -2.7774e-6;
    eraNut00b(kMjdZero, tt, &dpsi, &deps);
    const double j2 = kJ2RatePerCentury * ((tt - (ERFA_DJ00 - kMjdZero)) / ERFA_DJC);
    dpsi += dpsi * (kLongitudeFactor + j2);
    deps += deps * j2;
}

Frame frame_at_node(double tt)
{
    Frame f{};
    double dpsi = 0, deps = 0, epsa = 0;
    double rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
    nutation_of_date(tt, dpsi, deps);
    eraPn06(kMjdZero, tt, dpsi, deps, &epsa, rb, rp, rbp, rn, f.rbpn);
    f.obliquity_rad = epsa + deps;
    f.origins_rad = eraEors(f.rbpn, eraS06(kMjdZero, tt, f.rbpn[2][0], f.rbpn[2][1]));
    return f;
}

// A vector's length, as eraPm works it (the same sum, so the same bits),
// where the Moon is read at every instant: inline, not a call.
double vector_length(const double p[3])
{
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

// Position and velocity, AU and AU a day.
struct Motion {
    double p[3];
    double v[3];
};

// The Earth's heliocentric and barycentric motion.
struct EarthMotion {
    Motion helio;
    Motion bary;
};

EarthMotion earth_at_node(double tt)
{
    double pvh[2][3], pvb[2][3];
    eraEpv00(kMjdZero, tt, pvh, pvb);
    EarthMotion e{};
    for (int i = 0; i < 3; ++i) {
        e.helio.p[i] = pvh[0][i];
        e.helio.v[i] = pvh[1][i];
        e.bary.p[i] = pvb[0][i];
        e.bary.v[i] = pvb[1][i];
    }
    return e;
}

Motion moon_at_node(double tt)
{
    double pv[2][3];
    eraMoon98(kMjdZero, tt, pv);
    Motion m{};
    for (int i = 0; i < 3; ++i) {
        m.p[i] = pv[0][i];
        m.v[i] = pv[1][i];
    }
    return m;
}

// A planet's heliocentric motion, eraPlan94's number `N`.
template <int N>
Motion planet_at_node(double tt)
{
    double pv[2][3];
    eraPlan94(kMjdZero, tt, N, pv);
    Motion m{};
    for (int i = 0; i < 3; ++i) {
        m.p[i] = pv[0][i];
        m.v[i] = pv[1][i];
    }
    return m;
}

// The values at the nodes last asked on this thread, one slot per node
// number modulo the size: enough for a whole year's nodes, which a year's
// figures ask in turn (the period's phases and seasons, then each row).
template <typename Value, Value (*at_node)(double), std::int64_t kSlots = 2048>
const Value& node_value(std::int64_t node, double spacing_days)
{
    struct Slot {
        std::int64_t node;
        bool held;
        Value value;
    };
    // On the heap, from calloc, whose large blocks are pages the system
    // zeroes only as they are first touched: a thread pays for the nodes it
    // reads, not for every cache's megabytes of zeros at its start (which
    // a run on the compact series, asking none, paid too).
    struct Free {
        void operator()(Slot* p) const { std::free(p); }
    };
    thread_local std::unique_ptr<Slot[], Free> slots;
    if (!slots) {
        slots.reset(static_cast<Slot*>(std::calloc(kSlots, sizeof(Slot))));
        if (!slots) {
            throw std::bad_alloc();
        }
    }
    Slot& s = slots[static_cast<std::size_t>(((node % kSlots) + kSlots) % kSlots)];
    if (!s.held || s.node != node) {
        s = {node, true, at_node(static_cast<double>(node) * spacing_days)};
    }
    return s.value;
}

// Where `tt` lies among the nodes: the node before it and the fraction on.
struct Between {
    std::int64_t node;
    double t;
};

Between between(double tt, double spacing_days)
{
    const double n = std::floor(tt / spacing_days);
    return {static_cast<std::int64_t>(n), tt / spacing_days - n};
}

// Lagrange's weights of the nodes at -1, 0, 1, 2 for the point at t.
std::array<double, 4> cubic_weights(double t)
{
    return {-t * (t - 1) * (t - 2) / 6, (t + 1) * (t - 1) * (t - 2) / 2, -(t + 1) * t * (t - 2) / 2,
            (t + 1) * t * (t - 1) / 6};
}

Frame frame_between(double tt)
{
    const Between at = between(tt, kFrameNodeDays);
    const std::array<double, 4> w = cubic_weights(at.t);
    Frame f{};
    for (int k = 0; k < 4; ++k) {
        const Frame& n = node_value<Frame, frame_at_node>(at.node - 1 + k, kFrameNodeDays);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                f.rbpn[i][j] += w[k] * n.rbpn[i][j];
            }
        }
        f.obliquity_rad += w[k] * n.obliquity_rad;
        f.origins_rad += w[k] * n.origins_rad;
    }
    f.cos_obliquity = std::cos(f.obliquity_rad);
    f.sin_obliquity = std::sin(f.obliquity_rad);
    return f;
}

// The equation of the origins alone, as frame_between reads it (the same
// sums, so the same bits), for the sidereal time, which needs no more.
// The sidereal time is asked at every instant read, within a few nodes at
// a time: the four equations about the last instant's are kept.
double origins_between(double tt)
{
    const Between at = between(tt, kFrameNodeDays);
    thread_local std::int64_t kept_node = std::numeric_limits<std::int64_t>::min();
    thread_local std::array<double, 4> kept{};
    if (at.node != kept_node) {
        for (int k = 0; k < 4; ++k) {
            kept[k] = node_value<Frame, frame_at_node>(at.node - 1 + k, kFrameNodeDays).origins_rad;
        }
        kept_node = at.node;
    }
    const std::array<double, 4> w = cubic_weights(at.t);
    double origins = 0;
    for (int k = 0; k < 4; ++k) {
        origins += w[k] * kept[k];
    }
    return origins;
}

// A place and the sidereal time are asked at one instant in turn: the
// frame of the last instant is kept.
const Frame& frame_at(double tt)
{
    thread_local double last_tt = NAN;
    thread_local Frame last{};
    if (tt != last_tt) {
        last = frame_between(tt);
        last_tt = tt;
    }
    return last;
}

// TT of a UT instant, the last one kept likewise.
double terrestrial_mjd(double mjd)
{
    thread_local double last_mjd = NAN;
    thread_local double last_tt = NAN;
    if (mjd != last_mjd) {
        last_tt = mjd + delta_t_days(mjd);
        last_mjd = mjd;
    }
    return last_tt;
}

// The cubic through two nodes' positions with their velocities, read at
// fraction t of the way; the velocity on the straight line.
Motion hermite(const Motion& a, const Motion& b, double t, double spacing_days)
{
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    Motion m{};
    for (int i = 0; i < 3; ++i) {
        m.p[i] = h00 * a.p[i] + h10 * spacing_days * a.v[i] + h01 * b.p[i] + h11 * spacing_days * b.v[i];
        m.v[i] = a.v[i] + t * (b.v[i] - a.v[i]);
    }
    return m;
}

EarthMotion earth_at(double tt)
{
    const Between at = between(tt, kEarthNodeDays);
    const EarthMotion a = node_value<EarthMotion, earth_at_node>(at.node, kEarthNodeDays);
    const EarthMotion& b = node_value<EarthMotion, earth_at_node>(at.node + 1, kEarthNodeDays);
    return {hermite(a.helio, b.helio, at.t, kEarthNodeDays), hermite(a.bary, b.bary, at.t, kEarthNodeDays)};
}

Motion moon_at(double tt)
{
    const Between at = between(tt, kMoonNodeDays);
    const Motion a = node_value<Motion, moon_at_node>(at.node, kMoonNodeDays);
    const Motion& b = node_value<Motion, moon_at_node>(at.node + 1, kMoonNodeDays);
    return hermite(a, b, at.t, kMoonNodeDays);
}

template <int N>
Motion planet_between(double tt)
{
    constexpr std::int64_t kPlanetSlots = 512;
    const Between at = between(tt, kPlanetNodeDays);
    const Motion a = node_value<Motion, planet_at_node<N>, kPlanetSlots>(at.node, kPlanetNodeDays);
    const Motion& b = node_value<Motion, planet_at_node<N>, kPlanetSlots>(at.node + 1, kPlanetNodeDays);
    return hermite(a, b, at.t, kPlanetNodeDays);
}

// eraPlan94's numbering: 1 Mercury, 2 Venus, 3 the Earth-Moon barycentre,
// 4 Mars ... 8 Neptune.
Motion planet_motion(Planet planet, double tt)
{
    switch (planet) {
    case Planet::mercury:
        return planet_between<1>(tt);
    case Planet::venus:
        return planet_between<2>(tt);
    case Planet::mars:
        return planet_between<4>(tt);
    case Planet::jupiter:
        return planet_between<5>(tt);
    case Planet::saturn:
        return planet_between<6>(tt);
    case Planet::uranus:
        return planet_between<7>(tt);
    case Planet::neptune:
        return planet_between<8>(tt);
    }
    return {};
}

// The place of a direction in the GCRS, `distance_au` away, as of date.
BodyPlace place_of(double gcrs[3], double distance_au, const Frame& f)
{
    double p[3];
    // ERFA's prototypes take no const; it only reads the matrix.
    eraRxp(const_cast<double(*)[3]>(f.rbpn), gcrs, p);
    double ra = 0, dec = 0;
    eraC2s(p, &ra, &dec);
    const double c = f.cos_obliquity;
    const double s = f.sin_obliquity;
    const double y = c * p[1] + s * p[2];
    const double z = -s * p[1] + c * p[2];
    const double lon = std::atan2(y, p[0]);
    const double lat = std::atan2(z, std::hypot(p[0], y));
    return {turn_radians(ra) * kHoursPerRadian, dec * kDegreesPerRadian, circle_degrees(lon * kDegreesPerRadian),
            lat * kDegreesPerRadian, distance_au * kAstronomicalUnitKm};
}

// Saturn's north pole, ICRF: right ascension 40.589 degrees, declination
// 83.537 (IAU WGCCRE 2015 at J2000).
struct Direction {
    double p[3];
};
const Direction& saturn_pole()
{
    static const Direction pole = [] {
        Direction d{};
        eraS2c(40.589 / kDegreesPerRadian, 83.537 / kDegreesPerRadian, d.p);
        return d;
    }();
    return pole;
}

// eraEra00's Earth rotation angle at `mjd` (UT), to the bit: its
// fmod(x, 1.0), exact, is x less its whole part, which costs none of the
// long division glibc's fmod does on a Julian Date.
double earth_rotation_angle(double mjd)
{
    const double t = mjd + (kMjdZero - ERFA_DJ00);
    const double f = (mjd - std::trunc(mjd)) + (kMjdZero - std::trunc(kMjdZero));
    return turn_radians(ERFA_D2PI * (f + 0.7790572732640 + 0.00273781191135448 * t));
}

// A planet's apparent place at `mjd` (UT), worked out in full.
PlanetPlace apparent_planet(Planet planet, double mjd)
{
    const double tt = terrestrial_mjd(mjd);
    const EarthMotion e = earth_at(tt);
    Motion m{};
    double geo[3] = {0, 0, 0};
    double light_days = 0;
    // Light time: three rounds settle it to far under a millisecond.
    for (int round = 0; round < 3; ++round) {
        m = planet_motion(planet, tt - light_days);
        for (int i = 0; i < 3; ++i) {
            geo[i] = m.p[i] - e.helio.p[i];
        }
        light_days = vector_length(geo) / ERFA_DC;
    }
    double s = 0, unit[3];
    eraPn(geo, &s, unit);
    double v[3];
    eraSxp(1 / ERFA_DC, const_cast<double*>(e.bary.v), v);
    const double bm1 = std::sqrt(1 - eraPdp(v, v));
    double seen[3];
    eraAb(unit, v, s, bm1, seen);
    const double r = vector_length(m.p);
    const double earth_r = vector_length(e.helio.p);
    const double cos_phase = (r * r + s * s - earth_r * earth_r) / (2 * r * s);
    double tilt = 0;
    if (planet == Planet::saturn) {
        tilt = std::asin(-eraPdp(unit, const_cast<double*>(saturn_pole().p))) * kDegreesPerRadian;
    }
    return PlanetPlace{place_of(seen, s, frame_at(tt)), r, s,
                       std::acos(std::clamp(cos_phase, -1.0, 1.0)) * kDegreesPerRadian, tilt};
}

// The Sun's apparent place at `mjd` (UT), worked out in full.
BodyPlace sun_place_at_node(double mjd)
{
    const double tt = terrestrial_mjd(mjd);
    EarthMotion e = earth_at(tt);
    // The Sun's barycentric place, light time back, from the Earth's now.
    double p[3];
    const double light_days = vector_length(e.helio.p) / ERFA_DC;
    for (int i = 0; i < 3; ++i) {
        const double sun_now = e.bary.p[i] - e.helio.p[i];
        const double sun_velocity = e.bary.v[i] - e.helio.v[i];
        p[i] = sun_now - light_days * sun_velocity - e.bary.p[i];
    }
    double s = 0, unit[3];
    eraPn(p, &s, unit);
    double v[3];
    eraSxp(1 / ERFA_DC, e.bary.v, v);
    const double bm1 = std::sqrt(1 - eraPdp(v, v));
    double seen[3];
    eraAb(unit, v, s, bm1, seen);
    return place_of(seen, s, frame_at(tt));
}

// The Moon's light-time corrected place at TT `tt`, GCRS, AU.
std::array<double, 3> moon_seen_at(double tt)
{
    const Motion m = moon_at(tt);
    const double light_days = vector_length(m.p) / ERFA_DC;
    std::array<double, 3> p{};
    for (int i = 0; i < 3; ++i) {
        p[i] = m.p[i] - light_days * m.v[i];
    }
    return p;
}

// The Moon's apparent place, likewise.
BodyPlace moon_place_at_node(double mjd)
{
    const double tt = terrestrial_mjd(mjd);
    std::array<double, 3> p = moon_seen_at(tt);
    return place_of(p.data(), vector_length(p.data()), frame_at(tt));
}

// The apparent places themselves are read between nodes on UT, on the
// cubic through four (the two around the instant and one more each side):
// a day's rises, sets, twilights and transits ask each body a hundred
// times or so, the nodes a few. Every piece under them is smooth over
// hours (the motions' cubics, the frame's): a quarter day apart for the
// Sun and the planets (Mercury at its fastest near inferior conjunction
// included), an eighth for the Moon, the cubic leaves a few
// milliarcseconds at most, inside what the nodes of the motions leave
// (tens: tests/ephemeris), and moves a planet's rise, transit or set by
// under a millisecond. Venus to Neptune, slower than Mercury, are read
// between whole days: a few milliseconds of an event's instant, at a
// quarter of the nodes.
constexpr double kSunNodeDays = 0.25;
constexpr double kMoonPlaceNodeDays = 0.125;
template <Planet P>
constexpr double kPlanetPlaceNodeDays = P == Planet::mercury ? 0.25 : 1.0;
// A year and its margins, as the other nodes.
constexpr std::int64_t kSunSlots = 2048;
constexpr std::int64_t kMoonSlots = 4096;
constexpr std::int64_t kPlanetPlaceSlots = 2048;

template <Planet P>
PlanetPlace planet_place_at_node(double mjd)
{
    return apparent_planet(P, mjd);
}

// `value` moved by whole turns of `turn` to within half a turn of `near`.
double unwrapped(double value, double near, double turn)
{
    if (value - near > turn / 2) {
        return value - turn;
    }
    if (near - value > turn / 2) {
        return value + turn;
    }
    return value;
}

double within_turn(double value, double turn)
{
    if (value < 0) {
        return value + turn;
    }
    return value >= turn ? value - turn : value;
}

// The four nodes around an instant, held where the node cache keeps them
// (four consecutive nodes take four different slots), and their weights.
template <typename Place>
struct Around {
    std::array<const Place*, 4> n;
    std::array<double, 4> w;

    // The weighted sum of one field of the four.
    template <typename Field>
    double sum(Field field) const
    {
        double total = 0;
        for (int k = 0; k < 4; ++k) {
            total += w[k] * field(*n[k]);
        }
        return total;
    }
};

// A place between four nodes' places; the angles that turn taken across
// their turn.
BodyPlace between_places(const Around<BodyPlace>& a)
{
    const double ra_near = a.n[1]->ra_hours;
    const double lon_near = a.n[1]->longitude_deg;
    BodyPlace p{};
    p.ra_hours = within_turn(a.sum([ra_near](const BodyPlace& x) { return unwrapped(x.ra_hours, ra_near, 24); }), 24);
    p.dec_deg = a.sum([](const BodyPlace& x) { return x.dec_deg; });
    p.longitude_deg =
        within_turn(a.sum([lon_near](const BodyPlace& x) { return unwrapped(x.longitude_deg, lon_near, 360); }), 360);
    p.latitude_deg = a.sum([](const BodyPlace& x) { return x.latitude_deg; });
    p.distance_km = a.sum([](const BodyPlace& x) { return x.distance_km; });
    return p;
}

PlanetPlace between_places(const Around<PlanetPlace>& a)
{
    PlanetPlace p{};
    p.place = between_places(Around<BodyPlace>{{&a.n[0]->place, &a.n[1]->place, &a.n[2]->place, &a.n[3]->place}, a.w});
    p.sun_distance_au = a.sum([](const PlanetPlace& x) { return x.sun_distance_au; });
    p.earth_distance_au = a.sum([](const PlanetPlace& x) { return x.earth_distance_au; });
    // The phase angle turns sharply at its least (an opposition): the
    // cubic may overshoot it by a hair.
    p.phase_angle_deg = std::clamp(a.sum([](const PlanetPlace& x) { return x.phase_angle_deg; }), 0.0, 180.0);
    p.ring_tilt_deg = a.sum([](const PlanetPlace& x) { return x.ring_tilt_deg; });
    return p;
}

template <typename Place, Place (*at_node)(double), double kSpacingDays, std::int64_t kSlots>
Place place_between(double mjd)
{
    const Between at = between(mjd, kSpacingDays);
    Around<Place> around{{}, cubic_weights(at.t)};
    for (int k = 0; k < 4; ++k) {
        around.n[k] = &node_value<Place, at_node, kSlots>(at.node - 1 + k, kSpacingDays);
    }
    return between_places(around);
}

template <Planet P>
PlanetPlace planet_place_between(double mjd)
{
    return place_between<PlanetPlace, planet_place_at_node<P>, kPlanetPlaceNodeDays<P>, kPlanetPlaceSlots>(mjd);
}

PlanetPlace planet_between_places(Planet planet, double mjd)
{
    // In Planet's order.
    using Reader = PlanetPlace (*)(double);
    static constexpr Reader kReaders[] = {
        planet_place_between<Planet::mercury>, planet_place_between<Planet::venus>,
        planet_place_between<Planet::mars>,    planet_place_between<Planet::jupiter>,
        planet_place_between<Planet::saturn>,  planet_place_between<Planet::uranus>,
        planet_place_between<Planet::neptune>};
    return kReaders[static_cast<std::size_t>(planet)](mjd);
}

double sidereal_hours(double mjd, double longitude_deg)
{
    // One site's longitude is asked throughout a run: its radians kept.
    thread_local std::uint64_t kept_deg = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
    thread_local double kept_rad = 0;
    if (std::bit_cast<std::uint64_t>(longitude_deg) != kept_deg) {
        kept_rad = longitude_deg / kDegreesPerRadian;
        kept_deg = std::bit_cast<std::uint64_t>(longitude_deg);
    }
    const double gast = earth_rotation_angle(mjd) - origins_between(terrestrial_mjd(mjd));
    const double local = turn_radians(gast - kept_rad);
    return local * kHoursPerRadian;
}

class PreciseEphemeris final : public Ephemeris {
public:
    BodyPlace sun(double mjd) const override
    {
        return place_between<BodyPlace, sun_place_at_node, kSunNodeDays, kSunSlots>(mjd);
    }

    BodyPlace moon(double mjd) const override
    {
        BodyPlace place = place_between<BodyPlace, moon_place_at_node, kMoonPlaceNodeDays, kMoonSlots>(mjd);
        // The distance of the instant itself (a light-time corrected
        // reading of the Moon's own nodes, no frame): the apsides are the
        // flat turns of the distance, whose instants the slightest change
        // of slope would move by seconds.
        std::array<double, 3> p = moon_seen_at(terrestrial_mjd(mjd));
        place.distance_km = vector_length(p.data()) * kAstronomicalUnitKm;
        return place;
    }

    std::optional<PlanetPlace> planet(Planet planet, double mjd) const override
    {
        return planet_between_places(planet, mjd);
    }

    std::optional<double> full_moon_distance_km(double mjd) const override
    {
        // libnova's ELP 2000-82B with every term: within 0.1 km of a
        // numerical ephemeris where eraMoon98 is a few km off. Its series
        // keep their arguments in static storage, so one thread at a time.
        static std::mutex series;
        ln_rect_posn p{};
        {
            const std::lock_guard<std::mutex> hold(series);
            ln_get_lunar_geo_posn(kMjdZero + terrestrial_mjd(mjd), &p, 0);
        }
        return std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z);
    }

    double local_sidereal_time_hours(double mjd, double longitude_deg) const override
    {
        // A day's planets are sampled at the same instants, each of them:
        // the times of the last instants asked are kept, by instant and
        // longitude, so only the first asks.
        struct Kept {
            bool held;
            double mjd, longitude_deg, hours;
        };
        constexpr std::size_t kKept = 64;
        thread_local std::array<Kept, kKept> kept{};
        const auto bits = std::bit_cast<std::uint64_t>(mjd);
        Kept& k = kept[(bits ^ (bits >> 17) ^ (bits >> 31)) % kKept];
        if (!k.held || k.mjd != mjd || k.longitude_deg != longitude_deg) {
            k = {true, mjd, longitude_deg, sidereal_hours(mjd, longitude_deg)};
        }
        return k.hours;
    }
};

}  // namespace

const Ephemeris& precise_ephemeris()
{
    static const PreciseEphemeris precise;
    return precise;
}

}  // namespace velnor
