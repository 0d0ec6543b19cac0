#pragma once

#include "run/site_lookups.h"

namespace velnor {

// The lookups through velnor-table's modules (modules.h): velnor-zones.so
// for zones, velnor-places.so for places, each loaded at its first use, so
// that a run that asks neither maps neither library. A module that cannot
// be loaded gives std::runtime_error naming its file. Place lookups from
// several threads run side by side; zone lookups take turns.
class ModuleLookups : public SiteLookups {
public:
    std::optional<ZoneClock> zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                        std::int64_t to_unix_seconds) override;
    std::vector<std::string> zone_names() override;
    std::vector<Place> find_places(const std::string& query) override;
};

}  // namespace velnor
