// velnor-floor LAT LON ZONE YEAR FILE: a whole year by day by the floor
// method (see floor_year.h), for timing as a whole process.

#include <cstdio>
#include <cstdlib>

#include "bench/floor/floor_year.h"

int main(int argc, char** argv)
{
    using namespace velnor;
    if (argc != 6) {
        std::fprintf(stderr, "usage: velnor-floor LAT LON(west+) ZONE YEAR FILE\n");
        return 2;
    }
    const floor_method::Site site{std::atof(argv[1]), std::atof(argv[2]), std::atof(argv[3])};
    std::FILE* out = std::fopen(argv[5], "wb");
    if (out == nullptr) {
        std::perror(argv[5]);
        return 1;
    }
    floor_method::write_year_by_day(site, std::atoi(argv[4]), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
