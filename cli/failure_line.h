#pragma once

#include <string>

#include "run/run_failure.h"

namespace velnor {

// How velnor-table reports a failed run on standard error.

// The one line for `failure`, program name in front, line end after,
// control characters of the names and paths escaped
// (escape_control_chars). It names the option the name came from (--place,
// --tz, "--place's zone") and says what is allowed; a file's line is
// "Couldn't open outfile" or "File write error", the path ("standard
// output" for an empty one) and the system's reason, or "the file is
// locked by another program".
std::string failure_line(const RunFailure& failure);

// The same words without the program's name and the line end, as the
// batch puts them after a site's line number.
std::string failure_reason(const RunFailure& failure);

// A lookup that could not be made: what it could not read, where and the
// reason, "the place index /usr/lib/velnor/velnor-places.index: No such
// file or directory", control characters escaped.
std::string lookup_reason(const LookupFailure& failure);

// kExitBadInput for a name that is not known, kExitFileError for anything
// that could not be read or written.
int failure_exit_code(const RunFailure& failure);

}  // namespace velnor
