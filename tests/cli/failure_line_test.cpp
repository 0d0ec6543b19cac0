// A failed run's value in velnor-table's words: one line of standard error
// per kind, naming the option the name came from, and the exit status.

#include "cli/failure_line.h"
#include "cli/table_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velnor {

TEST(FailureLine, SaysEachKindInOneLineNamingTheOption)
{
    const std::string enoent = std::strerror(ENOENT);
    struct Case {
        const char* name;
        RunFailure failure;
        std::string line;
        int exit_code;
    };
    const Case cases[] = {
        {"place unknown", unknown_name_failure(RunFailureKind::place_unknown, "Xyzzy"),
         "velnor-table: --place \"Xyzzy\" is not in the gazetteer: give another spelling or the nearest town, or "
         "--latitude and --longitude\n",
         kExitBadInput},
        {"place's name known, not where its qualifier says",
         unknown_name_failure(RunFailureKind::place_not_in_qualifier, "Salvador, Bahai",
                              {"Estado de Bahia, Brazil", "San Salvador, El Salvador"}),
         "velnor-table: --place \"Salvador, Bahai\": there is a Salvador, but not where the words after the comma "
         "say: give one of Estado de Bahia, Brazil or San Salvador, El Salvador after the comma\n",
         kExitBadInput},
        {"place matched loosely, no candidate clearly",
         unknown_name_failure(RunFailureKind::place_unclear, "Georgia", {"Atlanta, Georgia, United States", "Tbilisi, Georgia"}),
         "velnor-table: --place \"Georgia\" matches no place clearly: give the town and its country, as Atlanta, "
         "Georgia, United States or Tbilisi, Georgia\n",
         kExitBadInput},
        {"zone unknown, three names",
         unknown_name_failure(RunFailureKind::zone_unknown, "Europe/Ber", {"A/B", "C/D", "E/F"}),
         "velnor-table: --tz \"Europe/Ber\" is not a zone of the tz database: did you mean A/B, C/D or E/F?\n",
         kExitBadInput},
        {"place's zone unknown, no name", unknown_name_failure(RunFailureKind::place_zone_unknown, "Mars/Base"),
         "velnor-table: --place's zone \"Mars/Base\" is not a zone of the tz database: give a name of the tz "
         "database, as Europe/Berlin\n",
         kExitBadInput},
        {"lookup failed, control characters escaped",
         lookup_failure({LookupSource::place_index, "/x/lib\tvelnor/velnor-places.index", enoent}),
         "velnor-table: cannot look the site up: the place index /x/lib\\tvelnor/velnor-places.index: " + enoent + "\n",
         kExitFileError},
        {"lookup failed, the reader naming the file",
         lookup_failure({LookupSource::zone_database, "", "the zone file /z/Europe/Berlin is damaged: cut short"}),
         "velnor-table: cannot look the site up: the tz database: the zone file /z/Europe/Berlin is damaged: cut "
         "short\n",
         kExitFileError},
        {"library failed, control characters escaped", reason_failure(RunFailureKind::library_failed, "no zone A\nB"),
         "velnor-table: no zone A\\nB\n", kExitFileError},
        // A period the calendar cannot hold is input refused, not a file error.
        {"period refused", reason_failure(RunFailureKind::period_refused, "no date after 3000"),
         "velnor-table: no date after 3000\n", kExitBadInput},
        {"file not opened",
         file_failure(RunFailureKind::open_failed, "/x/t\tcsv",
                      std::make_error_code(std::errc::no_such_file_or_directory)),
         "velnor-table: Couldn't open outfile: /x/t\\tcsv: " + enoent + "\n", kExitFileError},
        {"file locked",
         file_failure(RunFailureKind::open_failed, "t.csv",
                      std::make_error_code(std::errc::resource_unavailable_try_again)),
         "velnor-table: Couldn't open outfile: t.csv: the file is locked by another program\n", kExitFileError},
        {"standard output not written",
         file_failure(RunFailureKind::write_failed, "", std::make_error_code(std::errc::no_such_file_or_directory)),
         "velnor-table: File write error: standard output: " + enoent + "\n", kExitFileError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure_line(c.failure), c.line) << c.name;
        EXPECT_EQ(failure_exit_code(c.failure), c.exit_code) << c.name;
    }
}

}  // namespace velnor
