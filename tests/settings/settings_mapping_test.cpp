#include "settings/settings_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/settings/settings_test_support.h"

using settings_test::built_in_defaults;
using settings_test::ByteVector;
using settings_test::DialogState;
using settings_test::expect_bytes;
using settings_test::FakeDialog;
using settings_test::Golden;
using settings_test::same_bits;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Fields {
    double latitude, longitude, time_zone;
    std::int32_t year, month_index, whole_year, save_on_exit, output_format;
};

SettingsRecord record_of(const Fields& f)
{
    SettingsRecord record;
    record.set_latitude(f.latitude);
    record.set_longitude(f.longitude);
    record.set_timeZone(f.time_zone);
    record.set_year(f.year);
    record.set_monthIndex(f.month_index);
    record.set_wholeYear(f.whole_year);
    record.set_saveOnExit(f.save_on_exit);
    record.set_outputFormat(f.output_format);
    return record;
}

void expect_state(const DialogState& got, const DialogState& want)
{
    EXPECT_TRUE(same_bits(got.latitude, want.latitude)) << got.latitude << " vs " << want.latitude;
    EXPECT_TRUE(same_bits(got.longitude, want.longitude)) << got.longitude << " vs " << want.longitude;
    EXPECT_TRUE(same_bits(got.time_zone, want.time_zone)) << got.time_zone << " vs " << want.time_zone;
    EXPECT_EQ(got.latitude_hemisphere, want.latitude_hemisphere);
    EXPECT_EQ(got.longitude_hemisphere, want.longitude_hemisphere);
    EXPECT_EQ(got.zone_sign, want.zone_sign);
    EXPECT_EQ(got.whole_year, want.whole_year);
    EXPECT_EQ(got.output_format, want.output_format);
    EXPECT_EQ(got.month, want.month);
    EXPECT_EQ(got.year, want.year);
    EXPECT_EQ(got.save_on_exit, want.save_on_exit);
}

DialogState shown(double lat, int lat_pos, double lon, int lon_pos, double zone, int zone_pos, std::int32_t whole,
                  std::int32_t format, int month, int year, std::int32_t save)
{
    DialogState s;
    s.latitude = lat;
    s.latitude_hemisphere = lat_pos;
    s.longitude = lon;
    s.longitude_hemisphere = lon_pos;
    s.time_zone = zone;
    s.zone_sign = zone_pos;
    s.whole_year = whole;
    s.output_format = format;
    s.month = month;
    s.year = year;
    s.save_on_exit = save;
    return s;
}

// The site of the worked example: 38.34416 N, 122.70638 W, eight hours behind UT.
constexpr Fields kExample{38.34416, 122.70638, -8, 2001, 4, 0, 1, 0};

}  // namespace

TEST(ApplySettings, PutsEachFieldIntoTheDialog)
{
    struct Case {
        const char* name;
        Fields record;
        DialogState want;
    };
    const Case cases[] = {
        {"worked example", kExample, shown(38.34416, 0, 122.70638, 0, 8, 1, 0, 0, 4, 2001, 1)},
        {"all zero record", {0, 0, 0, 0, 0, 0, 0, 0}, shown(0, 0, 0, 0, 0, 0, 0, 0, 0, 2000, 0)},
        {"latitude -12.5 is 12.5 S", {-12.5, 1, 1, 2001, 0, 0, 0, 0},
         shown(12.5, 1, 1, 0, 1, 0, 0, 0, 0, 2001, 0)},
        {"longitude -0.25 is 0.25 E", {1, -0.25, 1, 2001, 0, 0, 0, 0},
         shown(1, 0, 0.25, 1, 1, 0, 0, 0, 0, 2001, 0)},
        {"time zone -5 is 5 with minus", {1, 1, -5, 2001, 0, 0, 0, 0},
         shown(1, 0, 1, 0, 5, 1, 0, 0, 0, 2001, 0)},
        {"magnitude out of range passes unchecked", {123, -200, 13, 2001, 0, 0, 0, 0},
         shown(123, 0, 200, 1, 13, 0, 0, 0, 0, 2001, 0)},
        {"negative zero is not negative", {-0.0, -0.0, -0.0, 2001, 0, 0, 0, 0},
         shown(-0.0, 0, -0.0, 0, -0.0, 0, 0, 0, 0, 2001, 0)},
        {"NaN is not negative", {kNaN, kNaN, kNaN, 2001, 0, 0, 0, 0},
         shown(kNaN, 0, kNaN, 0, kNaN, 0, 0, 0, 0, 2001, 0)},
        {"year 999 falls back to 2000", {1, 1, 1, 999, 0, 0, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 2000, 0)},
        {"year 3001 falls back to 2000", {1, 1, 1, 3001, 0, 0, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 2000, 0)},
        {"year 0 falls back to 2000", {1, 1, 1, 0, 0, 0, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 2000, 0)},
        {"year 1000 is kept", {1, 1, 1, 1000, 0, 0, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 1000, 0)},
        {"year 3000 is kept", {1, 1, 1, 3000, 0, 0, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 3000, 0)},
        {"month index 11 is December", {1, 1, 1, 2001, 11, 0, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 11, 2001, 0)},
        {"month index 12 falls back to January", {1, 1, 1, 2001, 12, 0, 0, 0},
         shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 2001, 0)},
        {"month index -1 falls back to January", {1, 1, 1, 2001, -1, 0, 0, 0},
         shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 2001, 0)},
        {"whole year 1 is By Year", {1, 1, 1, 2001, 3, 1, 0, 0}, shown(1, 0, 1, 0, 1, 0, 1, 0, 3, 2001, 0)},
        {"whole year 2 is By Month", {1, 1, 1, 2001, 3, 2, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 3, 2001, 0)},
        {"whole year -1 is By Month", {1, 1, 1, 2001, 3, -1, 0, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 3, 2001, 0)},
        {"output format 1 is by night", {1, 1, 1, 2001, 0, 0, 0, 1}, shown(1, 0, 1, 0, 1, 0, 0, 1, 0, 2001, 0)},
        {"output format -1 passes", {1, 1, 1, 2001, 0, 0, 0, -1}, shown(1, 0, 1, 0, 1, 0, 0, -1, 0, 2001, 0)},
        {"output format 7 passes", {1, 1, 1, 2001, 0, 0, 0, 7}, shown(1, 0, 1, 0, 1, 0, 0, 7, 0, 2001, 0)},
        {"save on exit 5 passes", {1, 1, 1, 2001, 0, 0, 5, 0}, shown(1, 0, 1, 0, 1, 0, 0, 0, 0, 2001, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialog dialog;
        // Start from a dialog that differs from every expected value, so a
        // field the mapping forgets is caught.
        dialog.state = built_in_defaults();
        dialog.state.latitude_hemisphere = 1;
        dialog.state.longitude_hemisphere = 1;
        dialog.state.zone_sign = 1;
        dialog.state.month = 6;
        dialog.state.year = 1999;
        dialog.state.whole_year = 1 - c.want.whole_year;
        dialog.state.output_format = 42;
        dialog.state.save_on_exit = 42;

        apply_settings(record_of(c.record), dialog);

        EXPECT_EQ(dialog.exchanges, 1);
        EXPECT_EQ(dialog.period_state_entries, 1);
        // What the controls show is taken after every field is set.
        expect_state(dialog.shown, c.want);
        expect_state(dialog.state, c.want);
    }
}

