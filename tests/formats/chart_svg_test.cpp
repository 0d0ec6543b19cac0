/*
 * Builds charts from sets of run parameters, turns them into SVG text with chart_svg, parses that
 * text with XmlDocument and measures the result. Tests that need just the page go through
 * chart_of; those that compare the drawing with its data keep the YearChart, so that one object
 * supplies both the expected counts and the page. Elements are found by tag and class with
 * all_below, and a day's column by the ISO date in its title. The class names, the titles and the
 * spacing of the style sheet are therefore part of what is tested. The texts for zone and site are
 * also tested directly, and so is XmlDocument, on which the other checks rest.
 */
#include "formats/chart_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/civil.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/xml_document.h"

namespace velnor {

namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
// Ordered from darkest to lightest. KeepsTheBandsApartInGrey subtracts each entry's grey from the
// next one's, so the order matters there; the column test uses the list merely as the set of
// permitted classes.
const std::vector<std::string> kBandClasses = {"night", "astronomical", "nautical", "civil", "day"};
// Printed in grey, neighbouring bands must stay apart: at least this many
// of 255 grey levels between them.
constexpr double kSmallestGreyStep = 40;
// Coordinates are written with two decimals.
constexpr double kCoordinateSlack = 0.011;

// The observer is new on each call, so two charts of the same parameters can be compared byte for
// byte without state carried over from the first.
std::string chart_of(const RunParameters& p)
{
    astro observer;
    return chart_svg(year_chart(p, observer));
}

// A missing attribute is reported but does not stop the test: pugixml then gives an empty value,
// which strtod reads as 0. strtod follows the C locale's decimal mark, so call this under the
// default locale; the comma locale test compares raw text instead.
double number_attribute(const pugi::xml_node& e, const char* name)
{
    const pugi::xml_attribute attribute = e.attribute(name);
    EXPECT_TRUE(attribute) << "no " << name << " on <" << e.name() << ">";
    return std::strtod(attribute.value(), nullptr);
}

// Gives the form of the column titles, with the year padded to four digits: day 0 becomes
// "1970-01-01".
std::string iso(std::int64_t days_from_1970)
{
    const civil::Date d = civil::civil_from_days(days_from_1970);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(d.year), d.month, d.day);
    return buffer;
}

// Looks up a column by its first title, so a test need not know at which position of a month or
// year chart the date stands.
pugi::xml_node column_titled(const pugi::xml_node& root, const std::string& date)
{
    for (const pugi::xml_node& column : all_below(root, "g", "column")) {
        const auto titles = all_below(column, "title");
        if (!titles.empty() && own_text(titles.front()) == date) {
            return column;
        }
    }
    // An empty node converts to false, and callers assert on it before reading rectangles from it.
    return {};
}

// The line end after each text keeps the end of one label and the start of the next from joining
// into a word that is not on the page. Titles are not included; a caller that needs them adds
// them.
std::string text_of_all(const pugi::xml_node& root)
{
    std::string all;
    for (const pugi::xml_node& e : all_below(root, "text")) {
        all += own_text(e) + "\n";
    }
    return all;
}

}  // namespace

