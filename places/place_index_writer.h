#pragma once

#include <optional>
#include <string>
#include <vector>

#include "places/gazetteer_sources.h"
#include "places/place_index_format.h"

namespace velnor {

// Writes the place index (place_index_format.h) at build time.
class PlaceIndexWriter {
public:
    // Writes `places` to `index_path` (each name keyed by its Latin fold,
    // and by its fold in its own script where that differs), and to `names_path` every name and
    // other name once, a line each: folded, a tab, as written; sorted (the
    // list Tab completion reads). The reason, when a file cannot be written.
    std::optional<std::string> write(const std::vector<SourcePlace>& places, const std::string& index_path,
                                     const std::string& names_path) const;
};

}  // namespace velnor
