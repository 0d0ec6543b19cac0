// zone_calendar_tool FOLDER [NAME...]: for each zone (every zone of the
// database when no name is given) a calendar without events whose
// VTIMEZONE covers 1000-3000, written to FOLDER/N.ics, and a line "N NAME"
// on stdout. One process for all zones: vtimezone_check.py reads them back.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "formats/calendar_events.h"
#include "run/calendar_text.h"
#include "zones/zone_database.h"

namespace {

// 1000-01-01 and 3001-01-01 00:00 UT in Unix seconds: the tool's years.
constexpr std::int64_t kFirstYearStart = -30610224000;
constexpr std::int64_t kAfterLastYear = 32535216000;

}  // namespace

int main(int argc, char** argv)
{
    using namespace velnor;
    if (argc < 2) {
        std::cerr << "usage: zone_calendar_tool FOLDER [NAME...]\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::string> names(argv + 2, argv + argc);
    try {
        if (names.empty()) {
            names = zone_names();
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::optional<ZoneClock> clock = zone_clock(names[i], kFirstYearStart, kAfterLastYear);
            if (!clock) {
                std::cerr << "no zone " << names[i] << "\n";
                return 1;
            }
            CalendarFile file;
            file.zone_name = names[i];
            file.zone_onsets = zone_onsets(*clock, kFirstYearStart, kAfterLastYear);
            std::ofstream out(folder + "/" + std::to_string(i) + ".ics", std::ios::binary);
            out << calendar_text(file);
            if (!out.flush()) {
                std::cerr << "cannot write in " << folder << "\n";
                return 1;
            }
            std::cout << i << ' ' << names[i] << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
