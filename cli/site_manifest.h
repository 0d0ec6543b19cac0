#pragma once

#include <string>
#include <vector>

namespace velnor {

// index.csv: what a --sites batch wrote, a line per site written, so that
// a reader (a web site) knows which place each name was taken as.

inline constexpr const char* kManifestName = "index.csv";

struct ManifestRow {
    std::string site;      // the name in the sites file
    std::string place;     // the gazetteer's place taken; "" when given by coordinates
    double latitude_deg;   // north positive
    double longitude_deg;  // EAST positive, as the sites file takes it
    std::string zone;      // a tz database name, or hours ahead of UT ("+10", "-8", "+5.5")
    std::string file;      // the table's file name in the -o folder
    std::string match;     // how the site was taken (place_match_text)
};

// Hours ahead of UT as the zone column gives them: signed, shortest.
std::string zone_hours_text(double hours);

// The manifest's CSV (RFC 4180, LF line ends): the header
// "site,place,latitude,longitude,zone,file,match", then one line per row in
// order; the names' control characters escaped as a message escapes them
// (escape_control_chars), line breaks and tabs kept; a field holding a
// comma, a double quote or a line break is
// quoted, its quotes doubled; numbers in the shortest form that reads back
// as the same value.
std::string manifest_csv(const std::vector<ManifestRow>& rows);

}  // namespace velnor
