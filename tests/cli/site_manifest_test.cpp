#include "cli/site_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace velnor {

TEST(SiteManifest, ListsEachSiteWithItsPlaceCoordinatesZoneAndFile)
{
    const std::string text = manifest_csv({
        {"Berlin", "Berlin, Germany", 52.52437, 13.41053, "Europe/Berlin", "Berlin.csv", "name"},
        {"Santa Rosa", "", 38.34416, -122.70638, "-8", "Santa_Rosa.csv", "coordinates"},
        {"Say \"hi\"", "", -33.86, 151.21, "+10", "Say_hi_.csv", "coordinates; semicolons and decimal commas"},
        {"two\nlines", "", -0.0, 0, "+5.5", "two_lines.csv", "coordinates"},
        {std::string("\x1b[31mRed\0\x7f", 10), "", 1, 2, "+1", "_31mRed_.csv", "coordinates"},
    });
    EXPECT_EQ(text, "site,place,latitude,longitude,zone,file,match\n"
                    "Berlin,\"Berlin, Germany\",52.52437,13.41053,Europe/Berlin,Berlin.csv,name\n"
                    "Santa Rosa,,38.34416,-122.70638,-8,Santa_Rosa.csv,coordinates\n"
                    "\"Say \"\"hi\"\"\",,-33.86,151.21,+10,Say_hi_.csv,coordinates; semicolons and decimal commas\n"
                    "\"two\nlines\",,0,0,+5.5,two_lines.csv,coordinates\n"
                    // NUL, ESC and DEL from a sites file reach no reader.
                    "\\x1b[31mRed\\x00\\x7f,,1,2,+1,_31mRed_.csv,coordinates\n");
}

TEST(SiteManifest, WritesZoneHoursSigned)
{
    struct Case {
        double hours;
        const char* text;
    };
    const Case cases[] = {{-8, "-8"}, {10, "+10"},  {5.5, "+5.5"}, {5.75, "+5.75"},
                          {0, "+0"},  {-0.0, "+0"}, {-3.5, "-3.5"}};
    for (const Case& c : cases) {
        EXPECT_EQ(zone_hours_text(c.hours), c.text) << c.hours;
    }
}

}  // namespace velnor
