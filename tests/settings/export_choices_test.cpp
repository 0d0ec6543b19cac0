// The Export dialog's choices file: what is written is read back the same,
// a text that would break its line is left out, and the file's lines are
// the ones the window's manual (docs/velnor.md) documents.

#include "settings/export_choices.h"

#include <gtest/gtest.h>

#include <string>

namespace velnor {

namespace {

void expect_same(const ExportChoices& got, const ExportChoices& expected, const char* name)
{
    EXPECT_EQ(got.place_text, expected.place_text) << name;
    ASSERT_EQ(got.place.has_value(), expected.place.has_value()) << name;
    if (got.place) {
        EXPECT_EQ(got.place->label, expected.place->label) << name;
        EXPECT_EQ(got.place->latitude, expected.place->latitude) << name;
        EXPECT_EQ(got.place->longitude_east, expected.place->longitude_east) << name;
    }
    EXPECT_EQ(got.zone_name, expected.zone_name) << name;
    EXPECT_EQ(got.format, expected.format) << name;
    EXPECT_EQ(got.whole_year, expected.whole_year) << name;
    EXPECT_EQ(got.by_night, expected.by_night) << name;
}

}  // namespace

TEST(ExportChoices, ReadsBackWhatItWrites)
{
    struct Case {
        const char* name;
        ExportChoices choices;
    };
    const Case cases[] = {
        {"nothing chosen", {}},
        {"a place south and west",
         {"São Paulo", RememberedPlace{"São Paulo, Sao Paulo, Brazil", -23.5475, -46.63611}, "America/Sao_Paulo",
          "iCalendar", true, false}},
        {"a zone alone, by night", {"", std::nullopt, "Europe/Lisbon", "Chart (SVG)", false, true}},
        // 0.1 and 1/3 have no short decimal form: every digit must survive.
        {"coordinates without a short form",
         {"x", RememberedPlace{"x", 0.1, 1.0 / 3.0}, "", "CSV", std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        expect_same(parse_export_choices(export_choices_text(c.choices)), c.choices, c.name);
    }
}

TEST(ExportChoices, WritesOneDocumentedLineAChoice)
{
    ExportChoices choices{"Berlin", RememberedPlace{"Berlin, Germany", 52.5, 13.25}, "Europe/Berlin", "JSON", true,
                          false};
    EXPECT_EQ(export_choices_text(choices),
              "place=Berlin\nplace_name=Berlin, Germany\nplace_latitude=52.5\nplace_longitude=13.25\n"
              "zone=Europe/Berlin\nformat=JSON\nperiod=year\nlayout=day\n");

    // A line break would start a line of its own: such a text is left out.
    choices.place_text = "Berlin\nformat=PDF";
    choices.zone_name = "Europe/Berlin\r";
    const ExportChoices read = parse_export_choices(export_choices_text(choices));
    EXPECT_EQ(read.place_text, "");
    EXPECT_EQ(read.zone_name, "");
    EXPECT_EQ(read.format, "JSON");
}

}  // namespace velnor
