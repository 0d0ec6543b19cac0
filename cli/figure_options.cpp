#include "cli/figure_options.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

#include "cli/option_text.h"
#include "cli/output_target.h"
#include "formats/figure_fields.h"
#include "formats/position_table.h"
#include "tables/named_figures.h"
#include "tables/named_sun_altitudes.h"
#include "tables/sky_calendar.h"

namespace velnor {

namespace {

constexpr double kMaxAltitude = 90;

// Each altitude adds its crossings to every row; beyond a few the table
// is unreadable and the run only slow.
constexpr std::size_t kMaxSunAltitudes = 16;

constexpr const char* kAltitudesAllowed =
    "degrees -90 to 90, or golden-hour (+6) or blue-hour (-4), separated by commas, e.g. golden-hour,-12.5";

std::optional<double> parse_altitude(std::string_view text)
{
    for (const NamedSunAltitude& named : kNamedSunAltitudes) {
        if (equals_ignoring_case(text, named.name)) {
            return named.altitude_deg;
        }
    }
    const auto value = parse_number(text);
    if (!value || std::fabs(*value) > kMaxAltitude) {
        return std::nullopt;
    }
    return *value == 0 ? 0.0 : *value;  // -0 is the horizon too
}

std::optional<std::string> read_sun_altitudes(const CLI::Option* option, TableRequest& command)
{
    if (option->results().empty()) {
        return std::nullopt;
    }
    const std::string& text = option_value(option);
    const auto altitudes = parse_sun_altitudes(text);
    if (!altitudes) {
        return bad_value("--sun-altitude", text, kAltitudesAllowed);
    }
    if (altitudes->size() > kMaxSunAltitudes) {
        return bad_value("--sun-altitude", text, "at most " + std::to_string(kMaxSunAltitudes) + " altitudes");
    }
    for (auto it = altitudes->begin(); it != altitudes->end(); ++it) {
        if (std::find(altitudes->begin(), it, *it) != it) {
            return bad_value("--sun-altitude", text,
                             "each altitude once (" + sun_altitude_label(*it) + " is given twice)");
        }
    }
    if (command.format == TableFormat::text) {
        return "--sun-altitude \"" + text + "\" is not allowed with --format text: give --format csv, json or ics";
    }
    if (command.events && !command.events->has_sun_altitude(true) && !command.events->has_sun_altitude(false)) {
        return "--sun-altitude \"" + text + "\" is not allowed when --events keeps none of its crossings: add " +
               "sun_altitude_morning or sun_altitude_evening to --events";
    }
    command.figures.sun_altitudes_deg = *altitudes;
    return std::nullopt;
}

// Crossings chosen by --events need altitudes to cross.
std::optional<std::string> crossings_without_altitudes(const TableRequest& command)
{
    if (!command.events || !command.figures.sun_altitudes_deg.empty()) {
        return std::nullopt;
    }
    for (const bool morning : {true, false}) {
        if (command.events->has_sun_altitude(morning)) {
            return std::string("--events sun_altitude_") + (morning ? "morning" : "evening") +
                   " is not allowed without --sun-altitude: give the altitudes, e.g. --sun-altitude golden-hour";
        }
    }
    return std::nullopt;
}

std::optional<std::string> read_figures(const CLI::Option* option, TableRequest& command)
{
    if (option->results().empty()) {
        return std::nullopt;
    }
    const std::string& text = option_value(option);
    if (!parse_figure_names(text, command.figures)) {
        std::string allowed = "names separated by commas from";
        for (const std::string_view name : figure_names()) {
            allowed += " " + std::string(name);
        }
        return bad_value("--figures", text, allowed);
    }
    // A calendar holds instants: it takes the transits through --events
    // moon_transit, and has no row for the other figures.
    if (command.format == TableFormat::text || command.format == TableFormat::ics) {
        const char* format = command.format == TableFormat::text ? "text" : "ics";
        return "--figures \"" + text + "\" is not allowed with --format " + format + ": give --format csv or json";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_positions(const std::optional<std::string>& positions, TableRequest& command)
{
    if (!positions) {
        return std::nullopt;
    }
    const std::string& text = *positions;
    const std::optional<int> minutes = parse_whole(text);
    if (!minutes || *minutes < kLeastPositionStepMinutes || *minutes > kMostPositionStepMinutes) {
        return bad_value("--positions", text, "a whole number of minutes between rows, 1 to 240, e.g. 10");
    }
    if (command.format != TableFormat::csv && command.format != TableFormat::json) {
        return "--positions \"" + text + "\" is not allowed without --format csv or json: give --format csv or json";
    }
    const bool other = command.chart || command.phases || command.events ||
                       !command.figures.sun_altitudes_deg.empty() || command.figures.moon_transits ||
                       command.figures.moon_age || command.figures.moon_distance || command.figures.solunar ||
                       command.figures.seasons || command.figures.apsides || asks_sky_items(command.figures);
    if (other) {
        return "--positions \"" + text + "\" writes the positions alone: give it without --chart, --phases, " +
               "--events, --sun-altitude and --figures";
    }
    command.positions_step_minutes = *minutes;
    return std::nullopt;
}

namespace {

std::optional<std::string> read_phases(const CLI::Option* option, TableRequest& command)
{
    if (option->results().empty()) {
        return std::nullopt;
    }
    const std::string& path = option_value(option);
    if (command.format != TableFormat::csv) {
        return "--phases \"" + path + "\" is not allowed without --format csv: give --format csv (the JSON " +
               "lists the phases itself)";
    }
    if (path.empty()) {
        return "--phases \"\" is not allowed: give a file name, e.g. --phases 2027-phases.csv";
    }
    // Without a table (--no-table) only the chart can be on standard output already.
    const bool table_on_stdout = command.table && command.output.empty();
    if (path == kStandardOutput && (table_on_stdout || (command.chart && command.chart->empty()))) {
        return std::string("--phases \"-\" is not allowed while the ") + (table_on_stdout ? "table" : "chart") +
               " goes to standard output: give a file name";
    }
    if (command.table) {
        if (auto refused = output_target_refusal("--phases", path, {command.output, "table", "-o"}, STDOUT_FILENO)) {
            return refused;
        }
    }
    if (command.chart) {
        if (auto refused =
                output_target_refusal("--phases", path, {*command.chart, "chart", "--chart"}, STDOUT_FILENO)) {
            return refused;
        }
    }
    // The seasons and apsides --figures asks for fill the file whatever
    // --events keeps.
    if (command.events && !command.events->has_any_phase() && !command.figures.seasons && !command.figures.apsides &&
        !asks_sky_items(command.figures)) {
        return "--phases \"" + path +
               "\" is not allowed when --events keeps no phase: add new_moon, first_quarter, "
               "full_moon or last_quarter to --events";
    }
    command.phases = path == kStandardOutput ? std::string() : path;
    return std::nullopt;
}

// The CSV table has no room for phases: only --phases writes them.
std::optional<std::string> phases_without_file(const TableRequest& command)
{
    if (command.format != TableFormat::csv || command.phases || !command.events || !command.events->has_any_phase()) {
        return std::nullopt;
    }
    return "--events keeps phases, which --format csv writes only into --phases: give --phases FILE.csv, or "
           "--format json";
}

}  // namespace

FigureOptions add_figure_options(CLI::App& app)
{
    FigureOptions options{};
    options.sun_altitude = add_text_option(app, "--sun-altitude",
                                           "with csv, json, ics or pdf: add the morning and\n"
                                           "evening crossings of these altitudes of the\n"
                                           "Sun's centre, -90 to 90; golden-hour is +6,\n"
                                           "blue-hour -4; ics: as events (Golden hour\n"
                                           "begins...), e.g. --sun-altitude golden-hour")
                               ->type_name("DEG[,DEG...]");
    options.figures = add_text_option(app, "--figures",
                                      "with csv, json or pdf: add these figures to each\n"
                                      "row (pdf prints the times and numbers):\n"
                                      "moon-transit (the Moon's meridian passages and\n"
                                      "altitude), moon-age (days since new moon),\n"
                                      "moon-distance (km, diameter in arcminutes),\n"
                                      "solunar (major and minor periods); seasons\n"
                                      "(equinoxes, solstices) and apsides (perigees,\n"
                                      "apogees) join the principal phases, and so do\n"
                                      "lunar-eclipses, solar-eclipses (as seen here),\n"
                                      "meteor-showers (the major peaks, IMO list),\n"
                                      "supermoons (full moons within 360000 km) and\n"
                                      "milky-way-core (by night: the Galactic centre\n"
                                      "above --core-altitude in the moon-free dark),\n"
                                      "conjunctions (of the planets and the Moon,\n"
                                      "within --conjunction-separation), oppositions\n"
                                      "and elongations (Mercury's and Venus' greatest),\n"
                                      "which JSON details in sky_calendar")
                          ->type_name("NAME[,NAME...]");
    options.positions = add_text_option(app, "--positions",
                                        "with csv or json: instead of the table, the\n"
                                        "Sun's and the Moon's altitude and azimuth and\n"
                                        "the Moon's illumination every this many minutes\n"
                                        "(1 to 240) through the period")
                            ->type_name("MINUTES");
    options.phases = add_text_option(app, "--phases",
                                     "with csv or --no-table: also write the period's\n"
                                     "new moons, quarters and full moons\n"
                                     "(date,time,phase) into this CSV file,\n"
                                     "e.g. --phases 2027-phases.csv")
                         ->type_name("FILE.csv");
    options.core_altitude = add_text_option(app, "--core-altitude",
                                            "with milky-way-core (--figures or --events):\n"
                                            "the least altitude of the Milky Way's core,\n"
                                            "0 to 90 degrees (default 10)")
                                ->type_name("DEG");
    options.conjunction_separation = add_text_option(app, "--conjunction-separation",
                                                     "with conjunctions (--figures or --events): the\n"
                                                     "widest separation kept, 0 to 30 degrees\n"
                                                     "(default 5)")
                                         ->type_name("DEG");
    return options;
}

std::optional<std::vector<double>> parse_sun_altitudes(std::string_view text)
{
    std::vector<double> altitudes;
    for (;;) {
        const std::size_t comma = text.find(',');
        const auto altitude = parse_altitude(text.substr(0, comma));
        if (!altitude) {
            return std::nullopt;
        }
        altitudes.push_back(*altitude);
        if (comma == std::string_view::npos) {
            return altitudes;
        }
        text.remove_prefix(comma + 1);
    }
}

const std::vector<std::string_view>& figure_names()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const NamedFigure& figure : kNamedFigures) {
            out.push_back(figure.name);
        }
        return out;
    }();
    return names;
}

bool parse_figure_names(std::string_view text, FigureRequest& request)
{
    FigureRequest marked = request;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto* figure = std::find_if(std::begin(kNamedFigures), std::end(kNamedFigures),
                                          [&](const NamedFigure& f) { return equals_ignoring_case(item, f.name); });
        if (figure == std::end(kNamedFigures)) {
            return false;
        }
        marked.*(figure->asked) = true;
        if (comma == std::string_view::npos) {
            request = marked;
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

namespace {

// The sky's events' options: the core's windows lie in the night's dark,
// above --core-altitude; conjunctions within --conjunction-separation; a
// CSV table lists the events only in its --phases file.
// A sky event's angle option: degrees from 0 to `most` into `target`,
// refused when not a number in range or when the events it shapes
// (`asked`, named by `without`) are not asked.
struct AngleOption {
    const CLI::Option* option;
    const char* name;
    double most;
    const char* example;
    bool asked;
    const char* without;
    double& target;
};

std::optional<std::string> read_angle_option(const AngleOption& a)
{
    if (a.option->results().empty()) {
        return std::nullopt;
    }
    const std::string& text = option_value(a.option);
    const auto value = parse_number(text);
    if (!value || *value < 0 || *value > a.most) {
        return bad_value(a.name, text, std::string(a.example));
    }
    if (!a.asked) {
        return std::string(a.name) + " \"" + text + "\" is not allowed without " + a.without;
    }
    a.target = *value;
    return std::nullopt;
}

std::optional<std::string> read_sky_items(const FigureOptions& options, TableRequest& command)
{
    constexpr double kWidestSeparation = 30;
    FigureRequest& f = command.figures;
    for (const AngleOption& a :
         {AngleOption{options.core_altitude, "--core-altitude", kMaxAltitude, "degrees 0 to 90, e.g. 15",
                      f.milky_way_core,
                      "the Milky Way's core: give --figures milky-way-core or --events milky_way_core",
                      f.core_altitude_deg},
          AngleOption{options.conjunction_separation, "--conjunction-separation", kWidestSeparation,
                      "degrees 0 to 30, e.g. 2", f.conjunctions,
                      "conjunctions: give --figures conjunctions or --events conjunction",
                      f.conjunction_separation_deg}}) {
        if (auto refused = read_angle_option(a)) {
            return refused;
        }
    }
    // A CSV table has no room for them: only the --phases file lists them.
    if (command.format == TableFormat::csv && command.table && !command.phases && asks_sky_items(command.figures)) {
        return std::string("the sky's events (eclipses, the Milky Way's core, meteor showers, supermoons, the ") +
               "planets' events) are written by --format csv only into --phases: give --phases FILE.csv, or " +
               "--format json or ics";
    }
    if (command.figures.milky_way_core && !command.params.by_night) {
        return std::string("the Milky Way's core is not allowed by day: its windows lie in the night's moon-free ") +
               "dark, give --layout night";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_figure_options(const FigureOptions& options, TableRequest& command)
{
    if (command.events) {
        ask_event_figures(*command.events, command.figures);
    }
    // The sky's events chosen by --events are found as --figures finds them.
    if (command.events) {
        FigureRequest& f = command.figures;
        f.lunar_eclipses = f.lunar_eclipses || command.events->has(SkyItemKind::lunar_eclipse);
        f.solar_eclipses = f.solar_eclipses || command.events->has(SkyItemKind::solar_eclipse);
        f.milky_way_core = f.milky_way_core || command.events->has(SkyItemKind::milky_way_core);
        f.meteor_showers = f.meteor_showers || command.events->has(SkyItemKind::meteor_shower);
        f.supermoons = f.supermoons || command.events->has(SkyItemKind::supermoon);
        f.conjunctions = f.conjunctions || command.events->has(SkyItemKind::conjunction);
        f.oppositions = f.oppositions || command.events->has(SkyItemKind::opposition);
        f.elongations = f.elongations || command.events->has(SkyItemKind::elongation);
    }
    if (auto refused = read_sun_altitudes(options.sun_altitude, command)) {
        return refused;
    }
    if (auto refused = read_figures(options.figures, command)) {
        return refused;
    }
    if (auto refused = crossings_without_altitudes(command)) {
        return refused;
    }
    if (auto refused = read_phases(options.phases, command)) {
        return refused;
    }
    if (auto refused = phases_without_file(command)) {
        return refused;
    }
    if (auto refused = read_sky_items(options, command)) {
        return refused;
    }
    return read_positions(given_value(options.positions), command);
}

}  // namespace velnor
