#pragma once

#include <string>

#include "run/site_lookups.h"
#include "run/site_resolution.h"

namespace velnor {

// What velnor-table writes about places.

// The line of standard error that names the place --place took and why:
// "velnor-table: --place "Portsmouth": took Portsmouth, England, United
// Kingdom (50.79899N 1.09125W, Europe/London), the likeliest of 2 places
// of that name; the next is ...; --find-place "Portsmouth" lists them"; or
// the main town of a region, or a place another spelling names; control
// characters escaped, line end after.
std::string place_taken_line(const PlaceTaken& taken);

// How a site was taken, as index.csv says it: "coordinates" (no place
// named); "name", "other name" (a name in another language or an
// alternate spelling), "region" (the main town of a region or island of
// the name), "country" (the main town of the country of the name); with "; others close" when another place of the name came
// close (the note's case); then, for a sites file saved with semicolons,
// "; semicolons and decimal commas".
std::string place_match_text(const SiteResolution& resolution, char separator);

// --find-place: the places matching `query` into `out_text`, one a line,
// tab separated: name, region, country, latitude and longitude as
// latitude_text and longitude_text give them, zone, population; most
// populous first. kExitSuccess; kExitBadInput with a line in `error_text`
// when there is none; kExitFileError when the gazetteer cannot be read.
int find_place_listing(const std::string& query, SiteLookups& lookups, std::string& out_text, std::string& error_text);

}  // namespace velnor
