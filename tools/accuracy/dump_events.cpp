// Prints the engine's ten answers for every date of one year at one site,
// as raw day fractions, and the observer's figures beside them, for the
// comparison against an independent ephemeris (compare.py). It asks
// exactly what the almanac run asks, in the same order, so the figures
// describe the product's own numbers.
//
// Usage: velnor_accuracy_dump [--exact] LATITUDE LONGITUDE_WEST ZONE YEAR
//        velnor_accuracy_dump --phases YEAR
// With --exact every answer is moved onto the exact crossing of the same
// altitude curve, near the parabola's: the difference between the two runs
// is what the two-hour interpolation costs, the rest is the positions and
// the fixed thresholds.
// Output: one line per date, "YYYY-MM-DD" and seventeen numbers separated
// by spaces: moonrise moonset sunrise sunset civil_dawn civil_dusk
// nautical_dawn nautical_dusk astronomical_dawn astronomical_dusk (day
// fractions), the Moon's illuminated percentage at the local midnight that
// begins the date, solar noon (day fraction) and the Sun's altitude then
// (degrees), and the azimuths (degrees) at moonrise, moonset, sunrise and
// sunset. Each is the shortest text that reads back as the same double;
// -999 is no event.
// With --phases: one line per principal phase from the year's first
// 0h UT to the next year's, "KIND MJD", KIND 0 new, 1 first quarter,
// 2 full, 3 last quarter, MJD in UT.
// With --illumination: one line per day of the year at 0h UT, "MJD
// PERCENT", the Moon's illuminated percentage then.
// --phases and --illumination take the years 1000-9999 (dates before
// 1582-10-15 in the Julian calendar); the daily table 1601-9999.

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "dates/ole_date.h"
#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "engine/horizon_azimuth.h"
#include "engine/moon_phase.h"
#include "engine/principal_phases.h"
#include "engine/sun_transit.h"
#include "tests/support/civil.h"

