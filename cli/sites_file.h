#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/site_values.h"

namespace velnor {

// --sites FILE: a CSV of sites, one a line under a header row naming the
// columns: name, and either place or latitude and longitude, and tz or
// zone (any order, any case; lat, lon, lng and long are latitude and
// longitude, timezone is tz; other columns are ignored). Read as
// spreadsheets write CSV (RFC 4180): a byte-order mark at the start is
// skipped, a quoted field may hold commas, doubled quotes and line breaks.
// A header with semicolons and no comma says the file is one a spreadsheet
// saved where the comma is the decimal sign: fields are then separated by
// ';', and numbers may have a decimal comma ("52,52").

// What a sites file may hold, so that a device or a mistaken file is
// refused instead of filling memory: its size, one site's record, and the
// number of sites.
inline constexpr std::size_t kMaxSitesFileBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxSiteRecordBytes = 4096;
inline constexpr std::size_t kMaxSites = 200'000;

struct SiteLine {
    int line_number = 0;  // where its record begins; 1 for the header
    std::string name;
    // The site's values as its options take them: the place, or the
    // latitude and the longitude; and the tz or the zone. None when
    // `fault` is set.
    SiteValues site;
    std::string fault;  // why the line cannot be run; "" when it can
};

// The fields of one CSV record (RFC 4180: a field in double quotes may hold
// the separator and line breaks, with each double quote doubled); a CR
// before the end is dropped.
std::vector<std::string> csv_fields(std::string_view record, char separator = ',');

// A latitude as the sites file gives it ("52.52", "-33.86", "52.52N") as
// --latitude takes it: a signed number turned into N or S; with a letter
// unchanged.
std::string latitude_argument(std::string_view text);

// The same for a longitude, whose signed form is EAST positive, as maps
// give it: "13.4" is "13.4E", "-122.7" is "122.7W".
std::string longitude_argument(std::string_view text);

// The sites of the file's text `text`, one per record after the header;
// blank lines are skipped. A line lacking a field gets its fault ("no
// name", "no place, nor latitude and longitude", "no tz nor zone").
// Returns an empty list and sets `fault` to one line when the whole file
// is refused: the header lacks name or a way to give the site, a byte is
// not UTF-8 (the line shown with its bad bytes escaped), a record is longer
// than kMaxSiteRecordBytes, there are more than kMaxSites sites, or a
// quoted field is never closed. The separator found, ',' or ';', into
// `separator_found` when given.
std::vector<SiteLine> read_sites(std::string_view text, std::string& fault, char* separator_found = nullptr);

// The longest part of a site's name a file name keeps, so that with the
// extension and a temporary file's additions it stays far within the 255
// bytes a file name may have.
inline constexpr std::size_t kMaxFileStemBytes = 100;

// The file names of `names` made safe: ASCII letters, digits, '-' and '_'
// kept, every other run of bytes one '_', "site" for a name left empty,
// cut to kMaxFileStemBytes; a name already taken (ignoring case), or one of
// `reserved` (whole file names, as "index.csv"), gets "-2", "-3", ...;
// then `extension` appended ("berlin.ics").
std::vector<std::string> safe_file_names(const std::vector<std::string>& names, std::string_view extension,
                                         const std::vector<std::string>& reserved = {});

}  // namespace velnor
