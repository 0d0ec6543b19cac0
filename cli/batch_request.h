#pragma once

#include <optional>
#include <string>

#include "run/table_request.h"

namespace velnor {

// What --sites FILE asks: one table per site of a sites file, each into
// its own file of a folder, run in parallel (run_site_batch).

struct SiteBatch {
    std::string sites_file;
    std::string folder;        // -o DIR/: where the tables go
    std::string chart_folder;  // --chart DIR/: where the charts go; "" for none
    unsigned jobs = 1;         // sites run at once, at least 1
    std::string extension;     // of the tables' files: "txt", "csv", "json", "ics"
    // The options every site shares, read once: the request each site's
    // own values and files complete (site_request).
    TableRequest shared;
    // --positions' value, read again for each site, as its chart excludes it.
    std::optional<std::string> positions;
    // The sites file's separator as read: ',' or ';' (a spreadsheet's
    // file where the comma is the decimal sign).
    char separator = ',';
};

}  // namespace velnor