// Walks down each column with a running y, which has to meet the top of every rectangle and end at
// the bottom of the frame. This catches gaps, overlaps and columns that stop short.
TEST(ChartSvg, IsWellFormedWithOneFullColumnPerDate)
{
    // The expected dates are given apart from the parameters, as a starting month and a count, so
    // that they do not come from the code under test.
    struct Case {
        RunParameters params;
        int first_year;
        unsigned first_month;
        std::size_t columns;
    };
    // 2024 is a leap year and 2001 is not, hence 366 and 29 columns against 365 and 28. The two
    // flags are whole_year and by_night, and longitudes count west as positive.
    const Case cases[] = {
        {{38.34416, 122.70638, -8, 2001, 5, false, false}, 2001, 5, 31},
        {{38.34416, 122.70638, -8, 2001, 1, true, true}, 2001, 1, 365},
        {{78, -15.6, 1, 2024, 1, true, false}, 2024, 1, 366},
        {{78, -15.6, 1, 2024, 2, false, true}, 2024, 2, 29},
        {{-33.86, -151.21, 10, 2001, 2, false, false}, 2001, 2, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.params.latitude << " " << c.params.year << "-" << c.params.month
                                        << (c.params.whole_year ? " year" : "") << (c.params.by_night ? " night" : ""));
        const std::string svg = chart_of(c.params);
        // Lines of the page end in a bare LF.
        EXPECT_EQ(svg.find('\r'), std::string::npos);
        const XmlDocument document(svg);
        ASSERT_TRUE(document.ok()) << document.error();
        const pugi::xml_node root = document.root();
        ASSERT_STREQ(root.name(), "svg");
        EXPECT_EQ(root.attribute("xmlns").value(), kSvgNamespace);
        EXPECT_GT(number_attribute(root, "width"), 0);
        EXPECT_GT(number_attribute(root, "height"), 0);

        // The frame rectangle gives the plot area against which the columns are measured. Its
        // count is asserted before the first element is read.
        const auto frames = all_below(root, "rect", "frame");
        ASSERT_EQ(frames.size(), 1u);
        const double top = number_attribute(frames[0], "y");
        const double height = number_attribute(frames[0], "height");
        const double left = number_attribute(frames[0], "x");
        const double width = number_attribute(frames[0], "width");

        const auto columns = all_below(root, "g", "column");
        ASSERT_EQ(columns.size(), c.columns);
        const std::int64_t first = civil::days_from_civil(c.first_year, c.first_month, 1);
        // Below the smallest x a column may have, so that the strict comparison also holds for the
        // first column. It starts afresh for each case.
        double previous_x = -1;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto titles = all_below(columns[i], "title");
            ASSERT_EQ(titles.size(), 1u);
            // Counting on from the first day's serial number needs no calendar rules here: index
            // 30 from 2001-05-01 is 2001-05-31.
            EXPECT_EQ(own_text(titles[0]), iso(first + static_cast<std::int64_t>(i)));
            SCOPED_TRACE(own_text(titles[0]));
            // Band rectangles stacked from the top of the plot to its
            // bottom, without gap, each of a known band.
            const auto rects = all_below(columns[i], "rect");
            ASSERT_FALSE(rects.empty());
            double y = top;
            const double x = number_attribute(rects[0], "x");
            EXPECT_GT(x, previous_x);
            EXPECT_GE(x, left - kCoordinateSlack);
            EXPECT_LE(x, left + width);
            previous_x = x;
            for (const pugi::xml_node& rect : rects) {
                ASSERT_TRUE(rect.attribute("class"));
                const std::string band = rect.attribute("class").value();
                EXPECT_NE(std::find(kBandClasses.begin(), kBandClasses.end(), band), kBandClasses.end()) << band;
                // Exact equality is meant: the same two-decimal text reads back as the same
                // double, so a column's rectangles must share one left edge as written.
                EXPECT_EQ(number_attribute(rect, "x"), x);
                EXPECT_NEAR(number_attribute(rect, "y"), y, kCoordinateSlack);
                // A band that takes up no time must be left out and not drawn with zero height.
                EXPECT_GT(number_attribute(rect, "height"), 0);
                // The next expected top comes from this rectangle's own written position, not from
                // a sum of heights, so rounding does not add up down the column.
                y = number_attribute(rect, "y") + number_attribute(rect, "height");
            }
            // Both sides are sums of a rounded position and a rounded height, hence the doubled
            // slack.
            EXPECT_NEAR(y, top + height, 2 * kCoordinateSlack);
        }
    }
}

