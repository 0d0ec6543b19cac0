#include "formats/photo_hours.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velnor {

namespace {

// A row's crossings of -6, -4 and +6 degrees: morning and evening values
// in the row's counting, negative for none, and the state of each edge.
struct Edges {
    double civil_morning, civil_evening;
    double blue_morning, blue_evening;
    double golden_morning, golden_evening;
    EventState civil = EventState::occurs;
    EventState blue = EventState::occurs;
    EventState golden = EventState::occurs;
};

std::vector<AltitudeCrossings> crossings(const Edges& e)
{
    return {{-6, e.civil_morning, e.civil_evening, e.civil},
            {-4, e.blue_morning, e.blue_evening, e.blue},
            {6, e.golden_morning, e.golden_evening, e.golden}};
}

void expect_span(const std::optional<RowSpan>& span, double begin, double end)
{
    ASSERT_TRUE(span);
    EXPECT_EQ(span->begin, begin);
    EXPECT_EQ(span->end, end);
}

}  // namespace

// A day with every edge: blue from -6 to -4 and golden from -4 to +6 in
// the morning, golden from +6 to -4 and blue from -4 to -6 in the evening;
// by night the evening comes first in the row's counting, the same spans.
TEST(PhotoHours, SpanTheEdgesInTheirOrder)
{
    for (const Edges& e : {Edges{0.26, 0.74, 0.27, 0.73, 0.30, 0.70}, Edges{0.76, 0.24, 0.77, 0.23, 0.80, 0.20}}) {
        const PhotoHours hours = photo_hours(crossings(e));
        expect_span(hours.blue.morning, e.civil_morning, e.blue_morning);
        expect_span(hours.golden.morning, e.blue_morning, e.golden_morning);
        expect_span(hours.golden.evening, e.golden_evening, e.blue_evening);
        expect_span(hours.blue.evening, e.blue_evening, e.civil_evening);
        EXPECT_EQ(hours.golden.state, EventState::occurs);
        EXPECT_EQ(hours.blue.state, EventState::occurs);
    }
}

// Where an edge does not happen no half-span is given, and the state of
// the first missing edge, the lower first, says why.
TEST(PhotoHours, GiveNoHalfSpan)
{
    struct Case {
        const char* name;
        Edges edges;
        bool golden_morning, golden_evening, blue_morning, blue_evening;
        EventState golden_state, blue_state;
    };
    const Case cases[] = {
        // The Sun never reaches +6 (a polar winter's day): blue hours only.
        {"below +6",
         {0.40, 0.60, 0.45, 0.55, -1, -1, EventState::occurs, EventState::occurs, EventState::down},
         false,
         false,
         true,
         true,
         EventState::down,
         EventState::occurs},
        // It never sinks to -4 (the midnight Sun): golden hours from
        // nowhere, no blue hour.
        {"above -4",
         {-1, -1, -1, -1, 0.10, 0.95, EventState::up, EventState::up, EventState::occurs},
         false,
         false,
         false,
         false,
         EventState::up,
         EventState::up},
        // It stays above -6 but sinks below -4 (white nights): the golden
        // hours, no blue hour.
        {"above -6",
         {-1, -1, 0.05, 0.98, 0.20, 0.85, EventState::up, EventState::occurs, EventState::occurs},
         true,
         true,
         false,
         false,
         EventState::occurs,
         EventState::up},
        // The evening's -6 falls after the row's end: that blue hour is
        // another date's.
        {"across midnight",
         {0.10, -1, 0.12, 0.97, 0.18, 0.88, EventState::crosses},
         true,
         true,
         true,
         false,
         EventState::occurs,
         EventState::crosses},
        // Edges out of order (a crossing of the night's other side) make
        // no span.
        {"out of order",
         {0.30, 0.70, 0.25, 0.75, 0.35, 0.65},
         true,
         true,
         false,
         false,
         EventState::occurs,
         EventState::crosses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PhotoHours hours = photo_hours(crossings(c.edges));
        EXPECT_EQ(hours.golden.morning.has_value(), c.golden_morning);
        EXPECT_EQ(hours.golden.evening.has_value(), c.golden_evening);
        EXPECT_EQ(hours.blue.morning.has_value(), c.blue_morning);
        EXPECT_EQ(hours.blue.evening.has_value(), c.blue_evening);
        EXPECT_EQ(hours.golden.state, c.golden_state);
        EXPECT_EQ(hours.blue.state, c.blue_state);
    }
}

// By day an evening edge after midnight is the next date's setting
// crossing before its rising one: the evening's blue hour of Helsinki in
// June ends past the row, and the next row's early crossing is not its own.
TEST(PhotoHours, EndAnEveningPastMidnightByDay)
{
    const Edges today{0.10, -1, 0.12, 0.985, 0.18, 0.90, EventState::crosses};
    const Edges tomorrow{0.105, 0.004, 0.125, 0.986, 0.185, 0.901};
    const Edges after{0.11, 0.006, 0.13, 0.987, 0.19, 0.902};
    const std::vector<AltitudeCrossings> next = crossings(tomorrow);
    const std::vector<AltitudeCrossings> later = crossings(after);
    PhotoHours hours = photo_hours(crossings(today), &next);
    expect_span(hours.blue.evening, 0.985, 1.004);
    expect_span(hours.golden.evening, 0.90, 0.985);
    EXPECT_EQ(hours.blue.state, EventState::occurs);
    hours = photo_hours(next, &later);
    expect_span(hours.blue.morning, 0.105, 0.125);
    expect_span(hours.blue.evening, 0.986, 1.006);
    // Without the next date (the period's last, or by night) no half-span.
    hours = photo_hours(crossings(today));
    EXPECT_FALSE(hours.blue.evening);
    EXPECT_EQ(hours.blue.state, EventState::crosses);
}

// The edges are added to the asked altitudes, and only the asked ones are
// left to the figures once the hours are read.
TEST(PhotoHours, AddTheEdgesAndTakeThemBack)
{
    FigureRequest asked;
    asked.sun_altitudes_deg = {-12.5, 6};
    const FigureRequest widened = with_photo_hour_edges(asked);
    EXPECT_EQ(widened.sun_altitudes_deg, (std::vector<double>{-12.5, 6, -6, -4}));
    std::vector<ObserverFigures> figures(2);
    for (ObserverFigures& row : figures) {
        row.sun_altitudes = {{-12.5, 0.2, 0.8, EventState::occurs},
                             {6, 0.30, 0.70, EventState::occurs},
                             {-6, 0.26, 0.74, EventState::occurs},
                             {-4, 0.27, 0.73, EventState::occurs}};
    }
    TableRun run{};
    run.params.by_night = false;
    const std::vector<PhotoHours> hours = take_photo_hours(figures, asked, run, widened);
    ASSERT_EQ(hours.size(), 2u);
    expect_span(hours[0].golden.morning, 0.27, 0.30);
    expect_span(hours[1].blue.evening, 0.73, 0.74);
    for (const ObserverFigures& row : figures) {
        ASSERT_EQ(row.sun_altitudes.size(), 2u);
        EXPECT_EQ(row.sun_altitudes[0].altitude_deg, -12.5);
        EXPECT_EQ(row.sun_altitudes[1].altitude_deg, 6);
    }
}

}  // namespace velnor
