// Prints the figures of the precise ephemeris for the comparison against
// PyEphem (precise_figures.py), or of the compact series with --compact.
//
// Usage: velnor_precise_dump [--compact] phases|seasons|apsides MJD_BEGIN MJD_END
//        velnor_precise_dump [--compact] noon|transit LATITUDE LONGITUDE_WEST MJD_BEGIN DAYS
//        velnor_precise_dump [--compact] distance MJD...
// Output, one line each, numbers as the shortest text that reads back as
// the same double, instants as MJD (UT) with Delta T (s) beside them:
//   phases, seasons: "KIND MJD DELTA_T" (KIND 0-3 in order of the quarter)
//   apsides: "KIND MJD DELTA_T DISTANCE_KM" (0 perigee, 1 apogee)
//   noon: "MJD ALTITUDE_DEG" per UT day from MJD_BEGIN (days beginning at 0h UT)
//   transit: "MJD ALTITUDE_DEG" each upper transit of the Moon in the span
//   distance: "MJD DELTA_T DISTANCE_KM"
//        velnor_precise_dump planet NAME LATITUDE LONGITUDE_WEST MJD_BEGIN DAYS
//   one line per UT day: "MIDNIGHT RISE TRANSIT SET TRANSIT_ALTITUDE
//   MAGNITUDE ELONGATION" (day fractions, -1 for none; magnitude and
//   elongation at the day's 0h UT)

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dates/time_units.h"
#include "engine/delta_t.h"
#include "engine/ephemeris.h"
#include "engine/lunar_apsides.h"
#include "engine/moon_transit.h"
#include "engine/planet_day.h"
#include "engine/principal_phases.h"
#include "engine/seasons.h"
#include "engine/sun_transit.h"
#include "ephemeris/precise_ephemeris.h"
#include "tools/number_argument.h"

namespace {

using namespace velnor;

std::string text(double x)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("nan");
}

double number(const char* s)
{
    return number_argument(s);
}

void instant(int kind, double mjd, const std::string& extra = "")
{
    std::printf("%d %s %s%s\n", kind, text(mjd).c_str(), text(delta_t_days(mjd) * kSecondsPerDay).c_str(),
                extra.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    int a = 1;
    const Ephemeris* e = &precise_ephemeris();
    if (a < argc && std::string_view(argv[a]) == "--compact") {
        e = &compact_ephemeris();
        ++a;
    }
    if (a >= argc) {
        std::fprintf(stderr, "usage: see the source\n");
        return 2;
    }
    const std::string_view mode = argv[a++];
    const int left = argc - a;
    if ((mode == "phases" || mode == "seasons" || mode == "apsides") && left == 2) {
        const double begin = number(argv[a]), end = number(argv[a + 1]);
        if (mode == "phases") {
            for (const PhaseInstant& p : principal_phases(*e, begin, end)) {
                instant(static_cast<int>(p.phase), p.mjd);
            }
        } else if (mode == "seasons") {
            for (const SeasonInstant& s : seasons(*e, begin, end)) {
                instant(static_cast<int>(s.season), s.mjd);
            }
        } else {
            for (const ApsisInstant& x : lunar_apsides(*e, begin, end)) {
                // Appended, not " " + text: g++ 12 at -O3 warns of overlapping copies.
                std::string distance = " ";
                distance += text(x.distance_km);
                instant(static_cast<int>(x.apsis), x.mjd, distance);
            }
        }
        return 0;
    }
    if ((mode == "noon" || mode == "transit") && left == 4) {
        const double lat = number(argv[a]), lon = number(argv[a + 1]), begin = number(argv[a + 2]);
        const int days = static_cast<int>(number(argv[a + 3]));
        for (int d = 0; d < days; ++d) {
            const double midnight = begin + d;
            if (mode == "noon") {
                if (const auto noon = solar_noon(*e, midnight, lat, lon)) {
                    std::printf("%s %s\n", text(midnight + noon->day_fraction).c_str(),
                                text(noon->altitude_deg).c_str());
                }
            } else {
                for (const MoonTransit& t : moon_transits(*e, Meridian::upper, midnight, lat, lon)) {
                    std::printf("%s %s\n", text(midnight + t.day_fraction).c_str(), text(t.altitude_deg).c_str());
                }
            }
        }
        return 0;
    }
    if (mode == "planet" && left == 5) {
        const std::optional<Planet> planet = planet_named(argv[a]);
        if (!planet) {
            std::fprintf(stderr, "no planet %s\n", argv[a]);
            return 2;
        }
        const double lat = number(argv[a + 1]), lon = number(argv[a + 2]), begin = number(argv[a + 3]);
        const int days = static_cast<int>(number(argv[a + 4]));
        constexpr double kLimbDeg = -34.0 / 60;
        for (int d = 0; d < days; ++d) {
            const double midnight = begin + d;
            const PlanetDay day = planet_day(*e, *planet, midnight, lat, lon, kLimbDeg);
            const std::optional<PlanetLook> look = planet_look(*e, *planet, midnight);
            if (!look) {
                std::fprintf(stderr, "no planets on this ephemeris\n");
                return 2;
            }
            std::printf("%s %s %s %s %s %s %s\n", text(midnight).c_str(), text(day.rise.value_or(-1)).c_str(),
                        text(day.transit.value_or(-1)).c_str(), text(day.set.value_or(-1)).c_str(),
                        text(day.transit_altitude_deg).c_str(), text(look->magnitude).c_str(),
                        text(look->elongation_deg).c_str());
        }
        return 0;
    }
    if (mode == "distance") {
        for (; a < argc; ++a) {
            const double mjd = number(argv[a]);
            std::printf("%s %s %s\n", text(mjd).c_str(), text(delta_t_days(mjd) * kSecondsPerDay).c_str(),
                        text(e->moon(mjd).distance_km).c_str());
        }
        return 0;
    }
    std::fprintf(stderr, "usage: see the source\n");
    return 2;
}
