#pragma once

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "run/lookup.h"

namespace velnor {

// Why a run made no table, as a value. The words are chosen where it is
// shown: one line of standard error for velnor-table, a sentence in a box
// for the window.

enum class RunFailureKind {
    place_unknown,       // `subject`, a place's name, is not in the gazetteer
    place_only_begun,    // `subject` only begins the names of places, `suggestions`
    place_not_in_qualifier,  // `subject`'s name is known, but not where its qualifier says: the
                             // regions and countries it is in are `suggestions`
    place_unclear,       // `subject` matches only loosely, and no candidate clearly: `suggestions`
    zone_unknown,        // `subject` is not a zone of the tz database
    place_zone_unknown,  // the same for the zone a place names itself
    lookup_failed,       // the site could not be looked up at all: `lookup`
    library_failed,      // a library the run loads failed: `reason`
    period_refused,      // the format cannot hold the period asked for: `reason`
    open_failed,         // the file `subject` could not be opened: `error`
    write_failed,        // the file `subject` could not be written: `error`
};

struct RunFailure {
    RunFailureKind kind = RunFailureKind::lookup_failed;
    // The name or the file the failure concerns; a file's is empty for
    // standard output.
    std::string subject;
    // For an unknown zone: the closest known names, closest first.
    std::vector<std::string> suggestions;
    // The system's reason of a file's failure; resource_unavailable_try_again
    // when another program holds the file's lock.
    std::error_code error;
    // A library's own words.
    std::string reason;
    // What a lookup could not read, where and why.
    LookupFailure lookup;
};

// A name that is not known (place_unknown, place_only_begun,
// place_not_in_qualifier, place_unclear, zone_unknown, place_zone_unknown),
// with the closest known ones.
inline RunFailure unknown_name_failure(RunFailureKind kind, std::string name, std::vector<std::string> suggestions = {})
{
    RunFailure failure;
    failure.kind = kind;
    failure.subject = std::move(name);
    failure.suggestions = std::move(suggestions);
    return failure;
}

// A file that failed (open_failed, write_failed) and the system's reason.
inline RunFailure file_failure(RunFailureKind kind, std::string path, std::error_code error)
{
    RunFailure failure;
    failure.kind = kind;
    failure.subject = std::move(path);
    failure.error = error;
    return failure;
}

// A library that failed (library_failed), or a period the format cannot
// hold (period_refused), in its own words.
inline RunFailure reason_failure(RunFailureKind kind, std::string reason)
{
    RunFailure failure;
    failure.kind = kind;
    failure.reason = std::move(reason);
    return failure;
}

// A lookup that could not be made at all (lookup_failed).
inline RunFailure lookup_failure(LookupFailure lookup)
{
    RunFailure failure;
    failure.kind = RunFailureKind::lookup_failed;
    failure.lookup = std::move(lookup);
    return failure;
}

}  // namespace velnor
