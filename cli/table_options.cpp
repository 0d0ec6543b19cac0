#include "cli/table_options.h"

#include <filesystem>
#include <memory>
#include <thread>

#include <CLI/CLI.hpp>

#include "cli/ephemeris_option.h"
#include "cli/figure_options.h"
#include "cli/help_formatter.h"
#include "cli/horizon_options.h"
#include "cli/no_table_option.h"
#include "cli/option_text.h"
#include "cli/output_options.h"
#include "cli/period_options.h"
#include "cli/planet_option.h"
#include "cli/site_options.h"
#include "files/message_text.h"
#include "files/utf8_text.h"

namespace velnor {

namespace {

constexpr const char* kDescription = "Writes an almanac table (Moon, Sun and twilight times) for one site and\n"
                                     "one month or year.";

// Every line of the help fits 80 columns: the descriptions break their
// own lines, which the library indents under the option column.
constexpr const char* kFooter = "The site is given as on a map: latitude N or S, longitude W or E, and the\n"
                                "zone as the hours the local clock is ahead of Universal Time; or by a zone\n"
                                "name of the tz database, whose clocks show daylight saving; or by a place\n"
                                "of the offline gazetteer, which brings its zone's name.\n"
                                "\n"
                                "Examples:\n"
                                "  velnor-table --latitude 38.34416N --longitude 122.70638W --zone -8 \\\n"
                                "               --year 2001 --month 5\n"
                                "  velnor-table --latitude 33.86S --longitude 151.21E --zone +10 --year 2024 \\\n"
                                "               --whole-year --layout night -o sydney.txt\n"
                                "  velnor-table --latitude 38.34416N --longitude 122.70638W --zone -8 \\\n"
                                "               --year 2001 --whole-year --format csv -o 2001.csv \\\n"
                                "               --chart 2001.svg\n"
                                "  velnor-table --latitude 32.22N --longitude 110.97W --zone -7 --year 2027 \\\n"
                                "               --month 3 --layout night --format csv -o tucson.csv \\\n"
                                "               --sun-altitude golden-hour --phases tucson-phases.csv\n"
                                "  velnor-table --latitude 46.45N --longitude 6.6E --zone +1 --year 2027 \\\n"
                                "               --month 5 --format csv --figures solunar,moon-transit\n"
                                "  velnor-table --latitude 50.8N --longitude 1.1W --zone 0 --year 2027 \\\n"
                                "               --month 6 --elevation 30\n"
                                "  velnor-table --place Berlin --year 2027 --whole-year --format csv\n"
                                "  velnor-table --latitude 52.52N --longitude 13.40E --tz Europe/Berlin \\\n"
                                "               --year 2027 --month 3\n"
                                "  velnor-table --find-place Portsmouth\n"
                                "  velnor-table --place Berlin --year 2027 --whole-year --format ics \\\n"
                                "               -o berlin-2027.ics\n"
                                "  velnor-table --sites cities.csv --year 2027 --whole-year --format csv \\\n"
                                "               -o tables/ --jobs 2\n";

ParsedCommandLine find_place_command(const CLI::Option* find_place, int argc)
{
    ParsedCommandLine parsed;
    // The program's name and the option with its value: nothing else.
    constexpr int kFindPlaceArguments = 3;
    if (find_place->count() > 1 || argc > kFindPlaceArguments) {
        parsed.exit_code = kExitBadInput;
        parsed.error_text = std::string(kProgram) +
                            ": --find-place lists places and takes no other option: give --find-place NAME alone\n";
        return parsed;
    }
    parsed.find_place = option_value(find_place);
    return parsed;
}

constexpr std::string_view kExtensions[] = {"txt", "csv", "json", "ics"};

// The folder of -o or --chart with --sites, or the line refusing it.
std::optional<std::string> batch_folder(const CLI::Option* option, bool required, std::string& folder)
{
    if (option->results().empty()) {
        return required ? std::optional<std::string>("--sites needs -o DIR/: the folder each site's file goes to")
                        : std::nullopt;
    }
    folder = option_value(option);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return option->get_name() + " \"" + folder + "\" is not a folder: with --sites give an existing folder";
    }
    return std::nullopt;
}

// --sites FILE: the batch, or the line refusing it.
std::optional<std::string> read_batch(const CLI::Option* sites, const CLI::Option* jobs, const SiteOptions& site,
                                      const OutputOptions& output, const FigureOptions& figures, SiteBatch& batch)
{
    for (const CLI::Option* option : {site.latitude, site.longitude, site.zone, site.tz, site.place, figures.phases}) {
        if (!option->results().empty()) {
            return option->get_name() + " is not allowed with --sites: each line of the file gives its site";
        }
    }
    if (output.no_table->count() > 0) {
        return "--no-table is not allowed with --sites: the batch writes each site's table and lists it in "
               "index.csv; give one of the two";
    }
    batch.sites_file = option_value(sites);
    if (auto refused = batch_folder(output.output, true, batch.folder)) {
        return refused;
    }
    if (auto refused = batch_folder(output.chart, false, batch.chart_folder)) {
        return refused;
    }
    batch.jobs = std::max(1U, std::thread::hardware_concurrency());
    if (!jobs->results().empty()) {
        const std::optional<int> n = parse_whole(option_value(jobs));
        if (!n || *n < 1 || *n > kMaxJobs) {
            return bad_value("--jobs", option_value(jobs),
                             "a whole number of sites run at once, from 1 to " + std::to_string(kMaxJobs));
        }
        batch.jobs = static_cast<unsigned>(*n);
    }
    return std::nullopt;
}

// The option an argument belongs to, for a message about its value:
// "--place" for "--place=x", or the option before a separate value.
std::string option_of(int i, const char* const* argv, std::string_view& value)
{
    const std::string_view argument = argv[i];
    value = argument;
    if (argument.starts_with("--") && argument.find('=') != std::string_view::npos) {
        value = argument.substr(argument.find('=') + 1);
        return std::string(argument.substr(0, argument.find('=')));
    }
    if (i > 1 && argv[i - 1][0] == '-' && std::string_view(argv[i - 1]).find('=') == std::string_view::npos) {
        return argv[i - 1];
    }
    return "argument " + std::to_string(i);
}

// Every argument in turn (unreadable_argument).
std::optional<std::string> unreadable_arguments(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view value;
        const std::string option = option_of(i, argv, value);
        if (auto refused = unreadable_argument(option, argv[i], value)) {
            return refused;
        }
    }
    return std::nullopt;
}