TEST(RefreshSettings, TakesTheSignedSiteAndPeriodOnlyWhenSaveOnExitIsSet)
{
    // The record as loaded: the worked example with reserved bytes that must
    // come through every refresh.
    const ByteVector loaded = settings_test::worked_example().bits(44, 4, 0xEFBEADDE).vector();
    DialogState southern;
    southern.latitude = 12.5;
    southern.latitude_hemisphere = 1;
    southern.longitude = 0.25;
    southern.longitude_hemisphere = 1;
    southern.time_zone = 5;
    southern.zone_sign = 1;
    southern.year = 1999;
    southern.month = 11;
    southern.whole_year = 1;
    southern.output_format = 1;

    DialogState northern = southern;
    northern.latitude_hemisphere = 0;
    northern.longitude_hemisphere = 0;
    northern.zone_sign = 0;
    northern.output_format = -1;

    DialogState zero_south;
    zero_south.latitude_hemisphere = 1;
    zero_south.longitude_hemisphere = 1;
    zero_south.zone_sign = 1;
    zero_south.year = 1000;
    zero_south.output_format = 0;

    const auto southern_written = [&loaded](std::int32_t save_on_exit) {
        return Golden(loaded)
            .real(0, -12.5)
            .real(8, -0.25)
            .real(16, -5)
            .int32(24, 1999)
            .int32(28, 11)
            .int32(32, 1)
            .int32(36, save_on_exit)
            .int32(40, 1)
            .vector();
    };

    struct Case {
        const char* name;
        DialogState dialog;
        std::int32_t save_on_exit;
        ByteVector expected;
    };
    const Case cases[] = {
        {"checked: second choices negate", southern, 1, southern_written(1)},
        {"checked: first choices keep the sign", northern, 1,
         Golden(loaded)
             .real(0, 12.5)
             .real(8, 0.25)
             .real(16, 5)
             .int32(24, 1999)
             .int32(28, 11)
             .int32(32, 1)
             .int32(36, 1)
             .int32(40, -1)
             .vector()},
        {"checked: zero with a second choice becomes -0.0", zero_south, 1,
         Golden(loaded)
             .bits(0, 8, 0x8000000000000000)
             .bits(8, 8, 0x8000000000000000)
             .bits(16, 8, 0x8000000000000000)
             .int32(24, 1000)
             .int32(28, 0)
             .int32(32, 0)
             .int32(36, 1)
             .int32(40, 0)
             .vector()},
        {"any value but 0 counts as checked", southern, 2, southern_written(2)},
        {"unchecked: only bytes 36 to 39 change", southern, 0, Golden(loaded).int32(36, 0).vector()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord record;
        record.store_front(loaded);
        FakeDialog dialog;
        dialog.state = c.dialog;
        dialog.state.save_on_exit = c.save_on_exit;

        refresh_settings(record, dialog);

        expect_bytes(ByteVector(record.bytes().begin(), record.bytes().end()), c.expected);
    }
}
