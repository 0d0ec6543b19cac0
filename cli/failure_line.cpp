#include "cli/failure_line.h"

#include "cli/exit_codes.h"
#include "files/message_text.h"
#include "run/closest_names.h"
#include "tables/almanac_run.h"

namespace velnor {

namespace {

// The names and paths come from the command line or a sites file: their
// control characters are shown escaped.
std::string words(const std::string& text)
{
    return escape_control_chars(text);
}

std::string suggestion_text(const std::vector<std::string>& names)
{
    if (names.empty()) {
        return "give a name of the tz database, as Europe/Berlin";
    }
    return "did you mean " + alternatives_text(names) + "?";
}

std::string file_reason(RunOutcome outcome, const RunFailure& failure)
{
    // A lock held by another run or program reads as "Resource temporarily
    // unavailable", which would not tell the user what happened.
    const std::string reason = failure.error == std::errc::resource_unavailable_try_again
                                   ? "the file is locked by another program"
                                   : failure.error.message();
    const std::string where = failure.subject.empty() ? "standard output" : failure.subject;
    return std::string(run_message(outcome)) + ": " + escape_control_chars(where) + ": " + reason;
}

}  // namespace

std::string lookup_reason(const LookupFailure& failure)
{
    std::string text = failure.source == LookupSource::zone_database ? "the tz database" : "the place index";
    if (!failure.where.empty()) {
        text += " " + failure.where;
    }
    return words(text + ": " + failure.reason);
}

std::string failure_reason(const RunFailure& failure)
{
    switch (failure.kind) {
    case RunFailureKind::place_unknown:
        return words("--place \"" + failure.subject +
                     "\" is not in the gazetteer: give another spelling or the nearest town, "
                     "or --latitude and --longitude");
    case RunFailureKind::place_not_in_qualifier:
        return words("--place \"" + failure.subject + "\": there is a " +
                     failure.subject.substr(0, failure.subject.find(',')) +
                     ", but not where the words after the comma say: give one of " +
                     alternatives_text(failure.suggestions, "; ") + " after the comma");
    case RunFailureKind::place_unclear:
        return words("--place \"" + failure.subject + "\" matches no place clearly: give the town and its country, as " +
                     alternatives_text(failure.suggestions, "; "));
    case RunFailureKind::place_only_begun:
        return words("--place \"" + failure.subject + "\" only begins the names of places: did you mean " +
                     alternatives_text(failure.suggestions, "; ") + "? Give the whole name; --find-place \"" +
                     failure.subject + "\" lists them");
    case RunFailureKind::zone_unknown:
    case RunFailureKind::place_zone_unknown: {
        const std::string option = failure.kind == RunFailureKind::zone_unknown ? "--tz" : "--place's zone";
        return words(option + " \"" + failure.subject +
                     "\" is not a zone of the tz database: " + suggestion_text(failure.suggestions));
    }
    case RunFailureKind::lookup_failed:
        return "cannot look the site up: " + lookup_reason(failure.lookup);
    case RunFailureKind::library_failed:
    case RunFailureKind::period_refused:
        return words(failure.reason);
    case RunFailureKind::open_failed:
        return file_reason(RunOutcome::open_failed, failure);
    case RunFailureKind::write_failed:
        return file_reason(RunOutcome::write_failed, failure);
    }
    return words(failure.reason);
}

std::string failure_line(const RunFailure& failure)
{
    return std::string(kProgram) + ": " + failure_reason(failure) + "\n";
}

int failure_exit_code(const RunFailure& failure)
{
    const bool unknown_name =
        failure.kind == RunFailureKind::place_unknown || failure.kind == RunFailureKind::place_only_begun ||
        failure.kind == RunFailureKind::place_not_in_qualifier || failure.kind == RunFailureKind::place_unclear ||
        failure.kind == RunFailureKind::zone_unknown || failure.kind == RunFailureKind::place_zone_unknown;
    return unknown_name || failure.kind == RunFailureKind::period_refused ? kExitBadInput : kExitFileError;
}

}  // namespace velnor
