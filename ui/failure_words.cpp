#include "ui/failure_words.h"

#include "run/closest_names.h"
#include "tables/almanac_run.h"

namespace velnor {

namespace {

std::string zone_words(const std::string& opening, const RunFailure& failure)
{
    if (failure.suggestions.empty()) {
        return opening + " Give a name of the tz database, such as Europe/Berlin.";
    }
    return opening + " Did you mean " + alternatives_text(failure.suggestions) + "?";
}

std::string file_words(const char* what, const RunFailure& failure)
{
    // Another program's lock reads as "Resource temporarily unavailable".
    if (failure.error == std::errc::resource_unavailable_try_again) {
        return "The file " + failure.subject + " is locked by another program.";
    }
    return "The file " + failure.subject + " " + what + ": " + failure.error.message() + ".";
}

}  // namespace

std::string lookup_words(const LookupFailure& failure)
{
    std::string text = failure.source == LookupSource::zone_database ? "The time zone database" : "The place index";
    if (!failure.where.empty()) {
        text += " " + failure.where;
    }
    return text + " cannot be read: " + failure.reason + ".";
}

std::string failure_words(const RunFailure& failure)
{
    switch (failure.kind) {
    case RunFailureKind::place_unknown:
        return "No place called " + failure.subject +
               " is in the gazetteer. Give another spelling, the nearest town, or its latitude and longitude.";
    case RunFailureKind::place_not_in_qualifier:
        return "There is a " + failure.subject.substr(0, failure.subject.find(',')) +
               ", but not where the name after the comma says: it is in " +
               alternatives_text(failure.suggestions, "; ") + ". Name one of these after the comma.";
    case RunFailureKind::place_unclear:
        return "It is not clear which place " + failure.subject + " means: " +
               alternatives_text(failure.suggestions, "; ") + ". Give the town's name and its country.";
    case RunFailureKind::place_only_begun:
        return "No place is called " + failure.subject + ", but it begins the names of " +
               alternatives_text(failure.suggestions, "; ") + ". Give the whole name.";
    case RunFailureKind::zone_unknown:
        return zone_words("Unknown time zone " + failure.subject + ".", failure);
    case RunFailureKind::place_zone_unknown:
        return zone_words("The place's time zone " + failure.subject + " is unknown.", failure);
    case RunFailureKind::lookup_failed:
        return "The site cannot be looked up. " + lookup_words(failure.lookup);
    case RunFailureKind::library_failed:
    case RunFailureKind::period_refused:
        return "The table cannot be made: " + failure.reason + ".";
    case RunFailureKind::open_failed:
        return file_words("cannot be created", failure);
    case RunFailureKind::write_failed:
        return file_words("could not be written", failure);
    }
    return failure.reason;
}

std::string run_words(const std::optional<RunFailure>& failure)
{
    if (!failure) {
        return run_message(RunOutcome::done);
    }
    switch (failure->kind) {
    case RunFailureKind::open_failed:
        return run_message(RunOutcome::open_failed);
    case RunFailureKind::write_failed:
        return run_message(RunOutcome::write_failed);
    default:
        return failure_words(*failure);
    }
}

}  // namespace velnor
