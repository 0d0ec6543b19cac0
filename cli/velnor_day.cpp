// The engine's answers for the example site (38.34416 N, 122.70638 W, eight
// hours behind UT) on 2001-05-01, as local clock times.

#include <cmath>
#include <cstdio>

#include "engine/astro.h"

namespace {

void print(const char* name, double fraction)
{
    if (fraction < 0) {
        std::printf("%-18s --:--:--\n", name);
        return;
    }
    const long seconds = std::lround(fraction * 86400) % 86400;
    std::printf("%-18s %02ld:%02ld:%02ld\n", name, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

int main()
{
    astro observer;
    observer.set_location(38.34416, 122.70638, -8);
    OleDate date;
    date.value = 37012;  // 2001-05-01
    observer.set_date(date);
    double v[10];
    observer.moon_rise_set(v[0], v[1]);
    observer.sun_rise_set(v[2], v[3]);
    observer.twilight(-6, v[4], v[5]);
    observer.twilight(-12, v[6], v[7]);
    observer.twilight(-18, v[8], v[9]);
    std::printf("38.34416 N, 122.70638 W, zone -8, 2001-05-01\n");
    print("astronomical dawn", v[9]);
    print("nautical dawn", v[7]);
    print("civil dawn", v[5]);
    print("sunrise", v[2]);
    print("sunset", v[3]);
    print("civil dusk", v[4]);
    print("nautical dusk", v[6]);
    print("astronomical dusk", v[8]);
    print("moonrise", v[0]);
    print("moonset", v[1]);
    return 0;
}