ParsedCommandLine bad_input(const std::string& line)
{
    ParsedCommandLine parsed;
    parsed.exit_code = kExitBadInput;
    parsed.error_text = std::string(kProgram) + ": " + escape_control_chars(line) + "\n";
    return parsed;
}

}  // namespace

// Text that is not UTF-8 would be matched as something else (a Latin-1
// "K\xf6ln" cut at its bad byte reads as a prefix), and a huge value only
// costs memory: both are refused before anything reads them.
std::optional<std::string> unreadable_argument(std::string_view option, std::string_view argument,
                                               std::string_view value)
{
    if (first_invalid_utf8(argument) != std::string_view::npos) {
        return std::string(option) + " \"" + shown_value(value) + "\" is not UTF-8: give the text in UTF-8";
    }
    if (argument.size() > kMaxArgumentBytes) {
        return std::string(option) + " \"" + shown_value(value) + "\" is too long: give at most " +
               std::to_string(kMaxArgumentBytes) + " bytes";
    }
    return std::nullopt;
}

ParsedCommandLine parse_table_command_line(int argc, const char* const* argv)
{
    CLI::App app{kDescription, std::string(kProgram)};
    app.footer(kFooter);
    app.formatter(std::make_shared<WrappingFormatter>());
    app.set_version_flag("--version", std::string(kProgram) + " " + VELNOR_VERSION);
    // The values are taken as text and read by each group, so that every
    // message names the option, the value and what is allowed.
    const SiteOptions site = add_site_options(app);
    const PeriodOptions period = add_period_options(app);
    const OutputOptions output = add_output_options(app);
    const FigureOptions figures = add_figure_options(app);
    const HorizonOptions horizon = add_horizon_options(app);
    const CLI::Option* ephemeris = add_ephemeris_option(app);
    const CLI::Option* planets = add_planet_option(app);
    const CLI::Option* find_place = add_text_option(app, "--find-place",
                                                    "list the gazetteer's places of this name (name,\n"
                                                    "region, country, latitude, longitude, zone,\n"
                                                    "population), most populous first; alone")
                                        ->type_name("NAME");
    const CLI::Option* sites = add_text_option(app, "--sites",
                                               "a table for each site of this CSV file (columns\n"
                                               "name, and place or latitude and longitude, and\n"
                                               "tz or zone; longitude signed EAST positive or\n"
                                               "with E/W), each into its own file in the folder\n"
                                               "-o names (and its chart into --chart's), listed\n"
                                               "in index.csv there")
                                   ->type_name("FILE");
    const CLI::Option* jobs = add_text_option(app, "--jobs",
                                              "with --sites: how many sites run at once, 1\n"
                                              "to 1024 (default: the machine's hardware\n"
                                              "threads)")
                                  ->type_name("N");

    if (const auto refused = unreadable_arguments(argc, argv)) {
        // Already shown escaped: escaping it again would double the backslashes.
        ParsedCommandLine parsed;
        parsed.exit_code = kExitBadInput;
        parsed.error_text = std::string(kProgram) + ": " + *refused + "\n";
        return parsed;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        ParsedCommandLine parsed;
        parsed.out_text = app.help();
        return parsed;
    } catch (const CLI::CallForVersion& version) {
        ParsedCommandLine parsed;
        parsed.out_text = std::string(version.what()) + "\n";
        return parsed;
    } catch (const CLI::ParseError& error) {
        return bad_input(std::string(error.what()) + " (see --help)");
    }

    if (find_place->count() > 0) {
        return find_place_command(find_place, argc);
    }
    // Repeats first, then what is missing, then each value in turn: the
    // first fault met is the one reported.
    std::optional<std::string> refused =
        repeated_option({site.latitude, site.longitude, site.zone, site.tz, site.place, period.year, period.month,
                         output.layout, output.output, output.format, output.events, output.chart, output.no_table,
                         figures.sun_altitude, figures.figures, figures.phases, figures.positions, period.whole_year});
    if (!refused) {
        refused = repeated_option(
            {sites, jobs, horizon.elevation, horizon.pressure, horizon.temperature, ephemeris, planets});
    }
    if (!refused && sites->results().empty() && !jobs->results().empty()) {
        refused = "--jobs is allowed only with --sites";
    }
    TableRequest command;
    if (!refused && !sites->results().empty()) {
        SiteBatch batch;
        refused = read_batch(sites, jobs, site, output, figures, batch);
        refused = refused ? refused : missing_period_option(period);
        refused = refused ? refused : read_period_options(period, command.params);
        refused = refused ? refused : read_table_shape_options(output, command);
        refused = refused ? refused : read_figure_options(figures, command);
        refused = refused ? refused : read_horizon_options(horizon, command);
        refused = refused ? refused : read_ephemeris_option(ephemeris, command);
        refused = refused ? refused : read_planet_option(planets, command);
        if (refused) {
            return bad_input(*refused);
        }
        batch.extension = kExtensions[static_cast<std::size_t>(command.format)];
        batch.shared = command;
        batch.positions = given_value(figures.positions);
        ParsedCommandLine parsed;
        parsed.batch = batch;
        return parsed;
    }
    if (!refused) {
        refused = missing_site_option(given_site(site));
    }
    if (!refused) {
        refused = missing_period_option(period);
    }
    if (!refused) {
        refused = read_site_options(given_site(site), command);
    }
    if (!refused) {
        refused = read_period_options(period, command.params);
    }
    if (!refused) {
        refused = read_no_table(output, figures, command);
    }
    if (!refused) {
        refused = read_output_options(output, command);
    }
    if (!refused) {
        refused = read_figure_options(figures, command);
    }
    if (!refused) {
        refused = read_horizon_options(horizon, command);
    }
    if (!refused) {
        refused = read_ephemeris_option(ephemeris, command);
    }
    if (!refused) {
        refused = read_planet_option(planets, command);
    }
    if (refused) {
        return bad_input(*refused);
    }
    ParsedCommandLine parsed;
    parsed.command = command;
    return parsed;
}

}  // namespace velnor
