#include "run/modules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "run/calendar_text.h"
#include "run/pdf_text.h"
#include "tests/support/build_paths.h"
#include "zones/zone_database.h"

namespace velnor {

namespace {

// 2027 in Unix seconds.
constexpr std::int64_t kYear2027Start = 1798761600;
constexpr std::int64_t kYear2027End = 1830297600;

constexpr int kThreads = 8;

std::size_t count_of(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// A calendar of one instant and one span, in Berlin's clock of 2027.
CalendarFile berlin_calendar()
{
    const std::optional<ZoneClock> clock = zone_clock("Europe/Berlin", kYear2027Start, kYear2027End);
    CalendarFile file{"Europe/Berlin",
                      zone_onsets(*clock, kYear2027Start, kYear2027End),
                      kYear2027Start,
                      {},
                      "Berlin, Germany",
                      52.52,
                      13.405,
                      30};
    file.events.push_back({"a@velnor", "Sunrise", "", kYear2027Start + 27000, kYear2027Start + 30600, false, {}});
    file.events.push_back({"b@velnor", "Solunar major", "Two hours", kYear2027Start + 39600, kYear2027Start + 43200,
                           false, CalendarEvent::End{kYear2027Start + 46800, kYear2027Start + 50400, false}});
    return file;
}

// Two A4 pages of every kind of mark.
PageDrawing two_pages()
{
    PageDrawing drawing{paper_size(Paper::a4), {}};
    for (int page = 0; page < 2; ++page) {
        PageMark sheet;
        sheet.kind = MarkKind::page;
        drawing.marks.push_back(sheet);
        drawing.marks.push_back(text_mark(36, 36, 200, "Sunrise 07:41:24 \u00b0", MarkFont::mono, 9));
        drawing.marks.push_back(rect_mark(36, 60, 100, 20, MarkColour{1, 0.9, 0.8}, MarkColour{0, 0, 0}, 0.5));
        drawing.marks.push_back(line_mark(36, 90, 300, 90, MarkColour{0, 0, 0}, 1));
        append_moon_disc(drawing.marks, 100, 120, 8, 0.3, true, 0.5);
    }
    return drawing;
}

}  // namespace

// The printing module's document arrives whole through the one sink, in
// bytes alone (a PDF holds NULs and high bytes), the same each time.
TEST(Modules, GiveThePrintingLibrarysDocument)
{
    const std::string pdf = pdf_text(two_pages(), "Two pages");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("DejaVuSansMono"), std::string::npos);
    EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos);
    EXPECT_EQ(pdf, pdf_text(two_pages(), "Two pages"));
    std::vector<std::string> documents(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] { documents[static_cast<std::size_t>(t)] = pdf_text(two_pages(), "Two pages"); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& document : documents) {
        EXPECT_EQ(document, pdf);
    }
}

// The calendar module's text arrives whole through the one sink, its
// instants on the zone's clock.
TEST(Modules, GiveTheCalendarLibrarysText)
{
    const std::string calendar = calendar_text(berlin_calendar());
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR", 0), 0u);
    EXPECT_NE(calendar.find("DTSTART;TZID=Europe/Berlin:20270101T083000"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("DTSTART;TZID=Europe/Berlin:20270101T120000"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("DTEND;TZID=Europe/Berlin:20270101T140000"), std::string::npos) << calendar;
    // Each entry says where it is and reminds half an hour before.
    for (const char* line : {"LOCATION:Berlin\\, Germany\r\n", "GEO:52.520000;13.405000\r\n",
                             "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\n"}) {
        EXPECT_EQ(count_of(calendar, line), 2u) << line << "\n" << calendar;
    }
    // The zone's clock from its own changes: winter time in force at the
    // start, then both of 2027's changes on the clocks they end.
    for (const char* line : {"BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n", "DTSTART:20270101T010000",
                             "DTSTART:20270328T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200",
                             "DTSTART:20271031T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100"}) {
        EXPECT_NE(calendar.find(line), std::string::npos) << line << "\n" << calendar;
    }
}

// The VTIMEZONE holds exactly the onsets it is given: one sub-component
// per pair of offsets and kind, later onsets of a pair as its RDATEs, each
// on the clock it ends; an onset whose clock time falls after 3000 is left
// out. An event's clock time after 3000 goes in UTC when its instant can;
// an instant after 3000 is refused, and so is a zone without onsets.
TEST(Modules, WriteTheZoneFromItsOnsets)
{
    constexpr std::int32_t kHour = 3600;
    constexpr std::int64_t kSpring2027 = 1806195600;     // 2027-03-28 01:00 UT
    constexpr std::int64_t kAutumn2027 = 1824944400;     // 2027-10-31 01:00 UT
    constexpr std::int64_t kSpring2028 = 1837645200;     // 2028-03-26 01:00 UT
    constexpr std::int64_t kLastHalfHour = 32535214200;  // 3000-12-31 23:30 UT
    CalendarFile file{"Test/Zone",
                      {{kYear2027Start, kHour, kHour, false},
                       {kSpring2027, kHour, 2 * kHour, true},
                       {kAutumn2027, 2 * kHour, kHour, false},
                       {kSpring2028, kHour, 2 * kHour, true},
                       {kLastHalfHour, 2 * kHour, kHour, false}},
                      kYear2027Start,
                      {},
                      "Test",
                      0,
                      0,
                      std::nullopt};
    file.events.push_back({"a@velnor", "Last", "", kLastHalfHour, kLastHalfHour + 2 * kHour, false, {}});
    const std::string calendar = calendar_text(file);
    const std::string daylight = "BEGIN:DAYLIGHT\r\nDTSTART:20270328T020000\r\nTZOFFSETFROM:+0100\r\n"
                                 "TZOFFSETTO:+0200\r\nRDATE:20280326T020000\r\nEND:DAYLIGHT\r\n";
    const std::string autumn = "BEGIN:STANDARD\r\nDTSTART:20271031T030000\r\nTZOFFSETFROM:+0200\r\n"
                               "TZOFFSETTO:+0100\r\nEND:STANDARD\r\n";
    EXPECT_NE(calendar.find("TZID:Test/Zone\r\nBEGIN:STANDARD\r\nDTSTART:20270101T010000\r\nTZOFFSETFROM:+0100\r\n"
                            "TZOFFSETTO:+0100\r\nEND:STANDARD\r\n" +
                            daylight + autumn + "END:VTIMEZONE"),
              std::string::npos)
        << calendar;
    EXPECT_EQ(calendar.find("3001"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("DTSTART:30001231T233000Z"), std::string::npos) << calendar;

    file.events.front().utc_seconds += kHour;
    EXPECT_THROW(calendar_text(file), std::runtime_error);
    file.events.clear();
    file.zone_onsets.clear();
    EXPECT_THROW(calendar_text(file), std::runtime_error);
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
