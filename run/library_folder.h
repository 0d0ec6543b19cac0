#pragma once

#include <string>
#include <string_view>

namespace velnor {

// The tool's own files that are not programs: the calendar module and the
// place index the build made, in lib/velnor/ beside the tools' bin/, so
// that a build runs from its own folder as the package does from /usr.

// <folder of the running program>/../lib/velnor/<file>.
std::string library_file_path(std::string_view file);

}  // namespace velnor
