#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dates/zone_clock.h"
#include "engine/astro.h"
#include "formats/almanac_pages.h"
#include "formats/event_selection.h"
#include "tables/almanac_run.h"
#include "tables/observer_figures.h"

namespace velnor {

// How the table is written: the text table (CR LF, the window's file), or
// the same rows as CSV or JSON (LF, dated clock times), or the events as
// an iCalendar file (RFC 5545, CR LF), or the printed almanac (PDF).
enum class TableFormat { text, csv, json, ics, pdf };

// The longest a calendar's reminder comes before its event: a day.
inline constexpr int kMaxRemindMinutes = 1440;

// One table to make, and perhaps its chart.
struct TableRequest {
    RunParameters params{};
    std::string output;  // the file; empty for standard output
    // false for the chart or the phases alone: no table is made, and
    // `output` is not used.
    bool table = true;
    // Called once while the text table is written, after its heading lines
    // and before the layout's own: the window shows its fields again then,
    // and not when a heading line could not be written. Empty for none.
    std::function<void()> after_heading;
    // The observer the run asks, not owned: the window's, which lives as
    // long as its dialog and keeps the site and the last date a run gave
    // it. nullptr: the run asks one of its own.
    astro* observer = nullptr;
    TableFormat format = TableFormat::text;
    // The sheet the PDF is printed on (--paper).
    Paper paper = Paper::a4;
    // The SVG chart's file; "" for standard output (only when the table goes
    // to a file); nullopt for no chart.
    std::optional<std::string> chart;
    // The Sun altitudes CSV and JSON add to each row (--sun-altitude).
    FigureRequest figures;
    // --ephemeris precise: the ten events found on the precise ephemeris
    // (topocentric_events.h) instead of by the observer.
    bool precise_events = false;
    // --events: which events CSV, JSON and the calendar keep; nullopt for
    // all of them (the calendar: sunrise and sunset).
    std::optional<EventSelection> events;
    // --remind: the calendar's reminder before each event, minutes
    // (0 to kMaxRemindMinutes); nullopt for none.
    std::optional<int> remind_minutes;
    // --positions: the minutes between the rows of the Sun's and the
    // Moon's places, written instead of the table; nullopt for the table.
    std::optional<int> positions_step_minutes;
    // The principal phases' CSV file (--phases, with csv only); "" for
    // standard output; nullopt for none.
    std::optional<std::string> phases;
    // What the site asks to look up before the run: --place's text, and
    // --tz's zone name (a place's own zone when neither --tz nor --zone is
    // given); zone_given is set by --zone.
    std::optional<std::string> place_query;
    std::optional<std::string> zone_name;
    bool zone_given = false;
    // What the lookups found (resolve_site): the named zone's clocks
    // through the period, and the place's name for the outputs.
    std::optional<ZoneClock> zone_clock;
    std::string place_name;
};

}  // namespace velnor