// Compares the exact sequence of band classes on dates when some or all crossings are missing, and
// checks that the remaining rectangles still fill the plot.
TEST(ChartSvg, DrawsPolarDayAndNightAsAFullBandAndLeavesMissingBandsOut)
{
    struct Case {
        RunParameters params;
        const char* date;
        std::vector<std::string> bands;  // the column's rectangles, top to bottom
    };
    // Near a solstice the Sun stands about 23.4 degrees from the equator. At 80 north in December
    // it therefore reaches 90 - 80 - 23.4 = -13.4 degrees at noon: above -18, so astronomical
    // twilight, but below the -12 of nautical. At 89 degrees it gets no higher than about -22.4,
    // which is night throughout. The second case finds the June date in a whole-year chart by
    // night.
    const Case cases[] = {
        {{78, -15.6, 1, 2024, 6, false, false}, "2024-06-21", {"day"}},
        {{78, -15.6, 1, 2024, 1, true, true}, "2024-06-21", {"day"}},
        {{89, 0, 0, 2001, 12, false, false}, "2001-12-21", {"night"}},
        {{-89, 0, 0, 2001, 6, false, true}, "2001-06-21", {"night"}},
        // Only the astronomical crossings happen: no nautical, civil or day.
        {{80, 0, 0, 2001, 12, false, false}, "2001-12-21", {"night", "astronomical", "night"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const XmlDocument document(chart_of(c.params));
        ASSERT_TRUE(document.ok()) << document.error();
        const pugi::xml_node root = document.root();
        const auto frames = all_below(root, "rect", "frame");
        ASSERT_EQ(frames.size(), 1u);
        const pugi::xml_node column = column_titled(root, c.date);
        ASSERT_TRUE(column);
        std::vector<std::string> bands;
        double height = 0;
        for (const pugi::xml_node& rect : all_below(column, "rect")) {
            bands.push_back(rect.attribute("class").value());
            height += number_attribute(rect, "height");
        }
        // Comparing whole vectors checks number and order together, so an empty extra rectangle
        // for a missing band fails too.
        EXPECT_EQ(bands, c.bands);
        EXPECT_NEAR(height, number_attribute(frames[0], "height"), 2 * kCoordinateSlack);
    }
}

// Counts the events in the chart's data and then the marks on the page drawn from that same chart,
// so neither a dropped nor a doubled mark goes unnoticed.
TEST(ChartSvg, MarksEveryMoonriseAndMoonset)
{
    const RunParameters p{38.34416, 122.70638, -8, 2001, 1, true, true};
    astro observer;
    const YearChart chart = year_chart(p, observer);
    // The Moon rises about 50 minutes later from day to day, so 365 days hold about 353 risings.
    // The lower bounds below make sure that the counts compared later are not both zero.
    std::size_t rises = 0;
    std::size_t sets = 0;
    for (const ChartColumn& column : chart.columns) {
        rises += column.moonrise_hours.size();
        sets += column.moonset_hours.size();
    }
    // About one of each per date, less the days the Moon skips.
    EXPECT_GT(rises, 330u);
    EXPECT_GT(sets, 330u);
    const XmlDocument document(chart_svg(chart));
    ASSERT_TRUE(document.ok()) << document.error();
    const pugi::xml_node root = document.root();
    const auto moon = all_below(root, "g", "moon");
    ASSERT_EQ(moon.size(), 1u);
    // Counted within the moon group, so a mark of the same class outside it does not change the
    // number.
    EXPECT_EQ(all_below(moon[0], "path", "moonrise").size(), rises);
    EXPECT_EQ(all_below(moon[0], "path", "moonset").size(), sets);
}

// Looks for each expected piece as a substring of the page's texts and its first title. It says
// nothing about where on the page a piece stands.
TEST(ChartSvg, NamesTheSiteThePeriodAndTheZone)
{
    struct Case {
        RunParameters params;
        std::vector<std::string> words;
    };
    // West is positive in the parameters, so -151.21 is printed as east. Negative offsets carry
    // the minus sign U+2212, not a hyphen. In the last case the range starts on 30 December and
    // has four dates: 30, 31, 1 and 2, which ends it on 2028-01-02.
    const Case cases[] = {
        {{38.34416, 122.70638, -8, 2001, 5, false, false},
         {"38.34416\u00b0 N, 122.70638\u00b0 W", "May 2001", "UTC\u22128", "Date", "Moonrise", "Moonset", "Night",
          "Astronomical twilight", "Nautical twilight", "Civil twilight", "Day", "00:00", "12:00", "31"}},
        {{-33.86, -151.21, 10, 2024, 1, true, true},
         {"33.86\u00b0 S, 151.21\u00b0 E", "2024", "UTC+10", "Night beginning", "Jan", "Dec", "12:00", "00:00"}},
        {{69.65, -18.96, 5.5, 2001, 12, false, false}, {"December 2001", "UTC+5:30"}},
        // A range of dates names its first and last, across a year's end.
        {{52.52, -13.405, 1, 2027, 12, false, false, {}, 30, 4}, {"2027-12-30 to 2028-01-02", "UTC+1"}},
    };
    for (const Case& c : cases) {
        const XmlDocument document(chart_of(c.params));
        ASSERT_TRUE(document.ok()) << document.error();
        const pugi::xml_node root = document.root();
        const auto titles = all_below(root, "title");
        ASSERT_FALSE(titles.empty());
        // text_of_all leaves titles out, so the first title in document order is added here.
        const std::string text = text_of_all(root) + own_text(titles.front());
        for (const std::string& word : c.words) {
            EXPECT_NE(text.find(word), std::string::npos) << "no " << word << " in\n" << text;
        }
    }
}

// Reads the band colours out of the style sheet's text and compares how light they are, which a
// hue alone would not show.
TEST(ChartSvg, KeepsTheBandsApartInGrey)
{
    const std::string svg = chart_of({38.34416, 122.70638, -8, 2001, 5, false, false});
    const XmlDocument document(svg);
    ASSERT_TRUE(document.ok()) << document.error();
    const pugi::xml_node root = document.root();
    const auto styles = all_below(root, "style");
    ASSERT_EQ(styles.size(), 1u);
    const std::string css = own_text(styles[0]);
    std::vector<double> greys;
    for (const std::string& band : kBandClasses) {
        // The dot before and the space and brace after the name make the match a whole class
        // selector. A style sheet spaced in another way would fail here, even with the same
        // colours.
        const std::size_t rule = css.find("." + band + " {");
        ASSERT_NE(rule, std::string::npos) << band;
        const std::size_t hash = css.find("fill: #", rule);
        ASSERT_NE(hash, std::string::npos) << band;
        // Seven is the length of "fill: #" and six the number of hex digits. The shifts below then
        // take out red, green and blue: ff8000 gives 255, 128 and 0, a grey of 0.299 * 255 + 0.587
        // * 128, about 151.4.
        const long rgb = std::strtol(css.substr(hash + 7, 6).c_str(), nullptr, 16);
        // Luma as a grey printer or a grey conversion weighs the colours.
        greys.push_back(0.299 * static_cast<double>((rgb >> 16) & 0xff) +
                        0.587 * static_cast<double>((rgb >> 8) & 0xff) + 0.114 * static_cast<double>(rgb & 0xff));
    }
    // The difference is signed, so the bands must also get lighter from night to day. Five bands
    // make four steps, at least 160 of the 255 levels in total.
    for (std::size_t i = 1; i < greys.size(); ++i) {
        SCOPED_TRACE(kBandClasses[i]);
        EXPECT_GE(greys[i] - greys[i - 1], kSmallestGreyStep);
    }
}

// The reference is made before the locale changes. A coordinate written with a comma for the
// decimal point would break the SVG, and here it shows as a difference in bytes.
TEST(ChartSvg, WritesTheSameBytesUnderACommaLocale)
{
    const RunParameters p{38.34416, 122.70638, -8, 2001, 5, false, true};
    const std::string in_c = chart_of(p);
    VELNOR_SKIP_WITHOUT_COMMA_LOCALE(under_comma_locale([&] { EXPECT_EQ(chart_of(p), in_c); }));
}

// Year 99 yields a chart without columns. The page must still parse and have its svg root, so that
// drawing nothing is not a special case for whoever opens it.
TEST(ChartSvg, EmptyPeriodStillGivesAWellFormedPage)
{
    const XmlDocument document(chart_of({0, 0, 0, 99, 1, true, false}));
    ASSERT_TRUE(document.ok()) << document.error();
    const pugi::xml_node root = document.root();
    EXPECT_STREQ(root.name(), "svg");
    EXPECT_TRUE(all_below(root, "g", "column").empty());
}

// The sign belongs to the whole offset and the minutes come from its magnitude: -3.5 is minus 3
// hours 30, not minus 4 plus 30. Whole hours show no minutes, and a negative zero is written as
// +0.
TEST(UtcOffsetText, WritesTheZoneAsAnOffsetFromUtc)
{
    struct Case {
        double zone;
        const char* expected;
    };
    const Case cases[] = {
        {-8, "UTC\u22128"}, {0, "UTC+0"},         {-0.0, "UTC+0"},    {5.5, "UTC+5:30"}, {-3.5, "UTC\u22123:30"},
        {12, "UTC+12"},     {-12, "UTC\u221212"}, {5.75, "UTC+5:45"}, {10, "UTC+10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(utc_offset_text(c.zone), c.expected);
    }
}

// The number is the magnitude and the letter carries the sign. Zero shows that the sign bit
// decides: 0 gives N and W, but -0.0 gives S and E, which a plain comparison with zero could not
// tell apart.
TEST(SiteText, WritesTheSiteAsOnAMap)
{
    struct Case {
        double latitude, longitude_west;
        const char* expected;
    };
    const Case cases[] = {
        {38.34416, 122.70638, "38.34416\u00b0 N, 122.70638\u00b0 W"},
        {-33.86, -151.21, "33.86\u00b0 S, 151.21\u00b0 E"},
        {-0.0, -0.0, "0\u00b0 S, 0\u00b0 E"},
        {90, 180, "90\u00b0 N, 180\u00b0 W"},
        {0, 0, "0\u00b0 N, 0\u00b0 W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(site_text(c.latitude, c.longitude_west), c.expected);
    }
}

TEST(XmlDocument, RefusesWhatIsNotWellFormed)
{
    // The reading must be able to fail, or the checks built on it prove
    // nothing; pugixml alone takes several of these.
    const char* bad[] = {"<a><b></a></b>",
                         "<a x=1/>",
                         "<a x=\"1\" x=\"2\"/>",
                         "<a>&nbsp;</a>",
                         "<a>1 < 2</a>",
                         "<a/><b/>",
                         "<a>",
                         "text",
                         "<a x=\"<\"/>",
                         "<a></A>",
                         "<a><![CDATA[x]]></a>",
                         "<a>&amp</a>",
                         "<a/>text",
                         "<!DOCTYPE a><a/>",
                         "<?pi x?><a/>",
                         "<a>]]></a>"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const XmlDocument document(text);
        EXPECT_FALSE(document.ok());
        // A refused document hands out an empty root, so code that reads on after a failure finds
        // no elements.
        EXPECT_FALSE(document.root());
    }
    // The counterpart that must pass: an XML declaration, a comment, both kinds of quotes, and
    // white space after the root. The references are resolved on reading, &#x41; being the letter
    // A, so the attribute reads "&A".
    const XmlDocument good("<?xml version=\"1.0\"?>\n<!-- c --><a k='v' m=\"&amp;&#x41;\"><b/>t&lt;</a>\n");
    ASSERT_TRUE(good.ok()) << good.error();
    EXPECT_EQ(all_below(good.root(), "b").size(), 1u);
    EXPECT_EQ(own_text(good.root()), "t<");
    EXPECT_STREQ(good.root().attribute("m").value(), "&A");
}

// The Moon's band over the night is drawn brighter the more of its disc
// is lit; new and full moons are marked once each along the date axis.
TEST(ChartSvg, DrawsTheMoonUpAtNightByItsLightAndMarksNewAndFullMoons)
{
    const RunParameters p{32.22, 110.97, -7, 2027, 3, false, true};
    astro observer;
    const YearChart chart = year_chart(p, observer);
    const XmlDocument document(chart_svg(chart));
    ASSERT_TRUE(document.ok()) << document.error();
    const pugi::xml_node root = document.root();
    const auto groups = all_below(root, "g", "moonlight");
    ASSERT_EQ(groups.size(), 1u);
    const auto rects = all_below(groups[0], "rect", "moonlit");
    std::size_t spans = 0;
    for (const ChartColumn& column : chart.columns) {
        spans += column.moonlit_night.size();
    }
    ASSERT_EQ(rects.size(), spans);
    // With 31 nights in the month, this makes sure that there is enough to compare; with no spans
    // at all the loops below would pass without checking anything.
    ASSERT_GT(spans, 20u);
    // Pair each rectangle with its column's illumination, in drawing order.
    std::vector<std::pair<double, double>> light;  // (percent, opacity)
    // Runs on across the columns, since the page lists the rectangles without naming their column.
    // The sizes asserted equal above keep it within rects.
    std::size_t r = 0;
    for (const ChartColumn& column : chart.columns) {
        for (std::size_t k = 0; k < column.moonlit_night.size(); ++k, ++r) {
            light.emplace_back(column.moon_illuminated_percent, number_attribute(rects[r], "fill-opacity"));
        }
    }
    // Takes every pair in both orders, so opacity has to rise with illumination over the whole
    // month and not just from one night to the next. Pairs closer than the margin are passed over,
    // as rounding may print them alike.
    for (const auto& [percent_a, opacity_a] : light) {
        for (const auto& [percent_b, opacity_b] : light) {
            // Opacities are written to two decimals: 1.5 percent apart.
            if (percent_a > percent_b + 2) {
                EXPECT_GT(opacity_a, opacity_b);
            }
        }
        // Even a thin crescent must leave a visible trace, and the value must stay within what SVG
        // accepts as an opacity.
        EXPECT_GT(opacity_a, 0);
        EXPECT_LE(opacity_a, 1);
    }
    // March 2027: new moon on the night of the 7th, full on the 21st.
    const auto phases = all_below(root, "g", "phases");
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(all_below(phases[0], "circle", "new-moon").size(), 1u);
    EXPECT_EQ(all_below(phases[0], "circle", "full-moon").size(), 1u);
    const std::string legend = text_of_all(root);
    for (const char* word : {"New moon", "Full moon", "Moon up at night"}) {
        EXPECT_NE(legend.find(word), std::string::npos) << word;
    }
}

// Where the Moon stays up all night (circumpolar at Tromsø), the band
// covers the whole night band; where it stays away, there is none.
TEST(ChartSvg, CircumpolarMoonCoversTheWholeNight)
{
    const RunParameters p{69.65, -18.96, 1, 2027, 1, true, true};
    astro observer;
    // The rows and figures are worked out here and handed to year_chart, so the test can read the
    // Moon's state for the same row from which a column was drawn. One index serves rows, figures
    // and columns.
    const std::vector<PeriodRow> rows = walk_period(p, observer);
    const std::vector<ObserverFigures> figures = observer_figures(p, {}, rows);
    const YearChart chart = year_chart(p, rows, figures);
    std::size_t up_all_night = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ChartColumn& column = chart.columns[i];
        // Summed rather than read from one band, so the check holds however many night bands a
        // column has.
        double night_hours = 0;
        for (const BandSpan& band : column.bands) {
            night_hours += band.band == SkyBand::night ? band.end_hours - band.begin_hours : 0;
        }
        double moonlit_hours = 0;
        for (const HourSpan& span : column.moonlit_night) {
            moonlit_hours += span.end_hours - span.begin_hours;
        }
        // Just the two extreme states are checked; nights on which the Moon rises or sets are left
        // to other tests. At 69.65 degrees north the Moon stays up while its declination is above
        // about 90 - 69.65 = 20.35 degrees.
        if (figures[i].moon_state == EventState::up) {
            ++up_all_night;
            EXPECT_NEAR(moonlit_hours, night_hours, 1e-9) << column.date.format_date("%Y-%m-%d");
        } else if (figures[i].moon_state == EventState::down) {
            EXPECT_EQ(moonlit_hours, 0) << column.date.format_date("%Y-%m-%d");
        }
    }
    // Without this the test would also pass on a year in which no such night was found.
    EXPECT_GT(up_all_night, 20u);
}

}  // namespace velnor
