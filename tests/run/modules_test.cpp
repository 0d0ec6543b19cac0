#include "run/modules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "run/calendar_text.h"
#include "tests/support/build_paths.h"

namespace velnor {

namespace {

// 2027 in Unix seconds.
constexpr std::int64_t kYear2027Start = 1798761600;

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

}  // namespace

// The calendar module's text arrives whole through the one sink, its
// instants on the zone's clock.
TEST(Modules, GiveTheCalendarLibrarysText)
{
    const std::string calendar = calendar_text(berlin_calendar());
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR", 0), 0u);
    EXPECT_NE(calendar.find("DTSTART;TZID=Europe/Berlin:20270101T083000"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("DTSTART;TZID=Europe/Berlin:20270101T120000"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("DTEND;TZID=Europe/Berlin:20270101T140000"), std::string::npos) << calendar;
}

// Threads that ask the module at once, its first use included, each get
// what one thread alone gets: it is loaded once, and its calls take turns.
TEST(Modules, AnswerThreadsAtOnceAsOneThreadAlone)
{
    std::vector<std::string> calendars(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] { calendars[static_cast<std::size_t>(t)] = calendar_text(berlin_calendar()); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::string calendar_alone = calendar_text(berlin_calendar());
    for (const std::string& calendar : calendars) {
        EXPECT_EQ(calendar, calendar_alone);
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
