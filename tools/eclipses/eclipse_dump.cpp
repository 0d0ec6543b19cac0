// Prints the eclipses the engine finds, for the comparison against
// astronomy-engine (eclipse_check.py), on the precise ephemeris or, with
// --compact, the observer's series.
//
// Usage: velnor_eclipse_dump [--compact] lunar MJD_BEGIN MJD_END
//        velnor_eclipse_dump [--compact] solar LATITUDE LONGITUDE_WEST MJD_BEGIN MJD_END
// Output: a JSON array, instants as MJD (UT), a missing contact as null;
// each solar contact as [MJD, SUN_ALTITUDE_DEG, SUN_AZIMUTH_DEG].

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/lunar_eclipses.h"
#include "engine/solar_eclipses.h"
#include "ephemeris/precise_ephemeris.h"
#include "tools/number_argument.h"

namespace {

using namespace velnor;

std::string text(double x)
{
    if (std::isnan(x)) {
        return "null";
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("null");
}

std::string text(const std::optional<SolarContact>& c)
{
    if (!c) {
        return "null";
    }
    std::string out = "[";
    out += text(c->mjd);
    out += ',';
    out += text(c->sun.altitude_deg);
    out += ',';
    out += text(c->sun.azimuth_deg);
    out += ']';
    return out;
}

// One object of the array, its members appended one by one: "name":value.
// (g++ 12 at -O3 warns of overlapping copies in a chain of + from a
// literal.)
void object(std::string& out, const std::vector<std::pair<const char*, std::string>>& members)
{
    out += out.size() > 1 ? ",\n{" : "\n{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        out += i == 0 ? "\"" : ",\"";
        out += members[i].first;
        out += "\":";
        out += members[i].second;
    }
    out += '}';
}

std::string quoted(std::string_view s)
{
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

double number(const char* s)
{
    return number_argument(s);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: velnor_eclipse_dump [--compact] lunar MJD_BEGIN MJD_END\n"
                 "       velnor_eclipse_dump [--compact] solar LATITUDE LONGITUDE_WEST MJD_BEGIN MJD_END\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const Ephemeris* ephemeris = &precise_ephemeris();
    if (argc > 1 && std::string_view(argv[1]) == "--compact") {
        ephemeris = &compact_ephemeris();
        first = 2;
    }
    if (argc - first < 1) {
        return usage();
    }
    const std::string_view what(argv[first]);
    std::string out = "[";
    if (what == "lunar" && argc - first == 3) {
        for (const LunarEclipse& e : lunar_eclipses(*ephemeris, number(argv[first + 1]), number(argv[first + 2]))) {
            object(out, {{"kind", quoted(lunar_eclipse_kind_name(e.kind))},
                         {"p1", text(e.p1)},
                         {"u1", text(e.u1)},
                         {"u2", text(e.u2)},
                         {"greatest", text(e.greatest)},
                         {"u3", text(e.u3)},
                         {"u4", text(e.u4)},
                         {"p4", text(e.p4)},
                         {"umbral_magnitude", text(e.umbral_magnitude)},
                         {"penumbral_magnitude", text(e.penumbral_magnitude)}});
        }
    } else if (what == "solar" && argc - first == 5) {
        for (const LocalSolarEclipse& e :
             local_solar_eclipses(*ephemeris, number(argv[first + 3]), number(argv[first + 4]),
                                  number(argv[first + 1]), number(argv[first + 2]))) {
            object(out, {{"kind", quoted(solar_eclipse_kind_name(e.kind))},
                         {"c1", text(e.first)},
                         {"c2", text(e.second)},
                         {"greatest", text(std::optional<SolarContact>(e.greatest))},
                         {"c3", text(e.third)},
                         {"c4", text(e.last)},
                         {"magnitude", text(e.magnitude)},
                         {"obscuration", text(e.obscuration)}});
        }
    } else {
        return usage();
    }
    std::printf("%s\n]\n", out.c_str());
    return 0;
}
