/*
 * Checks how the text after a place's name, such as "Maine, USA", is held against that place's
 * region and country. One test strips words like "state of" from folded region names; the other
 * builds places by hand, folds each qualifier and asks whether it names the place. No index file
 * is opened, so a failure here points to the matching rules or the folding.
 */
#include "places/place_qualifier.h"

#include <gtest/gtest.h>

#include "places/name_folding.h"

namespace velnor {

namespace {

// Sets only the name and the three fields given; the rest keep the defaults of Place. No qualifier
// below uses "Town", so a match has to come from region, country or code.
Place place_in(const char* region, const char* country, const char* country_code)
{
    Place place;
    place.name = "Town";
    place.region = region;
    place.country = country;
    place.country_code = country_code;
    return place;
}

}  // namespace

TEST(PlaceQualifier, DropsTheKindOfRegionFromEitherEnd)
{
    // Inputs are already folded: lower case, with spaces for hyphens. A name that is nothing but a
    // kind, "region", stays whole instead of becoming empty.
    const std::pair<const char*, const char*> cases[] = {
        {"state of maine", "maine"},       {"brittany region", "brittany"}, {"saratovskaya oblast", "saratovskaya"},
        {"estado de bahia", "bahia"},      {"north rhine westphalia", "north rhine westphalia"},
        {"region", "region"},              {"", ""},
    };
    for (const auto& [region, core] : cases) {
        EXPECT_EQ(region_core(region), core) << region;
    }
}

TEST(PlaceQualifier, NamesARegionOrACountryAsPeopleWriteThem)
{
    const Place maine = place_in("State of Maine", "United States of America", "US");
    const Place bc = place_in("British Columbia", "Canada", "CA");
    const Place tasmania = place_in("Tasmania", "Australia", "AU");
    const Place cologne = place_in("North Rhine-Westphalia", "Germany", "DE");
    const Place lerwick = place_in("Scotland", "United Kingdom", "GB");
    const Place st_johns = place_in("Newfoundland and Labrador", "Canada", "CA");
    // Points at the places above, which must outlive the table.
    struct Case {
        const Place* place;
        const char* qualifier;
        bool names;
    };
    const Case cases[] = {
        // Regions: by name, without their kind, by postal code.
        {&maine, "Maine", true},
        {&maine, "State of Maine", true},
        {&maine, "ME", true},
        {&bc, "BC", true},
        {&tasmania, "TAS", true},
        {&st_johns, "Newfoundland", true},
        {&cologne, "North Rhine-Westphalia", true},
        // A postal code of another country's region, or another region.
        {&bc, "ME", false},
        {&tasmania, "WA", false},
        {&maine, "Oregon", false},
        {&lerwick, "Wales", false},
        // Countries: the gazetteer's name, English, their own language, ISO code, short forms.
        {&cologne, "Deutschland", true},
        {&cologne, "Germany", true},
        {&cologne, "de", true},
        {&lerwick, "UK", true},
        {&lerwick, "Scotland", true},
        {&maine, "USA", true},
        {&maine, "United States", true},
        {&cologne, "Österreich", false},
        {&lerwick, "US", false},
        // Every part must name the place.
        {&maine, "Maine, USA", true},
        {&maine, "Maine, Canada", false},
        {&maine, "", false},
    };
    for (const Case& c : cases) {
        // The place's fields go in as spelled, the qualifier folded, so "de" meets the code "DE".
        EXPECT_EQ(qualifier_names(*c.place, folded_name(c.qualifier)), c.names) << c.qualifier;
    }
}

}  // namespace velnor
