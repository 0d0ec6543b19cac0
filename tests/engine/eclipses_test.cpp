#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/lunar_eclipses.h"
#include "engine/solar_eclipses.h"
#include "ephemeris/precise_ephemeris.h"

namespace velnor {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kLimitSeconds = 60;

double mjd_ut(int year, int month, int day, int hour, int minute, double second)
{
    return astro::modified_julian_date(day, month, year, hour + minute / 60.0 + second / 3600);
}

double mjd_of(int year, int month, int day)
{
    return astro::modified_julian_date(day, month, year, 0);
}

// A published instant, NaN for "none"; seconds apart otherwise.
void expect_near(double found, double published, const std::string& what)
{
    if (std::isnan(published)) {
        EXPECT_TRUE(std::isnan(found)) << what;
        return;
    }
    EXPECT_NEAR(found, published, kLimitSeconds / kSecondsPerDay) << what;
}

// The lunar eclipses of 2025-2030 with their kinds, from F. Espenak's
// tables of the NASA Eclipse Web Site ("Lunar Eclipses: 2021 to 2030",
// after the Five Millennium Canon of Lunar Eclipses, NASA/TP-2009-214172):
// the date of greatest eclipse (UT).
struct ListedEclipse {
    int year, month, day;
    LunarEclipseKind kind;
};
const ListedEclipse kListed[] = {
    {2025, 3, 14, LunarEclipseKind::total},      {2025, 9, 7, LunarEclipseKind::total},
    {2026, 3, 3, LunarEclipseKind::total},       {2026, 8, 28, LunarEclipseKind::partial},
    {2027, 2, 20, LunarEclipseKind::penumbral},  {2027, 7, 18, LunarEclipseKind::penumbral},
    {2027, 8, 17, LunarEclipseKind::penumbral},  {2028, 1, 12, LunarEclipseKind::partial},
    {2028, 7, 6, LunarEclipseKind::partial},     {2028, 12, 31, LunarEclipseKind::total},
    {2029, 6, 26, LunarEclipseKind::total},      {2029, 12, 20, LunarEclipseKind::total},
    {2030, 6, 15, LunarEclipseKind::partial},    {2030, 12, 9, LunarEclipseKind::penumbral},
};

TEST(LunarEclipses, EveryEclipseOf2025To2030OfItsKindOnItsDate)
{
    const std::vector<LunarEclipse> found = lunar_eclipses(precise_ephemeris(), mjd_of(2025, 1, 1), mjd_of(2031, 1, 1));
    ASSERT_EQ(found.size(), std::size(kListed));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const ListedEclipse& l = kListed[i];
        const std::string what = std::to_string(l.year) + "-" + std::to_string(l.month) + "-" + std::to_string(l.day);
        EXPECT_EQ(std::floor(found[i].greatest), mjd_of(l.year, l.month, l.day)) << what;
        EXPECT_EQ(found[i].kind, l.kind) << what;
    }
}

// The contacts and magnitudes NASA publishes (F. Espenak, NASA Eclipse
// Web Site, "Total Lunar Eclipse of 2025 Mar 14" and "... of 2025 Sep
// 07", UT), each contact to within a minute and the umbral magnitude to
// 0.005: the canon's shadow is Danjon's, as ours.
struct PublishedContacts {
    const char* name;
    int year, month, day;
    int contacts[7][3];  // P1 U1 U2 greatest U3 U4 P4: h m s
    double umbral_magnitude;
    double penumbral_magnitude;
};
const PublishedContacts kPublished[] = {
    {"2025-03-14", 2025, 3, 14,
     {{3, 57, 28}, {5, 9, 40}, {6, 26, 6}, {6, 58, 43}, {7, 31, 26}, {8, 47, 52}, {10, 0, 9}}, 1.1781, 2.2595},
    {"2025-09-07", 2025, 9, 7,
     {{15, 28, 24}, {16, 27, 0}, {17, 30, 23}, {18, 11, 48}, {18, 53, 12}, {19, 56, 35}, {20, 55, 11}}, 1.3619,
     2.3440},
};

