#pragma once

#include <optional>
#include <string>

#include "run/run_failure.h"

namespace velnor {

// What the window says when a run fails: a sentence or two for a message
// box, without option names. "Unknown time zone Europe/Lisbn. Did you mean
// Europe/Lisbon?"; "The file /tmp/t.csv cannot be created: Permission
// denied."; "The file /tmp/t.csv is locked by another program."
std::string failure_words(const RunFailure& failure);

// A lookup that could not be made, as a sentence: "The place index
// /usr/lib/velnor/velnor-places.index cannot be read: No such file or
// directory."
std::string lookup_words(const LookupFailure& failure);

// What Run says in its box: "Done" when `failure` is nullopt; for the
// table file the fixed words "Couldn't open outfile" and "File write
// error"; any other failure as failure_words says it.
std::string run_words(const std::optional<RunFailure>& failure);

}  // namespace velnor
