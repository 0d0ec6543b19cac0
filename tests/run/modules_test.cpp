#include "run/modules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "places/place_index.h"
#include "run/calendar_text.h"
#include "run/system_lookups.h"
#include "tests/support/build_paths.h"
#include "zones/zone_database.h"

namespace velnor {

namespace {

// 2027 in Unix seconds: a spring and an autumn change in Berlin.
constexpr std::int64_t kYear2027Start = 1798761600;
constexpr std::int64_t kYear2027End = 1830297600;

constexpr int kThreads = 8;

// A calendar of one instant and one span, in a zone libical knows.
CalendarFile berlin_calendar()
{
    CalendarFile file{"Europe/Berlin", kYear2027Start, {}};
    file.events.push_back({"a@velnor", "Sunrise", "", kYear2027Start + 27000, kYear2027Start + 30600, false, {}});
    file.events.push_back({"b@velnor", "Solunar major", "Two hours", kYear2027Start + 39600, kYear2027Start + 43200,
                           false, CalendarEvent::End{kYear2027Start + 46800, kYear2027Start + 50400, false}});
    return file;
}

bool same_clock(const ZoneClock& a, const ZoneClock& b)
{
    if (a.name != b.name || a.changes.size() != b.changes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.changes.size(); ++i) {
        if (a.changes[i].utc_seconds != b.changes[i].utc_seconds ||
            a.changes[i].offset_seconds != b.changes[i].offset_seconds ||
            a.changes[i].save_seconds != b.changes[i].save_seconds) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> place_names(const std::vector<Place>& places)
{
    std::vector<std::string> names;
    for (const Place& p : places) {
        names.push_back(p.name + "|" + p.country_code + "|" + p.zone + "|" + std::to_string(p.latitude));
    }
    return names;
}

}  // namespace

// The lookups give what the tz database and the place index the build made
// give when read directly, and the calendar module's text arrives whole
// through the one sink.
TEST(Modules, GiveWhatTheirLibrariesGive)
{
    SystemLookups lookups;
    const std::optional<ZoneClock> direct = zone_clock("Europe/Berlin", kYear2027Start, kYear2027End);
    const std::optional<ZoneClock> through = lookups.zone_clock("Europe/Berlin", kYear2027Start, kYear2027End);
    ASSERT_TRUE(direct && through);
    EXPECT_TRUE(same_clock(*direct, *through));
    EXPECT_GE(through->changes.size(), 2u);

    // A link answers with its zone's own name.
    const std::optional<ZoneClock> link = lookups.zone_clock("Europe/Busingen", kYear2027Start, kYear2027End);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->name, zone_clock("Europe/Busingen", kYear2027Start, kYear2027End)->name);
    EXPECT_FALSE(lookups.zone_clock("Europe/Atlantis", kYear2027Start, kYear2027End));

    EXPECT_EQ(lookups.zone_names(), zone_names());

    const PlaceIndex::Opened index = PlaceIndex::open((build_folder() / "lib/velnor/velnor-places.index").string());
    ASSERT_TRUE(index.index) << index.reason;
    for (const char* query : {"Tromso", "Zürich", "Springfield", "no such place at all"}) {
        EXPECT_EQ(place_names(lookups.find_places(query)), place_names(index.index->find(query))) << query;
    }

    const std::string calendar = calendar_text(berlin_calendar());
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR", 0), 0u);
    EXPECT_NE(calendar.find("DTSTART;TZID=Europe/Berlin:20270101T083000"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("DTSTART;TZID=Europe/Berlin:20270101T120000"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("DTEND;TZID=Europe/Berlin:20270101T140000"), std::string::npos) << calendar;
}

// Threads that ask every lookup and the module at once, the first use of
// each included, each get what one thread alone gets: the index is opened
// once, the module loaded once, and the calendar takes turns.
TEST(Modules, AnswerThreadsAtOnceAsOneThreadAlone)
{
    SystemLookups lookups;
    std::vector<std::string> zone_names_seen(kThreads);
    std::vector<std::string> places_seen(kThreads);
    std::vector<std::string> calendars(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const auto i = static_cast<std::size_t>(t);
            zone_names_seen[i] = lookups.zone_clock("Australia/Sydney", kYear2027Start, kYear2027End)->name;
            places_seen[i] = place_names(lookups.find_places("Sydney")).front();
            calendars[i] = calendar_text(berlin_calendar());
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::string calendar_alone = calendar_text(berlin_calendar());
    const std::string place_alone = place_names(lookups.find_places("Sydney")).front();
    for (std::size_t i = 0; i < calendars.size(); ++i) {
        EXPECT_EQ(zone_names_seen[i], "Australia/Sydney");
        EXPECT_EQ(places_seen[i], place_alone);
        EXPECT_EQ(calendars[i], calendar_alone);
    }
    EXPECT_EQ(&loaded_module(Module::calendar), &loaded_module(Module::calendar));
}

// A module's file that cannot be loaded, or that lacks the function asked
// for, is an error that names it.
TEST(Modules, NameWhatTheyCannotLoad)
{
    try {
        LoadedModule missing((build_folder() / "lib/velnor/no-such-module.so").string());
        ADD_FAILURE() << "a missing module was loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-module.so"), std::string::npos) << error.what();
    }
    try {
        module_function<void (*)()>(Module::calendar, "velnor_no_such_function");
        ADD_FAILURE() << "a missing function was found";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("velnor_no_such_function"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("velnor-calendar.so"), std::string::npos) << error.what();
    }
}

}  // namespace velnor
