// The chart's marks of the Moon's transits and the solunar major periods,
// read back with pugixml: at a named zone's clock times as at a fixed
// offset's, and each with its entry in the legend.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/astro.h"
#include "ephemeris/precise_ephemeris.h"
#include "formats/chart_svg.h"
#include "formats/year_chart.h"
#include "tables/observer_figures.h"
#include "tables/sky_calendar.h"
#include "tables/table_run.h"
#include "tests/support/civil.h"

namespace velnor {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
// Coordinates are written with two decimals: 0.005 of the plot's 480
// units for 24 hours is 0.00025 hours; the ends of a period round to the
// second on their own.
constexpr double kHoursSlack = 0.002;
constexpr double kMajorPeriodHours = 2;

struct Mark {
    std::size_t column;
    double hours;
};

// Berlin's clocks in March 2027: CET, CEST from 28 March 01:00 UT.
const ZoneClock kBerlin{"Europe/Berlin",
                        {{0, static_cast<std::int32_t>(kHour), 0},
                         {civil::days_from_civil(2027, 3, 28) * kDay + kHour, static_cast<std::int32_t>(2 * kHour),
                          static_cast<std::int32_t>(kHour)}}};

double number(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_double();
}

// The plot's frame, from the bands that fill it: left, top, the width of a
// column and the units of an hour.
struct Frame {
    double left, top, column_width, hour;
};

Frame frame_of(const pugi::xml_document& svg)
{
    double left = INFINITY, top = INFINITY, bottom = -INFINITY;
    const char* bands = "//*[local-name()='g'][@class='bands']//*[local-name()='rect']";
    for (const pugi::xpath_node& band : svg.select_nodes(bands)) {
        left = std::min(left, number(band.node(), "x"));
        top = std::min(top, number(band.node(), "y"));
        bottom = std::max(bottom, number(band.node(), "y") + number(band.node(), "height"));
    }
    const auto tick = svg.select_node("//*[local-name()='line'][@class='moon-transit']").node();
    const double width = number(tick, "x2") - number(tick, "x1");
    return {left, top, width, (bottom - top) / 24};
}

// Where each of the figures' transits (upper, or upper and lower) falls on
// the clock: the column of its clock date and its clock hours.
std::vector<Mark> transit_marks(const TableRun& run, const std::vector<ObserverFigures>& figures, bool lower)
{
    const std::int64_t first_day = civil::days_from_civil(2027, 3, 1);
    std::vector<Mark> marks;
    for (std::size_t r = 0; r < run.rows.size(); ++r) {
        for (const auto* list : {&figures[r].moon_transits->upper, &figures[r].moon_transits->lower}) {
            if (list == &figures[r].moon_transits->lower && !lower) {
                continue;
            }
            for (const MoonTransit& transit : *list) {
                const std::int64_t instant =
                    row_value_instant(run.rows[r].date, false, row_reading_offset(run.rows[r], false), transit.day_fraction);
                const std::int64_t clock = instant + run.clock.offset_at(instant);
                const std::int64_t day = clock / kDay - first_day;
                if (day >= 0 && day < static_cast<std::int64_t>(run.rows.size())) {
                    marks.push_back({static_cast<std::size_t>(day), static_cast<double>(clock % kDay) / kHour});
                }
            }
        }
    }
    return marks;
}

bool has_mark(const std::vector<Mark>& marks, std::size_t column, double hours)
{
    return std::any_of(marks.begin(), marks.end(),
                       [&](const Mark& m) { return m.column == column && std::fabs(m.hours - hours) < kHoursSlack; });
}

// The legend's label right after the element of `mark_class`.
std::string legend_label_after(const pugi::xml_document& svg, const std::string& mark_class)
{
    const pugi::xml_node mark =
        svg.select_node(("//*[local-name()='g'][@class='legend']/*[@class='" + mark_class + "']").c_str()).node();
    return mark.next_sibling().child_value();
}

}  // namespace

