#include "engine/topocentric_events.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/bracket_search.h"

namespace velnor {

namespace {

constexpr double kMoonRadiusKm = 1737.4;  // IAU mean radius
constexpr double kSunRadiusKm = 695700;   // IAU 2015 nominal
// A crossing is solved to a ten-thousandth of a second: the secants'
// step that ends them, and the Illinois method's estimate of the distance
// left.
constexpr double kToleranceDays = 1e-4 / kSecondsPerDay;
constexpr int kMaxSteps = 60;
constexpr int kSecantSteps = 6;
constexpr double kHours = kHoursPerDay;
constexpr double kPlanetSampleHours = 2;
constexpr int kPlanetSamples = 13;

}  // namespace

SeenBody seen_body(const Ephemeris& ephemeris, SkyBody body, double mjd, const GeodeticSite& site)
{
    BodyPlace place{};
    double radius = body == SkyBody::sun ? kSunRadiusKm : kMoonRadiusKm;
    if (body == SkyBody::sun) {
        place = ephemeris.sun(mjd);
    } else if (body == SkyBody::moon) {
        place = ephemeris.moon(mjd);
    } else {
        const Planet planet = static_cast<Planet>(static_cast<int>(body) - static_cast<int>(SkyBody::mercury));
        const std::optional<PlanetPlace> p = ephemeris.planet(planet, mjd);
        if (!p) {
            return {NAN, NAN};
        }
        place = p->place;
        radius = planet_radius_km(planet);
    }
    // The body from the site, along the geodetic vertical.
    const TopocentricVector seen = topocentric_vector(ephemeris, place, mjd, site);
    return {seen.altitude_deg(site), std::asin(radius / seen.distance_km()) * kDegreesPerRadian};
}

TopocentricDay::TopocentricDay(const Ephemeris& ephemeris, SkyBody body, double midnight_mjd,
                               const GeodeticSite& site, double span_days)
    : ephemeris_(ephemeris), body_(body), midnight_mjd_(midnight_mjd), site_(site)
{
    const bool planet = body != SkyBody::sun && body != SkyBody::moon;
    step_days_ = (planet ? kPlanetSampleHours : 1) / kHours;
    // Whole steps to the end of the span and the sample there.
    const int steps = static_cast<int>(std::ceil(std::max(span_days, 1.0) / step_days_ - 1e-9));
    samples_taken_ = std::min(planet ? std::max(steps + 1, kPlanetSamples) : kSamples, kSamples);
    for (int h = 0; h < samples_taken_; ++h) {
        samples_[h] = seen_body(ephemeris_, body_, midnight_mjd_ + h * step_days_, site_);
    }
}

double TopocentricDay::above(double fraction, double altitude_deg, bool upper_limb) const
{
    return seen_body(ephemeris_, body_, midnight_mjd_ + fraction, site_)
        .above(altitude_deg, upper_limb);
}

namespace {

// How near the threshold a parabola through three samples may turn before
// the curve itself is searched for a turn through it, degrees: well beyond
// the parabola's error over an hour or two.
constexpr double kNearTurnDeg = 0.2;
// The turn is only to be told from the threshold: a second of time holds
// it to well under a thousandth of a degree.
constexpr double kTurnToleranceDays = 1.0 / kSecondsPerDay;

struct Turn {
    double at;  // day fraction
    double value;
};

// Where the margin `above` turns back within samples `h` and `h + 1`
// (`step_days` apart), both on one side of the threshold, when a parabola
// through three samples about them foresees the turn near the threshold
// or beyond it: the body dipping through it and back, or peeping above
// it, between two samples. Found on the margin itself. Nothing when no
// parabola foresees such a turn.
template <typename Margin>
std::optional<Turn> turn_between(const Margin& above, const double* samples, int count, int h, double step_days)
{
    const double side = samples[h] < 0 ? -1 : 1;
    bool foreseen = false;
    for (const int centre : {h, h + 1}) {
        if (centre < 1 || centre + 1 >= count) {
            continue;
        }
        const double a = (samples[centre - 1] + samples[centre + 1]) / 2 - samples[centre];
        const double b = (samples[centre + 1] - samples[centre - 1]) / 2;
        // A body above comes nearest the threshold at a minimum (a > 0),
        // one below at a maximum.
        if (a * side <= 0) {
            continue;
        }
        const double at = centre - b / (2 * a);
        foreseen = foreseen || (at >= h && at <= h + 1 && (samples[centre] - b * b / (4 * a)) * side < kNearTurnDeg);
    }
    if (!foreseen) {
        return std::nullopt;
    }
    const double at = minimum_between([&](double t) { return side * above(t); }, h * step_days, (h + 1) * step_days,
                                      kTurnToleranceDays);
    return Turn{at, above(at)};
}

// Where the parabola through three samples about the bracket of samples
// `h` and `h + 1` (those either side of `h`, or the first three) crosses
// zero within it, as a day fraction: the first guess at a crossing, some
// seconds off. Nothing where it does not.
std::optional<double> parabola_root(const double* samples, int count, int h, double step_days)
{
    const int centre = h >= 1 ? h : h + 1;
    if (centre + 1 >= count) {
        return std::nullopt;
    }
    const double a = (samples[centre - 1] + samples[centre + 1]) / 2 - samples[centre];
    const double b = (samples[centre + 1] - samples[centre - 1]) / 2;
    const double c = samples[centre];
    // In steps from the centre sample: the bracket and the roots, the
    // nearer one from the stable quotient.
    const double from = h - centre, to = from + 1;
    std::optional<double> root;
    const auto take = [&](double u) {
        if (!root && u >= from && u <= to) {
            root = u;
        }
    };
    if (a == 0) {
        if (b != 0) {
            take(-c / b);
        }
    } else {
        const double discriminant = b * b - 4 * a * c;
        if (discriminant < 0) {
            return std::nullopt;
        }
        const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
        if (q != 0) {
            take(c / q);
        }
        take(q / a);
    }
    if (!root) {
        return std::nullopt;
    }
    return (centre + *root) * step_days;
}

}  // namespace

template <typename Wanted, typename Found, typename Done>
void TopocentricDay::walk_crossings(double altitude_deg, bool upper_limb, Wanted wanted, Found found, Done done) const
{
    const auto above = [&](double fraction) { return this->above(fraction, altitude_deg, upper_limb); };
    double samples[kSamples];
    for (int h = 0; h < samples_taken_; ++h) {
        samples[h] = samples_[h].above(altitude_deg, upper_limb);
    }
    // The crossing between `low` and `high`, whose margins `f_low` and
    // `f_high` lie either side, where one of its kind is wanted; `guess`,
    // when given, a first estimate within them.
    const auto solve = [&](double low, double high, double f_low, double f_high, std::optional<double> guess) {
        const bool rising = f_low < 0;
        if (!wanted(rising)) {
            return;
        }
        // Secants from the guess: a read there, a read where the secant to
        // the bracket's far end leads, then each secant through the last
        // two. Each read keeps the bracket; done once a step moves less
        // than the tolerance, whose next step would move by about its
        // square (a crossing is smooth). Three reads in all, mostly, where
        // the Illinois method alone took four or five to a hundredth of a
        // second. A step that would leave the bracket hands it to the
        // Illinois method below.
        const auto keep = [&](double x, double f) {
            if ((f < 0) == (f_low < 0)) {
                low = x;
                f_low = f;
            } else {
                high = x;
                f_high = f;
            }
        };
        if (guess) {
            double x0 = *guess;
            double f0 = above(x0);
            keep(x0, f0);
            double x1 = x0 - f0 / ((f_high - f_low) / (high - low));
            for (int step = 0; step < kSecantSteps && x1 > low && x1 < high; ++step) {
                const double f1 = above(x1);
                keep(x1, f1);
                if (f1 == f0) {
                    break;
                }
                const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
                if (std::fabs(x2 - x1) < kToleranceDays && x2 >= low && x2 <= high) {
                    found(x2, rising);
                    return;
                }
                x0 = x1;
                f0 = f1;
                x1 = x2;
            }
        }
        // The Illinois method: a secant kept bracketed, the end that stays
        // put halved each time it stays, so both ends close in. Done when
        // the secant's estimate of the distance to the crossing is within
        // the tolerance.
        int kept = 0;  // -1: low kept last time, 1: high kept
        for (int step = 0; step < kMaxSteps && high - low > kToleranceDays; ++step) {
            const double middle = (low * f_high - high * f_low) / (f_high - f_low);
            const double f_middle = above(middle);
            const double slope = (f_high - f_low) / (high - low);
            if (std::fabs(f_middle / slope) < kToleranceDays) {
                low = high = middle;
                break;
            }
            if ((f_middle >= 0) == (f_high >= 0)) {
                high = middle;
                f_high = f_middle;
                f_low *= kept == -1 ? 0.5 : 1;
                kept = -1;
            } else {
                low = middle;
                f_low = f_middle;
                f_high *= kept == 1 ? 0.5 : 1;
                kept = 1;
            }
        }
        found(0.5 * (low + high), rising);
    };
    for (int h = 0; h + 1 < samples_taken_ && !done(); ++h) {
        const double low = h * step_days_, high = (h + 1) * step_days_;
        if ((samples[h] < 0) != (samples[h + 1] < 0)) {
            solve(low, high, samples[h], samples[h + 1], parabola_root(samples, samples_taken_, h, step_days_));
            continue;
        }
        const std::optional<Turn> turn = turn_between(above, samples, samples_taken_, h, step_days_);
        if (turn && (turn->value < 0) != (samples[h] < 0)) {
            solve(low, turn->at, samples[h], turn->value, std::nullopt);
            solve(turn->at, high, turn->value, samples[h + 1], std::nullopt);
        }
    }
}

RiseSet TopocentricDay::crossings(double altitude_deg, bool upper_limb) const
{
    RiseSet first;
    walk_crossings(
        altitude_deg, upper_limb, [&](bool rising) { return !(rising ? first.rise : first.set); },
        [&](double fraction, bool rising) { (rising ? first.rise : first.set) = fraction; },
        [&] { return first.rise && first.set; });
    return first;
}

std::vector<Crossing> TopocentricDay::every_crossing(double altitude_deg, bool upper_limb) const
{
    std::vector<Crossing> all;
    walk_crossings(
        altitude_deg, upper_limb, [](bool) { return true; },
        [&](double fraction, bool rising) {
            all.push_back({fraction, rising});
        },
        [] { return false; });
    return all;
}

}  // namespace velnor
