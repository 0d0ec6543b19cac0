#pragma once

#include <string>

#include "formats/calendar_events.h"

namespace velnor {

// --format ics: the calendar file's text, made by velnor-calendar.so
// (libical), loaded at the first call. Safe to call from several threads
// at once. Throws std::runtime_error naming the module when it cannot be
// loaded, the zone when the file holds a zone's name without its onsets,
// or the year when an event falls after 3000, which libical cannot write.
std::string calendar_text(const CalendarFile& file);

}  // namespace velnor