TEST(ChartMarks, StandAtTheClockTimesOfTheTransitsWithTheirLegendInAFixedOffsetAndANamedZone)
{
    FigureRequest request;
    request.moon_transits = true;
    request.solunar = true;
    for (const ZoneClock* clock : {static_cast<const ZoneClock*>(nullptr), &kBerlin}) {
        SCOPED_TRACE(clock ? clock->name : "+1");
        astro observer;
        const TableRun run = table_run({52.52, -13.405, 1, 2027, 3, false, false}, clock, RowEvents::by_instant, observer);
        ASSERT_EQ(run.rows.size(), 31u);
        const std::vector<ObserverFigures> figures = run_figures(run, request);
        const std::string text = chart_svg(year_chart(run, request, figures, ""));
        pugi::xml_document svg;
        ASSERT_TRUE(svg.load_string(text.c_str())) << "not well-formed";
        const Frame frame = frame_of(svg);
        const auto column_of = [&](double x) {
            return static_cast<std::size_t>(std::lround((x - frame.left) / frame.column_width));
        };

        const std::vector<Mark> upper = transit_marks(run, figures, false);
        const auto ticks = svg.select_nodes("//*[local-name()='line'][@class='moon-transit']");
        // One tick per upper transit of the month, less the legend's.
        EXPECT_EQ(ticks.size(), upper.size() + 1);
        for (const pugi::xpath_node& tick : ticks) {
            if (std::string(tick.node().parent().attribute("class").value()) == "legend") {
                continue;
            }
            const double hours = (number(tick.node(), "y1") - frame.top) / frame.hour;
            EXPECT_TRUE(has_mark(upper, column_of(number(tick.node(), "x1")), hours))
                << "a tick at " << hours << " h in column " << column_of(number(tick.node(), "x1"));
        }

        // A whole major period (not cut by the column's ends or the
        // skipped hour) is two hours centred on a transit, upper or lower.
        const std::vector<Mark> centres = transit_marks(run, figures, true);
        std::size_t whole = 0;
        for (const pugi::xpath_node& strip : svg.select_nodes("//*[local-name()='rect'][@class='solunar-major']")) {
            if (std::string(strip.node().parent().attribute("class").value()) == "legend") {
                continue;
            }
            const double begin = (number(strip.node(), "y") - frame.top) / frame.hour;
            const double hours = number(strip.node(), "height") / frame.hour;
            if (std::fabs(hours - kMajorPeriodHours) < kHoursSlack) {
                ++whole;
                EXPECT_TRUE(has_mark(centres, column_of(number(strip.node(), "x")), begin + hours / 2))
                    << "a period from " << begin << " h in column " << column_of(number(strip.node(), "x"));
            } else {
                EXPECT_LT(hours, kMajorPeriodHours) << "from " << begin << " h";
            }
        }
        EXPECT_GT(whole, centres.size() * 9 / 10);

        EXPECT_EQ(legend_label_after(svg, "moon-transit"), "Moon transit");
        EXPECT_EQ(legend_label_after(svg, "solunar-major"), "Solunar major period");
    }
}

TEST(ChartMarks, AChartWithoutTheFiguresHasNeitherMarkNorLegendEntry)
{
    astro observer;
    const TableRun run = table_run({52.52, -13.405, 1, 2027, 3, false, false}, &kBerlin, RowEvents::by_instant, observer);
    pugi::xml_document svg;
    ASSERT_TRUE(
        svg.load_string(chart_svg(year_chart(run, {}, run_figures(run, {}), "")).c_str()));
    EXPECT_TRUE(svg.select_nodes("//*[@class='moon-transit' or @class='solunar-major']").empty());
    EXPECT_FALSE(svg.select_node("//*[local-name()='g'][@class='legend']").node().empty());
}

// The sky's events at Madrid's August 2026 by night (+2): the partial
// solar eclipse's disc at its greatest, in the column of the night that
// holds it, a strip for each of the core's windows, the Perseids' peak,
// the partial lunar eclipse of the 28th, each kind once in the legend;
// none of them without the request.
TEST(ChartMarks, TheSkysEventsStandAtTheirInstantsWithTheirLegend)
{
    FigureRequest request;
    request.lunar_eclipses = true;
    request.solar_eclipses = true;
    request.milky_way_core = true;
    request.meteor_showers = true;
    astro observer;
    const TableRun run = table_run({40.4168, 3.7038, 2, 2026, 8, false, true}, nullptr, RowEvents::by_instant, observer);
    const std::vector<ObserverFigures> figures = run_figures(run, request);
    const std::vector<SkyItem> sky = sky_calendar(run.params, run.rows, figures, request);
    YearChart chart = year_chart(run, request, figures, "");
    chart.sky_marks = chart_sky_marks(run.rows, sky);
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(chart_svg(chart).c_str()));
    // The bands span the plot: its width over the nights is a column's.
    double right = -INFINITY;
    for (const pugi::xpath_node& band : svg.select_nodes("//*[local-name()='g'][@class='bands']//*[local-name()='rect']")) {
        right = std::max(right, number(band.node(), "x") + number(band.node(), "width"));
    }
    Frame frame = frame_of(svg);
    frame.column_width = (right - frame.left) / static_cast<double>(run.rows.size());
    const auto plotted = [&](const char* kind) {
        std::vector<pugi::xml_node> nodes;
        for (const pugi::xpath_node& n : svg.select_nodes(("//*[@class='" + std::string(kind) + "']").c_str())) {
            if (std::string(n.node().parent().attribute("class").value()) == "sky-events") {
                nodes.push_back(n.node());
            }
        }
        return nodes;
    };
    const auto solar = std::find_if(sky.begin(), sky.end(), [](const SkyItem& i) { return i.kind == SkyItemKind::solar_eclipse; });
    ASSERT_NE(solar, sky.end());
    const std::vector<pugi::xml_node> discs = plotted("solar_eclipse");
    ASSERT_EQ(discs.size(), 1u);
    // The night of 12 August, noon to noon: the eclipse's evening.
    const std::size_t column = 11;
    EXPECT_NEAR(number(discs[0], "cx"), frame.left + (column + 0.5) * frame.column_width, 0.01);
    const double hours = (solar->main_mjd - run.rows[column].start_mjd) * 24;
    EXPECT_NEAR((number(discs[0], "cy") - frame.top) / frame.hour, hours, kHoursSlack);

    const auto windows = static_cast<std::size_t>(
        std::count_if(sky.begin(), sky.end(), [](const SkyItem& i) { return i.kind == SkyItemKind::milky_way_core; }));
    EXPECT_GT(windows, 5u);
    EXPECT_EQ(plotted("milky-way-core").size(), windows);
    EXPECT_EQ(plotted("meteor-shower").size(), 1u);  // the Perseids
    EXPECT_EQ(plotted("lunar_eclipse").size(), 1u);  // the partial one of 28 August
    EXPECT_EQ(legend_label_after(svg, "solar_eclipse"), "Solar eclipse");
    EXPECT_EQ(legend_label_after(svg, "milky-way-core"), "Milky Way core up in the dark");
    EXPECT_EQ(legend_label_after(svg, "meteor-shower"), "Meteor shower peak");
    EXPECT_TRUE(svg.select_nodes("//*[@class='supermoon']").empty());

    pugi::xml_document plain;
    ASSERT_TRUE(plain.load_string(chart_svg(year_chart(run, {}, run_figures(run, {}), "")).c_str()));
    EXPECT_TRUE(plain.select_node("//*[local-name()='g'][@class='sky-events']").node().empty());
}

