#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/almanac_marks.h"
#include "formats/almanac_pages.h"
#include "formats/page_marks.h"
#include "formats/year_chart.h"
#include "tables/clock_text.h"

namespace velnor {
namespace {

// Falmouth at GMT, Tromso at CET, Hobart at AEST: the rows as the fixed
// offset's data table makes them.
constexpr RunParameters kFalmouthYear{50.15, 5.07, 0, 2027, 1, true, false};
constexpr RunParameters kTromsoJune{69.65, -18.96, 1, 2027, 6, false, false};
constexpr RunParameters kTromsoDecember{69.65, -18.96, 1, 2027, 12, false, false};

DataTable table_of(const RunParameters& p, const FigureRequest& request = {})
{
    astro observer;
    return data_table(p, request, observer);
}

std::vector<std::string> titles(const AlmanacLayout& layout)
{
    std::vector<std::string> out;
    for (const PrintedColumn& column : layout.columns) {
        out.push_back(column.group + " " + column.title);
    }
    return out;
}

TEST(AlmanacPages, APagePerMonthARowPerDate)
{
    const AlmanacLayout layout = almanac_layout(table_of(kFalmouthYear), Paper::a4, "");
    ASSERT_EQ(layout.months.size(), 12u);
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(m + 1);
        const MonthPage& page = layout.months[static_cast<std::size_t>(m)];
        EXPECT_EQ(page.month, m + 1);
        EXPECT_EQ(static_cast<int>(page.rows.size()), kDays[m]);
        EXPECT_NE(page.title.find("2027"), std::string::npos);
    }
    // 1 January 2027 was a Friday, 31 December a Friday too.
    EXPECT_EQ(layout.months.front().rows.front().date, "Fr  1");
    EXPECT_EQ(layout.months.back().rows.back().date, "Fr 31");
    EXPECT_TRUE(layout.months.front().rows[1].weekend);
    EXPECT_FALSE(layout.months.front().rows[0].weekend);
    EXPECT_EQ(almanac_layout(table_of(kTromsoJune), Paper::a4, "").months.size(), 1u);
}

// Each cell is the row's event as the CSV writes its time, or says why
// there is none.
TEST(AlmanacPages, CellsAreTheRowsTimesOrWhyTheyAreMissing)
{
    const DataTable table = table_of(kFalmouthYear);
    const AlmanacLayout layout = almanac_layout(table, Paper::a4, "");
    const MonthPage& january = layout.months.front();
    const auto& order = layout_order(false);
    std::size_t times = 0;
    for (std::size_t r = 0; r < january.rows.size(); ++r) {
        const DataRow& row = table.rows[r];
        for (std::size_t c = 0; c < order.size(); ++c) {
            const auto& event = row.record.events[static_cast<std::size_t>(order[c])];
            const PrintedCell& cell = january.rows[r].cells[c];
            if (event) {
                EXPECT_EQ(cell.kind, CellKind::time);
                EXPECT_EQ(cell.text, clock_text(event->second_of_day));
                ++times;
            } else {
                EXPECT_EQ(cell.kind, CellKind::none) << "row " << r << " column " << c;
            }
        }
    }
    // A moonrise and a moonset each miss one date a month at most.
    EXPECT_GE(times, january.rows.size() * order.size() - 4);
}

// The midnight sun and the polar night: the Sun's and the twilights'
// cells say up, or down, never a dash.
TEST(AlmanacPages, PolarDayAndNightAreToldApart)
{
    struct Case {
        RunParameters params;
        CellKind sun;
    };
    for (const Case& c : {Case{kTromsoJune, CellKind::up}, Case{kTromsoDecember, CellKind::down}}) {
        SCOPED_TRACE(c.params.month);
        const AlmanacLayout layout = almanac_layout(table_of(c.params), Paper::a4, "");
        const auto& order = layout_order(false);
        const auto sunrise =
            static_cast<std::size_t>(std::find(order.begin(), order.end(), EventKind::sunrise) - order.begin());
        const PrintedRow& middle = layout.months.front().rows[20];
        EXPECT_EQ(middle.cells[sunrise].kind, c.sun);
        EXPECT_EQ(middle.cells[sunrise].text, c.sun == CellKind::up ? "up" : "down");
    }
}

TEST(AlmanacPages, ColumnsAreTheChosenEventsAndFitTheSheet)
{
    struct Case {
        const char* events;
        FigureRequest figures;
        std::vector<std::string> titles;
    };
    FigureRequest transits;
    transits.moon_transits = true;
    FigureRequest many = transits;
    many.moon_age = true;
    many.moon_distance = true;
    many.sun_altitudes_deg = {6, -4};
    const Case cases[] = {
        {"sunrise,sunset", {}, {"Sun rise", "Sun set"}},
        {"moon_transit,moonrise,solar_noon", transits, {"Moon rise", "Sun noon", "Moon transit"}},
        // The transits asked by --figures stay, as in the CSV, whatever --events.
        {"sunrise,full_moon", transits, {"Sun rise", "Moon transit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        DataTable table = table_of(kFalmouthYear, c.figures);
        table.events = *parse_event_selection(c.events);
        EXPECT_EQ(titles(almanac_layout(table, Paper::a4, "")), c.titles);
    }
    // Every event and every figure printed: the cells shrink to fit.
    for (const Paper paper : {Paper::a4, Paper::letter}) {
        const AlmanacLayout layout = almanac_layout(table_of(kFalmouthYear, many), paper, "");
        EXPECT_EQ(layout.columns.size(), 18u);
        EXPECT_TRUE(layout.left_out.empty());
        const PrintedColumn& last = layout.columns.back();
        EXPECT_LE(last.x_pt + last.width_pt, layout.paper.width_pt - layout.margin_pt + 1e-6);
        EXPECT_GE(layout.font_size_pt, 4.5);
        for (const MonthPage& page : layout.months) {
            for (const PrintedRow& row : page.rows) {
                for (std::size_t c = 0; c < row.cells.size(); ++c) {
                    // The mono font's advance: each text within its column.
                    EXPECT_LE(static_cast<double>(row.cells[c].text.size()) * 0.602 * layout.font_size_pt,
                              layout.columns[c].width_pt);
                }
            }
        }
        const double bottom = layout.table_top_pt + kAlmanacRowsPerPage * layout.row_height_pt;
        EXPECT_LT(bottom, layout.paper.height_pt - layout.margin_pt);
    }
    // Too many to fit even so: the last asked are left out, and said.
    many.sun_altitudes_deg = {6, -4, 1, 2, 3, 4, 5, 7};
    const AlmanacLayout crowded = almanac_layout(table_of(kFalmouthYear, many), Paper::a4, "");
    ASSERT_FALSE(crowded.left_out.empty());
    EXPECT_EQ(crowded.left_out.back(), "Moon km");
    EXPECT_EQ(crowded.columns.size() + crowded.left_out.size(), 30u);
    EXPECT_LE(crowded.columns.back().x_pt + crowded.columns.back().width_pt,
              crowded.paper.width_pt - crowded.margin_pt + 1e-6);
    EXPECT_EQ(crowded.months[0].rows[0].cells.size(), crowded.columns.size());
    EXPECT_EQ(paper_size(Paper::a4).width_pt, 595);
    EXPECT_EQ(paper_size(Paper::letter).height_pt, 792);
}

TEST(AlmanacPages, PhasesFallOnTheirDates)
{
    const DataTable table = table_of(kFalmouthYear);
    const AlmanacLayout layout = almanac_layout(table, Paper::a4, "");
    std::size_t marked = 0;
    std::size_t listed = 0;
    for (const MonthPage& page : layout.months) {
        listed += page.phases.size();
        for (const PrintedRow& row : page.rows) {
            marked += row.phase ? 1 : 0;
        }
    }
    EXPECT_EQ(listed, table.phases.size());
    EXPECT_EQ(marked, table.phases.size());
    // The first new moon of 2027: 7 January, 20:24 UT.
    const MonthPage& january = layout.months.front();
    EXPECT_EQ(january.rows[6].phase, PrincipalPhase::new_moon);
    ASSERT_FALSE(january.phases.empty());
    EXPECT_EQ(january.phases.front().text.substr(0, 17), "New moon  Th  7  ");
}

TEST(AlmanacPages, TheHeadingGivesTheHorizonWhenItIsNotTheStandards)
{
    struct Case {
        HorizonConditions horizon;
        std::string place;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{}, "", {}},
        {{3, kStandardPressureHpa, kStandardTemperatureC}, "", {"Height of eye 3 m (the rises and sets are for them)"}},
        {{0, 1020, -5},
         "Falmouth",
         {"50.15\u00b0 N, 5.07\u00b0 W  \u00b7  air 1020 hPa, -5 \u00b0C (the rises and sets are for them)"}},
    };
    for (const Case& c : cases) {
        RunParameters p = kTromsoJune;
        p.latitude = 50.15;
        p.longitude = 5.07;
        p.horizon = c.horizon;
        DataTable table = table_of(p);
        table.place_name = c.place;
        const AlmanacLayout layout = almanac_layout(table, Paper::a4, "");
        EXPECT_EQ(layout.site_lines, c.lines);
        EXPECT_EQ(layout.site_title, c.place.empty() ? "50.15\u00b0 N, 5.07\u00b0 W" : c.place);
    }
}

// The lit part across the disc's middle: from the lit limb to the
// terminator, which crosses the centre at a quarter and reaches the far
// limb at full Moon.
TEST(AlmanacPages, TheMoonIsLitOnItsSide)
{
    struct Case {
        double fraction;
        bool lit_right;
        double limb_x;
        double terminator_x;
    };
    const Case cases[] = {{0.5, true, 1, 0},   {0.5, false, -1, 0},    {1, true, 1, -1},
                          {0.1, true, 1, 0.8}, {0.1, false, -1, -0.8}, {0, true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        std::vector<PageMark> marks;
        append_moon_disc(marks, 0, 0, 1, c.fraction, c.lit_right, 0.5);
        ASSERT_EQ(marks.size(), 3u);
        std::vector<double> middle;
        for (const auto& [x, y] : marks[1].points) {
            if (std::abs(y) < 1e-9) {
                middle.push_back(x);
            }
        }
        ASSERT_EQ(middle.size(), 2u);
        EXPECT_NEAR(middle[0], c.limb_x, 1e-9);
        EXPECT_NEAR(middle[1], c.terminator_x, 1e-9);
    }
    // Seen from Hobart the waxing Moon is lit on its left.
    RunParameters hobart = kTromsoJune;
    hobart.latitude = -42.88;
    hobart.longitude = -147.33;
    hobart.time_zone = 10;
    const AlmanacLayout north = almanac_layout(table_of(kTromsoJune), Paper::a4, "");
    const AlmanacLayout south = almanac_layout(table_of(hobart), Paper::a4, "");
    EXPECT_NE(north.months[0].rows[14].moon.lit_right, south.months[0].rows[14].moon.lit_right);
}

// The whole drawing: a page mark per month and one for the chart.
TEST(AlmanacPages, DrawingHasAPagePerMonthAndTheChart)
{
    astro observer;
    const YearChart chart = year_chart(kTromsoJune, observer);
    const AlmanacLayout layout = almanac_layout(table_of(kTromsoJune), Paper::letter, "");
    const PageDrawing drawing = almanac_drawing(layout, chart);
    EXPECT_EQ(drawing.paper.width_pt, 612);
    ASSERT_FALSE(drawing.marks.empty());
    EXPECT_EQ(drawing.marks.front().kind, MarkKind::page);
    EXPECT_EQ(std::count_if(drawing.marks.begin(), drawing.marks.end(),
                            [](const PageMark& m) { return m.kind == MarkKind::page; }),
              2);
    for (const PageMark& mark : drawing.marks) {
        if (mark.kind == MarkKind::rect || mark.kind == MarkKind::text) {
            EXPECT_GE(mark.x, 0);
            EXPECT_LE(mark.x + mark.width, drawing.paper.width_pt + 1e-6) << mark.text;
        }
    }
}

}  // namespace
}  // namespace velnor