namespace velnor {

namespace {

bool parse_number(std::string_view text, double& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Locale-independent and exact: the comparison wants every bit.
void append_number(std::string& line, double value)
{
    std::array<char, 32> buffer{};
    const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    line.push_back(' ');
    if (ec == std::errc()) {
        line.append(buffer.data(), ptr);
    }
}

void append_two_digits(std::string& line, unsigned value)
{
    line.push_back(static_cast<char>('0' + value / 10));
    line.push_back(static_cast<char>('0' + value % 10));
}

struct Question {
    int body;
    double threshold_deg;
};

// The exact root of the sampled function near `answer` (a day fraction),
// by bisection within half an hour either side; the answer unchanged when
// that window holds no sign change or there is no answer.
double exact_crossing(const astro& observer, Question question, double answer)
{
    constexpr double kHalfWindowHours = 0.5;
    constexpr int kBisections = 60;
    if (answer == astro::kNoEvent) {
        return answer;
    }
    const double sin_threshold = astro::sin_degrees(question.threshold_deg);
    const double cos_lat = astro::cos_degrees(observer.get_latitude());
    const double sin_lat = astro::sin_degrees(observer.get_latitude());
    const auto f = [&](double hour) {
        return astro::sine_of_altitude(question.body, observer.get_midnight_mjd(), hour, observer.get_longitude(),
                                       cos_lat, sin_lat) -
               sin_threshold;
    };
    double low = answer * 24 - kHalfWindowHours;
    double high = answer * 24 + kHalfWindowHours;
    const bool low_negative = f(low) < 0;
    if (low_negative == (f(high) < 0)) {
        return answer;
    }
    for (int i = 0; i < kBisections; ++i) {
        const double middle = 0.5 * (low + high);
        if ((f(middle) < 0) == low_negative) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return 0.5 * (low + high) / 24;
}

bool is_leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int kFirstTableYear = 1601;
constexpr int kFirstMoonYear = 1000;
constexpr int kLastYear = 9999;

bool parse_year(std::string_view text, int first_year, int& year)
{
    double number = 0;
    if (!parse_number(text, number) || number < first_year || number > kLastYear) {
        return false;
    }
    year = static_cast<int>(number);
    return true;
}

int print_phases(int year)
{
    const double begin = astro::modified_julian_date(1, 1, year, 0);
    const double end = astro::modified_julian_date(1, 1, year + 1, 0);
    std::string line;
    for (const PhaseInstant& phase : principal_phases(compact_ephemeris(), begin, end)) {
        line = std::to_string(static_cast<int>(phase.phase));
        append_number(line, phase.mjd);
        line.push_back('\n');
        std::fputs(line.c_str(), stdout);
    }
    return 0;
}

int print_illumination(int year)
{
    const double begin = astro::modified_julian_date(1, 1, year, 0);
    const double end = astro::modified_julian_date(1, 1, year + 1, 0);
    std::string line;
    for (double mjd = begin; mjd < end; mjd += 1) {
        // append_number leads with a space, which the reader splits away.
        line.clear();
        append_number(line, mjd);
        append_number(line, moon_illuminated_percent(compact_ephemeris(), mjd));
        line.push_back('\n');
        std::fputs(line.c_str(), stdout);
    }
    return 0;
}

// The azimuth of `body` at the answer `event` of the date, or no event.
double event_azimuth(const astro& observer, int body, double event)
{
    if (event == astro::kNoEvent) {
        return astro::kNoEvent;
    }
    return body_azimuth_deg(compact_ephemeris(), body, observer.get_midnight_mjd() + event, observer.get_latitude(),
                            observer.get_longitude());
}

// The observer's figures of the date set, after the ten events.
std::array<double, 7> observer_figures(const astro& observer, const std::array<double, 10>& events)
{
    const double midnight = observer.get_midnight_mjd();
    const std::optional<SolarNoon> noon =
        solar_noon(compact_ephemeris(), midnight, observer.get_latitude(), observer.get_longitude());
    return {
        moon_illuminated_percent(compact_ephemeris(), midnight),
        noon ? noon->day_fraction : astro::kNoEvent,
        noon ? noon->altitude_deg : astro::kNoEvent,
        event_azimuth(observer, astro::kMoon, events[0]),
        event_azimuth(observer, astro::kMoon, events[1]),
        event_azimuth(observer, astro::kSun, events[2]),
        event_azimuth(observer, astro::kSun, events[3]),
    };
}

}  // namespace

}  // namespace velnor

int main(int argc, char** argv)
{
    using namespace velnor;
    int year = 0;
    const bool phases = argc == 3 && std::string_view(argv[1]) == "--phases";
    if (phases || (argc == 3 && std::string_view(argv[1]) == "--illumination")) {
        if (!parse_year(argv[2], kFirstMoonYear, year)) {
            std::fputs("usage: velnor_accuracy_dump --phases|--illumination YEAR (1000-9999)\n", stderr);
            return 2;
        }
        return phases ? print_phases(year) : print_illumination(year);
    }
    const bool exact = argc == 6 && std::string_view(argv[1]) == "--exact";
    char** const numbers = argv + (exact ? 2 : 1);
    double latitude = 0;
    double longitude = 0;
    double zone = 0;
    if (argc != (exact ? 6 : 5) || !parse_number(numbers[0], latitude) || !parse_number(numbers[1], longitude) ||
        !parse_number(numbers[2], zone) || !parse_year(numbers[3], kFirstTableYear, year)) {
        std::fputs("usage: velnor_accuracy_dump [--exact] LATITUDE LONGITUDE_WEST ZONE YEAR (1601-9999)\n"
                   "       velnor_accuracy_dump --phases|--illumination YEAR (1000-9999)\n",
                   stderr);
        return 2;
    }

    astro observer;
    if (observer.set_location(latitude, longitude, zone) != 0) {
        std::fprintf(stderr, "%s\n", observer.get_error_text().c_str());
        return 2;
    }

    const double first = civil::ole_days(year, 1, 1);
    const int days = is_leap(year) ? 366 : 365;
    std::string line;
    for (int i = 0; i < days; ++i) {
        const OleDate date{first + i, OleDate::Status::valid};
        if (observer.set_date(date) != 0) {
            std::fprintf(stderr, "%s\n", observer.get_error_text().c_str());
            return 1;
        }
        std::array<double, 10> events{};
        observer.moon_rise_set(events[0], events[1]);
        observer.sun_rise_set(events[2], events[3]);
        // twilight answers the evening first: keep the file's morning-first order.
        observer.twilight(astro::kCivilTwilightAltitude, events[5], events[4]);
        observer.twilight(astro::kNauticalTwilightAltitude, events[7], events[6]);
        observer.twilight(astro::kAstronomicalTwilightAltitude, events[9], events[8]);
        if (exact) {
            constexpr std::array<Question, 10> kQuestions{{
                {astro::kMoon, astro::kMoonRiseAltitude},
                {astro::kMoon, astro::kMoonRiseAltitude},
                {astro::kSun, astro::kSunRiseAltitude},
                {astro::kSun, astro::kSunRiseAltitude},
                {astro::kSun, astro::kCivilTwilightAltitude},
                {astro::kSun, astro::kCivilTwilightAltitude},
                {astro::kSun, astro::kNauticalTwilightAltitude},
                {astro::kSun, astro::kNauticalTwilightAltitude},
                {astro::kSun, astro::kAstronomicalTwilightAltitude},
                {astro::kSun, astro::kAstronomicalTwilightAltitude},
            }};
            for (std::size_t k = 0; k < events.size(); ++k) {
                events[k] = exact_crossing(observer, kQuestions[k], events[k]);
            }
        }

        const civil::Date civil_date = civil::civil_from_days(civil::days_from_civil(year, 1, 1) + i);
        line = std::to_string(civil_date.year);
        line.push_back('-');
        append_two_digits(line, civil_date.month);
        line.push_back('-');
        append_two_digits(line, civil_date.day);
        for (const double value : events) {
            append_number(line, value);
        }
        for (const double value : observer_figures(observer, events)) {
            append_number(line, value);
        }
        line.push_back('\n');
        std::fputs(line.c_str(), stdout);
    }
    return 0;
}