// The time axis says daylight saving is included only where the period
// keeps it: a zone that keeps none, or a month before its change-over,
// names the zone alone.
TEST(ChartMarks, TheClockLabelSaysDaylightSavingOnlyWhereThePeriodKeepsIt)
{
    const ZoneClock no_saving{"America/Phoenix", {{0, static_cast<std::int32_t>(-7 * kHour), 0}}};
    const struct {
        const ZoneClock* clock;
        int month;
        const char* label;
    } cases[] = {
        {&kBerlin, 3, "Local clock time (Europe/Berlin, daylight saving included)"},
        {&kBerlin, 1, "Local clock time (Europe/Berlin)"},
        {&no_saving, 7, "Local clock time (America/Phoenix)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        astro observer;
        const TableRun run =
            table_run({52.52, -13.405, 1, 2027, c.month, false, false}, c.clock, RowEvents::by_instant, observer);
        const std::string svg = chart_svg(year_chart(run, {}, run_figures(run, {}), ""));
        EXPECT_NE(svg.find(std::string(c.label) + "<"), std::string::npos);
    }
}

}  // namespace velnor

namespace velnor {

// A dot at each asked planet's transit, at its column's clock hours (the
// Berlin clock's change moves those after it by an hour as the table's
// times), a legend entry only for a planet drawn, and the chart a legend
// row taller than one without planets.
TEST(ChartMarks, DotsEachPlanetsTransitsWithTheirLegendOnlyForThePlanetsDrawn)
{
    RunParameters params{52.52, -13.405, 1, 2027, 3, false, false};
    params.ephemeris = &precise_ephemeris();
    astro observer;
    const TableRun run = table_run(params, &kBerlin, RowEvents::by_instant, observer);
    FigureRequest request;
    request.planets = {Planet::venus, Planet::saturn};
    const std::vector<ObserverFigures> figures = run_figures(run, request);
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(chart_svg(year_chart(run, request, figures, "")).c_str()));
    pugi::xml_document plain;
    ASSERT_TRUE(plain.load_string(chart_svg(year_chart(run, {}, run_figures(run, {}), "")).c_str()));
    for (const char* name : {"venus", "saturn"}) {
        SCOPED_TRACE(name);
        const std::string dots =
            std::string("//*[local-name()='g'][@class='planet-transits']/*[@class='planet-transit ") + name + "']";
        std::size_t transits = 0;
        for (const ObserverFigures& f : figures) {
            for (const RowPlanet& p : f.planets) {
                transits += planet_name(p.planet) == name && p.transit >= 0 ? 1 : 0;
            }
        }
        // A transit moved past its column's end by the clock change is
        // drawn in no column: at most one fewer.
        const std::size_t drawn = svg.select_nodes(dots.c_str()).size();
        EXPECT_LE(drawn, transits);
        EXPECT_GE(drawn + 1, transits);
        EXPECT_GT(drawn, 20u);
    }
    const auto legend_has = [&](const pugi::xml_document& doc, const char* label) {
        const std::string path = std::string("//*[local-name()='g'][@class='legend']//*[text()='") + label + "']";
        return !doc.select_node(path.c_str()).node().empty();
    };
    EXPECT_TRUE(legend_has(svg, "Venus transit"));
    EXPECT_TRUE(legend_has(svg, "Saturn transit"));
    EXPECT_FALSE(legend_has(svg, "Mars transit"));
    EXPECT_FALSE(legend_has(plain, "Venus transit"));
    EXPECT_TRUE(plain.select_nodes("//*[@class='planet-transits']").empty());
    const double tall = svg.document_element().attribute("height").as_double();
    const double short_one = plain.document_element().attribute("height").as_double();
    EXPECT_GT(tall, short_one);
}

}  // namespace velnor