TEST(LunarEclipses, ContactsAndMagnitudesAsNasaPublishesThem)
{
    for (const PublishedContacts& p : kPublished) {
        const double day = mjd_of(p.year, p.month, p.day);
        const std::vector<LunarEclipse> found = lunar_eclipses(precise_ephemeris(), day, day + 1);
        ASSERT_EQ(found.size(), 1u) << p.name;
        const LunarEclipse& e = found[0];
        const double mine[7] = {e.p1, e.u1, e.u2, e.greatest, e.u3, e.u4, e.p4};
        const char* names[7] = {"P1", "U1", "U2", "greatest", "U3", "U4", "P4"};
        for (int i = 0; i < 7; ++i) {
            const auto& c = p.contacts[i];
            expect_near(mine[i], mjd_ut(p.year, p.month, p.day, c[0], c[1], c[2]),
                        std::string(p.name) + " " + names[i]);
        }
        EXPECT_EQ(e.kind, LunarEclipseKind::total) << p.name;
        EXPECT_NEAR(e.umbral_magnitude, p.umbral_magnitude, 0.005) << p.name;
        EXPECT_NEAR(e.penumbral_magnitude, p.penumbral_magnitude, 0.01) << p.name;
    }
}

// A partial eclipse has no U2 or U3, a penumbral one no umbral contact,
// and its umbral magnitude is negative: the Moon passes outside the umbra.
TEST(LunarEclipses, ContactsAnEclipseOfEachKindHasNot)
{
    const double from = mjd_of(2026, 8, 1);
    const std::vector<LunarEclipse> partial = lunar_eclipses(precise_ephemeris(), from, from + 40);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_TRUE(std::isnan(partial[0].u2) && std::isnan(partial[0].u3));
    EXPECT_LT(partial[0].u1, partial[0].greatest);
    EXPECT_GT(partial[0].u4, partial[0].greatest);
    EXPECT_GT(partial[0].umbral_magnitude, 0);
    EXPECT_LT(partial[0].umbral_magnitude, 1);

    const double feb = mjd_of(2027, 2, 1);
    const std::vector<LunarEclipse> penumbral = lunar_eclipses(precise_ephemeris(), feb, feb + 28);
    ASSERT_EQ(penumbral.size(), 1u);
    EXPECT_TRUE(std::isnan(penumbral[0].u1) && std::isnan(penumbral[0].u4));
    EXPECT_LT(penumbral[0].umbral_magnitude, 0);
    EXPECT_GT(penumbral[0].penumbral_magnitude, 0);
    EXPECT_LT(penumbral[0].p1, penumbral[0].greatest);
}

TEST(LunarEclipses, NoneInAMonthWithout)
{
    EXPECT_TRUE(lunar_eclipses(precise_ephemeris(), mjd_of(2025, 4, 1), mjd_of(2025, 9, 1)).empty());
}

// The local circumstances as astronomy-engine 2.1.19 (D. Cross, the npm
// package astronomy-engine, SearchLocalSolarEclipse; tools/eclipses/
// reference.js) finds them, UT, and for Dallas as NASA publishes them to
// the minute (NASA Science, "Where & When: 2024 Total Solar Eclipse":
// Dallas, partial 12:23 pm, totality 1:40 to 1:44 pm, partial ends
// 3:02 pm CDT). Sites: Dallas 32.7767 N 96.7970 W, Madrid 40.4168 N
// 3.7038 W, Luxor 25.6872 N 32.6396 E.
struct LocalCase {
    const char* name;
    double latitude, longitude_west;
    int year, month, day;
    SolarEclipseKind kind;
    double contacts[5][3];  // first second greatest third last: h m s, -1 for none
    double obscuration;
};
const LocalCase kLocal[] = {
    {"Dallas (astronomy-engine)", 32.7767, 96.7970, 2024, 4, 8, SolarEclipseKind::total,
     {{17, 23, 18.8}, {18, 40, 39.4}, {18, 42, 37.2}, {18, 44, 34.9}, {20, 2, 37.8}}, 1},
    {"Dallas (NASA, to the minute)", 32.7767, 96.7970, 2024, 4, 8, SolarEclipseKind::total,
     {{17, 23, 0}, {18, 40, 0}, {18, 42, 0}, {18, 44, 0}, {20, 2, 0}}, 1},
    {"Madrid (astronomy-engine)", 40.4168, 3.7038, 2026, 8, 12, SolarEclipseKind::partial,
     {{17, 36, 37.9}, {-1, 0, 0}, {18, 32, 14.1}, {-1, 0, 0}, {19, 24, 21.4}}, 0.9997},
    {"Luxor (astronomy-engine)", 25.6872, -32.6396, 2027, 8, 2, SolarEclipseKind::total,
     {{8, 40, 8.9}, {10, 1, 55.2}, {10, 5, 8.2}, {10, 8, 20.9}, {11, 26, 23.9}}, 1},
};

TEST(SolarEclipses, LocalCircumstancesWithinAMinute)
{
    for (const LocalCase& c : kLocal) {
        const double day = mjd_of(c.year, c.month, c.day);
        const std::vector<LocalSolarEclipse> found =
            local_solar_eclipses(precise_ephemeris(), day - 1, day + 1, c.latitude, c.longitude_west);
        ASSERT_EQ(found.size(), 1u) << c.name;
        const LocalSolarEclipse& e = found[0];
        EXPECT_EQ(e.kind, c.kind) << c.name;
        const std::optional<SolarContact> mine[5] = {e.first, e.second, e.greatest, e.third, e.last};
        const char* names[5] = {"first", "second", "greatest", "third", "last"};
        for (int i = 0; i < 5; ++i) {
            const auto& t = c.contacts[i];
            const double published =
                t[0] < 0 ? NAN : mjd_ut(c.year, c.month, c.day, static_cast<int>(t[0]), static_cast<int>(t[1]), t[2]);
            // A published minute stands for the half minute either side.
            const bool to_the_minute = std::string(c.name).find("minute") != std::string::npos;
            const double shift = to_the_minute ? 30.0 / kSecondsPerDay : 0;
            expect_near(mine[i] ? mine[i]->mjd : NAN, published + shift,
                        std::string(c.name) + " " + names[i]);
        }
        EXPECT_NEAR(e.obscuration, c.obscuration, 0.001) << c.name;
    }
}

// Dallas' totality at 1:40 pm CDT stands 64.6 degrees up in the south (the
// Sun's azimuth near 187); Madrid's last contact falls after sunset.
TEST(SolarEclipses, TheSunsPlaceAtEachContact)
{
    const double april = mjd_of(2024, 4, 8);
    const LocalSolarEclipse dallas = local_solar_eclipses(precise_ephemeris(), april - 1, april + 1, 32.7767, 96.797)[0];
    ASSERT_TRUE(dallas.second);
    EXPECT_NEAR(dallas.second->sun.altitude_deg, 64.7, 0.2);
    EXPECT_NEAR(dallas.second->sun.azimuth_deg, 187, 1);
    EXPECT_GT(dallas.magnitude, 1);

    const double august = mjd_of(2026, 8, 12);
    const LocalSolarEclipse madrid = local_solar_eclipses(precise_ephemeris(), august - 1, august + 1, 40.4168, 3.7038)[0];
    ASSERT_TRUE(madrid.first && madrid.last);
    EXPECT_GT(madrid.first->sun.altitude_deg, 0);
    EXPECT_LT(madrid.last->sun.altitude_deg, 0);
    EXPECT_GT(madrid.magnitude, 0.99);
    EXPECT_LT(madrid.magnitude, 1);
}

// The eclipse of 2024-04-08 misses Buenos Aires, in daylight then: listed,
// of kind none, without contacts. Sydney has the discs meet behind the
// Earth, the Sun down throughout: none too, its contacts below the
// horizon. The new Moons of a span without an eclipse list nothing.
TEST(SolarEclipses, AnEclipseTheSiteDoesNotSee)
{
    const double april = mjd_of(2024, 4, 8);
    const std::vector<LocalSolarEclipse> missed =
        local_solar_eclipses(precise_ephemeris(), april - 1, april + 1, -34.60, 58.38);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].kind, SolarEclipseKind::none);
    EXPECT_FALSE(missed[0].first || missed[0].second || missed[0].third || missed[0].last);
    EXPECT_EQ(missed[0].obscuration, 0);
    EXPECT_GT(missed[0].greatest.sun.altitude_deg, 0);

    const std::vector<LocalSolarEclipse> night =
        local_solar_eclipses(precise_ephemeris(), april - 1, april + 1, -33.87, -151.21);
    ASSERT_EQ(night.size(), 1u);
    EXPECT_EQ(night[0].kind, SolarEclipseKind::none);
    ASSERT_TRUE(night[0].first && night[0].last);
    EXPECT_LT(night[0].first->sun.altitude_deg, 0);
    EXPECT_LT(night[0].last->sun.altitude_deg, 0);

    EXPECT_TRUE(local_solar_eclipses(precise_ephemeris(), mjd_of(2024, 5, 1), mjd_of(2024, 9, 1), 40, 0).empty());
}

}  // namespace

}  // namespace velnor
